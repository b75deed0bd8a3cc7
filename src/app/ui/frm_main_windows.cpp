// The child windows of the main window: creating, listing, saving and reopening them, moving
// rows of the active list, dropped files and file-system changes.
#include "base/log/app_log.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "base/skin/skin_object.h"
#include "app/ui/background_mdi_area.h"
#include "base/ui/child_window.h"
#include "app/ui/frm_main.h"
#include "base/ui/batch_progress_window.h"
#include "app/ui/frm_splash.h"
#include "base/files/dropped_paths.h"
#include "app/windows/move_rows.h"
#include "app/windows/saved_windows.h"
#include "app/windows/shell_watcher.h"

#include <QAbstractItemView>
#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSet>

namespace {

// Manages the child windows from creation to the restored session. New windows pass through
// AddChildWindow, which sets icon, skin and clean-up, and ChildOf leads from the frame to the
// OrvaneChildWindow inside, or to null. SaveOpenWindows and RestoreOpenWindows share a settings
// text plus one list file per file list in this folder. Files are added between BeginAddingFiles
// and EndAddingFiles, and UpdateWatchedFolders follows when the rows may have changed, so that the
// shell watcher covers the folders now listed.
QString savedWindowFolder()
{
    return GetProgramFolder() + "data/RecentWND/";
}

int stateOf(const QMdiSubWindow* window)
{
    if (window->isMaximized())
        return SavedWindowEntry::Maximized;
    if (window->isMinimized())
        return SavedWindowEntry::Minimized;
    return SavedWindowEntry::Normal;
}

// Any value other than the two tested opens the window normally, so an unexpected saved state
// still gives a visible window.
void showInState(QMdiSubWindow* window, int state)
{
    if (state == SavedWindowEntry::Maximized)
        window->showMaximized();
    else if (state == SavedWindowEntry::Minimized)
        window->showMinimized();
    else
        window->showNormal();
}

} // namespace

// Creation order does not change when another window is activated, which keeps the numbers in the
// window menu and in the saved entries independent of the active window.
QList<QMdiSubWindow*> TfrmMain::ChildWindows() const
{
    return m_mdiArea->subWindowList(QMdiArea::CreationOrder);
}

// Takes null and also returns null for a widget of another type, so callers can pass the result of
// a failed creation straight in and test only once.
OrvaneChildWindow* TfrmMain::ChildOf(QMdiSubWindow* window)
{
    return window ? dynamic_cast<OrvaneChildWindow*>(window->widget()) : nullptr;
}

OrvaneChildWindow* TfrmMain::ActiveChild() const
{
    return ChildOf(m_mdiArea->activeSubWindow());
}

QMdiSubWindow* TfrmMain::AddChildWindow(QWidget* child, int iconTile)
{
    QMdiSubWindow* window = m_mdiArea->addSubWindow(child);
    // Closing a child window deletes it, which fires the signal connected below.
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (skin->IsLoaded())
        window->setWindowIcon(QIcon(QPixmap::fromImage(skin->WindowIcon(iconTile))));
    if (OrvaneChildWindow* orvaneChild = ChildOf(window); orvaneChild && skin->IsLoaded())
        orvaneChild->ApplySkin(*skin);
    // The signal comes while the window is still being torn down. The zero timer moves both
    // updates to a later turn of the event loop, when ChildWindows no longer lists it. With this
    // as context, nothing runs after the main window is gone.
    connect(window, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] {
            UpdateCloseAll();
            UpdateWatchedFolders();
        });
    });
    // A new window fills the work area; restored windows are placed afterwards.
    window->setGeometry(m_mdiArea->viewport()->rect());
    window->show();
    UpdateCloseAll();
    return window;
}

// Returns null when no factory for file lists is set.
QMdiSubWindow* TfrmMain::actNewMP3EExecute()
{
    if (!m_factory.createFileList)
        return nullptr;
    return AddChildWindow(m_factory.createFileList(*this), TSkinObject::kIconExplorer);
}

