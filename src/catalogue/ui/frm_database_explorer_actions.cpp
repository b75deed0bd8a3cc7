// The Database Explorer's actions, menus, pop-up menus and tool bar.
#include "catalogue/ui/frm_database_explorer.h"

#include "explorer/ui/mp3_list_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

// Creates the actions that the menus, the tool bar and the connections share. Because one QAction
// serves each of these places, enabling or disabling it once changes them together. Commands that
// depend on a selected node or record start disabled.
void TfrmZUZavuzuzi::createActions()
{
    auto make = [this](const char* name, const QString& caption, const QKeySequence& key = {},
                       bool enabled = true) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        // An action made with {} has an empty sequence and gets no shortcut.
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // The shortcut works only while the focus is in this window or one of its children.
            // Keys such as Delete, Escape and Ctrl+A therefore keep their own meaning in the rest
            // of the application.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        action->setEnabled(enabled);
        // Adding the action to the window is what ties the shortcut context to it; being a child
        // object alone would not make the key work here.
        addAction(action);
        return action;
    };
    DatabaseExplorerActions& a = m_actions;
    a.actAddCollection = make("actAddCollection", "New collection...", Qt::Key_F7);
    a.actAddCollection->setToolTip("Create a new Collection");
    a.actAddAlias = make("actAddAlias", "New alias...", Qt::Key_F8, false);
    a.actAddAlias->setToolTip("Create a new Alias and add files to it");
    a.actRefresh = make("actRefresh", "Refresh views");
    a.actRefresh->setToolTip("Refresh the views");
    a.actDelete = make("actDelete", "Delete items", Qt::Key_Delete, false);
    a.actDelete->setToolTip("Delete");
    a.actSearchDatabase = make("actSearchDatabase", "Search...", Qt::Key_F3);
    // This action, Play, Edit items, Send To Winamp, Save playlist and Make List are the six that
    // enableRecordCommands switches. They start disabled to match a list with nothing selected.
    a.actAddToFavoriter = make("actAddToFavoriter", "Add to favorites", Qt::CTRL | Qt::Key_F, false);
    a.actPlay = make("actPlay", "Play", {}, false);
    a.actEditRecords = make("actEditRecords", "&Edit items...", Qt::CTRL | Qt::Key_E, false);
    a.actSendToWinamp = make("actSendToWinamp", "Send To Winamp", {}, false);
    a.actSavePlayList = make("actSavePlayList", "Save playlist", {}, false);
    a.actSyncAlias = make("actSyncAlias", "Sync Alias");
    a.actSyncAliasChanged = make("actSyncAliasChanged", "Sync Alias (changed files only)");
    a.actSelectAll = make("actSelectAll", "Select all", Qt::CTRL | Qt::Key_A);
    a.actSelectNone = make("actSelectNone", "Select none", Qt::Key_Escape);
    a.actSelectInverted = make("actSelectInverted", "Select inverted", Qt::CTRL | Qt::Key_I);
    a.actGenProps = make("actGenProps", "Properties...", Qt::Key_F2, false);
    a.actMakeList = make("actMakeList", "Make List", {}, false);
    // The four picture actions need their own disabled state besides that of the picture menus,
    // because the tools menu lists two of them directly.
    a.actAttachPictureToFolder = make("actAttachPictureToFolder", "Attach picture...", {}, false);
    a.actShowAPICFolder = make("actShowAPICFolder", "Show picture", {}, false);
    a.actExtractDatabasePic = make("actExtractDatabasePic", "Extract picture...", {}, false);
    a.actWipeAttachedFolderPic = make("actWipeAttachedFolderPic", "Delete picture", {}, false);
    a.actTools = make("actTools", "Tools");
    a.actTools->setToolTip("Click here for the database Tools");
}

