// The file list window's reactions: selection changes, keys, mouse presses, double clicks,
// selection commands, the quick editor panel, drops and closing.
#include "explorer/ui/frm_mp3_explorer.h"

#include "explorer/ui/frame_quick_tag_editor.h"

#include "base/settings/reg_object.h"
#include "base/ui/main_services.h"
#include "base/files/dropped_paths.h"
#include "explorer/ui/mp3_list_view.h"
#include "player/player_control.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>

// Brings status texts, actions, picture menu and quick editor in line with the selection. Renaming
// and pictures need exactly one row, so both are switched off for none or several. Code that
// changes many rows sets m_suppressSelection and, where an update is needed, calls this once
// afterwards.
void TfrmMP3Explorer::SelectionChanged()
{
    if (m_suppressSelection)
        return;
    const QList<int> selected = mp3listviewMPE->SelectedRows();
    const int rows = mp3listviewMPE->RowCount();
    if (selected.isEmpty()) {
        m_actions.actSimpleRename->setEnabled(false);
        clearPictureEntries();
        m_lblStatus->setText(rows > 0 ? QString("%1 files loaded.").arg(rows) : "No files loaded");
        m_statusFile->clear();
        m_services.SetFileSelected(false);
        // With nothing selected this empties the panel, unless it holds changes not yet applied.
        if (m_panelQuickEditor->isVisible())
            loadSelectedIntoQuickEditor();
    } else {
        m_lblStatus->setText(QString("%1 of %2 files selected").arg(selected.size()).arg(rows));
        m_statusFile->setText(mp3listviewMPE->GetSelectedFileName());
        m_quickEditButton->setVisible(true);
        if (m_panelQuickEditor->isVisible())
            loadSelectedIntoQuickEditor();
        if (selected.size() == 1) {
            m_actions.actSimpleRename->setEnabled(true);
            m_services.SetFileSelected(true);
            updatePictureEntries(selected.first());
        } else {
            m_actions.actSimpleRename->setEnabled(false);
            m_services.SetFileSelected(false);
            clearPictureEntries();
        }
    }
    m_services.UpdateMoveActions(mp3listviewMPE);
}

void TfrmMP3Explorer::actSelectAllExecute()
{
    mp3listviewMPE->selectAll();
}

void TfrmMP3Explorer::actSelectNoneExecute()
{
    mp3listviewMPE->clearSelection();
}

// Turns the selection round: of five rows with 1 and 3 selected, 0, 2 and 4 remain selected.
void TfrmMP3Explorer::actSelectInvertedExecute()
{
    const int rows = mp3listviewMPE->RowCount();
    // With no rows the range below would end at row -1, which is no valid index.
    if (rows == 0)
        return;
    // The range spans only the first column; the Rows flag extends it to whole rows.
    const QItemSelection all(mp3listviewMPE->model()->index(0, 0),
                             mp3listviewMPE->model()->index(rows - 1, 0));
    // Change signals during the toggle are ignored, and the one call below updates the window for
    // the final selection.
    m_suppressSelection = true;
    mp3listviewMPE->selectionModel()->select(all, QItemSelectionModel::Toggle |
                                                      QItemSelectionModel::Rows);
    m_suppressSelection = false;
    SelectionChanged();
}

void TfrmMP3Explorer::connectQuickEditor()
{
    m_quickEditor->inform = [this](const QString& text) { m_dialogs->Inform(this, text); };
    // Goes through the action instead of hiding the panel directly, so the panel's own close
    // request takes the same way as the command.
    connect(m_quickEditor, &TframeQuickTagEditor::closeRequested, m_actions.actQEditHide,
            &QAction::trigger);
    connect(m_quickEditor, &TframeQuickTagEditor::rowChanged, this, [this](int row) {
        // The row may have moved while the panel was open: reload the row of the file.
        const QString file = m_quickEditor->FileName();
        // The bounds are tested first, since the row number may be past the end by now. If the
        // name does not match either, the file is looked up; indexOf gives -1 for a file no longer
        // listed, and then nothing is reloaded.
        if (row < 0 || row >= mp3listviewMPE->RowCount() || mp3listviewMPE->GetFileName(row) != file)
            row = int(ListedFiles().indexOf(file));
        if (row >= 0)
            mp3listviewMPE->ReloadItem(row);
    });
    m_applyQuickEdit = new QAction("Apply Quick Tag Editor Changes", this);
    m_applyQuickEdit->setObjectName("actQEditApply");
    m_applyQuickEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Limits Ctrl+S to times when the focus is in this window or one of its children. The action
    // must also be added to the window, or the shortcut would have no widget to work in.
    m_applyQuickEdit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_applyQuickEdit);
    connect(m_applyQuickEdit, &QAction::triggered, this, [this] {
        if (m_panelQuickEditor->isVisible() && m_quickEditor->HasPendingChanges())
            m_quickEditor->ApplyTags();
    });
}

