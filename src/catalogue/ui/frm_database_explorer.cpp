// The Database Explorer: construction, the side the main window works with, the status and the
// record commands' state.
#include "catalogue/ui/frm_database_explorer.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "base/skin/skin_object.h"
#include "base/ui/main_services.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/frm_db_search.h"
#include "explorer/ui/mp3_list_view.h"
#include "player/player_control.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Icons for the tree's pictures (0 to 22) until a skin gives its own.
QList<QIcon> standardTreeIcons(const QStyle* style)
{
    const QIcon collection = style->standardIcon(QStyle::SP_DirHomeIcon);
    const QIcon cd = style->standardIcon(QStyle::SP_DriveCDIcon);
    const QIcon hd = style->standardIcon(QStyle::SP_DriveHDIcon);
    const QIcon zip = style->standardIcon(QStyle::SP_DriveFDIcon);
    const QIcon folder = style->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon filled = style->standardIcon(QStyle::SP_DirIcon);
    const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon favorites = style->standardIcon(QStyle::SP_DialogApplyButton);
    const QIcon empty = style->standardIcon(QStyle::SP_DialogCancelButton);
    const QIcon group = style->standardIcon(QStyle::SP_FileIcon);
    // The position in this list is the picture number: 0 is blank, 9 the favorites, 10 the empty
    // mark, 15 and 16 the hard disk, 22 the last group. An icon inserted or dropped in the middle
    // would shift the pictures after it.
    return {QIcon(), collection, cd, cd, folder, folder, filled, filled, open, favorites, empty,
            group, group, group, group, hd, hd, zip, zip, group, group, group, group};
}

} // namespace

// The services, settings and catalogue are kept as references and must outlive the window. The
// body goes from models to widgets to record commands to actions, and connects signals last, so
// that handlers find complete members. Since tools is moved from, the body reads m_tools instead.
TfrmZUZavuzuzi::TfrmZUZavuzuzi(MainServices& services, TRegObject& settings,
                               TdmOrvane& catalogue, CatalogueTools tools, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_settings(settings), m_catalogue(catalogue),
      m_tools(std::move(tools)), m_dialogs(std::make_unique<CatalogueDialogs>())
{
    setObjectName("frmZUZavuzuzi");
    setWindowTitle("Orvane - Database Explorer");
    // QMainWindow makes itself a top-level window even when it has a parent; plain Qt::Widget
    // takes that back, so that the explorer can sit inside another window.
    setWindowFlags(Qt::Widget);

    m_tree = new CatalogueTreeModel(this);
    m_treeIcons = standardTreeIcons(style());
    m_tree->SetIcons(m_treeIcons);

    tabctrlViews = new QTabBar(this);
    tabctrlViews->setObjectName("tabctrlViews");
    tabctrlViews->setExpanding(false);
    tabctrlViews->setUsesScrollButtons(true);
    treeviewDBE = new QTreeView(this);
    treeviewDBE->setObjectName("treeviewDBE");
    treeviewDBE->setModel(m_tree);
    treeviewDBE->setHeaderHidden(true);
    treeviewDBE->setUniformRowHeights(true);
    treeviewDBE->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeviewDBE->setContextMenuPolicy(Qt::CustomContextMenu);
    treeviewDBE->installEventFilter(this);

    pnlDBPic = new QWidget(this);
    pnlDBPic->setObjectName("pnlDBPic");
    m_picture = new QLabel(pnlDBPic);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumHeight(0);
    lblImgDesc = new QLabel(pnlDBPic);
    lblImgDesc->setObjectName("lblImgDesc");
    lblImgDesc->setWordWrap(true);
    auto* pictureLayout = new QVBoxLayout(pnlDBPic);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    pictureLayout->addWidget(m_picture);
    pictureLayout->addWidget(lblImgDesc);
    pnlDBPic->setVisible(false);

    cmbSort = new QComboBox(this);
    cmbSort->setObjectName("cmbSort");
    cmbSort->addItems(cataloguebrowse::FilterEntries());
    auto* filterLabel = new QLabel("Filter", this);
    filterLabel->setBuddy(cmbSort);
    auto* filterBar = new QHBoxLayout;
    filterBar->addWidget(filterLabel);
    filterBar->addWidget(cmbSort, 1);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    leftLayout->addWidget(tabctrlViews);
    leftLayout->addWidget(treeviewDBE, 1);
    leftLayout->addWidget(pnlDBPic);
    leftLayout->addLayout(filterBar);

    lblTopStatus = new QLabel("Database explorer", this);
    lblTopStatus->setObjectName("lblTopStatus");
    QFont headerFont = lblTopStatus->font();
    headerFont.setBold(true);
    // A 10 point label font gives a 12 point header.
    headerFont.setPointSizeF(headerFont.pointSizeF() * 1.2);
    lblTopStatus->setFont(headerFont);
    m_headerIcon = new QLabel(this);
    m_headerIcon->setPixmap(windowIcon().pixmap(24, 24));
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(m_headerIcon);
    header->addWidget(lblTopStatus, 1);

    DBEListView = new TMP3ListView(settings, TLvMode::lmDBE, this);
    DBEListView->setObjectName("DBEListView");
    DBEListView->SetLvRegKey(QString(settings_groups::kDBEViewPrefix) + "Normal");
    DBEListView->LoadLayout();
    DBEListView->setShowGrid(settings.GetMP3EShowGrid());
    DBEListView->setContextMenuPolicy(Qt::CustomContextMenu);
    DBEListView->installEventFilter(this);

    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->addLayout(header);
    rightLayout->addWidget(DBEListView, 1);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // The list takes the extra width when the window grows, while the tree side keeps its own. The
    // sizes below act as proportions when the splitter is not exactly their sum wide.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 520});
    setCentralWidget(splitter);

    m_status = new QLabel(this);
    m_status->setObjectName("lblStatus");
    statusBar()->addWidget(m_status, 1);

    // Needs DBEListView to exist, and must itself exist before the connections below, because the
    // handlers use m_records without a null check.
    m_records = std::make_unique<CatalogueRecordCommands>(this, services, settings, catalogue,
                                                          DBEListView, m_dialogs, m_tools);
    // createActions comes first: until it has run, the pointers in m_actions are null, and the
    // menus, the tool bar and the connections read them.
    createActions();
    createMenus();
    createToolBar();
    connectActions();

    // This connects to the selection model that setModel created. A later setModel on the tree
    // would install a new one, and nodeSelected would no longer be called.
    connect(treeviewDBE->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmZUZavuzuzi::nodeSelected);
    connect(DBEListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(DBEListView, &QAbstractItemView::doubleClicked, this, [this] { listDoubleClicked(); });
    connect(treeviewDBE, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_treePopup->popup(treeviewDBE->viewport()->mapToGlobal(at));
    });
    connect(DBEListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        m_listPopup->popup(DBEListView->viewport()->mapToGlobal(at));
    });

    // The tabs are built before currentChanged is connected, since a QTabBar reports a change when
    // it gets its first tab. The filter entries were likewise added before their signal is
    // connected, so neither handler runs on a half-built window.
    buildTabs();
    connect(tabctrlViews, &QTabBar::currentChanged, this, [this] { tabChanged(); });
    connect(cmbSort, &QComboBox::currentIndexChanged, this, [this] { filterChanged(); });
    cmbSort->setEnabled(false);
    setStatus(0, 0);
    actRefreshExecute();
    resize(760, 480);
}