QMdiSubWindow* TfrmMain::actNewDBEExecute()
{
    if (!m_factory.createDatabaseExplorer)
        return nullptr;
    QMdiSubWindow* shown = nullptr;
    // RestoreOpenWindows creates its windows without coming through here, so there may be more
    // than one explorer. All of them are shown, and the one created last becomes active.
    for (QMdiSubWindow* window : ChildWindows()) {
        OrvaneChildWindow* child = ChildOf(window);
        if (child && child->ChildKind() == OrvaneChildWindow::Kind::DatabaseExplorer) {
            window->showNormal();
            window->raise();
            shown = window;
        }
    }
    if (shown) {
        m_mdiArea->setActiveSubWindow(shown);
        return shown;
    }
    return AddChildWindow(m_factory.createDatabaseExplorer(*this),
                          TSkinObject::kIconDatabaseExplorer);
}

QMdiSubWindow* TfrmMain::OpenPlaylistWindow(const QString& fileName)
{
    QMdiSubWindow* window = actNewMP3EExecute();
    if (OrvaneChildWindow* child = ChildOf(window)) {
        child->BeginAddingFiles();
        child->AddPlaylist(fileName);
        child->EndAddingFiles();
        // AddChildWindow does not update the watcher when it opens a window, so the folders of the
        // new rows are reported here.
        UpdateWatchedFolders();
    }
    return window;
}

void TfrmMain::updateWindowMenu()
{
    QMenu* menu = m_menus.window;
    // The items of the last call belong to the menu and go with it; the four fixed actions are
    // then added again.
    menu->clear();
    menu->addActions({m_actions.actCascade, m_actions.actTileHorizontal, m_actions.actTileVertical,
                      m_actions.actCloseAll});
    const QList<QMdiSubWindow*> windows = ChildWindows();
    if (!windows.isEmpty())
        menu->addSeparator();
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* window = windows[i];
        // The first digit of the number becomes the shortcut key. Ampersands in the title are
        // doubled so that they show as text: a first window titled "R&B" gives "&1 R&&B".
        QAction* item = menu->addAction(
            QString("&%1 %2").arg(i + 1).arg(window->windowTitle().replace('&', "&&")));
        item->setCheckable(true);
        item->setChecked(window == m_mdiArea->activeSubWindow());
        connect(item, &QAction::triggered, this, [this, window] {
            window->showNormal();
            m_mdiArea->setActiveSubWindow(window);
        });
    }
    const bool any = !windows.isEmpty();
    m_actions.actCascade->setEnabled(any);
    m_actions.actTileHorizontal->setEnabled(any);
    m_actions.actTileVertical->setEnabled(any);
    UpdateCloseAll();
}

void TfrmMain::SaveOpenWindows()
{
    const QString folder = savedWindowFolder();
    // Emptied first, or lists of an earlier session would stay beside the new ones.
    ClearSavedWindowFolder(folder);
    QString text;
    const QList<QMdiSubWindow*> windows = ChildWindows();
    for (int i = 0; i < windows.size(); ++i) {
        OrvaneChildWindow* child = ChildOf(windows[i]);
        // A skipped window still uses up its number. With a file list, another window and a second
        // file list, entries 0 and 2 are written.
        if (!child || child->ChildKind() == OrvaneChildWindow::Kind::Other)
            continue;
        SavedWindowEntry entry;
        const QRect geometry = windows[i]->geometry();
        entry.width = geometry.width();
        entry.height = geometry.height();
        entry.left = geometry.left();
        entry.top = geometry.top();
        entry.state = stateOf(windows[i]);
        if (child->ChildKind() == OrvaneChildWindow::Kind::DatabaseExplorer) {
            entry.kind = SavedWindowEntry::Kind::DatabaseExplorer;
            entry.viewTab = child->SelectedViewTab();
        } else {
            // The same index names the list file and goes into the entry below; the two must agree
            // for the restore to find the files.
            WriteSavedListFile(folder + SavedListFileName(i), child->ListedFiles());
        }
        text += FormatSavedWindowEntry(i, entry);
        child->SaveColumnWidths();
    }
    // Written even when empty, so that closing all windows before saving makes the next restore
    // open none.
    m_settings.SetRecentWindows(text);
}

