/*
 * Creates the main window's shared QAction objects and arranges them in the menu bar and the
 * settings popup. CreateMainActions runs first and hands its pointers to BuildMainMenus, and
 * MainToolbar puts some of the same objects on buttons. Since menus and buttons share one action,
 * a change to its enabled state, icon or caption appears in each place. The parent passed in owns
 * the actions; the structs only carry pointers and can be copied freely while that parent lives.
 */
#include "app/ui/main_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

namespace {

// The object name matters beyond lookup: MainToolbar drops its first three letters to name the
// button, so "actPlay" gives "btnPlay". Keep the "act" prefix on new names. Without a key the
// action has no short-cut.
QAction* action(QObject* parent, const char* name, const QString& caption,
                const QKeySequence& key = {})
{
    auto* a = new QAction(caption, parent);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

} // namespace

QAction* MainActions::BackgroundModeAction(int mode) const
{
    // Any number outside 0 to 2 selects "No background", so 3, -1 and 7 all give actBkgndOff and
    // the result does not depend on a valid stored value.
    switch (mode) {
    case 0:
        return actBkgndTile;
    case 1:
        return actBkgndStretch;
    case 2:
        return actBkgndCenter;
    default:
        return actBkgndOff;
    }
}

MainActions CreateMainActions(QObject* parent)
{
    // The pointers start out uninitialised, so a field added to MainActions must also be assigned
    // here before anything uses it.
    MainActions a;
    a.actNewMP3E = action(parent, "actNewMP3E", "New VI3 Dadevuza...", Qt::Key_F5);
    // The ten actions given a tool tip of their own are the ones MainToolbar shows as buttons with
    // icons only, where the tip is the wording the user sees.
    a.actNewMP3E->setToolTip("Open a new VI3 Dadevuza window");
    a.actNewDBE = action(parent, "actNewDBE", "Open Database Explorer...", Qt::Key_F6);
    a.actNewDBE->setToolTip("Open a new Database Explorer window");
    a.actLoadPlaylist = action(parent, "actLoadPlaylist", "Load playlist...");
    a.actViewTextFile = action(parent, "actViewTextFile", "Text viewer/editor...");
    a.actPrefs = action(parent, "actPrefs", "Preferences...");
    // Differs from the QKeySequence::Undo in the text viewer's Edit menu. Qt triggers neither
    // action when two active ones in a window share a key.
    a.actUndoBatch = action(parent, "actUndoBatch", "&Undo", QKeySequence("Ctrl+Alt+Z"));
    a.actWordReplacer = action(parent, "actWordReplacer", "Word / Character replacer...");
    // This action and the next have no caption, and neither do the two progress actions below;
    // BuildMainMenus puts none of the four in a menu.
    a.actInvokeCapitalizer = action(parent, "actInvokeCapitalizer", QString());
    a.actInvokeWordConverter = action(parent, "actInvokeWordConverter", QString());
    a.actDBBackup = action(parent, "actDBBackup", "Backup Data...");
    a.actDBRestore = action(parent, "actDBRestore", "Restore Data...");
    a.actExitOrvane = action(parent, "actExitOrvane", "Exit Orvane", QKeySequence("Alt+F4"));
    a.actExitOrvane->setToolTip("Exit Orvane");
    a.actCascade = action(parent, "actCascade", "&Cascade");
    a.actTileHorizontal = action(parent, "actTileHorizontal", "Tile &Horizontally");
    a.actTileVertical = action(parent, "actTileVertical", "&Tile Vertically");
    a.actCloseAll = action(parent, "actCloseAll", "C&lose All");
    a.actLoadBackground = action(parent, "actLoadBackground", "Load background...");
    a.actBkgndTile = action(parent, "actBkgndTile", "Tile background");
    a.actBkgndStretch = action(parent, "actBkgndStretch", "Stretch background");
    a.actBkgndCenter = action(parent, "actBkgndCenter", "Center background");
    a.actBkgndOff = action(parent, "actBkgndOff", "No background");
    a.backgroundModes = new QActionGroup(parent);
    // A QActionGroup is exclusive by default, so checking one mode unchecks the others. None is
    // checked here; the mode to start with has to be set through BackgroundModeAction or the
    // fields.
    for (QAction* mode : {a.actBkgndTile, a.actBkgndStretch, a.actBkgndCenter, a.actBkgndOff}) {
        mode->setCheckable(true);
        a.backgroundModes->addAction(mode);
    }
    a.actChangeColor = action(parent, "actChangeColor", "Change color...");
    a.actMoveItemUp = action(parent, "actMoveItemUp", "Move item up", QKeySequence("Ctrl+Up"));
    a.actMoveItemUp->setToolTip("Move item up");
    a.actMoveItemDown =
        action(parent, "actMoveItemDown", "Move item down", QKeySequence("Ctrl+Down"));
    a.actMoveItemDown->setToolTip("Move item down");
    a.actCreateProgress = action(parent, "actCreateProgress", QString());
    a.actDeleteProgress = action(parent, "actDeleteProgress", QString());
    a.actAbout = action(parent, "actAbout", "About");
    a.actOrvaneOnline = action(parent, "actOrvaneOnline", "Orvane on-line...");
    a.actHelpContents = action(parent, "actHelpContents", "Contents", QKeySequence::HelpContents);
    a.actReleaseNotes = action(parent, "actReleaseNotes", "Release notes...");
    a.actFeedback = action(parent, "actFeedback", "Feedback...");
    a.actReportBug = action(parent, "actReportBug", "Report a bug...");
    a.actTools = action(parent, "actTools", "Tools");
    a.actTools->setToolTip("Tools");
    a.actSettings = action(parent, "actSettings", "Settings");
    a.actSettings->setToolTip("Settings");
    a.actPlay = action(parent, "actPlay", "Play", QKeySequence("Ctrl+P"));
    a.actPlay->setToolTip("Play the selected track");
    a.actPause = action(parent, "actPause", "Pause", QKeySequence("Ctrl+Space"));
    a.actPause->setToolTip("Pause the current track");
    a.actStop = action(parent, "actStop", "Stop", QKeySequence("Ctrl+."));
    a.actStop->setToolTip("Stop the current track");
    return a;
}

// Adding an action to a menu does not transfer its ownership, which is why one action can stand in
// several menus: actPrefs and actWordReplacer are both under File and in the settings popup. The
// menus themselves belong to the bar.
MainMenus BuildMainMenus(QMenuBar* bar, const MainActions& a)
{
    MainMenus menus;
    menus.file = bar->addMenu("&File");
    menus.file->setObjectName("mnuFile");
    menus.file->addActions({a.actNewMP3E, a.actNewDBE, a.actLoadPlaylist, a.actViewTextFile});
    menus.file->addSeparator();
    menus.file->addActions({a.actPrefs, a.actWordReplacer});
    menus.file->addSeparator();
    menus.file->addActions({a.actDBBackup, a.actDBRestore});
    menus.file->addSeparator();
    menus.file->addAction(a.actExitOrvane);

    menus.edit = bar->addMenu("&Edit");
    menus.edit->setObjectName("mnuEdit");
    menus.edit->addAction(a.actUndoBatch);

    // Left empty in this function: the cascade, tile and close-all actions exist by now but are
    // not added to it.
    menus.window = bar->addMenu("&Window");
    menus.window->setObjectName("mnuWindow");

    menus.help = bar->addMenu("&Help");
    menus.help->setObjectName("mnuHelp");
    menus.help->addActions({a.actHelpContents, a.actReleaseNotes, a.actOrvaneOnline});
    menus.help->addSeparator();
    menus.help->addActions({a.actFeedback, a.actReportBug});
    menus.help->addSeparator();
    menus.help->addAction(a.actAbout);

    // The bar is only the parent that deletes this popup. It does not appear among the bar's
    // menus, because it is never added with addMenu.
    menus.settingsPopup = new QMenu(bar);
    menus.settingsPopup->addActions({a.actPrefs, a.actWordReplacer});
    // A submenu of the settings popup, returned separately so that it can also be opened by
    // itself.
    menus.backgroundPopup = menus.settingsPopup->addMenu("Background...");
    menus.backgroundPopup->addAction(a.actLoadBackground);
    menus.backgroundPopup->addSeparator();
    menus.backgroundPopup->addActions(
        {a.actBkgndTile, a.actBkgndStretch, a.actBkgndCenter, a.actBkgndOff});
    menus.backgroundPopup->addSeparator();
    menus.backgroundPopup->addAction(a.actChangeColor);
    return menus;
}
