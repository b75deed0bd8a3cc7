// The Database Explorer's views: the tabs, the filter, refreshing the tree, and what selecting a
// node lists and enables.
#include "catalogue/ui/frm_database_explorer.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "base/ui/main_services.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/dm_orvane.h"
#include "explorer/ui/mp3_list_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTabBar>
#include <QTreeView>

using NodeKind = CatalogueTreeModel::NodeKind;

namespace {

// The full tab text, ending included, because CurrentView returns it that way. Comparisons with a
// bare view name have to pass it through viewName first.
constexpr char kNormalView[] = "Normal View";

// The view's name: the tab's text without " View".
QString viewName(const QString& tab)
{
    // The ending is five characters long, so "Normal View" gives "Normal". A text without the
    // ending comes back whole.
    return tab.endsWith(" View") ? tab.left(tab.size() - 5) : tab;
}

} // namespace

// Puts the normal view first, then the value views in the order and selection kept in the
// settings.
void TfrmZUZavuzuzi::buildTabs()
{
    QStringList order, visible;
    m_settings.ReadLayoutList(settings_groups::kDBEViewOrder, order);
    m_settings.ReadLayoutList(settings_groups::kDBEViewVisible, visible);
    // Added apart from the layout lists, so this tab is there whatever the settings hold.
    tabctrlViews->addTab(kNormalView);
    for (const QString& tab : cataloguebrowse::ViewTabs(order, visible))
        tabctrlViews->addTab(tab);
    // Tabs added to a bar not yet shown leave its layout with the empty bar's height.
    tabctrlViews->setMinimumHeight(tabctrlViews->sizeHint().height());
}

// Gives an empty string when no tab is current, as tabText does for an index out of range.
QString TfrmZUZavuzuzi::CurrentView() const
{
    return tabctrlViews->tabText(tabctrlViews->currentIndex());
}

// Needs the whole tab text, " View" included. If no tab has it, the current tab stays and the
// result is false.
bool TfrmZUZavuzuzi::SelectView(const QString& tabName)
{
    for (int i = 0; i < tabctrlViews->count(); ++i)
        if (tabctrlViews->tabText(i) == tabName) {
            tabctrlViews->setCurrentIndex(i);
            return true;
        }
    return false;
}

// An entry that is not in the box gives index -1, which leaves the box with nothing chosen.
void TfrmZUZavuzuzi::SelectFilter(const QString& entry)
{
    cmbSort->setCurrentIndex(cmbSort->findText(entry));
}

// Follows the texts down from the root, one level for each, taking the first sibling that matches.
// A missing text or an empty path gives false and leaves the selection alone.
bool TfrmZUZavuzuzi::SelectNode(const QStringList& path)
{
    QModelIndex parent;
    QModelIndex found;
    for (const QString& text : path) {
        // Reset at each level, so that the parent's match is not taken for a match among its
        // children.
        found = QModelIndex();
        for (int row = 0; row < m_tree->rowCount(parent); ++row)
            if (m_tree->index(row, 0, parent).data().toString() == text) {
                found = m_tree->index(row, 0, parent);
                break;
            }
        if (!found.isValid())
            return false;
        parent = found;
    }
    if (!found.isValid())
        return false;
    treeviewDBE->setCurrentIndex(found);
    // Checked rather than assumed, because nodeSelected can put the selection back, as it does for
    // the empty Favorites node.
    return currentNode() == found;
}

// Moves the list from one view's column layout to the next and then fills the tree. The order
// matters: the widths are saved while the list still has the old view's key, and the new layout is
// loaded after the key has changed. Saving later would write the old widths under the new view.
void TfrmZUZavuzuzi::tabChanged()
{
    const QString view = viewName(CurrentView());
    const cataloguebrowse::ValueView* valueView = cataloguebrowse::FindValueView(view);
    cmbSort->setEnabled(valueView && valueView->filtered);
    DBEListView->SaveLayoutWidths();
    DBEListView->SetLvRegKey(QString(settings_groups::kDBEViewPrefix) + view);
    lblTopStatus->clear();
    clearList();
    DBEListView->LoadLayout();
    actRefreshExecute();
}

void TfrmZUZavuzuzi::filterChanged()
{
    actRefreshExecute();
}

// Empties the list and puts the counts and record commands back to nothing selected. m_refreshing
// is set to false at the end, not to its earlier value, so a call from inside another refresh
// would end that one's guard too soon.
void TfrmZUZavuzuzi::clearList()
{
    m_refreshing = true;
    DBEListView->ClearItems();
    m_refreshing = false;
    setStatus(0, 0);
    enableRecordCommands(false);
}