// Needs the actions from createActions. It is meant to run once, since each run would add further
// menus to the menu bar and to m_pictureMenus.
void TfrmZUZavuzuzi::createMenus()
{
    const DatabaseExplorerActions& a = m_actions;
    // Builds a separate submenu for each parent, with the same four actions in it. Each one is
    // recorded in m_pictureMenus, so that the copy in Functions and the copy in the tree's pop-up
    // can be enabled together; both start disabled.
    auto pictureMenu = [&](QWidget* parent) {
        auto* menu = new QMenu("Folder pictures", parent);
        menu->addActions({a.actAttachPictureToFolder, a.actShowAPICFolder,
                          a.actExtractDatabasePic, a.actWipeAttachedFolderPic});
        menu->setEnabled(false);
        m_pictureMenus.append(menu);
        return menu;
    };

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addActions({a.actSearchDatabase, a.actRefresh});
    edit->addSeparator();
    edit->addActions({a.actSelectAll, a.actSelectNone, a.actSelectInverted});

    QMenu* functions = menuBar()->addMenu("F&unctions");
    functions->addActions({a.actAddCollection, a.actAddAlias});
    functions->addMenu(pictureMenu(functions));
    functions->addActions(
        {a.actSyncAlias, a.actSyncAliasChanged, a.actDelete, a.actEditRecords, a.actGenProps});
    functions->addSeparator();
    functions->addActions({a.actPlay, a.actAddToFavoriter, a.actSavePlayList, a.actSendToWinamp});

    m_treePopup = new QMenu(this);
    m_treePopup->setObjectName("popupTree");
    m_treePopup->addActions({a.actAddCollection, a.actAddAlias, a.actDelete, a.actGenProps,
                             a.actRefresh, a.actSyncAlias, a.actSyncAliasChanged});
    m_treePopup->addMenu(pictureMenu(m_treePopup));

    m_listPopup = new QMenu(this);
    m_listPopup->setObjectName("popupList");
    m_listPopup->addActions({a.actAddToFavoriter, a.actPlay, a.actEditRecords, a.actSendToWinamp,
                             a.actSavePlayList, a.actMakeList});

    // This one menu serves two callers: the Tools button pops it up, and ToolsMenu() hands it out.
    // It belongs to this window, so a caller must not keep it after the window is gone.
    m_toolsMenu = new QMenu(this);
    m_toolsMenu->setObjectName("popupTools");
    m_toolsMenu->addActions({a.actAttachPictureToFolder, a.actShowAPICFolder, a.actGenProps,
                             a.actSyncAlias, a.actAddToFavoriter, a.actEditRecords,
                             a.actSavePlayList, a.actSendToWinamp, a.actSearchDatabase,
                             a.actMakeList});
}

void TfrmZUZavuzuzi::createToolBar()
{
    const DatabaseExplorerActions& a = m_actions;
    m_toolBar = new QToolBar("Database tools", this);
    m_toolBar->setObjectName("toolbarDBE");
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The order of the buttons is a contract with ApplySkin, which gives skin glyph 0 to New
    // collection, 1 to New alias and so on up to 4 for Tools. Moving a button here would give it
    // another button's glyph.
    m_toolBar->addActions({a.actAddCollection, a.actAddAlias, a.actRefresh, a.actDelete});
    m_toolBar->addAction(a.actTools);
    // The tool bar creates the button when the action is added, so it can be asked for only after
    // addAction. The pointer is kept as the place where the tools menu opens.
    m_toolsButton = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a.actTools));
    addToolBar(Qt::LeftToolBarArea, m_toolBar);
    const QIcon icons[] = {style()->standardIcon(QStyle::SP_FileDialogNewFolder),
                           style()->standardIcon(QStyle::SP_DriveHDIcon),
                           style()->standardIcon(QStyle::SP_BrowserReload),
                           style()->standardIcon(QStyle::SP_TrashIcon),
                           style()->standardIcon(QStyle::SP_FileDialogDetailedView)};
    // Paired by index with the icons above, so both arrays need the same order and length, and the
    // loop count of 5 must follow them. These icons remain until a skin supplies its own.
    QAction* const buttons[] = {a.actAddCollection, a.actAddAlias, a.actRefresh, a.actDelete,
                                a.actTools};
    for (int i = 0; i < 5; ++i) {
        buttons[i]->setIcon(icons[i]);
        // The same actions are used in menus, where they should appear as text without the tool
        // bar picture.
        buttons[i]->setIconVisibleInMenu(false);
    }
}

