/*
 * Removes whole tags, or named fields of them, from the files on the command line, or prints what
 * would be removed. runWipe takes the options out of the arguments, checks that at least one tag
 * and one file were given, and resolves the field names into indexes stored in TagWipeOptions. The
 * kKinds table drives these steps, so the three tag kinds share the same loops. Names are resolved
 * and checked before a plan is made or a file is changed, so a misspelt field stops the command
 * early. The finished options then go either to a plan for the preview or to the actual wipe.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "tools/tag_wipe.h"

#include <cstring>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli wipe [--v1] [--v2] [--lyrics3] [--field NAME]... [--preview] FILE...\n\n"
    "Removes tags from files: the whole ID3v1 tag (--v1), ID3v2 tag (--v2) or Lyrics3 block\n"
    "(--lyrics3), or with --field only the named fields of the chosen tags. A field name is\n"
    "an entry of the wipe wizard's lists in lower case with '-' for spaces and slashes, such\n"
    "as artist, year, comments, attached-pictures, lyrics-text; prefix v1:, v2: or lyrics3:\n"
    "to name the field of one tag only. Every frame and tag not named stays byte for byte.\n"
    "Removing the ID3v2 tag rewrites the file; the others are changed in place.\n"
    "  --preview  print what would be taken from each file and change nothing";

// Ties one command line flag to the TagWipeOptions members it controls. The pointers to members
// let runWipe write options.*kKinds[k].mode without a branch for each tag.
struct Kind {
    const char* flag;
    const char* prefix;
    const char* name;
    TagWipeOptions::Mode TagWipeOptions::*mode;
    QList<int> TagWipeOptions::*fields;
    const QStringList& (*list)();
};

// The position of a row is also its index in the chosen array of runWipe, and the loops there run
// to 3, so a new row needs both enlarged.
const Kind kKinds[] = {
    {"--v1", "v1:", "ID3v1", &TagWipeOptions::id3v1, &TagWipeOptions::id3v1Fields,
     TagWipeID3v1Fields},
    {"--v2", "v2:", "ID3v2", &TagWipeOptions::id3v2, &TagWipeOptions::id3v2Fields,
     TagWipeID3v2Fields},
    {"--lyrics3", "lyrics3:", "Lyrics3", &TagWipeOptions::lyrics3,
     &TagWipeOptions::lyrics3Fields, TagWipeLyrics3Fields},
};

} // namespace

int runWipe(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool preview = takeFlag(args, "--preview");
    TagWipeOptions options;
    bool chosen[3] = {};
    for (int k = 0; k < 3; ++k)
        chosen[k] = takeFlag(args, kKinds[k].flag);
    QStringList fields;
    // Each pass removes the option and its name, which ends the loop and leaves just the files:
    // "--field artist --field year a.mp3" becomes "a.mp3". This has to come before
    // refuseUnknownOptions, which would otherwise meet --field itself.
    while (args.contains("--field")) {
        const int at = args.indexOf("--field");
        if (at + 1 >= args.size()) {
            printError("--field needs a name (try wipe --help)");
            return 2;
        }
        fields.append(args[at + 1]);
        args.remove(at, 2);
    }
    if (!refuseUnknownOptions(args, "wipe"))
        return 2;
    if (!chosen[0] && !chosen[1] && !chosen[2]) {
        printError("wipe needs --v1, --v2 or --lyrics3 (try wipe --help)");
        return 2;
    }
    if (args.isEmpty()) {
        printError("wipe needs at least one file (try wipe --help)");
        return 2;
    }
    // One --field is enough to switch all the chosen tags from removing the whole tag to removing
    // fields.
    for (int k = 0; k < 3; ++k)
        if (chosen[k])
            options.*kKinds[k].mode =
                fields.isEmpty() ? TagWipeOptions::Mode::RemoveTag
                                 : TagWipeOptions::Mode::RemoveFields;
    for (const QString& field : fields) {
        bool found = false;
        // A plain name is looked up in all three lists and may land in several tags: with --v1
        // --v2, "artist" is added to each of the two whose list has it. With "v2:artist" the ID3v1
        // row is passed over because the name holds a colon but not that row's prefix.
        for (int k = 0; k < 3; ++k) {
            QString name = field;
            const bool qualified = field.startsWith(kKinds[k].prefix);
            if (qualified)
                name = field.mid(int(std::strlen(kKinds[k].prefix)));
            else if (field.contains(':'))
                continue;
            const int index = TagWipeFieldByName(kKinds[k].list(), name);
            if (index < 0)
                continue;
            // A prefix names a tag outright, so it is an error if that tag was not chosen. A plain
            // name that also exists in an unchosen tag is passed over, since it may still match a
            // chosen one.
            if (!chosen[k]) {
                if (qualified) {
                    printError(QString("--field %1 names a field of the %2 tag, which %3 does "
                                       "not choose")
                                   .arg(field, kKinds[k].name, kKinds[k].flag));
                    return 2;
                }
                continue;
            }
            (options.*kKinds[k].fields).append(index);
            found = true;
        }
        if (!found) {
            printError("--field " + field + " names no field of the tags chosen (try wipe --help)");
            return 2;
        }
    }
    // Catches a chosen tag left with nothing to remove: "--v1 --v2 --field v2:artist" leaves ID3v1
    // in field mode with an empty list.
    for (int k = 0; k < 3; ++k)
        if (chosen[k] && !fields.isEmpty() && (options.*kKinds[k].fields).isEmpty()) {
            printError(QString("no --field names a field of the %1 tag chosen by %2")
                           .arg(kKinds[k].name, kKinds[k].flag));
            return 2;
        }

    const TRegObject settings;
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    if (preview) {
        const TagWipe plan = TagWipe::Plan(args, options, write.mp3);
        // A step's error takes precedence over its actions, and a step with neither is shown as
        // unchanged.
        for (const TagWipe::Step& step : plan.steps())
            printLine(step.file + ": " +
                      (!step.error.isEmpty()       ? step.error
                       : step.actions.isEmpty() ? QString("unchanged")
                                                : step.actions.join("; ")));
        return 0;
    }
    ConsoleProgress progress;
    progress.SetCommand("Deleting tags...");
    int failures = 0;
    // Messages are printed for successful results as well. The count goes by file, not by message,
    // and one failed file makes the exit code 1.
    for (const FileResult& r : TagWipe(args, options).Perform(write, nullptr, progress)) {
        for (const QString& message : r.result.messages())
            printError(message);
        failures += r.result.ok() ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

} // namespace cli
