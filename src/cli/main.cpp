#include "cli_commands.h"
#include "cli_output.h"

#include <QCoreApplication>
#include <array>

namespace {

const std::array kCommands = {
    cli::Command{"catalogue",
                 "catalogue [--database FILE] VERB ...   the music catalogue (catalogue --help)",
                 cli::runCatalogue},
    cli::Command{"info", "info [--json] [-r] PATH...               tags and stream facts of files",
                 cli::runInfo},
    cli::Command{"set", "set [options] FILE...                   change tags (set --help)",
                 cli::runSet},
    cli::Command{"playlist",
                 "playlist make|list ...                 M3U and PLS playlists (playlist --help)",
                 cli::runPlaylist},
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
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Orvane");
    QCoreApplication::setApplicationVersion(ORVANE_VERSION);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        printUsage();
        return 2;
    }
    const QString verb = args.takeFirst();
    if (verb == "--help" || verb == "-h") {
        printUsage();
        return 0;
    }
    if (verb == "--version") {
        cli::printLine(QString("orvane-cli ") + ORVANE_VERSION);
        return 0;
    }
    for (const auto& c : kCommands)
        if (verb == c.name)
            return c.run(args);
    cli::printError("unknown command '" + verb + "' (try --help)");
    return 2;
}