// Reads the current view again from the database: collections, aliases and folders for the normal
// view, a flat list of values for the others. Afterwards the list is empty and the commands stand
// as for no selected node.
void TfrmZUZavuzuzi::actRefreshExecute()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A catalogue server that dropped the connection (in a scan, say) is reconnected here.
    m_catalogue.KeepConnected();
    // Refilling the tree can change its current node. While the flag is up nodeSelected returns at
    // once and so does not query for nodes that are being replaced.
    m_refreshing = true;
    DBEListView->ClearItems();
    QSqlDatabase& db = m_catalogue.database();
    const QString view = viewName(CurrentView());
    SqlStatus status;
    if (const cataloguebrowse::ValueView* valueView = cataloguebrowse::FindValueView(view)) {
        clearPicture();
        // Filled in by FilterOf together with the filter it returns; both go on to ReadViewValues.
        QChar letter;
        const cataloguebrowse::ValueFilter filter =
            cataloguebrowse::FilterOf(cmbSort->currentText(), letter);
        QStringList values;
        status = cataloguebrowse::ReadViewValues(db, *valueView, filter, letter, values);
        m_tree->FillValues(values, valueView->picture);
    } else {
        cataloguebrowse::NormalTree tree;
        status = cataloguebrowse::ReadNormalTree(db, tree);
        // What was read before a failure is shown.
        m_tree->FillNormal(tree);
    }
    m_refreshing = false;
    setStatus(0, 0);
    enableRecordCommands(false);
    // Has to come before the search check below, because it switches the search command on.
    enableNodeCommands(NodeKind::None, false);
    // A catalogue without collections has nothing to search.
    if (view == viewName(kNormalView) && m_tree->rowCount() == 1 && m_tree->FavoritesItem())
        m_actions.actSearchDatabase->setEnabled(false);
    QApplication::restoreOverrideCursor();
    if (!status)
        showFailure(status);
}

// Sets each tree command from the kind of the selected node, None standing for no selection.
// Commands that need one of the m_tools functions also stay off while that function is not set.
// folderHasPicture has an effect for folders alone.
void TfrmZUZavuzuzi::enableNodeCommands(NodeKind kind, bool folderHasPicture)
{
    const DatabaseExplorerActions& a = m_actions;
    const bool normal = CurrentView() == kNormalView;
    const bool folder = kind == NodeKind::Folder;
    a.actGenProps->setEnabled(bool(m_tools.properties) &&
                              (kind == NodeKind::Collection || kind == NodeKind::Alias || folder ||
                               kind == NodeKind::Favorites));
    a.actAddCollection->setEnabled(kind != NodeKind::Favorites && kind != NodeKind::Group);
    a.actAddAlias->setEnabled(kind == NodeKind::Collection);
    // Stays on with no node selected too; actSyncAliasExecute checks the node's kind itself and
    // returns if it is not an alias.
    a.actSyncAlias->setEnabled(kind == NodeKind::Alias || kind == NodeKind::None);
    a.actSyncAliasChanged->setEnabled(kind == NodeKind::Alias);
    // Folders and favourites are included because the same command deletes the records listed
    // under them. deleteTreeNode turns down those nodes themselves.
    a.actDelete->setEnabled(kind == NodeKind::Collection || kind == NodeKind::Alias || folder ||
                            kind == NodeKind::Favorites || kind == NodeKind::Group);
    a.actSearchDatabase->setEnabled(true);
    for (QMenu* menu : m_pictureMenus)
        menu->setEnabled(folder && normal);
    a.actAttachPictureToFolder->setEnabled(folder && bool(m_tools.attachPicture));
    a.actShowAPICFolder->setEnabled(folder && folderHasPicture && bool(m_tools.showPicture));
    a.actExtractDatabasePic->setEnabled(folder && folderHasPicture &&
                                        bool(m_tools.extractPicture));
    a.actWipeAttachedFolderPic->setEnabled(folder && folderHasPicture &&
                                           bool(m_tools.deletePicture));
}

void TfrmZUZavuzuzi::setHeader(const QString& title, int picture)
{
    lblTopStatus->setText(title);
    // A picture number outside the icon list gives an empty icon, which clears the header's image.
    const QIcon icon = picture >= 0 && picture < m_treeIcons.size() ? m_treeIcons[picture] : QIcon();
    m_headerIcon->setPixmap(icon.pixmap(24, 24));
}

void TfrmZUZavuzuzi::clearPicture()
{
    m_picture->clear();
    lblImgDesc->clear();
    pnlDBPic->setVisible(false);
}

