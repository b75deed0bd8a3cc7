// The file list window's actions, menus, context menu and tool bar.
#include "explorer/ui/frm_mp3_explorer.h"

#include "base/settings/reg_object.h"
#include "explorer/ui/mp3_list_view.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <utility>

// Fills every member of m_actions, which start as null. UpdateState and the menu, tool bar and
// connection steps use them without a check, so a new member has to be created here too.
void TfrmMP3Explorer::createActions()
{
    auto make = [this](const char* name, const QString& caption,
                       const QKeySequence& key = {}) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // Several file lists can sit in one frame window, each with the same keys. Limiting a
            // shortcut to this widget and its children lets the focused list answer; a window-wide
            // shortcut would be ambiguous between them.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        // A shortcut works only for an action that belongs to a widget. Adding it to the window
        // makes the keys work whether or not a menu shows the action.
        addAction(action);
        return action;
    };
    ExplorerActions& a = m_actions;
    a.actAddFiles = make("actAddFiles", "Add Files...", Qt::Key_Insert);
    a.actAddDir = make("actAddDir", "Add Directories...", Qt::SHIFT | Qt::Key_Insert);
    a.actDeleteItems = make("actDeleteItems", "Delete Items", Qt::Key_Delete);
    a.actQEditorShow = make("actQEditorShow", "Quick Tag Editor", Qt::Key_F3);
    a.actQEditHide = make("actQEditHide", "Hide Quick Tag Editor");
    a.actSendToWinamp = make("actSendToWinamp", "Send Files To Winamp");
    a.actAdvancedTagEditor =
        make("actAdvancedTagEditor", "Advanced Tag Editor...", Qt::CTRL | Qt::Key_E);
    a.actL3Tagger = make("actL3Tagger", "Lyrics3 Tag Editor...");
    a.actCopyFiles = make("actCopyFiles", "Copy Files...");
    a.actMoveFiles = make("actMoveFiles", "Move Files...");
    a.actExtensionRenamer = make("actExtensionRenamer", "Extension Renamer...");
    a.actMatchToTime = make("actMatchToTime", "Match To Time...");
    a.actMPEGChecker = make("actMPEGChecker", "MPEG Checker...");
    a.actSavePlaylist = make("actSavePlaylist", "Save Playlist...");
    a.actLoadPlaylist = make("actLoadPlaylist", "Load Playlist...");
    a.actCDBBWizard = make("actCDBBWizard", "CDDB Wizard...");
    a.actEasyTagger = make("actEasyTagger", "Easy Tag Wizard...");
    a.actFilenameToTag = make("actFilenameToTag", "Filename To Tag Wizard...");
    a.actMakeList = make("actMakeList", "Make List Wizard...");
    a.actRenameWizard = make("actRenameWizard", "Rename Wizard...");
    a.actWipeTagsWizard = make("actWipeTagsWizard", "Tag Wipe Wizard...");
    a.actFolderOrganiser = make("actFolderOrganiser", "Folder Organizer...");
    a.actReloadFiles = make("actReloadFiles", "Reload Tag Data");
    a.actSelectAll = make("actSelectAll", "Select &All", Qt::CTRL | Qt::Key_A);
    a.actSelectNone = make("actSelectNone", "Select &None", Qt::Key_Escape);
    a.actSelectInverted = make("actSelectInverted", "Select &Inverted", Qt::CTRL | Qt::Key_I);
    a.actSimpleRename = make("actSimpleRename", "Rename File", Qt::Key_F2);
    a.actRefreshView = make("actRefreshView", "Refresh View");
    a.actWipeTags = make("actWipeTags", "Wipe Tags...");
    a.actSearchItems = make("actSearchItems", "Search...");
    // The object name differs from the member name here, so a lookup by name has to use "Button1".
    a.actTagSync = make("Button1", "Tag Sync");
    a.actFixEncoding = make("actFixEncoding", "Fix text encoding...");
    // UpdateState does not touch these two actions, so a change of the rows leaves their enabled
    // state as it is.
    a.actSimpleRename->setEnabled(false);
    a.actSearchItems->setEnabled(false);
}

