/*
 * Builds new file names from tags, by way of a rename plan that covers the whole batch. runRename
 * reads flags and options, fills a RenameOptions from the settings and from either a template file
 * or a pattern, and makes the plan. A preview prints the steps of the plan; otherwise the plan is
 * performed and its results are reported, as text or as JSON. Wrong usage gives exit code 2, an
 * unusable template or a failed file gives 1.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "wizards/naming/rename_plan.h"

#include <QJsonArray>
#include <QJsonObject>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli rename (--template FILE.hrw | --pattern TEXT) [--unknown TEXT] [--pad]\n"
    "                         [--exclude-empty] [--preview] [--json] FILE...\n\n"
    "Gives files new names made from their tags, in their own folders; each keeps its\n"
    "extension. --template reads a rename template; --pattern takes a line of placeholders\n"
    "and text such as \"%CurrentTrack% - %Artist% - %Title%\" (--pad writes track and CD\n"
    "numbers with two digits, --unknown sets the text for empty fields, \"Unknown\" by\n"
    "default, --exclude-empty leaves them empty). Characters names cannot hold are replaced\n"
    "or dropped as the settings say.\n"
    "The plan is checked as a whole first: a name that cannot be a file name, two files given\n"
    "the same name, or a name that another file has already: those files are reported and\n"
    "keep their names. Nothing is ever overwritten; names passed round within the batch\n"
    "(a -> b while b -> a) are handled.\n"
    "  --preview  print each file's new name and change nothing\n"
    "  --json     print the plan or the results as JSON";

// Gives the word for "action" in the JSON preview. Each note other than None and Unchanged ends up
// as "skipped", also one added later; the reason is then found in the step's problem text.
QString noteText(RenamePlan::Step::Note note)
{
    using Note = RenamePlan::Step::Note;
    switch (note) {
    case Note::None:
        return "rename";
    case Note::Unchanged:
        return "unchanged";
    default:
        return "skipped";
    }
}

} // namespace

int runRename(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool preview = takeFlag(args, "--preview");
    const bool json = takeFlag(args, "--json");
    const bool pad = takeFlag(args, "--pad");
    const bool excludeEmpty = takeFlag(args, "--exclude-empty");
    QString templateFile, pattern, unknown;
    // Tells an empty text given with --unknown from the option being absent, which the string
    // alone cannot show.
    bool hasUnknown = false;
    for (const char* option : {"--template", "--pattern", "--unknown"}) {
        const int at = args.indexOf(option);
        if (at < 0)
            continue;
        // With the option as the last argument there is no value to take: for "a.mp3 --pattern",
        // at is 1 and at + 1 equals the size of 2.
        if (at + 1 >= args.size()) {
            printError(QString(option) + " needs a value (try rename --help)");
            return 2;
        }
        const QString value = takeOption(args, option);
        if (QString(option) == "--template")
            templateFile = value;
        else if (QString(option) == "--pattern")
            pattern = value;
        else {
            unknown = value;
            hasUnknown = true;
        }
    }
    if (!refuseUnknownOptions(args, "rename"))
        return 2;
    // The two sides are equal when both are given or when neither is, and both cases are refused.
    // An empty value counts as not given, so --pattern "" alone ends here too.
    if (templateFile.isEmpty() == pattern.isEmpty()) {
        printError("rename needs either --template or --pattern (try rename --help)");
        return 2;
    }
    if (args.isEmpty()) {
        printError("rename needs at least one file (try rename --help)");
        return 2;
    }
    const TRegObject settings;
    RenameOptions options;
    options.illegal = ReadIllegalCharOptions(settings);
    options.mp3 = ReadMP3Options(settings);
    if (!templateFile.isEmpty()) {
        if (Result read = ReadRenameTemplate(templateFile, options.format); !read) {
            printError(read.text() + "\r\n\r\n" + templateFile);
            return 1;
        }
        // A template can be read without error and still hold no rows, which leaves nothing to
        // build names from. A pattern fills no rows, so this test belongs to the template branch
        // only.
        if (options.format.rows.isEmpty()) {
            printError("The template " + templateFile + " has no fields.");
            return 1;
        }
    } else {
        // Padding and the handling of empty fields are set here for a pattern only; with a
        // template, the format stays as it was read from the file.
        options.format.pattern = pattern;
        options.format.padding = pad;
        options.format.exclude = excludeEmpty;
    }
    // Done after both branches, so that a text from the command line replaces the one a template
    // brought along. Without --unknown the format's own text stays.
    if (hasUnknown)
        options.format.unknownText = unknown;

    // All files go into one plan, since clashes and names passed round can only be seen across the
    // whole batch.
    const RenamePlan plan = RenamePlan::Plan(args, {}, options);
    if (preview) {
        if (json) {
            QJsonArray steps;
            for (const RenamePlan::Step& step : plan.steps()) {
                QJsonObject o{{"file", step.file},
                              {"newName", step.newName},
                              {"target", step.target()},
                              {"action", noteText(step.note)}};
                // The key "problem" is present only for steps that have one, so readers of the
                // JSON must not expect it in each object.
                if (!step.problem.isEmpty())
                    o.insert("problem", step.problem);
                steps.append(o);
            }
            printJson(steps);
        } else {
            for (const RenamePlan::Step& step : plan.steps()) {
                // The problem is tested before the note, so a file that cannot be renamed shows
                // the reason and not a target it will not get.
                if (!step.problem.isEmpty())
                    printLine(step.file + ": " + step.problem);
                else if (step.note == RenamePlan::Step::Note::Unchanged)
                    printLine(step.file + ": keeps its name");
                else
                    printLine(step.file + " -> " + step.newName);
            }
        }
        return 0;
    }
    ConsoleProgress progress;
    progress.SetCommand("Renaming files...");
    const std::vector<FileResult> results = plan.Perform(progress);
    int failures = 0;
    QJsonArray out;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const FileResult& r = results[i];
        // Results carry no target, so it is looked up in the plan by the same index. This relies
        // on Perform giving its results in the order of steps(), with no more results than steps.
        const RenamePlan::Step& step = plan.steps()[i];
        failures += r.result.ok() ? 0 : 1;
        // With --json the messages go into the object of their file instead of being printed as
        // errors, so each text stays next to the file it belongs to.
        if (json) {
            out.append(QJsonObject{{"file", r.file},
                                   {"target", step.target()},
                                   {"ok", r.result.ok()},
                                   {"messages", QJsonArray::fromStringList(r.result.messages())}});
        } else {
            for (const QString& message : r.result.messages())
                printError(message);
        }
    }
    // Printed once after the loop, so the output is a single array and not one document per file.
    if (json)
        printJson(out);
    return failures == 0 ? 0 : 1;
}

} // namespace cli
