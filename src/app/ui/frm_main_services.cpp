// The services of the main window that other windows call: tag commits, writability, folders
// and the progress window.
#include "base/files/folder_services.h"
#include "tagging/tag_commit.h"
#include "base/settings/reg_object.h"
#include "app/ui/frm_main.h"
#include "base/ui/batch_progress_window.h"
#include "app/windows/move_rows.h"
#include "player/player_control.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QThread>
#include <QTime>

namespace {

// Gives other windows the main window's services for writing tags, showing progress and enabling
// the move and close commands. CommitCachedTags passes a check to the free function of the same
// name; that check puts up the progress window if none exists and goes through WaitUntilWritable,
// which asks the user and stops the player between attempts. The progress methods pass their calls
// on to the shared m_progress, so a caller that opened the window keeps it over several commits.
constexpr char kCannotModify[] =
    "Cannot modify the tags for file: \r\n\r\n%1\r\n\r\nA possible reason why this error "
    "occured is that\r\neither the file is playing or that the file is\r\nstored on a read-only "
    "media (eg. CD-R).\r\n\r\nAnother reason might be that you are using\r\nWindows 2000, and "
    "have selected the file in an\r\nexplorer window, which cause that the file will \r\nbe auto "
    "played and unable to be updated. If this\r\nis the case, unselect the file in the explorer "
    "window\r\nand select another file instead.\r\n\r\nA possible solution to this error is that "
    "you\r\nstop the track.\r\n\r\nWould you like to stop the track an retry?";
constexpr char kUnableToWrite[] =
    "Orvane was unable to write the tag for file: \r\r%1 \r\rA possible reason is that the file "
    "is either playing\ror that the file is in use outside Orvane.";
constexpr int kProgressPictureWriting = 1;

// The pairs go first. In the other order "a\r\nb" would turn into two line breaks instead of one.
QString shown(QString text)
{
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

void TfrmMain::SetWritabilityProbe(std::function<bool(const QString&)> probe)
{
    // An empty probe brings back IsWritable, so m_writable can be called after this in either
    // case.
    m_writable = probe ? std::move(probe) : std::function<bool(const QString&)>(&IsWritable);
}

bool TfrmMain::CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                const QString& id3v1CacheFile)
{
    const TagCommitOptions options = ReadTagCommitOptions(m_settings);
    // A growing tag rewrites the whole file: the progress window stays up around the check and
    // the rewrite, unless a caller already shows one.
    bool createdProgress = false;
    // Captures by reference, so createdProgress tells the code below whether the window was made
    // here. Both commit attempts may use this check, and the second finds the window of the first.
    auto writable = [&](const QString& file) {
        if (!m_progress.Exists()) {
            m_progress.Create();
            createdProgress = true;
            m_progress.SetProgressCommand("Writing tags...", 0);
            m_progress.ShowProgressImage(kProgressPictureWriting);
        }
        return WaitUntilWritable(file);
    };
    // The leading :: is needed: without it the name would find this member function.
    TagCommitResult result =
        ::CommitCachedTags(fileName, id3v2CacheFile, id3v1CacheFile, options, writable);
    if (result.refusedBrokenTag) {
        // The tag was not understood: only the user may decide that its contents can go.
        QMessageBox box(QMessageBox::Question, "Orvane",
                        shown(result.messages.join("\n")) +
                            "\n\nReplace the unreadable tag? Its contents will be lost.",
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setObjectName("dlgReplaceBrokenTag");
        box.setDefaultButton(QMessageBox::No);
        if (box.exec() == QMessageBox::Yes) {
            // The permission to replace goes into a copy that serves this one commit; the stored
            // options stay as they are.
            TagCommitOptions replacing = options;
            replacing.replaceBrokenTag = true;
            result = ::CommitCachedTags(fileName, id3v2CacheFile, id3v1CacheFile, replacing,
                                        writable);
        } else {
            // The user keeps the old tag, so the cached tags are dropped. Either name may be
            // empty. The messages were already part of the question and are cleared so that they
            // don't appear twice, while result.ok keeps the value of the refused commit.
            for (const QString& cache : {id3v2CacheFile, id3v1CacheFile})
                if (!cache.isEmpty())
                    QFile::remove(cache);
            result.messages.clear();
        }
    }
    // Only a window made by this call is removed; one that a caller put up stays for its next
    // file.
    if (createdProgress)
        m_progress.Delete();
    for (const QString& message : result.messages)
        QMessageBox::critical(this, "Orvane", shown(message));
    return result.ok;
}

// Returns true only after the probe has accepted the file, at once or after a retry, and false
// when the user gives up. There is no limit to the retries.
bool TfrmMain::WaitUntilWritable(const QString& fileName)
{
    while (!m_writable(fileName)) {
        // The system's reason, when it has one, says more than the guesses of the message.
        const QString why = WriteProblem(fileName);
        // The file name is filled in before the reason is appended, so a percent sign in the
        // reason is not taken for a placeholder.
        const QString text = QString(kCannotModify).arg(fileName) +
                             (why.isEmpty() ? QString() : "\r\n\r\n(" + why + ")");
        QMessageBox box(QMessageBox::Warning, "Orvane", shown(text),
                        QMessageBox::Retry | QMessageBox::Cancel, this);
        box.setObjectName("dlgWaitUntilWritable");
        box.setDefaultButton(QMessageBox::Retry);
        // Closing the box counts as a cancel, as anything but Retry does.
        if (box.exec() != QMessageBox::Retry) {
            QMessageBox::critical(this, "Orvane", shown(QString(kUnableToWrite).arg(fileName)));
            return false;
        }
        waitForPlayerToStop();
    }
    return true;
}

// Blocks the calling thread and handles no events meanwhile. It does not ask whether the player
// has stopped; WaitUntilWritable finds out by probing the file again.
void TfrmMain::waitForPlayerToStop()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    {
        BatchProgressWindow progress(*this);
        if (progress.Created())
            progress.SetCommand("Trying to stop track...");
        if (winamp)
            winamp->Stop();
        // Until the clock's seconds have changed twice: between one and two seconds.
        int changes = 0;
        int second = QTime::currentTime().second();
        // Started at 10.7 seconds, the changes come at 11 and 12, so the wait takes about 1.3
        // seconds. Testing for a difference and not for a larger value also covers the step from
        // 59 to 0.
        while (changes < 2) {
            QThread::msleep(20);
            const int now = QTime::currentTime().second();
            if (now != second) {
                second = now;
                ++changes;
            }
        }
    }
    QApplication::restoreOverrideCursor();
}

// While a window opened here exists, CommitCachedTags neither creates nor deletes one, so a batch
// can show a single window until actDeleteProgress.
void TfrmMain::actCreateProgress()
{
    m_progress.Create();
}

void TfrmMain::actDeleteProgress()
{
    m_progress.Delete();
}

void TfrmMain::SetProgressCommand(const QString& text, int animation)
{
    m_progress.SetProgressCommand(text, animation);
}

void TfrmMain::SetProgressMax(int maximum)
{
    m_progress.SetProgressMax(maximum);
}

void TfrmMain::StepProgress()
{
    m_progress.StepProgress();
}

void TfrmMain::StepProgressText(const QString& text)
{
    m_progress.StepProgressText(text);
}

void TfrmMain::ShowProgressImage(int tile)
{
    m_progress.ShowProgressImage(tile);
}

void TfrmMain::AnimateProgress()
{
    m_progress.AnimateProgress();
}

void TfrmMain::LowerProgressCommand()
{
    m_progress.LowerProgressCommand();
}

// A null view, or one without a model or selection model, counts as having no selection and turns
// all three commands off.
void TfrmMain::UpdateMoveActions(QAbstractItemView* listView)
{
    QList<int> selected;
    int rowCount = 0;
    if (listView && listView->model() && listView->selectionModel()) {
        rowCount = listView->model()->rowCount();
        for (const QModelIndex& index : listView->selectionModel()->selectedRows())
            selected.append(index.row());
    }
    const bool any = !selected.isEmpty();
    m_actions.actMoveItemUp->setEnabled(any && CanMoveUp(rowCount, selected));
    m_actions.actMoveItemDown->setEnabled(any && CanMoveDown(rowCount, selected));
    m_actions.actTools->setEnabled(any);
}

void TfrmMain::UpdateCloseAll()
{
    m_actions.actCloseAll->setEnabled(!ChildWindows().isEmpty());
}