// Wires each action to its command. Run it once, as a second run would make each trigger execute
// its command twice.
void TfrmZUZavuzuzi::connectActions()
{
    const DatabaseExplorerActions& a = m_actions;
    // The triggered signal carries a checked flag that the commands do not take, so a lambda drops
    // it and calls the member function. Passing this as the context ends the connection together
    // with the window.
    auto on = [this](QAction* action, void (TfrmZUZavuzuzi::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    on(a.actAddCollection, &TfrmZUZavuzuzi::actAddCollectionExecute);
    on(a.actAddAlias, &TfrmZUZavuzuzi::actAddAliasExecute);
    on(a.actRefresh, &TfrmZUZavuzuzi::actRefreshExecute);
    on(a.actDelete, &TfrmZUZavuzuzi::actDeleteExecute);
    on(a.actSearchDatabase, &TfrmZUZavuzuzi::actSearchDatabaseExecute);
    on(a.actAddToFavoriter, &TfrmZUZavuzuzi::actAddToFavoriterExecute);
    on(a.actPlay, &TfrmZUZavuzuzi::actPlayExecute);
    on(a.actEditRecords, &TfrmZUZavuzuzi::actEditRecordsExecute);
    on(a.actSendToWinamp, &TfrmZUZavuzuzi::actSendToWinampExecute);
    on(a.actSavePlayList, &TfrmZUZavuzuzi::actSavePlayListExecute);
    on(a.actSyncAlias, &TfrmZUZavuzuzi::actSyncAliasExecute);
    on(a.actSyncAliasChanged, &TfrmZUZavuzuzi::actSyncAliasChangedExecute);
    on(a.actSelectAll, &TfrmZUZavuzuzi::actSelectAllExecute);
    on(a.actSelectNone, &TfrmZUZavuzuzi::actSelectNoneExecute);
    on(a.actSelectInverted, &TfrmZUZavuzuzi::actSelectInvertedExecute);
    on(a.actMakeList, &TfrmZUZavuzuzi::actMakeListExecute);
    // The tool is read from m_tools when the action fires, not when it is connected. If the window
    // was given no such tool, runNodeTool returns without doing anything.
    connect(a.actGenProps, &QAction::triggered, this, [this] { runNodeTool(m_tools.properties); });
    connect(a.actAttachPictureToFolder, &QAction::triggered, this,
            [this] { runNodeTool(m_tools.attachPicture); });
    connect(a.actShowAPICFolder, &QAction::triggered, this,
            [this] { runNodeTool(m_tools.showPicture); });
    connect(a.actExtractDatabasePic, &QAction::triggered, this,
            [this] { runNodeTool(m_tools.extractPicture); });
    connect(a.actWipeAttachedFolderPic, &QAction::triggered, this,
            [this] { runNodeTool(m_tools.deletePicture); });
    // "Tools" pops up the tools menu beside the tool bar.
    connect(a.actTools, &QAction::triggered, this, [this] {
        // Falls back to the tool bar if no button was found. The cast gives both branches a common
        // type, since QToolButton and QToolBar are unrelated apart from their base.
        QWidget* anchor = m_toolsButton ? static_cast<QWidget*>(m_toolsButton) : m_toolBar;
        // The point is the anchor's top right corner: for a button 80 pixels wide it is (80, 0),
        // which puts the menu beside the button instead of over it.
        m_toolsMenu->popup(anchor->mapToGlobal(QPoint(anchor->width(), 0)));
    });
}