void TfrmMP3Explorer::createMenus()
{
    const ExplorerActions& a = m_actions;
    // One picture menu is shared by both Tools menus filled below, so enabling it or changing its
    // entries shows in both. It has to exist before fillTools runs.
    m_pictureMenu = new QMenu("Show Attached Picture", this);
    m_pictureMenu->setObjectName("mnuShowAttachedPicture");
    m_pictureMenu->setEnabled(false);

    // The playlist entry is optional because the Functions menu already lists it next to its Tools
    // submenu. The context menu has no other place for it and passes true.
    auto fillTools = [&](QMenu* menu, bool withPlaylist) {
        menu->addActions({a.actAdvancedTagEditor, a.actL3Tagger, a.actTagSync, a.actFixEncoding,
                          a.actCopyFiles, a.actMoveFiles, a.actExtensionRenamer});
        menu->addMenu(m_pictureMenu);
        menu->addActions({a.actMatchToTime, a.actMPEGChecker});
        if (withPlaylist)
            menu->addAction(a.actSavePlaylist);
        menu->addAction(a.actFolderOrganiser);
    };
    auto fillWizards = [&](QMenu* menu) {
        menu->addActions({a.actCDBBWizard, a.actEasyTagger, a.actFilenameToTag, a.actMakeList,
                          a.actRenameWizard, a.actWipeTagsWizard});
    };

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->addActions({a.actSearchItems, a.actRefreshView, a.actReloadFiles, a.actSimpleRename});
    edit->addSeparator();
    edit->addActions({a.actSelectAll, a.actSelectNone, a.actSelectInverted});

    QMenu* functions = menuBar()->addMenu("F&unctions");
    functions->addActions({a.actAddFiles, a.actAddDir, a.actDeleteItems});
    functions->addSeparator();
    functions->addActions({a.actLoadPlaylist, a.actSavePlaylist});
    functions->addSeparator();
    functions->addAction(a.actSendToWinamp);
    functions->addAction(a.actQEditorShow);
    // The Tools and Wizards menus are kept in members because createToolBar hangs the same menus
    // on its pop-up buttons.
    m_toolsMenu = functions->addMenu("Tools");
    m_toolsMenu->setObjectName("popupTools");
    fillTools(m_toolsMenu, false);
    m_wizardsMenu = functions->addMenu("Wizards");
    m_wizardsMenu->setObjectName("popupWizards");
    fillWizards(m_wizardsMenu);

    // The frame's Tools button offers these under its own captions; each entry runs the
    // window's command and is enabled with it. "Wipe tags..." runs the tag wipe wizard.
    m_frameToolsMenu = new QMenu(this);
    m_frameToolsMenu->setObjectName("popupFrameTools");
    const std::pair<const char*, QAction*> frameTools[] = {
        {"Advanced Tag Editor...", a.actAdvancedTagEditor},
        {"Easy tagger...", a.actEasyTagger},
        {"Rename wizard...", a.actRenameWizard},
        {"Make list wizard...", a.actMakeList},
        {"Wipe tags...", a.actWipeTagsWizard}};
    for (const auto& [caption, command] : frameTools) {
        // The entry is a separate action, so it can have its own caption, and it triggers the
        // command when chosen. The command's own handler then runs as if it had been picked from
        // another menu.
        QAction* entry = m_frameToolsMenu->addAction(caption, command, &QAction::trigger);
        // The signal below reports only later changes, so the present state is copied once here.
        entry->setEnabled(command->isEnabled());
        // A separate action does not share the command's enabled state, so it follows the changed
        // signal. That signal also comes for other changes, such as a new icon, where copying the
        // same state has no effect. Both pointers are captured by value because the loop variables
        // are gone when the signal arrives.
        connect(command, &QAction::changed, entry,
                [entry, command] { entry->setEnabled(command->isEnabled()); });
    }

    m_popup = new QMenu(this);
    m_popup->setObjectName("popupMP3Explorer");
    m_popup->addActions({a.actAddFiles, a.actAddDir, a.actDeleteItems, a.actSendToWinamp});
    // These submenus are separate from the ones in the Functions menu but hold the same actions,
    // so entries are enabled and disabled together.
    fillTools(m_popup->addMenu("Tools"), true);
    fillWizards(m_popup->addMenu("Wizards"));
}

