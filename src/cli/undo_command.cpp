/*
 * Parses the undo command line, then lists, empties or reverses batches held in the process's undo
 * journal. runUndo takes the known options out of the argument list first, so that whatever is
 * left can be read as a batch number. It carries out one action per run, with clearing ahead of
 * listing and listing ahead of an undo. The results go to list or printReport, which each offer a
 * text and a JSON form. The exit code is 2 for a bad command line, 1 for a failure or an undo with
 * skipped files, and 0 otherwise.
 */
#include "base/journal/journal_recorder.h"
#include "base/journal/undo/journal_undo.h"
#include "cli_commands.h"
#include "cli_output.h"
#include "console_progress.h"
#include "json_text.h"

#include <QDateTime>

namespace cli {
namespace {

const char* const kUsage =
    "Usage: orvane-cli undo [--list] [--json] [--clear] [BATCH]\n\n"
    "Reverses the last batch of changes Orvane made to files (tag writes, renames, moves,\n"
    "copies, moves to the trash), or the batch numbered BATCH. A file changed since the batch\n"
    "is skipped and reported, never overwritten. Files deleted permanently cannot come back.\n"
    "  --list    list the batches the journal holds, newest last\n"
    "  --json    with --list or an undo: print the result as JSON\n"
    "  --clear   empty the undo journal";

QString stateText(const journal::BatchInfo& b)
{
    // Undone is tested first, so a batch that never finished but was reversed later reads
    // "undone", not "cut off".
    if (b.undone)
        return "undone";
    return b.finished == 0 ? "cut off" : "done";
}

int list(journal::UndoJournal& journal, bool json)
{
    const std::vector<journal::BatchInfo> batches = journal.Batches();
    if (json) {
        std::string out;
        JsonText j(out);
        j.beginArray();
        for (const auto& b : batches) {
            j.beginObject();
            j.key("batch").value(b.id);
            j.key("caption").value(b.caption.toStdString());
            j.key("started").value(QDateTime::fromMSecsSinceEpoch(b.started).toString(Qt::ISODate).toStdString());
            j.key("state").value(stateText(b).toStdString());
            j.key("files").value(std::int64_t(b.files));
            j.key("bytes").value(b.bytes);
            j.endObject();
        }
        j.endArray();
        printLine(QString::fromStdString(out));
        return 0;
    }
    // An empty journal gets a sentence in text mode; the JSON branch above prints an empty array
    // instead, so its output still parses.
    if (batches.empty())
        printLine("The undo journal is empty.");
    // The caption goes in through the multi-argument arg, which fills %2 to %4 in one pass, so a
    // caption that itself contains "%4" is not expanded again.
    for (const auto& b : batches)
        printLine(QString("%1  %2  %3  (%4)")
                      .arg(b.id)
                      .arg(QDateTime::fromMSecsSinceEpoch(b.started).toString("yyyy-MM-dd hh:mm:ss"),
                           b.caption, stateText(b)));
    return 0;
}

void printReport(const journal::UndoReport& report, bool json)
{
    if (!json) {
        for (const FileResult& r : report.results)
            for (const QString& message : r.result.messages())
                printError(message);
        printLine(report.summary());
        return;
    }
    std::string out;
    JsonText j(out);
    j.beginObject();
    j.key("batch").value(report.batch.id);
    j.key("caption").value(report.batch.caption.toStdString());
    j.key("restored").value(std::int64_t(report.restored));
    j.key("skipped").value(std::int64_t(report.skipped));
    j.key("failed").value(std::int64_t(report.failed));
    j.key("unreached").value(std::int64_t(report.unreached));
    j.key("files").beginArray();
    for (const FileResult& r : report.results) {
        j.beginObject();
        j.key("file").value(r.file.toStdString());
        j.key("ok").value(r.result.ok());
        j.key("message").value(r.result.text().toStdString());
        j.endObject();
    }
    j.endArray();
    j.endObject();
    printLine(QString::fromStdString(out));
}

} // namespace

int runUndo(QStringList args)
{
    if (takeHelp(args, kUsage))
        return 0;
    const bool showList = takeFlag(args, "--list");
    const bool json = takeFlag(args, "--json");
    const bool clear = takeFlag(args, "--clear");
    if (!refuseUnknownOptions(args, "undo"))
        return 2;
    // 0 stands for the last batch, which is why a typed 0 is refused below.
    std::int64_t batch = 0;
    if (!args.isEmpty()) {
        bool number = false;
        batch = args.takeFirst().toLongLong(&number);
        // takeFirst has already removed the number, so anything left is a second argument: "undo 5
        // 6" leaves "6" and is refused.
        if (!number || batch <= 0 || !args.isEmpty()) {
            printError("undo takes at most one batch number (try undo --help)");
            return 2;
        }
    }
    journal::UndoJournal* journal = journal::ProcessJournal();
    if (!journal) {
        printError(journal::JournalProblem());
        return 1;
    }
    if (clear) {
        const Result cleared = journal->Clear();
        for (const QString& message : cleared.messages())
            printError(message);
        return cleared ? 0 : 1;
    }
    if (showList)
        return list(*journal, json);
    ConsoleProgress progress;
    journal::UndoReport report;
    const Result done = journal::UndoBatch(*journal, batch, progress, report);
    // A failure here concerns the undo as a whole, so its messages are printed and no report
    // follows. Trouble with single files arrives in the report instead.
    if (!done) {
        for (const QString& message : done.messages())
            printError(message);
        return 1;
    }
    printReport(report, json);
    // A skipped file counts against the exit code too: nine restored and one skipped gives 1.
    return report.failed == 0 && report.skipped == 0 ? 0 : 1;
}

} // namespace cli
