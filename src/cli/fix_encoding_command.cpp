/*
 * Reads Latin-1 tag texts again in another code page and writes them as Unicode, or only shows
 * what would change. The arguments become an EncodingFixOptions, EncodingFix::Plan turns the files
 * into steps, and that plan is then either printed or performed, so preview and real run share the
 * same planning. Bad arguments give status 2 and a failed file gives 1.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "tools/encoding/encoding_fix.h"

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli fix-encoding [--codepage NAME|--auto] [--refresh-v1] [--preview] FILE...\n\n"
    "Reads the Latin-1 texts of the files (ID3v1 fields, Latin-1 ID3v2 text and comment frames)\n"
    "again in the code page they were written in and writes them as Unicode ID3v2 frames. An\n"
    "ID3v1 text becomes a frame only where the file has none. Every other frame stays byte for\n"
    "byte, and the ID3v1 tag too unless --refresh-v1 is given.\n"
    "  --auto             guess each file's code page from its texts (the default)\n"
    "  --codepage NAME    read every file in this code page: windows-1250, windows-1251,\n"
    "                     koi8-r, windows-1253, shift_jis, gbk, utf-8\n"
    "  --refresh-v1       write the texts read again into the ID3v1 tag as well (characters\n"
    "                     Latin-1 lacks become \"?\")\n"
    "  --preview          print the code page and the old and new texts of each file and\n"
    "                     change nothing";

} // namespace

int runFixEncoding(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool preview = takeFlag(args, "--preview");
    // The flag leaves the options as they are, since their default source applies when no code
    // page is named; it is kept only to detect the conflict with --codepage.
    const bool automatic = takeFlag(args, "--auto");
    EncodingFixOptions options;
    if (takeFlag(args, "--refresh-v1"))
        options.id3v1 = EncodingFixOptions::ID3v1::Refresh;
    if (const int at = args.indexOf("--codepage"); at >= 0) {
        const QString name = at + 1 < args.size() ? args[at + 1] : QString();
        // The name is copied before its entry goes. The count is capped at what is left: with
        // --codepage as the last argument one entry is removed, not two, and the name is empty.
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        const std::optional<CodePage> page = CodePageByName(name);
        // Latin-1 is how these texts are read already, so it is refused just like an unknown name.
        if (!page || *page == CodePage::Latin1) {
            printError(QString("Unknown code page \"%1\" (try fix-encoding --help)").arg(name));
            return 2;
        }
        if (automatic) {
            printError("fix-encoding takes --codepage or --auto, not both");
            return 2;
        }
        options.source = EncodingFixOptions::Source::Given;
        options.page = *page;
    }
    if (!refuseUnknownOptions(args, "fix-encoding"))
        return 2;
    if (args.isEmpty()) {
        printError("fix-encoding needs at least one file (try fix-encoding --help)");
        return 2;
    }

    const TRegObject settings;
    TagWriteOptions write;
    // The same MP3 options serve the planning and the writing.
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    ConsoleProgress progress;
    progress.SetCommand("Reading tags...");
    const EncodingFix plan = EncodingFix::Plan(args, options, write.mp3, progress);
    if (preview) {
        for (const EncodingFix::Step& step : plan.steps()) {
            if (!step.error.isEmpty()) {
                printLine(step.file + ": " + step.error);
                continue;
            }
            if (step.changes.empty()) {
                printLine(step.file + ": unchanged");
                continue;
            }
            printLine(QString("%1: %2").arg(step.file, InfoOf(step.page).name));
            // An empty old text marks a frame that would be new; its line shows the ID3v1 text it
            // comes from instead of an old value.
            for (const EncodingFixChange& c : step.changes)
                printLine(c.from.isEmpty()
                              ? QString("  %1: (new, from ID3v1 \"%2\") \"%3\"")
                                    .arg(c.field, c.source, c.to)
                              : QString("  %1: \"%2\" -> \"%3\"").arg(c.field, c.from, c.to));
        }
        // Steps with an error have been printed, but they do not change the status of a preview.
        return 0;
    }
    int failures = 0;
    for (const FileResult& r : plan.Perform(write, nullptr, progress)) {
        for (const QString& message : r.result.messages())
            printError(r.file + ": " + message);
        // Messages are printed for files that succeeded as well; only ok() decides what counts as
        // a failure.
        failures += r.result.ok() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
