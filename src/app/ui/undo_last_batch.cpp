/*
 * Connects the undo journal to the menu: one function sets the action's caption and enabled state
 * from the newest batch, the other confirms, runs the undo and shows the outcome. Each call
 * fetches the journal and its last batch anew, and the journal may be null. UndoLastBatch does not
 * update the action itself.
 */
#include "app/ui/undo_last_batch.h"

#include "base/journal/journal_recorder.h"
#include "base/journal/undo/journal_undo.h"
#include "base/ui/batch_progress_window.h"

#include <QAction>
#include <QLocale>
#include <QMessageBox>

namespace {

// At most this many per-file messages are listed in the result box.
constexpr int kListedMessages = 20;

} // namespace

void UpdateUndoAction(QAction* action)
{
    journal::UndoJournal* j = journal::ProcessJournal();
    // Without a journal the action looks the same as with an empty one: disabled, with the plain
    // caption.
    const std::optional<journal::BatchInfo> last = j ? j->LastBatch() : std::nullopt;
    action->setEnabled(last.has_value());
    action->setText(last ? QString("&Undo %1").arg(last->caption) : QString("&Undo"));
}

void UndoLastBatch(QWidget* parent, MainServices& services)
{
    journal::UndoJournal* j = journal::ProcessJournal();
    if (!j) {
        QMessageBox::critical(parent, "Undo", journal::JournalProblem());
        return;
    }
    const std::optional<journal::BatchInfo> last = j->LastBatch();
    if (!last) {
        QMessageBox::information(parent, "Undo", "There is nothing to undo.");
        return;
    }
    // Both values go into one arg call, so a "%2" inside the caption is not taken for a
    // placeholder.
    const QString question =
        QString("Undo \"%1\"?\r\r%2 change(s) are reversed: every file gets back the tags, name "
                "and place it had before. A file changed since is skipped and left as it is. "
                "Files deleted permanently cannot be brought back.")
            .arg(last->caption, QLocale(QLocale::English, QLocale::UnitedStates).toString(last->files));
    if (QMessageBox::question(parent, "Undo", question) != QMessageBox::Yes)
        return;
    journal::UndoReport report;
    Result result;
    {
        // The inner scope destroys the progress window before any result box opens.
        BatchProgressWindow progress(services, nullptr, "Undo " + last->caption);
        result = journal::UndoBatch(*j, last->id, progress, report);
    }
    // This is failure of the undo as a whole; trouble with single files is in the report.
    if (!result) {
        QMessageBox::critical(parent, "Undo", result.text());
        return;
    }
    QStringList lines{report.summary()};
    // Counts on past the limit so the rest can be named: 25 failed results list the messages of 20
    // and add "... and 5 more."
    int listed = 0;
    for (const FileResult& r : report.results)
        if (!r.result.ok() && listed++ < kListedMessages)
            lines += r.result.messages();
    if (listed > kListedMessages)
        lines.append(QString("... and %1 more.").arg(listed - kListedMessages));
    if (report.failed || report.skipped)
        QMessageBox::warning(parent, "Undo", lines.join("\r\r"));
    else
        QMessageBox::information(parent, "Undo", lines.join("\r\r"));
}