// Returns the number of windows opened, which may be below the number of entries when a factory is
// not set or the restore is cancelled.
int TfrmMain::RestoreOpenWindows()
{
    const QString text = m_settings.GetRecentWindows();
    if (text.isEmpty())
        return 0;
    if (m_splash) {
        m_splash->ShowFileProgress();
        m_splash->SetFileRange(CountSavedWindowEntries(text));
    }
    int reopened = 0;
    for (const SavedWindowEntry& entry : ParseSavedWindows(text)) {
        const bool catalogue = entry.kind == SavedWindowEntry::Kind::DatabaseExplorer;
        // Refers to the chosen factory without copying it. An entry whose factory is not set is
        // passed over but still moves the splash forward, as the range counts all entries.
        auto& create = catalogue ? m_factory.createDatabaseExplorer : m_factory.createFileList;
        if (create) {
            QMdiSubWindow* window =
                AddChildWindow(create(*this), catalogue ? TSkinObject::kIconDatabaseExplorer
                                                        : TSkinObject::kIconExplorer);
            // Replaces the full work area given by AddChildWindow. The state comes afterwards, so
            // that it is applied to a window already in its saved place.
            window->setGeometry(entry.left, entry.top, entry.width, entry.height);
            showInState(window, entry.state);
            ++reopened;
            OrvaneChildWindow* child = ChildOf(window);
            if (!catalogue && child) {
                const QStringList files =
                    ReadSavedListFile(savedWindowFolder() + entry.listFileName);
                child->BeginAddingFiles();
                // The flag is looked at before each file, so a cancel takes effect within a long
                // list. EndAddingFiles still runs, and the windows and rows added so far stay.
                for (int i = 0; i < files.size() && !m_restoreCancelled; ++i) {
                    if (m_splash)
                        m_splash->SetFileText(
                            QString("File %1 of %2").arg(i + 1).arg(files.size()));
                    // Files that no longer exist are left out without a message, though they count
                    // in the progress text.
                    if (QFileInfo(files[i]).isFile())
                        child->AddFile(files[i]);
                }
                child->EndAddingFiles();
            }
        }
        if (m_splash)
            m_splash->StepFile();
        if (m_restoreCancelled)
            break;
    }
    // Set after a complete run as well, so the flag then means that restoring is over, not just
    // that it was cancelled. The early return for an empty text leaves it alone.
    m_restoreCancelled = true;
    UpdateWatchedFolders();
    return reopened;
}

void TfrmMain::actMoveItemUpExecute()
{
    moveRows(true);
}

void TfrmMain::actMoveItemDownExecute()
{
    moveRows(false);
}

// Works on the active file list only; other kinds of window and an empty selection are ignored.
// MoveRows merely computes the new order and selection, and the child applies them.
void TfrmMain::moveRows(bool up)
{
    OrvaneChildWindow* child = ActiveChild();
    if (!child || child->ChildKind() != OrvaneChildWindow::Kind::FileList)
        return;
    QAbstractItemView* view = child->ListView();
    if (!view || !view->model() || !view->selectionModel())
        return;
    QList<int> selected;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        selected.append(index.row());
    if (selected.isEmpty())
        return;
    const MovedRows moved =
        MoveRows(view->model()->rowCount(), selected, up ? MoveDirection::Up : MoveDirection::Down);
    child->ApplyRowOrder(moved.order, moved.selected);
    // The selection may now touch the top or bottom, which changes the directions still possible.
    UpdateMoveActions(view);
}

// Looks only at whether there are URLs and a file list can be made; DropFiles sorts out the kinds
// of path later. Without the acceptance here Qt delivers no drop.
void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && m_factory.createFileList)
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    const QStringList paths = DroppedLocalPaths(*event->mimeData());
    event->acceptProposedAction();
    DropFiles(paths);
}