// m_toolButtons is filled in the order the buttons stand on the bar: four actions at 0 to 3, Tools
// at 4, Wizards at 5. ApplySkin picks glyphs by this index, so a button added in the middle shifts
// the glyphs of those after it.
void TfrmMP3Explorer::createToolBar()
{
    const ExplorerActions& a = m_actions;
    m_toolBar = addToolBar("Tools");
    m_toolBar->setObjectName("tbMP3Explorer");
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {a.actAddFiles, a.actAddDir, a.actDeleteItems, a.actAdvancedTagEditor}) {
        m_toolBar->addAction(action);
        // The bar creates the button for an action itself; widgetForAction finds it, and it has
        // the action as its default action.
        m_toolButtons.append(qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action)));
    }
    auto popupButton = [this](const QString& text, QMenu* menu) {
        // This button gets only a menu and no default action, and ApplySkin tells the two sorts of
        // button apart by that.
        auto* button = new QToolButton(m_toolBar);
        button->setText(text);
        button->setToolTip("Click here to select one of Orvane's wizards");
        button->setMenu(menu);
        // A press opens the menu at once, since the button has no command of its own.
        button->setPopupMode(QToolButton::InstantPopup);
        m_toolBar->addWidget(button);
        m_toolButtons.append(button);
    };
    popupButton("Tools", m_toolsMenu);
    popupButton("Wizards", m_wizardsMenu);
}

