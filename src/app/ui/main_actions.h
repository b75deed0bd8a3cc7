#pragma once

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QObject;

// The commands of the main window with their captions and short-cuts. Handlers are connected
// by the window.
struct MainActions
{
    QAction* actNewMP3E;
    QAction* actNewDBE;
    QAction* actLoadPlaylist;
    QAction* actViewTextFile;
    QAction* actPrefs;
    QAction* actUndoBatch; // Edit > Undo: the newest batch of the undo journal
    QAction* actWordReplacer;
    QAction* actInvokeCapitalizer;
    QAction* actInvokeWordConverter;
    QAction* actDBBackup;
    QAction* actDBRestore;
    QAction* actExitOrvane;
    QAction* actCascade;
    QAction* actTileHorizontal;
    QAction* actTileVertical;
    QAction* actCloseAll;
    QAction* actLoadBackground;
    QAction* actBkgndTile;
    QAction* actBkgndStretch;
    QAction* actBkgndCenter;
    QAction* actBkgndOff;
    QAction* actChangeColor;
    QAction* actMoveItemUp;
    QAction* actMoveItemDown;
    QAction* actCreateProgress;
    QAction* actDeleteProgress;
    QAction* actAbout;
    QAction* actOrvaneOnline;
    QAction* actHelpContents;
    QAction* actReleaseNotes;
    QAction* actFeedback;
    QAction* actReportBug;
    QAction* actTools;
    QAction* actSettings;
    QAction* actPlay;
    QAction* actPause;
    QAction* actStop;
    QActionGroup* backgroundModes;

    // The background modes in the order of their stored numbers 0 to 3.
    QAction* BackgroundModeAction(int mode) const;
};

MainActions CreateMainActions(QObject* parent);

struct MainMenus
{
    QMenu* file;
    QMenu* edit;
    QMenu* window;
    QMenu* help;
    QMenu* settingsPopup;   // the tool bar's "Settings" button
    QMenu* backgroundPopup; // "Background..."
};

MainMenus BuildMainMenus(QMenuBar* bar, const MainActions& actions);
