// Commands that change files: Delete Items, Copy Files, Move Files, Extension Renamer and
// Rename File; and the commands that hand files to the player or show their pictures.
#include "explorer/ui/frm_mp3_explorer.h"

#include "base/files/folder_services.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "base/ui/main_services.h"
#include "explorer/explorer_files.h"
#include "explorer/extension_rename.h"
#include "base/ui/batch_progress_window.h"
#include "explorer/ui/mp3_list_view.h"
#include "player/player_control.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kCopyAnimation = 4;
constexpr int kNoAnimation = 0;

// For /music/rock/ this gives /music/. Where cdUp fails, as at the root, the folder itself is
// returned.
QString parentFolderOf(const QString& folder)
{
    QDir dir(folder);
    return AddTrailingBackslash(dir.cdUp() ? dir.path() : folder);
}

QString withoutTrailingSlash(QString folder)
{
    // The size test keeps a lone slash, so the root does not turn into an empty path.
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

// Owns the main window's "own delete" flag for the length of a deletion.
class OwnDelete
{
public:
    explicit OwnDelete(MainServices& services) : m_services(services)
    {
        m_services.SetOwnDelete(true);
    }
    // Clears the flag however the scope is left, also after a Stop. It does not restore an earlier
    // value, so two of these must not be nested: the inner one would clear the flag for the outer.
    ~OwnDelete() { m_services.SetOwnDelete(false); }

private:
    MainServices& m_services;
};

// ListOnly matches neither branch, so the file on disk is left alone.
void removeFile(const QString& fileName, DeleteChoice choice)
{
    if (choice == DeleteChoice::Harddisk)
        DeleteFileFromDisk(fileName);
    else if (choice == DeleteChoice::RecycleBin)
        MoveFileToTrash(fileName);
}

} // namespace

// The rows must be in ascending order, because the removal below walks them backwards. Files are
// deleted first, under the own-delete flag, and the rows are taken out of the list afterwards.
void TfrmMP3Explorer::deleteRows(const QList<int>& rows, DeleteChoice choice)
{
    // The names are taken first: file-system changes reported while the batch lets events run
    // may remove rows, and a row number must never lead to another file.
    QStringList names;
    for (int row : rows)
        names.append(mp3listviewMPE->GetFileName(row));
    const int rowsBefore = mp3listviewMPE->RowCount();
    if (choice != DeleteChoice::ListOnly) {
        OwnDelete own(m_services);
        BatchProgressWindow batch(m_services, mp3listviewMPE, "Deleting files", kNoAnimation,
                            int(names.size()) + 1);
        for (int k = 0; k < names.size(); ++k) {
            removeFile(names[k], choice);
            if (!batch.Step(k + 1, int(names.size())))
                break;
        }
    }
    m_suppressSelection = true;
    // An unchanged row count is taken to mean that the row numbers still hold. If rows went away
    // during the batch, the rest are removed by folder and name instead.
    if (mp3listviewMPE->RowCount() == rowsBefore) {
        // From the bottom up, so a removal does not shift rows still to come. For rows 2 and 5,
        // removing 2 first would move 5 to 4, and number 5 would then lead to the file after it.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row)
            mp3listviewMPE->DeleteItem(*row);
    } else {
        for (const QString& name : names)
            mp3listviewMPE->RemoveFile(AddTrailingBackslash(QFileInfo(name).path()),
                                       QFileInfo(name).fileName());
    }
    m_suppressSelection = false;
}

