/*
 * Copies basic fields between the ID3v1 and ID3v2 tags of the files given. runSync takes the
 * options off the arguments, builds a TagSyncOptions from them and treats the rest as files. With
 * --preview it prints the planned changes of each file, otherwise it performs the sync with the
 * write options of the settings. Stored word rules are loaded only when asked for, once all
 * arguments have passed their checks. Wrong usage gives exit code 2; rules that cannot be loaded
 * or a failed file give 1.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "stored_transforms.h"
#include "tools/tag_sync.h"

#include <memory>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli sync --to-v1|--to-v2 [--existing keep|fill|overwrite] [--field NAME]...\n"
    "                       [--transform] [--preview] FILE...\n\n"
    "Copies the basic fields of one tag into the other: --to-v2 copies the ID3v1 title,\n"
    "artist, album, year and genre into TIT2, TPE1, TALB, TDRC and TCON; --to-v1 copies TIT2,\n"
    "TPE1, TALB and the TDRC year into the ID3v1 tag. Only files that have the source tag are\n"
    "changed, and only the target's copied fields; every other frame stays byte for byte.\n"
    "  --existing keep       only files without the target tag get one (the default)\n"
    "  --existing fill       only empty fields of the target are filled\n"
    "  --existing overwrite  every copied field is overwritten, empty values included\n"
    "  --field NAME          copy only title, artist, album, year, genre (repeatable)\n"
    "  --transform           run the stored word rules and capitalisation over the title,\n"
    "                        artist and album copied\n"
    "  --preview             print what each file would get and change nothing";

} // namespace

int runSync(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool preview = takeFlag(args, "--preview");
    const bool useTransform = takeFlag(args, "--transform");
    const bool toV1 = takeFlag(args, "--to-v1");
    const bool toV2 = takeFlag(args, "--to-v2");
    // Equal means both or neither was given; either way the direction is not clear.
    if (toV1 == toV2) {
        printError("sync takes one of --to-v1 and --to-v2 (try sync --help)");
        return 2;
    }
    TagSyncOptions options;
    options.direction = toV1 ? TagSyncOptions::Direction::ID3v2ToID3v1
                             : TagSyncOptions::Direction::ID3v1ToID3v2;
    if (const int at = args.indexOf("--existing"); at >= 0) {
        // A missing value becomes an empty mode, which matches none of the three words and so ends
        // in the error below.
        const QString mode = at + 1 < args.size() ? args[at + 1] : QString();
        // Removes the option and its value, but never past the end of the list. With --existing as
        // the last of three arguments, at is 2 and only one entry is removed.
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        if (mode == "keep")
            options.existing = TagSyncOptions::Existing::Keep;
        else if (mode == "fill")
            options.existing = TagSyncOptions::Existing::FillEmpty;
        else if (mode == "overwrite")
            options.existing = TagSyncOptions::Existing::Overwrite;
        else {
            printError("--existing takes keep, fill or overwrite (try sync --help)");
            return 2;
        }
    }
    // Runs until no --field is left. Each round removes the one it found, or the loop would not
    // end.
    while (args.contains("--field")) {
        const int at = args.indexOf("--field");
        // Lower case on both sides of the comparison, so "Title" and "title" name the same field.
        // The words for --existing have to match exactly.
        const QString name = at + 1 < args.size() ? args[at + 1].toLower() : QString();
        args.remove(at, std::min<qsizetype>(2, args.size() - at));
        int index = -1;
        for (int i = 0; i < TagSyncFields().size(); ++i)
            if (TagSyncFields()[i].toLower() == name)
                index = i;
        // The index is used as the field's number, so the order of TagSyncFields() has to agree
        // with the constants of TagSyncOptions. Fields from Comment on exist in that list but
        // cannot be chosen here.
        if (index < 0 || index >= TagSyncOptions::Comment) {
            printError("--field takes title, artist, album, year or genre (try sync --help)");
            return 2;
        }
        // Refused outright, so that nobody waits for a genre that this direction does not copy.
        if (index == TagSyncOptions::Genre && toV1) {
            printError("--field genre is not copied into the ID3v1 tag (try sync --help)");
            return 2;
        }
        // The first --field ends the default of copying all fields; from then on only those in the
        // list count.
        options.allFields = false;
        options.fields.append(index);
    }
    if (!refuseUnknownOptions(args, "sync"))
        return 2;
    if (args.isEmpty()) {
        printError("sync needs at least one file (try sync --help)");
        return 2;
    }
    if (useTransform) {
        // The function stored in options is used long after this block, so it holds the rules and
        // settings through shared pointers instead of references to locals.
        auto rules = std::make_shared<WordRules>();
        auto stored = std::make_shared<TextTransformSettings>();
        QString error;
        if (!LoadStoredTransforms(*rules, *stored, error)) {
            printError(error);
            return 1;
        }
        options.transform = [rules, stored](const QString& text) {
            return ApplyTextTransforms(text, *rules, *stored);
        };
    }

    const TRegObject settings;
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    if (preview) {
        // The plan gets the same file list and options as the real run further down.
        const TagSync plan = TagSync::Plan(args, options, write.mp3);
        for (const TagSync::Step& step : plan.steps()) {
            // A file with an error is reported on one line and the preview goes on with the next
            // file.
            if (!step.error.isEmpty()) {
                printLine(step.file + ": " + step.error);
                continue;
            }
            if (step.changes.empty())
                printLine(step.file + ": unchanged");
            else
                printLine(step.file + ":");
            for (const TagSyncChange& c : step.changes)
                printLine(c.from.isEmpty() && c.to.isEmpty()
                              ? "  " + c.field
                              : QString("  %1: \"%2\" -> \"%3\"").arg(c.field, c.from, c.to));
        }
        return 0;
    }
    ConsoleProgress progress;
    progress.SetCommand("Synchronizing tags...");
    int failures = 0;
    for (const FileResult& r : TagSync(args, options).Perform(write, nullptr, progress)) {
        for (const QString& message : r.result.messages())
            printError(message);
        failures += r.result.ok() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