// True means the caller may go on. No also returns true but leaves the changes in the panel, for
// the caller to overwrite or clear. Yes returns the result of ApplyTags, so a failed write holds
// the caller back just as Cancel does.
bool TfrmMP3Explorer::offerQuickEditorChanges(const QString& question)
{
    if (!m_quickEditor->HasPendingChanges())
        return true;
    const auto answer =
        m_dialogs->Ask(this, question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes)
        return m_quickEditor->ApplyTags();
    return true;
}

// Selection changes, arrow keys and mouse releases can all lead here for the same row; the
// comparison of file and row below makes the repeats harmless.
void TfrmMP3Explorer::loadSelectedIntoQuickEditor()
{
    const QList<int> selected = mp3listviewMPE->SelectedRows();
    if (selected.isEmpty()) {
        if (!m_quickEditor->HasPendingChanges())
            m_quickEditor->ClearFields();
        return;
    }
    const int row = selected.first();
    const QString file = mp3listviewMPE->GetFileName(row);
    // Both must match: if the same file now stands in another row, it is loaded again so that the
    // panel knows its new row.
    if (file == m_quickEditor->FileName() && row == m_quickEditor->RowIndex())
        return;
    // Another row was chosen with changes not applied: they are written or dropped now, as the
    // user says; cancelling keeps them in the panel for the file they belong to.
    if (!offerQuickEditorChanges("Save changes to " + m_quickEditor->FileName() + "?"))
        return;
    m_quickEditor->LoadFile(file, row);
}

// Works as a switch: if the panel is open, it is closed, with the question about pending changes.
void TfrmMP3Explorer::actQEditorShowExecute()
{
    if (m_panelQuickEditor->isVisible()) {
        actQEditHideExecute();
        return;
    }
    m_panelQuickEditor->setVisible(true);
    // Selection changes load the panel only while it is visible, so it has to be filled here when
    // it opens.
    loadSelectedIntoQuickEditor();
}

void TfrmMP3Explorer::actQEditHideExecute()
{
    if (m_panelQuickEditor->isVisible() &&
        !offerQuickEditorChanges("Save tag changes before closing the Quick Tag Editor?"))
        return;
    m_panelQuickEditor->setVisible(false);
    // Also discards the changes the user declined to save; without this they would still be
    // pending in the hidden panel.
    m_quickEditor->ClearFields();
}

void TfrmMP3Explorer::keyReleased(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        SelectionChanged();
        if (m_panelQuickEditor->isVisible() && !mp3listviewMPE->SelectedRows().isEmpty())
            loadSelectedIntoQuickEditor();
        break;
    default:
        break;
    }
    m_services.UpdateMoveActions(mp3listviewMPE);
}

void TfrmMP3Explorer::mousePressed(bool onRow, bool shift)
{
    // Shift matters only off the rows. The place is stored because doubleClicked gets no position
    // and chooses its command from this value.
    m_clickPlace = onRow ? ClickPlace::Row : shift ? ClickPlace::EmptyShift : ClickPlace::Empty;
}

