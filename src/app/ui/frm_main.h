#pragma once

#include "base/ui/child_window_factory.h"
#include "app/ui/main_actions.h"
#include "base/ui/main_services.h"
#include "base/ui/progress_service.h"
#include "tools/text_transforms.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class AppLog;
class BackgroundMdiArea;
class MainStatusBar;
class MainToolbar;
class OrvaneChildWindow;
class PlayerControl;
class QMdiSubWindow;
class QUrl;
class ShellWatcher;
class TRegObject;
class TSkinObject;
class TdmOrvane;
class TfrmHelpViewer;
class TfrmSplash;
struct ShellChange;

// The multi-document frame: menus, the bottom tool bar with the player bar, the status bar, the
// client area with its background, the child windows, and the services other windows use.
// Its members are spread over frm_main*.cpp by feature.
class TfrmMain : public QMainWindow, public MainServices
{
    Q_OBJECT
public:
    TfrmMain(TRegObject& settings, const AppLog& log, std::unique_ptr<PlayerControl> player,
             ChildWindowFactory factory = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The splash that the first activation advances and frees, and the data module that holds
    // the word rules. Both may be null.
    void SetSplash(TfrmSplash* splash);
    void SetDataModule(TdmOrvane* dataModule) { m_dataModule = dataModule; }

    // MainServices
    bool CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                          const QString& id3v1CacheFile) override;
    bool WaitUntilWritable(const QString& fileName) override;
    QString GetAudioFileMask() const override { return m_fileMask; }
    void actCreateProgress() override;
    void actDeleteProgress() override;
    bool ProgressExists() const override { return m_progress.Exists(); }
    bool ProgressCancelled() const override
    {
        return m_progress.Exists() && m_progress.Form()->IsCancelled();
    }
    void SetProgressCommand(const QString& text, int animation) override;
    void SetProgressMax(int maximum) override;
    void StepProgress() override;
    void StepProgressText(const QString& text) override;
    void ShowProgressImage(int tile) override;
    void AnimateProgress() override;
    void LowerProgressCommand() override;
    void UpdateMoveActions(QAbstractItemView* listView) override;
    void UpdateCloseAll() override;
    void SetOwnDelete(bool on) override { m_ownDelete = on; }
    void SetFileSelected(bool on) override;
    PlayerControl* Player() override { return winamp.get(); }
    void ShowPlayerState(const QString& text) override;
    const TSkinObject& Skin() const override { return *skin; }
    void ShowHelpContext(int context) override;
    QString ApplyTextTransforms(const QString& text) override;
    void ReloadTextTransformSettings() override;
    void ShowTextTransformSettings(int page) override;
    QStringList ReadValueHistory(const QString& table) override;
    void AddValueHistory(const QString& table, const QString& text) override;

    const MainActions& Actions() const { return m_actions; }
    BackgroundMdiArea* ClientArea() const { return m_mdiArea; }
    MainStatusBar* StatusBar() const { return m_statusBar; }
    MainToolbar* Toolbar() const { return m_toolbar; }
    ProgressService& Progress() { return m_progress; }
    bool IsFirstActivationDone() const { return !m_firstActivation; }
    bool RestoreCancelled() const { return m_restoreCancelled; }
    bool OwnDelete() const { return m_ownDelete; }

    // The child windows in the order of the window list, and the one that is active.
    QList<QMdiSubWindow*> ChildWindows() const;
    OrvaneChildWindow* ActiveChild() const;
    static OrvaneChildWindow* ChildOf(QMdiSubWindow* window);

    // Creating child windows; null when that kind is not available.
    QMdiSubWindow* actNewMP3EExecute();
    QMdiSubWindow* actNewDBEExecute();
    QMdiSubWindow* OpenPlaylistWindow(const QString& fileName);
    QMdiSubWindow* AddChildWindow(QWidget* child, int iconTile);

    // The saved windows of "Recent Windows" and data/RecentWND/.
    void SaveOpenWindows();
    // Returns the number of windows reopened.
    int RestoreOpenWindows();

    // Moving the selected rows of the active file list.
    void actMoveItemUpExecute();
    void actMoveItemDownExecute();

    // Paths dropped on the window.
    void DropFiles(const QStringList& paths);
    // File-system changes reported for the folders of the open file lists.
    void ApplyShellChanges(const QList<ShellChange>& changes);
    // Watches the folders of the rows of the open file lists again.
    void UpdateWatchedFolders() override;
    // What ends the program when the start cannot go on (QCoreApplication::exit unless
    // replaced).
    void SetTerminateHandler(std::function<void(int exitCode)> terminate);
    // Opens a page, file or link with the desktop's program for it; says so when nothing could
    // be opened. The opener is replaceable (tests).
    bool OpenOutside(const QUrl& url);
    // Files, folders and playlists named on the command line: opened in a file list window
    // once the first activation is done.
    void SetStartupPaths(const QStringList& paths) { m_startupPaths = paths; }
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // How WaitUntilWritable tells whether a file can be written (IsWritable unless replaced).
    void SetWritabilityProbe(std::function<bool(const QString&)> probe);

    // The first activation; runs once, normally from the first show.
    void FirstActivation();
    // One tick of the one-second timer.
    void TimerTick();
    void ToggleTimeMode();
    void SetBackgroundMode(int mode);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectActions();
    void updateWindowMenu();
    void updatePlayerCommands();
    void applyStoredSettings();
    bool loadSkinAtStart();
    void saveAboutPicture();
    void showTipOfTheDay();
    void clientDoubleClicked(bool shiftHeld, bool onPicture);
    void moveRows(bool up);
    void actWordReplacerExecute();
    void play();
    void loadBackgroundPicture();
    void changeColor();
    void openReleaseNotes();
    void showMessage(int kind, const QString& text);
    void logLine(const char* source, const char* message) const;
    bool closeAllowed();
    bool isRunning() const;
    void waitForPlayerToStop();

    TRegObject& m_settings;
    const AppLog& m_log;
    ChildWindowFactory m_factory;
    std::unique_ptr<PlayerControl> winamp;
    std::unique_ptr<TSkinObject> skin;
    QStringList m_wordOriginals;
    QStringList m_wordReplacements;
    bool m_wordRulesLoaded = false;
    TextTransformSettings m_transformSettings;
    QString m_fileMask = "*.mp3";
    QString m_backgroundPicturePath;
    bool m_firstActivation = true;
    bool m_helpAvailable = true;
    bool m_ownDelete = false;
    bool m_restoreCancelled = false;
    bool m_fileSelected = false;
    int m_wordReplacerPage = 0;
    int m_timeMode = 0;
    bool m_shiftAtLastKeyRelease = false;
    qint64 m_lastPlayerPosition = -1;
    int m_lastPlayState = 0; // PlayerControl::PlayState at the previous tick

    MainActions m_actions;
    MainMenus m_menus;
    BackgroundMdiArea* m_mdiArea;
    MainToolbar* m_toolbar;
    MainStatusBar* m_statusBar;
    ProgressService m_progress;
    ShellWatcher* m_shellWatcher;
    QTimer m_timer;
    QPointer<TfrmSplash> m_splash;
    QPointer<TfrmHelpViewer> m_help;
    TdmOrvane* m_dataModule = nullptr;
    std::function<bool(const QString&)> m_writable;
    std::function<void(int)> m_terminate;
    std::function<bool(const QUrl&)> m_openUrl;
    QStringList m_startupPaths;
};
