// The Database Explorer's changes to the catalogue: new collections and aliases, synchronising
// an alias, and deleting records, favourites, groups, aliases and collections.
#include "catalogue/ui/frm_database_explorer.h"

#include "base/files/program_folder.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/main_services.h"
#include "catalogue/catalogue_edits.h"
#include "catalogue/catalogue_queries.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"
#include "explorer/ui/mp3_list_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTabBar>
#include <QTreeView>

using NodeKind = CatalogueTreeModel::NodeKind;

namespace {

constexpr int kAddingAnimation = 4;
constexpr int kSyncImage = 2;
// Reports past this number are counted, not listed, which bounds the height of the message box.
constexpr int kMaxReportedProblems = 20;

// The problems a scan met, for one message box.
QString problemsText(const QStringList& reports)
{
    // With 25 reports the box lists the first 20 and ends with "... and 5 more."; with exactly 20
    // there is no extra line.
    QStringList shown = reports.mid(0, kMaxReportedProblems);
    if (reports.size() > kMaxReportedProblems)
        shown.append(QString("... and %1 more.").arg(reports.size() - kMaxReportedProblems));
    return shown.join("\r\n");
}

} // namespace

// Common frame for the scans that read files. It sets up the progress window and the guards, hands
// a CatalogueScan to `run`, then undoes the guards in time for any message box. Problems with
// single files are shown here, while the returned status is left to the caller, which has to tell
// kStopped from a real failure. The id of the alias made is left in m_lastScanAlias.
SqlStatus TfrmZUZavuzuzi::runScan(const QString& command, int image,
                                  const std::function<SqlStatus(CatalogueScan&)>& run)
{
    BatchProgressWindow progress(m_services, nullptr, command, 0);
    m_services.LowerProgressCommand();
    m_services.ShowProgressImage(image);
    m_services.AnimateProgress();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The files are read on worker threads while this thread writes the rows and keeps the
    // program painting; the window waits for the scan, the progress window's Stop ends it with
    // nothing written.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // The callbacks below process events in the middle of the scan, so user input still arrives.
    // Disabling the window keeps its commands from being started a second time, and m_scanning
    // makes closeEvent refuse a close that comes by another way.
    setEnabled(false);
    m_scanning = true;
    ScanProgress events;
    events.setCommand = [this](const QString& text) {
        // The phase is known by its text alone, so rewording one of the scan's messages would also
        // change which animation is played.
        const bool walking = text == "Building tree..." || text.startsWith("Synchronizing");
        m_services.SetProgressCommand(text, walking ? 0 : kAddingAnimation);
        m_services.AnimateProgress();
        QApplication::processEvents();
    };
    // Runs on this thread between pieces of work. Without it the window would not repaint and a
    // click on Stop would not be delivered.
    events.step = [] { QApplication::processEvents(); };
    events.stopRequested = [this] { return m_services.ProgressCancelled(); };
    CatalogueScan scan(m_catalogue, makeFileRecordReader(ReadMP3Options(m_settings)), events);
    const SqlStatus status = run(scan);
    // The guards come off before the focus is given back, because Qt does not give the focus to a
    // disabled widget.
    m_scanning = false;
    setEnabled(true);
    // The progress window and disabling this one took the activation and the keyboard focus.
    window()->activateWindow();
    // The QPointer is null if the widget was destroyed while events were processed. A focus that
    // lay outside this window is not restored.
    if (focused && isAncestorOf(focused))
        focused->setFocus();
    // The busy cursor goes before the message box opens, or it would still show over the box.
    QApplication::restoreOverrideCursor();
    if (!scan.reports().isEmpty())
        m_dialogs->ShowError(this, problemsText(scan.reports()));
    // The scan object ends with this method, so its alias id is kept for actAddAliasExecute, which
    // takes a negative id to mean that no alias was made.
    m_lastScanAlias = scan.lastAliasId();
    return status;
}