void TfrmMain::DropFiles(const QStringList& paths)
{
    // Tested before the window is created, so a drop with nothing to add does not leave an empty
    // list behind.
    if (CountDroppedFiles(paths, m_fileMask) == 0)
        return;
    QMdiSubWindow* window = actNewMP3EExecute();
    OrvaneChildWindow* child = ChildOf(window);
    if (!child)
        return;
    BatchProgressWindow progress(*this, nullptr, "Adding files...", 4, int(paths.size()) - 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    child->BeginAddingFiles();
    QString error;
    // An exception ends the loop, but the code after it must run in any case to close the adding
    // and restore the cursor. Rows added before it stay, and the text is kept until the cursor is
    // back to normal.
    try {
        for (int i = 0; i < paths.size(); ++i) {
            switch (ClassifyDroppedPath(paths[i])) {
            case DroppedPathKind::Folder:
                child->AddFolder(AddTrailingBackslash(paths[i]));
                break;
            case DroppedPathKind::AudioFile:
                child->AddFile(paths[i]);
                break;
            case DroppedPathKind::Playlist:
                child->AddPlaylist(paths[i]);
                break;
            case DroppedPathKind::Other:
                break;
            }
            m_progress.StepProgressText(QString("File %1 of %2").arg(i).arg(paths.size()));
        }
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    child->EndAddingFiles();
    QApplication::restoreOverrideCursor();
    UpdateWatchedFolders();
    if (!error.isEmpty())
        QMessageBox::critical(this, "Orvane", error);
}

// Hands over the complete set each time, so folders of closed windows drop out. The set merges
// duplicates: two lists that show the same folder add it once.
void TfrmMain::UpdateWatchedFolders()
{
    QSet<QString> folders;
    for (QMdiSubWindow* window : ChildWindows()) {
        OrvaneChildWindow* child = ChildOf(window);
        if (child && child->ChildKind() == OrvaneChildWindow::Kind::FileList)
            for (const QString& folder : child->RowFolders())
                folders.insert(folder);
    }
    m_shellWatcher->SetFolders(QStringList(folders.begin(), folders.end()));
}

void TfrmMain::ApplyShellChanges(const QList<ShellChange>& changes)
{
    for (QMdiSubWindow* window : ChildWindows()) {
        OrvaneChildWindow* child = ChildOf(window);
        if (!child || child->ChildKind() != OrvaneChildWindow::Kind::FileList ||
            child->RowCount() == 0)
            continue;
        // The changes are applied in the order given, since a later one may use a name that an
        // earlier one created, such as a rename followed by a deletion of the new name.
        for (const ShellChange& change : changes) {
            const QFileInfo oldInfo(change.oldPath);
            const QFileInfo newInfo(change.newPath);
            switch (change.kind) {
            case ShellChange::Kind::FileDeleted:
                // While m_ownDelete is set, reported file deletions leave the rows alone; folder
                // removals and renames are still applied.
                if (!m_ownDelete)
                    child->RemoveFile(AddTrailingBackslash(oldInfo.path()), oldInfo.fileName());
                break;
            case ShellChange::Kind::FolderRemoved:
                child->RemoveFolder(change.oldPath);
                break;
            case ShellChange::Kind::FileRenamed:
                // Both paths are split into folder and name: for "C:/Music/a.mp3" the folder comes
                // from "C:/Music" and the name is "a.mp3". The folder form matches the one
                // DropFiles uses for AddFolder.
                child->RenameFile(AddTrailingBackslash(oldInfo.path()), oldInfo.fileName(),
                                  AddTrailingBackslash(newInfo.path()), newInfo.fileName());
                break;
            case ShellChange::Kind::FolderRenamed:
                child->RenameFolder(change.oldPath, change.newPath);
                break;
            }
        }
        child->RefreshCounters();
    }
    // Removed or renamed folders may have changed the rows' folders, so the watcher gets the new
    // set once all windows are done.
    UpdateWatchedFolders();
}