// Handles one selected row, several, or none, which stands for the whole list. RunDelete fills in
// the choice, and a false result cancels with nothing changed.
void TfrmMP3Explorer::actDeleteItemsExecute()
{
    const int rows = mp3listviewMPE->RowCount();
    if (rows == 0) {
        informMessage("No files to delete");
        return;
    }
    const QList<int> selected = mp3listviewMPE->SelectedRows();
    DeleteChoice choice = DeleteChoice::ListOnly;
    if (selected.size() == 1) {
        if (!m_dialogs->RunDelete(this, "Delete one item from list?", choice))
            return;
        deleteRows(selected, choice);
    } else if (!selected.isEmpty()) {
        if (!m_dialogs->RunDelete(this, QString("Delete %1 items from list?").arg(selected.size()),
                                  choice))
            return;
        deleteRows(selected, choice);
    } else {
        if (!m_dialogs->RunDelete(this, QString("Delete ALL %1 items?").arg(rows), choice))
            return;
        // Deleting all files from disk needs a second consent. Any answer but Yes falls back to
        // ListOnly: the files stay, yet the list is still emptied below.
        if (choice == DeleteChoice::Harddisk &&
            m_dialogs->Ask(this,
                           "Are you really sure that you want to delete the files\r\nfrom the "
                           "media where they are stored?\r\n\r\nThis operation can not be "
                           "undone.",
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            choice = DeleteChoice::ListOnly;
        QList<int> all(rows);
        // Row numbers 0 to rows - 1, in the ascending order deleteRows needs.
        std::iota(all.begin(), all.end(), 0);
        if (choice != DeleteChoice::ListOnly)
            deleteRows(all, choice);
        m_suppressSelection = true;
        // Empties the list for each choice; with ListOnly deleteRows was not called, so this is
        // what removes the rows.
        mp3listviewMPE->ClearItems();
        m_suppressSelection = false;
    }
    UpdateState();
    SelectionChanged();
}

// Shared by Copy Files and Move Files; the flag selects the file operation and the wording.
void TfrmMP3Explorer::copyOrMove(bool move)
{
    if (!CheckSelection())
        return;
    const QString folder = m_dialogs->ChooseFolder(
        this,
        move ? "Select a directory to move the files to" : "Select a directory to copy the files to",
        withoutTrailingSlash(lastDirectory()));
    if (folder.isEmpty())
        return;
    const QString target = AddTrailingBackslash(folder);
    const int rows = mp3listviewMPE->RowCount();
    // The names are taken first: file-system changes reported while the batch lets events run
    // may remove rows, and a row number must never lead to another file.
    const QList<int> selected = mp3listviewMPE->SelectedRows();
    // One slot per row, left empty for rows not selected. With five rows and 1 and 3 selected, the
    // loop below takes five steps but handles two files, as empty slots are skipped.
    QStringList sources(rows);
    for (int row : selected)
        sources[row] = mp3listviewMPE->GetFileName(row);
    {
        BatchProgressWindow batch(m_services, mp3listviewMPE,
                            move ? "Moving files..." : "Copying files...", kCopyAnimation, rows);
        for (int row = 0; row < rows; ++row) {
            // The step comes before the file operation, so a Stop leaves the file at hand
            // untouched.
            if (!batch.Step(row + 1, rows))
                break;
            const QString& source = sources[row];
            if (source.isEmpty())
                continue;
            const FileOperationResult result =
                move ? MoveFileToFolder(source, target) : CopyFileToFolder(source, target);
            if (result.ok) {
                const QFileInfo info(source);
                // The row is looked up again by its old path, as numbers may have shifted since
                // the names were taken; a negative result means the file is no longer listed.
                // After a copy, too, the row is pointed at the target folder, so the list then
                // shows the copy and not the original.
                const int done =
                    mp3listviewMPE->FindFile(AddTrailingBackslash(info.path()), info.fileName());
                if (done >= 0)
                    mp3listviewMPE->SetItemPath(done, target);
                continue;
            }
            const QString verb = move ? "moving" : "copying";
            const QString infinitive = move ? "move" : "copy";
            // Each failure is reported by itself and the loop goes on with the next file. The last
            // argument fills both places marked %5.
            informMessage(
                QString("An error occured while %1 file: \r\n%2\r\nto: \r\n%3\r\n\r\nError "
                        "code: %4\r\n\r\nA possible reason that this error appeared is "
                        "that\r\nthe file already exists in the folder to where you\r\nwere "
                        "trying to %5 the file to, or that the media\r\nwhich you are trying to "
                        "%5 the file to is a \r\nread-only media (eg. CD-R).")
                    .arg(verb, source, target + QFileInfo(source).fileName())
                    .arg(result.errorCode)
                    .arg(infinitive));
        }
    }
    // The parent is remembered, so the next folder dialog starts where the target and its
    // neighbours can be seen.
    setLastDirectory(parentFolderOf(target));
    UpdateState();
    SelectionChanged();
}

void TfrmMP3Explorer::actCopyFilesExecute()
{
    copyOrMove(false);
}

void TfrmMP3Explorer::actMoveFilesExecute()
{
    copyOrMove(true);
}

void TfrmMP3Explorer::actExtensionRenamerExecute()
{
    const QString folder = m_dialogs->ChooseFolder(
        this, "Select a directory for extension renaming", lastDirectory());
    if (folder.isEmpty())
        return;
    QString extension = m_settings.GetLastExtension();
    if (!m_dialogs->GetText(this, "Enter new extension", "New extension", extension))
        return;
    // Cleaned before it is stored, so the next dialog offers the extension in the form that was
    // used.
    extension = CleanExtensionAnswer(extension);
    m_settings.SetLastExtension(extension);
    const QString root = AddTrailingBackslash(folder);
    // The plan is complete before anything is renamed, which gives the progress window its number
    // of steps and lets an empty plan end the command early.
    const ExtensionRename plan = ExtensionRename::Plan(root, extension);
    if (plan.empty()) {
        informMessage("No files found");
        return;
    }
    {
        // A failed rename is skipped: the file keeps its name.
        BatchProgressWindow batch(m_services, mp3listviewMPE, "Renaming file extensions",
                                  kNoAnimation, int(plan.steps().size()));
        plan.Perform(batch);
    }
    setLastDirectory(parentFolderOf(root));
}

void TfrmMP3Explorer::actSimpleRenameExecute()
{
    const QList<int> selected = mp3listviewMPE->SelectedRows();
    // Tested here as well as through the enabled state of the action, since the code below works
    // on the first selected row.
    if (selected.size() != 1)
        return;
    const int row = selected.first();
    const QString oldName = mp3listviewMPE->GetColumnText(row, "Filename");
    QString newName = oldName;
    if (!m_dialogs->GetText(this, "Please enter the new filename.", "Filename: ", newName))
        return;
    if (newName == oldName)
        return;
    // The file is renamed first and the row follows only on success, so the list does not show a
    // name the disk lacks.
    if (RenameFileInFolder(mp3listviewMPE->GetFileName(row), newName))
        mp3listviewMPE->SetItemFileName(row, newName);
    else
        informMessage(QString("Unable to rename file\r\r\"%1\"\r\rto\r\r\"%2\"").arg(oldName, newName));
}

void TfrmMP3Explorer::actSendToWinampExecute()
{
    if (!CheckSelection())
        return;
    PlayerControl* player = m_services.Player();
    if (!player)
        return;
    // Without a running player the first file starts one; handing over the rest at once would
    // start one more player per file, so they follow only once the player is there.
    const bool wasRunning = player->IsPlayerRunning();
    for (int row : mp3listviewMPE->SelectedRows()) {
        player->EnqueueFile(mp3listviewMPE->GetFileName(row));
        // Tested after each file. An error ends the command after playerFailed has shown it; a
        // player that was not running before and still is not ends it without a message.
        if (playerFailed(*player) || (!wasRunning && !player->IsPlayerRunning()))
            return;
    }
}

// Must be called right after the player command it checks, as it reads the player's last error. It
// returns true only once the error has been shown, so callers need no message of their own.
bool TfrmMP3Explorer::playerFailed(const PlayerControl& player)
{
    const QString error = player.LastError();
    if (error.isEmpty())
        return false;
    m_dialogs->ShowError(this, error);
    return true;
}

void TfrmMP3Explorer::clearPictureEntries()
{
    // QMenu::clear also deletes the actions the menu owns, and their connections go with them.
    m_pictureMenu->clear();
    m_pictureMenu->setEnabled(false);
}

// Starts from an empty, disabled menu, so a row without pictures simply leaves it that way.
void TfrmMP3Explorer::updatePictureEntries(int row)
{
    clearPictureEntries();
    QStringList descriptions;
    if (mp3listviewMPE->GetPictureDescriptions(row, descriptions) == 0)
        return;
    for (int i = 0; i < descriptions.size(); ++i) {
        QAction* entry = m_pictureMenu->addAction(descriptions[i]);
        entry->setData(i);
        // The index is captured by value, because the loop variable is gone by the time the entry
        // is chosen. It is passed on as the picture number, so the descriptions must keep the
        // order in which ExtractPicture counts.
        connect(entry, &QAction::triggered, this, [this, i] { ShowAttachedPicture(i); });
    }
    m_pictureMenu->setEnabled(true);
}

void TfrmMP3Explorer::ShowAttachedPicture(int picture)
{
    const QString fileName = mp3listviewMPE->GetSelectedFileName();
    if (fileName.isEmpty())
        return;
    TMP3Object file;
    const Status loaded = file.LoadParts(QFile::encodeName(fileName).toStdString(), false, false, true);
    std::string written;
    // If loading failed, its status is carried over, so the single check below reports a failure
    // of either step.
    const Status extracted =
        loaded ? file.ExtractPicture(
                     QFile::encodeName(::GetTempFolder(m_settings) + "orvane_temp_picture")
                         .toStdString(),
                     picture, written)
               : loaded;
    if (!extracted) {
        informMessage(QString::fromStdString(extracted.message()));
        return;
    }
    // Shows the file whose path ExtractPicture returned in written, rather than the base name
    // passed in.
    m_dialogs->ShowPicture(this, QFile::decodeName(QByteArray::fromStdString(written)));
}