// Offers the last name used, refuses one that the catalogue already has, and stores the new
// collection directly, with no progress window.
void TfrmZUZavuzuzi::actAddCollectionExecute()
{
    QString name = m_settings.GetDBELastCollection();
    if (!m_dialogs->GetText(this, "Enter a name for the collection", "Collection name", name))
        return;
    QSqlDatabase& db = m_catalogue.database();
    if (cataloguequeries::FindCollection(db, name) >= 0) {
        m_dialogs->Inform(this,
                          QString("Collection \"%1\" already exists in the database").arg(name));
        return;
    }
    // Adding a collection reads no audio files, so the scan gets an empty reader.
    CatalogueScan scan(m_catalogue, {});
    if (auto s = scan.AddCollection(name); !s) {
        showFailure(s);
        return;
    }
    // Reached after a successful insert, so a name that was refused or failed is not offered next
    // time.
    actRefreshExecute();
    m_settings.SetDBELastCollection(name);
}

// Maps a folder into the selected collection. All questions and checks come before the scan, so a
// cancelled dialog, an empty name or a name already taken ends the command with nothing read or
// written.
void TfrmZUZavuzuzi::actAddAliasExecute()
{
    const QModelIndex node = currentNode();
    if (CatalogueTreeModel::KindOf(node) != NodeKind::Collection)
        return;
    const int cid = CatalogueTreeModel::IdOf(node);
    const QString collection = node.data().toString();
    QString folder = m_dialogs->ChooseFolder(this, "Select the folder to map", QString());
    if (folder.isEmpty())
        return;
    folder = AddTrailingBackslash(folder);
    QString name = m_settings.GetDBELastAlias();
    int icon = 0;
    if (!m_dialogs->RunAliasName(this, name, icon))
        return;
    if (name.isEmpty()) {
        m_dialogs->Inform(this, "An alias cannot have a zero-length string as a name.");
        return;
    }
    // The lookup is given the collection's id, so the clash is looked for among that collection's
    // aliases.
    if (cataloguequeries::FindAlias(m_catalogue.database(), cid, name) >= 0) {
        m_dialogs->ShowError(this, QString("Alias \"%1\" already exists in collection \"%2\"")
                                       .arg(name, collection));
        return;
    }
    // Remembered before the scan, unlike a collection's name, so that a stopped or failed scan can
    // be repeated without typing the name again.
    m_settings.SetDBELastAlias(name);
    const SqlStatus status = runScan("Building tree...", 0, [&](CatalogueScan& scan) {
        return scan.AddAlias(cid, collection, folder, name, icon);
    });
    // A stop is the user's own choice and gets no message. The tree is not read again either way.
    if (!status) {
        if (status.message != CatalogueScan::kStopped)
            showFailure(status);
        return;
    }
    // The scan can succeed and still make no alias, when the folder holds no audio files. The
    // negative id is the sole sign of that.
    if (m_lastScanAlias < 0)
        m_dialogs->Inform(this, QString("No audio files were found in %1; no alias was made.")
                                    .arg(folder));
    actRefreshExecute();
}

