/*
 * Turns the arguments of organize into options, has a plan made for the files, then either prints
 * that plan or carries it out. The arguments are used up in stages: flags first, then options with
 * a value, so that what is left over is the list of files. Preview and real run share the same
 * plan object. Bad usage gives exit code 2, a problem with the destination or with a file during
 * the real run gives 1.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "tools/folder_organizer.h"

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli organize --pattern TEXT --to FOLDER [--copy] [--undefined NAME]\n"
    "                           [--preview] FILE...\n\n"
    "Moves (or with --copy copies) files into folders below FOLDER named by their tags, one\n"
    "level per field of the pattern, such as \"artist/album\". The fields are artist, album,\n"
    "bpm, genre, mood and year. A field without a value gives NAME plus the field in\n"
    "parentheses (\"_undefined (Album)\"); characters names cannot hold are replaced or dropped\n"
    "as the settings say. A file whose target exists is never overwritten: it is left where it\n"
    "is and reported. A move to another file system removes the original only after the copy\n"
    "is complete.\n"
    "  --preview  print each file's target and change nothing";

} // namespace

int runOrganize(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool preview = takeFlag(args, "--preview");
    const bool copy = takeFlag(args, "--copy");
    FolderOrganizerOptions options;
    options.method = copy ? FolderOrganizerOptions::Method::Copy
                          : FolderOrganizerOptions::Method::Move;
    // The options are looked up in this fixed order, not in the order typed, so with several
    // mistakes the one in --pattern is reported first.
    for (const char* option : {"--pattern", "--to", "--undefined"}) {
        const int at = args.indexOf(option);
        if (at < 0)
            continue;
        // Checked before the value is taken. With the arguments "a.mp3 --to", at is 1 and the size
        // is 2, so there is no value to take.
        if (at + 1 >= args.size()) {
            printError(QString(option) + " needs a value (try organize --help)");
            return 2;
        }
        const QString value = takeOption(args, option);
        if (QString(option) == "--pattern") {
            // Empty parts are skipped, so "artist//album/" gives the same two levels as
            // "artist/album". The order of the names is the order of the folder levels.
            for (const QString& name : value.split('/', Qt::SkipEmptyParts)) {
                const QString field = OrganizerFieldByName(name);
                if (field.isEmpty()) {
                    printError("--pattern: \"" + name + "\" is not one of artist, album, bpm, "
                               "genre, mood and year (try organize --help)");
                    return 2;
                }
                // Compares the field that the name was resolved to, not the text typed.
                if (options.levels.contains(field)) {
                    printError("--pattern: You cannot add the same field twice!");
                    return 2;
                }
                options.levels.append(field);
            }
        } else if (QString(option) == "--to") {
            options.destination = value;
        } else {
            options.undefinedName = value;
        }
    }
    // Has to come after the known options were taken out, or they would be refused as well.
    if (!refuseUnknownOptions(args, "organize"))
        return 2;
    // Also catches a pattern without any field: "/" splits into no parts, so levels stays empty
    // without an earlier error.
    if (options.levels.isEmpty() || options.destination.isEmpty()) {
        printError("organize needs --pattern and --to (try organize --help)");
        return 2;
    }
    if (args.isEmpty()) {
        printError("organize needs at least one file (try organize --help)");
        return 2;
    }
    const TRegObject settings;
    options.illegal = ReadIllegalCharOptions(settings);
    const FolderOrganizer plan =
        FolderOrganizer::Plan(args, {}, options, ReadMP3Options(settings));
    // A problem with the destination concerns the whole batch, so it ends the command before a
    // preview is printed or a file is handled.
    if (!plan.destinationProblem().isEmpty()) {
        printError(plan.destinationProblem());
        return 1;
    }
    if (preview) {
        for (const FolderOrganizer::Step& step : plan.steps()) {
            using Note = FolderOrganizer::Step::Note;
            if (step.note == Note::Unreadable || step.note == Note::Taken)
                printLine(step.file + ": " + step.problem);
            else if (step.note == Note::InPlace)
                printLine(step.file + ": in its folder already");
            else
                printLine(step.file + " -> " + step.target);
        }
        return 0;
    }
    ConsoleProgress progress;
    progress.SetCommand(copy ? "Copying files..." : "Moving files...");
    int failures = 0;
    for (const FileResult& r : plan.Perform(progress)) {
        for (const QString& message : r.result.messages())
            printError(message);
        // A failed file is counted and the loop goes on, so the messages of all results are
        // printed and one failure is enough for exit code 1.
        failures += r.result.ok() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