void TfrmMP3Explorer::connectActions()
{
    const ExplorerActions& a = m_actions;
    // Serves the commands that have a method without parameters. Those that only start a tool are
    // connected to lambdas below, which pass the tool and the reload choice to runTool.
    auto on = [this](QAction* action, void (TfrmMP3Explorer::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
    };
    on(a.actAddFiles, &TfrmMP3Explorer::actAddFilesExecute);
    on(a.actAddDir, &TfrmMP3Explorer::actAddDirExecute);
    on(a.actDeleteItems, &TfrmMP3Explorer::actDeleteItemsExecute);
    on(a.actQEditorShow, &TfrmMP3Explorer::actQEditorShowExecute);
    on(a.actQEditHide, &TfrmMP3Explorer::actQEditHideExecute);
    on(a.actSendToWinamp, &TfrmMP3Explorer::actSendToWinampExecute);
    on(a.actCopyFiles, &TfrmMP3Explorer::actCopyFilesExecute);
    on(a.actMoveFiles, &TfrmMP3Explorer::actMoveFilesExecute);
    on(a.actExtensionRenamer, &TfrmMP3Explorer::actExtensionRenamerExecute);
    on(a.actSavePlaylist, &TfrmMP3Explorer::actSavePlaylistExecute);
    on(a.actLoadPlaylist, &TfrmMP3Explorer::actLoadPlaylistExecute);
    on(a.actReloadFiles, &TfrmMP3Explorer::actReloadFilesExecute);
    on(a.actSelectAll, &TfrmMP3Explorer::actSelectAllExecute);
    on(a.actSelectNone, &TfrmMP3Explorer::actSelectNoneExecute);
    on(a.actSelectInverted, &TfrmMP3Explorer::actSelectInvertedExecute);
    on(a.actSimpleRename, &TfrmMP3Explorer::actSimpleRenameExecute);
    on(a.actRefreshView, &TfrmMP3Explorer::actRefreshViewExecute);
    on(a.actRenameWizard, &TfrmMP3Explorer::actRenameWizardExecute);
    on(a.actCDBBWizard, &TfrmMP3Explorer::actCDBBWizardExecute);
    // The second argument decides whether runTool reloads the selected rows once the tool has
    // returned.
    connect(a.actL3Tagger, &QAction::triggered, this, [this] { runTool(m_tools.l3Tagger, true); });
    connect(a.actAdvancedTagEditor, &QAction::triggered, this, [this] {
        // Hiding the quick editor comes before runTool and so before its selection check. It
        // happens even when the user then declines to select all rows.
        actQEditHideExecute();
        runTool(m_tools.advancedTagEditor, true);
    });
    connect(a.actEasyTagger, &QAction::triggered, this,
            [this] { runTool(m_tools.easyTagWizard, true); });
    connect(a.actFilenameToTag, &QAction::triggered, this,
            [this] { runTool(m_tools.filenameToTagWizard, true); });
    connect(a.actMakeList, &QAction::triggered, this,
            [this] { runTool(m_tools.makeListWizard, false); });
    connect(a.actWipeTagsWizard, &QAction::triggered, this,
            [this] { runTool(m_tools.tagWipeWizard, true); });
    connect(a.actFolderOrganiser, &QAction::triggered, this,
            [this] { runTool(m_tools.folderOrganizer, true); });
    connect(a.actTagSync, &QAction::triggered, this, [this] { runTool(m_tools.tagSync, false); });
    connect(a.actFixEncoding, &QAction::triggered, this,
            [this] { runTool(m_tools.fixEncoding, false); });
    connect(a.actMPEGChecker, &QAction::triggered, this,
            [this] { runTool(m_tools.mpegChecker, false); });
    connect(a.actMatchToTime, &QAction::triggered, this,
            [this] { runTool(m_tools.matchToTime, false); });
}

void TfrmMP3Explorer::runTool(const ExplorerTool& tool, bool reloadAfter)
{
    // A tool that is not set ends the command before CheckSelection, so the user is not asked to
    // select rows for nothing.
    if (!tool || !CheckSelection())
        return;
    ExplorerToolRequest request;
    request.parent = this;
    request.services = &m_services;
    request.listView = mp3listviewMPE;
    request.rows = mp3listviewMPE->SelectedRows();
    // The files are gathered in the order of the rows, so files[i] is the name of the row rows[i].
    for (int row : request.rows)
        request.files.append(mp3listviewMPE->GetFileName(row));
    // The request is a local object, so a tool that keeps working after it returns needs its own
    // copy of what it uses.
    tool(request);
    // The selection is read again instead of taking request.rows, because the tool has the list
    // view and may have changed rows or selection. Row numbers taken before the call could then
    // point to other files.
    if (reloadAfter)
        for (int row : mp3listviewMPE->SelectedRows())
            mp3listviewMPE->ReloadItem(row);
    // UpdateState clears the picture entries, so SelectionChanged has to come after it to work on
    // the final state.
    UpdateState();
    SelectionChanged();
}

void TfrmMP3Explorer::actRenameWizardExecute()
{
    // The selection is checked here because the tag test below looks at the selected rows. The
    // second check inside runTool then finds them selected and asks nothing.
    if (!m_tools.renameWizard || !CheckSelection())
        return;
    for (int row : mp3listviewMPE->SelectedRows()) {
        const QString tags = mp3listviewMPE->GetTagSet(row);
        // A row whose tag set is "None", "L" or empty counts as having no ID3 tag. Any other set
        // passes.
        if (tags == "None" || tags == "L" || tags.isEmpty()) {
            if (m_dialogs->Ask(this,
                               "One or more files is missing ID3 tags.\r\n\r\nID3 tags is "
                               "necessary for filename generation.\r\nProceed anyway?",
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
                return;
            // The first such row settles it: with three untagged files the question still comes
            // once. Yes goes on to the wizard for all selected rows, and any other answer leaves
            // the command.
            break;
        }
    }
    runTool(m_tools.renameWizard, false);
}

void TfrmMP3Explorer::actCDBBWizardExecute()
{
    if (!m_tools.cddbWizard || !CheckSelection())
        return;
    // The setting stores the opposite of the dialog's answer. If ShowCDDBHint returns true, false
    // is saved and the next run goes straight to the wizard; if it returns false, the hint comes
    // again. Being after the selection check, it is not shown when there is nothing to work on.
    if (m_settings.GetShowCDDBHint())
        m_settings.SetShowCDDBHint(!m_dialogs->ShowCDDBHint(this));
    runTool(m_tools.cddbWizard, true);
}