TfrmZUZavuzuzi::~TfrmZUZavuzuzi()
{
    // Set before anything else, so that a selection event arriving during the teardown returns at
    // once from selectionChanged instead of touching the status and the commands.
    m_closing = true;
    m_services.SetFileSelected(false);
    m_services.UpdateCloseAll();
}

// Takes ownership and destroys the previous object. Null is not allowed, because
// actSearchDatabaseExecute dereferences m_dialogs.
void TfrmZUZavuzuzi::SetDialogs(std::unique_ptr<CatalogueDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

QString TfrmZUZavuzuzi::StatusText() const
{
    return m_status->text();
}

// Gives the buttons in tool bar order, which ApplySkin relies on to match glyph i with button i.
// Actions shown by another kind of widget, such as separators, are left out.
QList<QToolButton*> TfrmZUZavuzuzi::ToolButtons() const
{
    QList<QToolButton*> buttons;
    for (QAction* action : m_toolBar->actions())
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)))
            buttons.append(button);
    return buttons;
}

// With 3 rows selected of 120 the text is "3/120 records selected".
void TfrmZUZavuzuzi::setStatus(int selected, int total)
{
    m_status->setText(QString("%1/%2 records selected").arg(selected).arg(total));
}

void TfrmZUZavuzuzi::showFailure(const SqlStatus& status)
{
    m_records->ShowFailure(status);
}

