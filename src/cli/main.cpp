/*
 * Entry point of the command line tool: it takes the first argument as the verb, finds it in a
 * table and passes the remaining arguments to that command's function, whose return value becomes
 * the exit code. The same table supplies the command lines of the usage text. Before a command
 * runs, interrupted tag saves are recovered and a journal batch is opened around it.
 */
#include "base/files/local_path.h"
#include "base/journal/journal_recorder.h"
#include "tagging/tag_commit.h"
#include "base/settings/reg_object.h"
#include "cli_commands.h"
#include "cli_output.h"

#include <QCoreApplication>
#include <array>

namespace {

// The array takes its size from the entries, so a new command needs just one more here to be both
// found and listed. The order is the order of the usage text; the lookup itself does not depend on
// it.
const std::array kCommands = {
    cli::Command{"catalogue",
                 "catalogue [--database FILE] VERB ...   the music catalogue (catalogue --help)",
                 cli::runCatalogue},
    cli::Command{"info", "info [--json] [-r] PATH...               tags and stream facts of files",
                 cli::runInfo},
    cli::Command{"set", "set [options] FILE...                   change tags (set --help)",
                 cli::runSet},
    cli::Command{"makelist",
                 "makelist --template T --out FILE PATH...  a text or HTML list of files",
                 cli::runMakelist},
    cli::Command{"transform",
                 "transform [--sentence|--words|...] TEXT...  capitalise and apply word rules",
                 cli::runTransform},
    cli::Command{"playlist",
                 "playlist make|list ...                 M3U and PLS playlists (playlist --help)",
                 cli::runPlaylist},
    cli::Command{"check",
                 "check [--html REPORT] [--json] FILE...   MPEG frame chain of files (check --help)",
                 cli::runCheck},
    cli::Command{"wipe",
                 "wipe [--v1] [--v2] [--lyrics3] [--field NAME]... FILE...  remove tags (wipe --help)",
                 cli::runWipe},
    cli::Command{"sync",
                 "sync --to-v1|--to-v2 [--existing MODE] FILE...  copy one tag into the other",
                 cli::runSync},
    cli::Command{"fix-encoding",
                 "fix-encoding [--codepage NAME|--auto] [--preview] FILE...  old code pages to Unicode",
                 cli::runFixEncoding},
    cli::Command{"organize",
                 "organize --pattern TEXT --to FOLDER [--copy] FILE...  files into tag folders",
                 cli::runOrganize},
    cli::Command{"rename",
                 "rename --template FILE.hrw|--pattern TEXT [--preview] FILE...  names from tags",
                 cli::runRename},
    cli::Command{"fn2tag",
                 "fn2tag --template NAME|--pattern TEXT [--preview] FILE...  tags from file names",
                 cli::runFn2tag},
    cli::Command{"lookup",
                 "lookup [--service NAME] [--json] [--apply N] FILE...  the album from a CD database",
                 cli::runLookup},
    cli::Command{"undo",
                 "undo [--list] [--json] [--clear] [BATCH]  reverse the last (or a) batch of changes",
                 cli::runUndo},
};

void printUsage()
{
    cli::printLine("Usage: orvane-cli [--help] [--version] <command> [options]\n\n"
                   "Orvane's tag and catalogue logic from the command line.\n\n"
                   "Options:\n"
                   "  --help      show this text\n"
                   "  --version   print the version\n\n"
                   "Commands:");
    for (const auto& c : kCommands)
        cli::printLine(QString("  ") + c.usage);
}

} // namespace

int main(int argc, char* argv[])
{
    // The application object and its name come first, because Qt derives per-application paths
    // from the name and the code below may ask for them.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Orvane");
    QCoreApplication::setApplicationVersion(ORVANE_VERSION);
    // Arguments as the bytes given: file names need not be valid UTF-8.
    QStringList args;
    // Starts at 1 to leave out the program's own name.
    for (int i = 1; i < argc; ++i)
        args.append(PathFromLocal(argv[i]));
    // A call without arguments prints the same text as --help but returns 2, so a script can tell
    // it from a request for help.
    if (args.isEmpty()) {
        printUsage();
        return 2;
    }
    // Only the first argument is tested for the general options; in "info --help" the flag stays
    // in args for the command to handle.
    const QString verb = args.takeFirst();
    if (verb == "--help" || verb == "-h") {
        printUsage();
        return 0;
    }
    if (verb == "--version") {
        cli::printLine(QString("orvane-cli ") + ORVANE_VERSION);
        return 0;
    }
    for (const auto& c : kCommands) {
        // The name must match in full and in case: "Info" goes on to the unknown command message.
        // Recovery comes after this test, so a mistyped verb touches no files. Problems found by
        // the recovery are printed but do not stop the command.
        if (verb != c.name)
            continue;
        // Saves cut short by an earlier run are finished or undone before anything is read.
        for (const QString& problem : RecoverInterruptedTagSaves(GetTagCacheFolder(TRegObject())))
            cli::printError(problem);
        // One call is one batch of the undo journal.
        journal::BatchScope batch("orvane-cli " + verb);
        // The batch is a local object, so it stays open while the command runs and ends after it
        // returns.
        return c.run(args);
    }
    cli::printError("unknown command '" + verb + "' (try --help)");
    return 2;
}