// Clears the old picture first, so every early return leaves the panel hidden and not showing
// another folder's image.
void TfrmZUZavuzuzi::showFolderPicture(int folderId, bool hasPicture)
{
    clearPicture();
    if (!hasPicture || !m_settings.GetDBEAutoViewImages() || !m_tools.folderPicture)
        return;
    QImage picture;
    QString text;
    if (!m_tools.folderPicture(m_catalogue, folderId, picture, text))
        return;
    // Fits the picture into 200 by 200 with its proportions kept: 800 by 600 becomes 200 by 150,
    // and a smaller picture is enlarged.
    m_picture->setPixmap(QPixmap::fromImage(
        picture.scaled(200, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    lblImgDesc->setText(text);
    pnlDBPic->setVisible(true);
}

// Replaces the list's rows with those of the query. Painting is off until the rows are in and
// sorted, so the list is drawn once. Rows that were read before a failure stay, and the error is
// shown after them.
void TfrmZUZavuzuzi::listRecords(const cataloguerecords::RecordQuery& query)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_refreshing = true;
    DBEListView->setUpdatesEnabled(false);
    DBEListView->ClearItems();
    int count = 0;
    const SqlStatus status =
        cataloguerecords::AppendRecords(m_catalogue.database(), query, *DBEListView->ListModel(),
                                        count);
    // The rows are appended in the query's order, so the list's own sorting is applied once at the
    // end.
    DBEListView->ListModel()->Resort();
    DBEListView->setUpdatesEnabled(true);
    m_refreshing = false;
    setStatus(0, DBEListView->RowCount());
    enableRecordCommands(false);
    QApplication::restoreOverrideCursor();
    if (!status)
        showFailure(status);
}

// Fills the header, commands, picture panel and record list for a newly selected node. The node's
// picture number is more than an icon: it gives the kind and also tells whether an alias has files
// in its root and whether a folder has records or a picture.
void TfrmZUZavuzuzi::nodeSelected(const QModelIndex& current, const QModelIndex& previous)
{
    if (m_refreshing || !current.isValid())
        return;
    const int picture = CatalogueTreeModel::PictureOf(current);
    const NodeKind kind = CatalogueTreeModel::KindOf(picture);
    // The empty "Favorites" node cannot be selected.
    if (kind == NodeKind::EmptyFavorites) {
        // The flag keeps the selection change made here from running this method again. The list
        // and commands of the previous node are left as they were.
        m_refreshing = true;
        if (previous.isValid())
            treeviewDBE->selectionModel()->setCurrentIndex(previous,
                                                           QItemSelectionModel::ClearAndSelect);
        else
            treeviewDBE->selectionModel()->clear();
        m_refreshing = false;
        return;
    }
    QSqlDatabase& db = m_catalogue.database();
    const QString text = current.data().toString();
    const int id = CatalogueTreeModel::IdOf(current);
    const QString view = viewName(CurrentView());
    const cataloguebrowse::ValueView* valueView = cataloguebrowse::FindValueView(view);
    // In a numeric view a node "192" is headed "192 kBps"; other nodes show their own text.
    setHeader(valueView && valueView->numeric ? QString("%1 kBps").arg(text) : text, picture);
    switch (kind) {
    case NodeKind::Collection:
        clearList();
        clearPicture();
        enableNodeCommands(kind, false);
        break;
    case NodeKind::Alias:
        enableNodeCommands(kind, false);
        clearPicture();
        if (CatalogueTreeModel::AliasHasRootFiles(picture))
            listRecords(cataloguerecords::AliasRootRecords(db, id));
        else
            clearList();
        setStatus(0, DBEListView->RowCount());
        break;
    case NodeKind::Folder: {
        // Numbers 5 and 7 have a picture, and 6 and above have records to list. So 5 shows a
        // picture over an empty list, 6 lists records without a picture, and 7 does both.
        const bool hasPicture = picture == 5 || picture == 7;
        enableNodeCommands(kind, hasPicture);
        if (picture >= 6 && view == viewName(kNormalView))
            listRecords(cataloguerecords::FolderRecords(db, id));
        else
            clearList();
        showFolderPicture(id, hasPicture);
        break;
    }
    case NodeKind::Favorites:
        enableNodeCommands(kind, false);
        clearPicture();
        listRecords(cataloguerecords::FavoriteRecords(db));
        break;
    case NodeKind::Group:
        enableNodeCommands(kind, false);
        // A numeric view's node text is the bitrate itself. Other views match their column against
        // the text, with a null string for the group without a value.
        if (valueView && valueView->numeric)
            listRecords(cataloguerecords::BitrateRecords(db, text.toInt()));
        else if (valueView)
            listRecords(cataloguerecords::GroupRecords(
                db, valueView->column, text == cataloguebrowse::kUndefined ? QString() : text));
        break;
    default:
        break;
    }
}