bool TfrmZUZavuzuzi::eventFilter(QObject* watched, QEvent* event)
{
    // Delete works on the tree or the list, whichever had the focus last.
    if (event->type() == QEvent::FocusIn && (watched == treeviewDBE || watched == DBEListView))
        m_lastFocus = static_cast<QWidget*>(watched);
    // The filter just notes the focus and passes the event on, so the view still handles it as
    // usual.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmZUZavuzuzi::ApplySkin(const TSkinObject& skin)
{
    const SkinGlyphSet& glyphs = skin.DatabaseExplorerButtons();
    const QList<QToolButton*> buttons = ToolButtons();
    // The button glyphs are taken as a set: with fewer normal glyphs than buttons none is used,
    // which avoids a bar that mixes two styles.
    if (glyphs.normal.size() >= buttons.size() && !buttons.isEmpty()) {
        for (int i = 0; i < buttons.size(); ++i) {
            QIcon icon;
            icon.addPixmap(QPixmap::fromImage(glyphs.normal[i]), QIcon::Normal);
            // The hot and disabled lists may be shorter than the normal one. value(i) then gives a
            // null image, QIcon ignores the null pixmap, and Qt derives that state from the normal
            // glyph.
            icon.addPixmap(QPixmap::fromImage(glyphs.hot.value(i)), QIcon::Active);
            icon.addPixmap(QPixmap::fromImage(glyphs.disabled.value(i)), QIcon::Disabled);
            // A tool button copies the icon of its default action again whenever the action
            // changes, so the glyph is set on the action. These actions also appear in menus,
            // where the glyph is switched off. Tools is the exception: its glyph goes on the
            // button alone and the action keeps its own icon.
            if (QAction* action = buttons[i]->defaultAction(); action && action != m_actions.actTools) {
                action->setIconVisibleInMenu(false);
                action->setIcon(icon);
            } else {
                buttons[i]->setIcon(icon);
            }
        }
        // Taking the size of the first glyph lets it be drawn unscaled; the check above ensures
        // that there is one.
        m_toolBar->setIconSize(glyphs.normal.first().size());
    }
    const QList<QImage>& treeIcons = skin.CatalogueTreeIcons();
    // A skin without tree icons leaves the current ones in place. Otherwise the whole list is
    // replaced, with the image's position as the picture number, and the views are refreshed.
    if (!treeIcons.isEmpty()) {
        m_treeIcons.clear();
        for (const QImage& image : treeIcons)
            m_treeIcons.append(QIcon(QPixmap::fromImage(image)));
        m_tree->SetIcons(m_treeIcons);
        actRefreshExecute();
    }
}

void TfrmZUZavuzuzi::SaveColumnWidths()
{
    DBEListView->SaveLayoutWidths();
}

int TfrmZUZavuzuzi::SelectedViewTab() const
{
    return tabctrlViews->currentIndex();
}

QAbstractItemView* TfrmZUZavuzuzi::ListView()
{
    return DBEListView;
}

// Goes by the focused row, not by the selection, and looks the path up in the database by the
// row's id. Without a focused row the result is an empty string.
QString TfrmZUZavuzuzi::SelectedFile() const
{
    const int row = m_records->FocusedRow();
    if (row < 0)
        return {};
    return RecordFilePath(m_catalogue.database(), int(DBEListView->ListModel()->RowId(row)))
        .filePath;
}

void TfrmZUZavuzuzi::PlaySelection()
{
    actPlayExecute();
}

int TfrmZUZavuzuzi::RowCount() const
{
    return DBEListView->RowCount();
}

bool TfrmZUZavuzuzi::favoritesSelected() const
{
    return CatalogueTreeModel::KindOf(currentNode()) == CatalogueTreeModel::NodeKind::Favorites;
}

// The index is invalid while the tree has no current node, for instance when the tree is empty.
QModelIndex TfrmZUZavuzuzi::currentNode() const
{
    return treeviewDBE->selectionModel()->currentIndex();
}

// Sets the commands that work on records, and tells the services whether a file is selected. Some
// need more than a selection: with on true but no player, Play and Send To Winamp stay disabled
// while Save playlist is enabled. Favorites cannot be added again from the favorites node, and
// Make List needs its tool.
void TfrmZUZavuzuzi::enableRecordCommands(bool on)
{
    const DatabaseExplorerActions& a = m_actions;
    const bool player = m_services.Player() != nullptr;
    a.actAddToFavoriter->setEnabled(on && !favoritesSelected());
    a.actPlay->setEnabled(on && player);
    a.actSendToWinamp->setEnabled(on && player);
    a.actSavePlayList->setEnabled(on);
    a.actMakeList->setEnabled(on && bool(m_tools.makeList));
    a.actEditRecords->setEnabled(on);
    m_services.SetFileSelected(on);
}

void TfrmZUZavuzuzi::selectionChanged()
{
    if (m_closing)
        return;
    const int selected = int(DBEListView->SelectedRows().size());
    setStatus(selected, DBEListView->RowCount());
    // A bulk change still updates the status above, but leaves the commands alone; the method that
    // runs it sets them once at the end.
    if (!m_refreshing)
        enableRecordCommands(selected > 0);
}

void TfrmZUZavuzuzi::listDoubleClicked()
{
    // A double click can leave nothing selected, for example with Ctrl held down, and then no
    // action runs.
    if (DBEListView->SelectedRows().isEmpty())
        return;
    switch (m_settings.GetDBEDBLAction()) {
    case 1:
        actSendToWinampExecute();
        break;
    case 2:
        actEditRecordsExecute();
        break;
    case 3:
        actAddToFavoriterExecute();
        break;
    // Any setting other than 1, 2 or 3 plays the selection. The state text is shown only if Play
    // succeeded.
    default:
        if (m_records->Play()) {
            PlayerControl* player = m_services.Player();
            const QString current = player ? player->GetCurrentEntry() : QString();
            // Keeps the part after the last slash: "/music/live/song.mp3" shows as "song.mp3".
            // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole entry.
            m_services.ShowPlayerState("Playing: " + current.mid(current.lastIndexOf('/') + 1));
        }
        break;
    }
}

void TfrmZUZavuzuzi::actPlayExecute()
{
    m_records->Play();
}

void TfrmZUZavuzuzi::actSendToWinampExecute()
{
    m_records->SendToPlayer();
}

void TfrmZUZavuzuzi::actSavePlayListExecute()
{
    m_records->SavePlaylist();
}

void TfrmZUZavuzuzi::actAddToFavoriterExecute()
{
    if (!m_records->AddToFavorites())
        return;
    // Changing the picture of the one item avoids a refresh, so the current node and the listed
    // records stay as they are. When nothing was added the tree is not touched.
    m_tree->SetPicture(m_tree->FavoritesItem(), CatalogueTreeModel::kFavoritesPicture);
}

void TfrmZUZavuzuzi::actEditRecordsExecute()
{
    m_records->EditRecords();
}

void TfrmZUZavuzuzi::actMakeListExecute()
{
    m_records->MakeList();
}

void TfrmZUZavuzuzi::actSelectAllExecute()
{
    // While the flag is set, the selection signal does not switch the commands. The explicit
    // selectionChanged call after the flag is cleared brings status and commands up to date
    // together.
    m_refreshing = true;
    DBEListView->selectAll();
    m_refreshing = false;
    selectionChanged();
    enableRecordCommands(DBEListView->RowCount() > 0);
}

void TfrmZUZavuzuzi::actSelectNoneExecute()
{
    m_refreshing = true;
    DBEListView->clearSelection();
    m_refreshing = false;
    selectionChanged();
    enableRecordCommands(false);
}

void TfrmZUZavuzuzi::actSelectInvertedExecute()
{
    m_refreshing = true;
    // The range spans the first to the last cell, and Toggle flips each row in it: with rows 0 and
    // 2 of four selected, 1 and 3 are selected afterwards. An empty list has no last row, so the
    // indexes are invalid and the check below skips the selection.
    QItemSelection all(DBEListView->model()->index(0, 0),
                       DBEListView->model()->index(DBEListView->RowCount() - 1,
                                                   DBEListView->model()->columnCount() - 1));
    if (DBEListView->RowCount() > 0)
        DBEListView->selectionModel()->select(all, QItemSelectionModel::Toggle);
    m_refreshing = false;
    selectionChanged();
}

void TfrmZUZavuzuzi::actSearchDatabaseExecute()
{
    // The dialog deletes itself when closed, and m_search is a QPointer that then becomes null, so
    // the next call builds a new one. While it is still open, the same dialog is shown again.
    if (!m_search) {
        m_search = new TfrmDBSearch(m_services, m_settings, m_catalogue, *m_dialogs, m_tools, this);
        m_search->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_dialogs->ShowWindow(m_search);
}

// Runs a tool on the current node and the selected records. An empty tool does nothing. The tool
// answers through the request: changed asks for a refresh, and newNodeText carries the new name
// after a rename.
void TfrmZUZavuzuzi::runNodeTool(const CatalogueTool& tool)
{
    if (!tool)
        return;
    const QModelIndex node = currentNode();
    CatalogueToolRequest request;
    request.parent = this;
    request.services = &m_services;
    request.catalogue = &m_catalogue;
    request.nodePicture = CatalogueTreeModel::PictureOf(node);
    request.nodeId = CatalogueTreeModel::IdOf(node);
    request.nodeText = node.data().toString();
    request.recordIds = m_records->SelectedIds();
    // The node by its texts from the top: a picture or properties tool changes the node, and the
    // refreshed tree has it again (under its new name when renamed) to show the change.
    QStringList path;
    // Walks from the node up to the top and prepends, so a node "Live" under "Rock" under "Music"
    // gives Music, Rock, Live. This happens before the tool runs, as the index may not survive the
    // refresh.
    for (QModelIndex at = node; at.isValid(); at = at.parent())
        path.prepend(at.data().toString());
    tool(request);
    if (request.changed) {
        actRefreshExecute();
        // A rename affects the last text only, since the parents keep their names. The path is
        // empty when no node was current, and last() must not be called on an empty list.
        if (!request.newNodeText.isEmpty() && !path.isEmpty())
            path.last() = request.newNodeText;
        SelectNode(path);
    }
}