// Reads the whole alias anew and replaces its records, hence the question first.
// actSyncAliasChangedExecute is the gentler form, which keeps the records of unchanged files.
void TfrmZUZavuzuzi::actSyncAliasExecute()
{
    const QModelIndex node = currentNode();
    if (CatalogueTreeModel::KindOf(node) != NodeKind::Alias)
        return;
    if (m_dialogs->Ask(this,
                       "Would you really like to synchronize the alias?\r\rIf you sync the alias, "
                       "all the current data will be\rlost and overwritten with the new data",
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int aid = CatalogueTreeModel::IdOf(node);
    const QString command = QString("Synchronizing Alias \"%1\"").arg(node.data().toString());
    const SqlStatus status =
        runScan(command, kSyncImage, [&](CatalogueScan& scan) { return scan.SyncAlias(aid); });
    if (!status && status.message != CatalogueScan::kStopped)
        showFailure(status);
    // Done after a failure or a stop as well, since the refresh also reconnects to a server that
    // dropped out during the scan.
    actRefreshExecute();
}

// Follows the same steps as actSyncAliasExecute; the differences are the question asked and the
// Incremental mode handed to the scan.
void TfrmZUZavuzuzi::actSyncAliasChangedExecute()
{
    const QModelIndex node = currentNode();
    if (CatalogueTreeModel::KindOf(node) != NodeKind::Alias)
        return;
    if (m_dialogs->Ask(this,
                       "Would you like to synchronize the alias with the files that changed?"
                       "\r\rNew and changed files are read and files gone are removed; the "
                       "records\rof files whose size and modification time did not change keep"
                       "\rtheir favourites and edits.",
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    const int aid = CatalogueTreeModel::IdOf(node);
    const QString command = QString("Synchronizing Alias \"%1\"").arg(node.data().toString());
    const SqlStatus status = runScan(command, kSyncImage, [&](CatalogueScan& scan) {
        return scan.SyncAlias(aid, CatalogueScan::SyncMode::Incremental);
    });
    if (!status && status.message != CatalogueScan::kStopped)
        showFailure(status);
    actRefreshExecute();
}

void TfrmZUZavuzuzi::closeEvent(QCloseEvent* event)
{
    // A scan in progress keeps the window: its rows are being written.
    if (m_scanning) {
        event->ignore();
        return;
    }
    // Set once the close is certain to go on, so a close refused during a scan leaves both the
    // flag and the search window as they were.
    m_closing = true;
    if (m_search)
        m_search->close();
    QMainWindow::closeEvent(event);
}

// One command with two targets: the selected records if the list had the focus last, otherwise the
// tree's current node.
void TfrmZUZavuzuzi::actDeleteExecute()
{
    if (m_lastFocus == DBEListView) {
        // Asked once, before anything is deleted, so that the deletion and the later refresh act
        // on the same answer.
        const bool favorites = favoritesSelected();
        if (!m_records->DeleteRecords(favorites))
            return;
        setStatus(int(DBEListView->SelectedRows().size()), DBEListView->RowCount());
        // Removing favourites can change the Favorites node, so the tree is read again, which also
        // empties the list. After plain records are deleted the tree stays as it is and the counts
        // alone are updated.
        if (favorites) {
            if (DBEListView->RowCount() == 0)
                m_tree->SetPicture(m_tree->FavoritesItem(),
                                   CatalogueTreeModel::kEmptyFavoritesPicture);
            actRefreshExecute();
        }
        return;
    }
    deleteTreeNode();
}

// Deletes the current node after a question. The normal view allows collections and aliases, a
// value view allows its groups. The branches leave their result in one status, so failure and
// refresh are handled once at the end.
void TfrmZUZavuzuzi::deleteTreeNode()
{
    const QModelIndex node = currentNode();
    const NodeKind kind = CatalogueTreeModel::KindOf(node);
    const QString text = node.data().toString();
    const int id = CatalogueTreeModel::IdOf(node);
    QSqlDatabase& db = m_catalogue.database();
    SqlStatus status;
    if (CurrentView() == "Normal View") {
        if (kind == NodeKind::Collection) {
            if (m_dialogs->Warn(this,
                                QString("Are you sure that you would like to delete the "
                                        "\r\nCollection \"%1\" from the database?.\r\n\r\nIf you "
                                        "delete this collection, all of its aliases,\r\nfolders, "
                                        "files and links to favorites will also\r\nbe deleted "
                                        "from the database.")
                                    .arg(text),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            status = catalogueedits::DeleteCollection(db, id);
        } else if (kind == NodeKind::Alias) {
            if (m_dialogs->Warn(this,
                                QString("Are you sure that you would like to delete the "
                                        "\r\nAlias \"%1\" from the database?.\r\n\r\nIf you "
                                        "delete this collection, all of its\r\nfolders, files and "
                                        "links to favorites will also\r\nbe deleted from the "
                                        "database.")
                                    .arg(text),
                                QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            status = catalogueedits::DeleteAlias(db, id);
        } else {
            return; // folders and the favourites are not deleted from the tree
        }
    } else {
        // Drops the five characters of " View", since views are looked up by bare name: a tab
        // called "Genre View" would be looked up as "Genre".
        const cataloguebrowse::ValueView* view =
            cataloguebrowse::FindValueView(CurrentView().chopped(5));
        // A view with an empty deleteColumn does not offer deletion of its groups.
        if (kind != NodeKind::Group || !view || view->deleteColumn.isEmpty())
            return;
        if (m_dialogs->Ask(this, view->deleteQuestion.arg(text),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
        // The kUndefined text is a label for records without a value, so a null string is passed
        // in its place. nodeSelected makes the same exchange when it lists such a group.
        status = catalogueedits::DeleteGroup(db, *view,
                                             text == cataloguebrowse::kUndefined ? QString()
                                                                                 : text);
    }
    // After a failure the tree is not read again, so the node stays visible and selected.
    if (!status) {
        showFailure(status);
        return;
    }
    actRefreshExecute();
}