// On empty space this opens Add Files, or with Shift Add Directories. On a row the setting
// decides: 0 plays, 1 enqueues, 2 opens the advanced tag editor, 3 switches the quick editor
// panel, and other values do nothing.
void TfrmMP3Explorer::doubleClicked()
{
    if (m_clickPlace == ClickPlace::Empty) {
        actAddFilesExecute();
        return;
    }
    if (m_clickPlace == ClickPlace::EmptyShift) {
        actAddDirExecute();
        return;
    }
    const QString fileName = mp3listviewMPE->GetSelectedFileName();
    if (fileName.isEmpty())
        return;
    PlayerControl* player = m_services.Player();
    switch (m_settings.GetMP3EDBLAction()) {
    case 0:
        if (player) {
            player->PlayFile(fileName);
            // The playing text is shown only if the player reported no error; playerFailed has
            // already shown the error otherwise.
            if (!playerFailed(*player))
                m_services.ShowPlayerState("Playing: " + QFileInfo(fileName).fileName());
        }
        break;
    case 1:
        if (player) {
            player->EnqueueFile(fileName);
            // Called only to show an error, if there is one; nothing follows that depends on the
            // result.
            playerFailed(*player);
        }
        break;
    case 2:
        m_actions.actAdvancedTagEditor->trigger();
        break;
    case 3:
        actQEditorShowExecute();
        break;
    default:
        break;
    }
}

// Mouse events of an item view arrive at its viewport but key events at the view itself, hence the
// two watched objects.
bool TfrmMP3Explorer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mp3listviewMPE->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool onRow = mp3listviewMPE->indexAt(mouse->position().toPoint()).isValid();
            mousePressed(onRow, mouse->modifiers() & Qt::ShiftModifier);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool onRow = mp3listviewMPE->indexAt(mouse->position().toPoint()).isValid();
            // The place is worked out again for the double click itself, so doubleClicked does not
            // depend on an earlier press.
            mousePressed(onRow, mouse->modifiers() & Qt::ShiftModifier);
            doubleClicked();
            // The event ends here, so the view does not add its own reaction to the double click.
            // Presses and releases are passed on, as the view needs them for selecting.
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const bool any = !mp3listviewMPE->SelectedRows().isEmpty();
            m_quickEditButton->setVisible(any);
            if (any && m_panelQuickEditor->isVisible())
                loadSelectedIntoQuickEditor();
        }
    } else if (watched == mp3listviewMPE && event->type() == QEvent::KeyRelease) {
        keyReleased(static_cast<QKeyEvent*>(event)->key());
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMP3Explorer::dragEnterEvent(QDragEnterEvent* event)
{
    // Rows dragged out of this same list are not added to it again.
    if (event->mimeData()->hasUrls() && event->source() != mp3listviewMPE)
        event->acceptProposedAction();
}

void TfrmMP3Explorer::dropEvent(QDropEvent* event)
{
    const QStringList paths = DroppedLocalPaths(*event->mimeData());
    event->acceptProposedAction();
    // The source is set only for drags that began in this application. For files from the desktop
    // it is null, the cast gives null, and the paths are sorted out by DropPaths.
    if (qobject_cast<TMP3ListView*>(event->source()))
        DropRows(paths);
    else
        DropPaths(paths);
}

void TfrmMP3Explorer::DropRows(const QStringList& files)
{
    // Rows of another list are files that list already shows: each is added as it is, whatever
    // its extension, not sorted out like files from the desktop.
    BeginAddingFiles();
    for (const QString& file : files)
        mp3listviewMPE->AddFile(file);
    EndAddingFiles();
}

// Asks about pending tag changes first and about the playlist second; cancelling either keeps the
// window open. An empty list skips the second question.
void TfrmMP3Explorer::closeEvent(QCloseEvent* event)
{
    if (m_panelQuickEditor->isVisible() &&
        !offerQuickEditorChanges("Save tag changes before closing the Quick Tag Editor?")) {
        event->ignore();
        return;
    }
    // Done before the playlist question, so the column widths are stored even if the user then
    // decides to stay.
    mp3listviewMPE->SaveLayoutWidths();
    if (mp3listviewMPE->RowCount() == 0) {
        event->accept();
        return;
    }
    const auto answer = m_dialogs->Ask(this, "Save the loaded files to a playlist before closing?",
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel) {
        event->ignore();
        return;
    }
    if (answer == QMessageBox::Yes) {
        actSavePlaylistExecute();
        // Covers both a cancelled file dialog and a failed write: in either case the window stays
        // open with its list intact.
        if (!m_playlistSaved) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
