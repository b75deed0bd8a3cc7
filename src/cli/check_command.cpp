/*
 * Checks the frame chains of MPEG files and reports the results as text or JSON, with an HTML page
 * when asked for. Options are taken out first, FileWalk expands the paths that remain into a full
 * list, and MpegChecker goes through that list in one run. The printed results, the page and the
 * exit status all come from that one set of results.
 */
#include "base/files/atomic_file_write.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "file_walk.h"
#include "tools/mpeg_checker.h"

#include <cstdio>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli check [--html REPORT] [--json] [-r] PATH...\n\n"
    "Walks the MPEG frame chain of each file from header to header, every frame with the\n"
    "tables of its own version and layer, and reports where the chain breaks, junk between\n"
    "frames, a cut-off last frame, a Xing/Info/VBRI frame count that disagrees with the walk\n"
    "and tags inside the stream. Files are never changed.\n"
    "  --html REPORT  also write the report page to REPORT\n"
    "  --json         print the results as JSON instead of text\n"
    "  -r             walk folders for *.mp3\n"
    "Exit status: 0 when every file is clean, 1 when a file has a problem or cannot be read,\n"
    "2 on bad options.";

} // namespace

int runCheck(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool json = takeFlag(args, "--json");
    const bool recursive = takeFlag(args, "-r");
    QString htmlFile;
    if (const int at = args.indexOf("--html"); at >= 0) {
        // Tested before takeOption, which leaves a trailing --html in the list and returns an
        // empty string.
        if (at + 1 >= args.size() || args[at + 1].startsWith("--")) {
            printError("--html needs a file name (try check --help)");
            return 2;
        }
        htmlFile = takeOption(args, "--html");
    }
    if (!refuseUnknownOptions(args, "check"))
        return 2;
    if (args.isEmpty()) {
        printError("check needs at least one file (try check --help)");
        return 2;
    }

    QStringList files, errors;
    FileWalk walk(args, recursive);
    while (auto file = walk.Next(errors))
        files.append(*file);
    // Errors of the walk come out before the check starts, so they do not mix with the progress
    // line.
    for (const QString& e : errors)
        printError(e);

    ConsoleProgress progress;
    progress.SetCommand(kCheckingMpegSyncs);
    const auto results = MpegChecker(files).Perform(progress);
    // A path that could not be walked counts as a problem, so a folder given without -r leads to
    // status 1 even when each checked file is ok.
    bool problem = !errors.isEmpty();
    for (const MpegCheckResult& r : results)
        problem = problem || !r.ok();

    if (json) {
        const QByteArray out = MpegCheckReportJson(results);
        std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    } else {
        for (const MpegCheckResult& r : results) {
            printLine(r.file + ": " + r.Status());
            if (!r.readable)
                printLine("  " + r.error);
            for (const MpegCheckProblem& p : r.problems)
                printLine("  " + p.text);
        }
    }
    if (!htmlFile.isEmpty()) {
        // The page is written after the results are printed: a failure here still leaves them on
        // standard output.
        const QString error = WriteFileReplacing(htmlFile, MpegCheckReportHtml(results).toUtf8());
        if (!error.isEmpty()) {
            printError("Cannot write the report " + htmlFile + ": " + error);
            return 1;
        }
    }
    return problem ? 1 : 0;
}

} // namespace cli
