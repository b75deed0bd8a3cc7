/*
 * Builds the main window, runs its start and its end, and routes menu and tool bar commands. The
 * constructor creates the widgets and connections; the first show then queues FirstActivation,
 * which loads the skin, the settings and the saved windows while the splash advances, and finally
 * starts the timer. closeEvent stores what the next start reads back, and the destructor takes
 * down the child windows before the player and the skin. The player, the data module, the splash
 * and the factory's functions may each be absent.
 */
#include "app/ui/frm_main.h"

#include "app/background/background_mode.h"
#include "app/preferences/ui/show_preferences.h"
#include "base/log/app_log.h"
#include "base/log/log_lines.h"
#include "base/files/program_folder.h"
#include "base/files/folder_services.h"
#include "app/services/product_links.h"
#include "tagging/tag_commit.h"
#include "base/settings/reg_object.h"
#include "base/skin/skin_object.h"
#include "base/skin/splash_picture.h"
#include "app/ui/background_mdi_area.h"
#include "app/ui/frm_about.h"
#include "app/ui/frm_help_viewer.h"
#include "app/ui/frm_splash.h"
#include "app/ui/frm_text_viewer.h"
#include "app/ui/frm_tip_of_day.h"
#include "app/ui/main_status_bar.h"
#include "app/ui/main_toolbar.h"
#include "app/ui/player_bar.h"
#include "app/windows/shell_watcher.h"
#include "app/ui/undo_last_batch.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/data_backup_commands.h"
#include "player/player_control.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QUrl>

#include <utility>

namespace {

constexpr char kCreationCaption[] = "Orvane v1.7 beta 2 Compile date: 2001-01-31";
constexpr char kQuitQuestion[] = "Quit Orvane v1.7 beta 2?";
constexpr char kMissingSkin[] =
    "The skinfile could not be found.\rIf you havent removed the file by purpose, \ryou should "
    "uninstall and reinstall Orvane\r\rOrvane will now termintate.";
constexpr char kNoHelp[] =
    "HTML Help system isn't installed on this system.\r\nOnline help will not be available";

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// m_progress receives a reference to *skin, so skin has to stay declared before it; destruction
// runs the other way round, which keeps the skin alive until m_progress is gone.
TfrmMain::TfrmMain(TRegObject& settings, const AppLog& log, std::unique_ptr<PlayerControl> player,
                   ChildWindowFactory factory, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_log(log), m_factory(std::move(factory)),
      skin(std::make_unique<TSkinObject>()), m_actions(CreateMainActions(this)),
      m_mdiArea(new BackgroundMdiArea(this)), m_toolbar(nullptr),
      m_statusBar(new MainStatusBar(this)), m_progress(this, *skin),
      m_shellWatcher(new ShellWatcher(this)), m_writable(&IsWritable),
      m_terminate(&QCoreApplication::exit), m_openUrl(&QDesktopServices::openUrl)
{
    setObjectName("frmMain");
    logLine(log_lines::kSourceCreate, log_lines::kMainformInit);

    // Help pages are the HTML files shipped into the Orvane home.
    m_firstActivation = true;
    m_helpAvailable = QFileInfo::exists(GetProgramFolder() + "data/help/index.html");
    if (!m_helpAvailable)
        showMessage(QMessageBox::Information, kNoHelp);
    logLine(log_lines::kSourceCreate, log_lines::kHtmlHelpHooked);

    setAcceptDrops(true);
    logLine(log_lines::kSourceCreate, log_lines::kDragAndDropPrepared);
    logLine(log_lines::kSourceCreate, log_lines::kSkinobjectAllocated);
    // The player may be null. The player bar is then disabled further down, and the play, pause
    // and time mode code has to cope without one.
    winamp = std::move(player);
    logLine(log_lines::kSourceCreate, log_lines::kPlayerobjectAllocated);
    m_wordOriginals.clear();
    m_wordReplacements.clear();
    logLine(log_lines::kSourceCreate, log_lines::kWordreplacerInitiated);

    setWindowTitle(kCreationCaption);
    setCentralWidget(m_mdiArea);
    m_menus = BuildMainMenus(menuBar(), m_actions);
    m_toolbar = new MainToolbar(m_actions, this);
    addToolBar(Qt::BottomToolBarArea, m_toolbar);
    m_toolbar->Player()->SetPlayer(winamp.get());
    m_toolbar->Player()->setEnabled(winamp != nullptr);
    setStatusBar(m_statusBar);
    // The tool-bar-only commands keep their short-cuts while the bar is collapsed.
    addActions({m_actions.actTools, m_actions.actSettings, m_actions.actMoveItemUp,
                m_actions.actMoveItemDown, m_actions.actPlay, m_actions.actPause,
                m_actions.actStop});
    // Comes after the menus, the tool bar and m_helpAvailable are set, because connectActions
    // reads m_menus and shows or enables the help entries by that flag.
    connectActions();
    // Installed on the application, the filter sees the events of every object in the GUI thread;
    // eventFilter itself narrows them down to this frame.
    qApp->installEventFilter(this);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &TfrmMain::TimerTick);
    connect(m_shellWatcher, &ShellWatcher::changesFound, this, &TfrmMain::ApplyShellChanges);
    resize(790, 570);
}

// The order matters: event sources stop first, then the child windows go, then the player. The
// skin is a member and is destroyed after this body has finished.
TfrmMain::~TfrmMain()
{
    qApp->removeEventFilter(this);
    m_timer.stop();
    m_progress.Delete();
    setAcceptDrops(false);
    logLine(log_lines::kSourceFree, log_lines::kDragNDropUnloaded);
    if (m_helpAvailable) {
        delete m_help.data();
        logLine(log_lines::kSourceFree, log_lines::kHtmlHelpUnloaded);
    }
    m_wordOriginals.clear();
    logLine(log_lines::kSourceFree, log_lines::kWordreplacerOrg);
    m_wordReplacements.clear();
    logLine(log_lines::kSourceFree, log_lines::kWordreplacerRepl);
    // Child windows go before the skin and the player they use, and while this window can
    // still serve them: closed ones waiting for their deferred deletion as well, which the
    // window list no longer holds.
    QList<QPointer<QMdiSubWindow>> windows;
    for (QMdiSubWindow* window : m_mdiArea->findChildren<QMdiSubWindow*>())
        windows.append(window);
    // Deleting one window may take others with it. The QPointer of such a window has turned null
    // by the time its turn comes, and deleting null does nothing.
    for (const QPointer<QMdiSubWindow>& window : windows)
        delete window.data();
    // The player bar lives on until the base class deletes its children, so it must let go of the
    // player before the player is destroyed.
    m_toolbar->Player()->SetPlayer(nullptr);
    logLine(log_lines::kSourceFree, log_lines::kSkinFreed);
    winamp.reset();
    logLine(log_lines::kSourceFree, log_lines::kPlayerobjectFreed);
    logLine(log_lines::kSourceFree, log_lines::kClosingLogGoodbye);
}

// The stop handler just raises m_restoreCancelled, which others read through RestoreCancelled().
// It captures this window, so the splash must not call it after the window is gone.
void TfrmMain::SetSplash(TfrmSplash* splash)
{
    m_splash = splash;
    if (m_splash)
        m_splash->SetStopHandler([this] { m_restoreCancelled = true; });
}

// An empty function puts the default back, since calling an empty std::function would throw.
void TfrmMain::SetTerminateHandler(std::function<void(int)> terminate)
{
    m_terminate =
        terminate ? std::move(terminate) : std::function<void(int)>(&QCoreApplication::exit);
}

void TfrmMain::logLine(const char* source, const char* message) const
{
    m_log.Write(source, message);
}

void TfrmMain::showMessage(int kind, const QString& text)
{
    QString shown = text;
    // The pair is replaced before the single carriage return. The other way round, "a\r\nb" would
    // end up with two line breaks instead of one.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    switch (kind) {
    case QMessageBox::Critical:
        QMessageBox::critical(this, "Orvane", shown);
        break;
    case QMessageBox::Warning:
        QMessageBox::warning(this, "Orvane", shown);
        break;
    default:
        QMessageBox::information(this, "Orvane", shown);
        break;
    }
}

// Activation is queued with a zero timer, so it runs from the event loop once this show has been
// handled. Several shows before that may queue several calls; the flag test in FirstActivation
// lets one of them through.
void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_firstActivation)
        QTimer::singleShot(0, this, &TfrmMain::FirstActivation);
}

// Runs the start in a fixed order: frame, word rules, skin, settings, unfinished tag saves, saved
// windows, about picture, timer, tips, start-up paths. A skin that cannot be loaded ends it early,
// with the timer not started and no window reopened.
void TfrmMain::FirstActivation()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false; // a nested event loop (message boxes) must not start it again

    // Frame position and state.
    setGeometry(m_settings.GetFrameLeft(), m_settings.GetFrameTop(), m_settings.GetFrameWidth(),
                m_settings.GetFrameHeight());
    // The values match those closeEvent stores: 1 for maximized, 2 for minimized, anything else
    // for normal. The geometry is set before the state, so it becomes the one the window returns
    // to when it is restored.
    if (m_settings.GetFrameState() == 1)
        setWindowState(Qt::WindowMaximized);
    else if (m_settings.GetFrameState() == 2)
        setWindowState(Qt::WindowMinimized);

    // m_wordRulesLoaded records that the lists really came from the data module. closeEvent writes
    // them back only then, so lists that were never read do not replace the stored rules.
    if (m_dataModule && m_dataModule->isOpen()) {
        m_dataModule->ReadWordOriginals(m_wordOriginals);
        m_dataModule->ReadWordReplacements(m_wordReplacements);
        m_wordRulesLoaded = true;
    }
    logLine(log_lines::kSourceActivate, log_lines::kWordreplacerDataRead);
    if (m_splash)
        m_splash->SetStage(2);

    if (!loadSkinAtStart())
        return;
    logLine(log_lines::kSourceActivate, log_lines::kSkinLoaded);

    updatePlayerCommands();
    m_toolbar->Player()->SetVolumeKnob(player_bar::kVolumeKnobStartX);
    logLine(log_lines::kSourceActivate, log_lines::kPlayerInitiated);

    if (m_splash)
        m_splash->SetStage(3);
    applyStoredSettings();
    if (m_splash)
        m_splash->SetStage(4);
    logLine(log_lines::kSourceActivate, log_lines::kRegisterSettingsLoaded);

    // Saves cut short by a crash or a kill are finished or undone before any file is listed.
    const QStringList unrecovered = RecoverInterruptedTagSaves(GetTagCacheFolder(m_settings));
    if (!unrecovered.isEmpty())
        QMessageBox::warning(this, "Orvane", unrecovered.join("\n\n"));

    if (m_settings.GetSaveOpenWindows()) {
        // Override cursors form a stack, so this call needs its matching restore on every path.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const int reopened = RestoreOpenWindows();
        QApplication::restoreOverrideCursor();
        if (reopened > 0)
            logLine(log_lines::kSourceActivate, log_lines::kPreviousWindowsLoaded);
    }
    // Set even when nobody pressed stop: from here on there is no restore left to cancel, and
    // RestoreCancelled() answers true.
    m_restoreCancelled = true;

    // Has to come before the splash is closed and released, because it takes the picture from it.
    saveAboutPicture();
    if (m_splash) {
        m_splash->close();
        m_splash->deleteLater();
        m_splash.clear();
    }
    // The first timeout comes a full second after the start, so one tick is run by hand to bring
    // the display up to date at once.
    m_timer.start();
    TimerTick();
    logLine(log_lines::kSourceActivate, log_lines::kMainTimerEnabled);

    const bool showTips = m_settings.GetShowTipsAtStart();
    if (showTips)
        logLine(log_lines::kSourceActivate, log_lines::kTipOfTheDayRunning);
    logLine(log_lines::kSourceActivate, log_lines::kLogClosed);
    if (showTips)
        showTipOfTheDay();
    // Queued, so the files open after this method has returned. The exchange empties
    // m_startupPaths while handing the paths over, so they are opened once.
    if (!m_startupPaths.isEmpty())
        QTimer::singleShot(0, this, [this] { DropFiles(std::exchange(m_startupPaths, {})); });
}

// Loads the active skin and hands its pictures to the tool bar, the actions and the child windows
// already open. On failure it shows the reason, calls the terminate handler with exit code 1 and
// returns false; the caller must then stop, as the handler may return.
bool TfrmMain::loadSkinAtStart()
{
    QString folder = m_settings.GetSkinPath();
    if (folder.isEmpty())
        folder = GetProgramFolder() + "data/Skins/";
    const QString file = AddTrailingBackslash(folder) + m_settings.GetActiveSkin();
    QString error;
    // An empty skin name leaves just the folder path, which is not a file, so that case ends with
    // the missing skin message too. LoadSkin reports through its text: empty means success.
    if (!QFileInfo(file).isFile())
        error = kMissingSkin;
    else
        error = skin->LoadSkin(file);
    if (!error.isEmpty()) {
        if (m_splash)
            m_splash->hide();
        showMessage(QMessageBox::Critical, error);
        m_terminate(1);
        return false;
    }
    m_toolbar->ApplySkin(*skin);
    setWindowIcon(QIcon(QPixmap::fromImage(skin->WindowIcon(TSkinObject::kIconExplorer))));
    m_actions.actDBBackup->setIcon(
        QIcon(QPixmap::fromImage(skin->WindowIcon(TSkinObject::kIconDataBackup))));
    m_actions.actDBRestore->setIcon(
        QIcon(QPixmap::fromImage(skin->WindowIcon(TSkinObject::kIconDataRestore))));
    const QList<QImage>& icons = skin->SmallIcons();
    // value() yields a null image for an index beyond the list, so a skin with fewer small icons
    // leaves an action without a picture instead of reading out of range.
    auto smallIcon = [&icons](int i) { return QIcon(QPixmap::fromImage(icons.value(i))); };
    m_actions.actNewMP3E->setIcon(smallIcon(0));
    m_actions.actNewDBE->setIcon(smallIcon(1));
    m_actions.actLoadPlaylist->setIcon(smallIcon(5));
    m_actions.actViewTextFile->setIcon(smallIcon(6));
    m_actions.actPrefs->setIcon(smallIcon(7));
    m_actions.actWordReplacer->setIcon(smallIcon(8));
    m_actions.actExitOrvane->setIcon(smallIcon(9));
    m_actions.actAbout->setIcon(smallIcon(10));
    m_actions.actHelpContents->setIcon(smallIcon(11));
    for (QMdiSubWindow* window : ChildWindows())
        if (OrvaneChildWindow* child = ChildOf(window))
            child->ApplySkin(*skin);
    return true;
}

void TfrmMain::applyStoredSettings()
{
    // The leading :: picks the free function; inside the class the plain name finds the member
    // without parameters, which returns m_fileMask.
    m_fileMask = ::GetAudioFileMask(m_settings.GetWildFileAdd());
    const BackgroundSettings background = ReadBackgroundSettings(m_settings);
    m_mdiArea->SetBackgroundColor(background.color);
    // The path is kept even when the file is missing at the moment; the picture is then simply not
    // loaded.
    m_backgroundPicturePath = background.picture;
    if (!background.picture.isEmpty() && QFileInfo(background.picture).isFile())
        m_mdiArea->LoadPicture(background.picture);
    SetBackgroundMode(int(background.mode));
    // Just 0 (elapsed) and 1 (remaining) are valid, so any other stored value falls back to 0.
    m_timeMode = m_settings.GetTimeMode() == 1 ? 1 : 0;
    ReloadTextTransformSettings();
    if (winamp)
        winamp->SetTimeMode(m_timeMode == 1 ? PlayerControl::Remaining : PlayerControl::Elapsed);
}

// Without a splash the picture is painted afresh, so the about box does not depend on one having
// been shown. BMP is named explicitly since the suffix selects no format, and TfrmAbout reads the
// file as BMP as well.
void TfrmMain::saveAboutPicture()
{
    const QString folder = GetProgramFolder() + "data/temp/";
    QDir().mkpath(folder);
    const QImage splash = m_splash ? m_splash->Picture() : PaintSplashPicture();
    CutAboutPicture(splash).save(folder + "spl.lut", "BMP");
}

void TfrmMain::showTipOfTheDay()
{
    auto* tips = new TfrmTipOfDay(GetProgramFolder() + "data/tips/index.html",
                                  m_settings.GetShowTipsAtStart(), this);
    // The dialog frees itself when closed, but through a deferred deletion, so tips is still valid
    // when the finished handler reads the choice from it.
    tips->setAttribute(Qt::WA_DeleteOnClose);
    // Modal over the frame without blocking the start: the choice is stored when it closes.
    connect(tips, &QDialog::finished, this,
            [this, tips] { m_settings.SetShowTipsAtStart(tips->ShowAtStart()); });
    tips->open();
}

bool TfrmMain::closeAllowed()
{
    if (!m_settings.GetConfirmOnQuit())
        return true;
    return QMessageBox::question(this, "Orvane", kQuitQuestion,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// Works in two halves. Until the child windows are gone the close can still be refused, by the
// user or by a child; after that the log, the time mode, the word rules and the frame are written
// and the event is accepted.
void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (!closeAllowed()) {
        event->ignore();
        return;
    }
    // The windows are saved before the children close; a child that refuses to close (unsaved
    // text) keeps the program running.
    if (m_settings.GetSaveOpenWindows())
        SaveOpenWindows();
    m_mdiArea->closeAllSubWindows();
    if (!m_mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }

    // The log file may have been removed while the program ran, so it is created again before the
    // closing lines are written.
    if (!QFileInfo::exists(m_log.FilePath()))
        m_log.Recreate();
    logLine(log_lines::kSourceClose, log_lines::kClosingOrvane);
    m_settings.SetTimeMode(m_timeMode);
    logLine(log_lines::kSourceClose, log_lines::kTimemodeSet);
    if (m_dataModule && m_wordRulesLoaded && m_dataModule->isOpen())
        m_dataModule->WriteWordRules(m_wordOriginals, m_wordReplacements);
    logLine(log_lines::kSourceClose, log_lines::kWordReplacerSaved);
    logLine(log_lines::kSourceClose, log_lines::kOpenWindowsSaved);
    const Qt::WindowStates state = windowState();
    // For a maximized or minimized window geometry() is not the size to come back to, so
    // normalGeometry() is stored. Both exclude the window frame, as does the setGeometry call that
    // reads the values back, so the window does not creep from one session to the next.
    const QRect frame =
        (state & (Qt::WindowMaximized | Qt::WindowMinimized)) ? normalGeometry() : geometry();
    m_settings.SetFrameLeft(frame.left());
    m_settings.SetFrameTop(frame.top());
    m_settings.SetFrameWidth(frame.width());
    m_settings.SetFrameHeight(frame.height());
    // Maximized is tested first: a window minimized from the maximized state carries both flags
    // and is stored as 1, so it comes back maximized.
    m_settings.SetFrameState(state & Qt::WindowMaximized ? 1 : state & Qt::WindowMinimized ? 2 : 0);
    logLine(log_lines::kSourceClose, log_lines::kMainposSaved);
    // Stopped only here, so a close that was refused above leaves the clock running.
    m_timer.stop();
    event->accept();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    // The Shift state at the most recent key release anywhere in the frame (the release of a
    // modifier key itself does not count) decides what a double-click on the client area opens.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The application filter also sees key events on their way through window objects that are
        // not widgets. The cast gives null for those, and they are passed over.
        QWidget* widget = qobject_cast<QWidget*>(watched);
        const bool modifierKey = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control ||
                                 key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
        // isAncestorOf looks within one window, so keys released in separate dialogs do not count.
        // Example: releasing A while Shift is down sets the flag; releasing Shift afterwards
        // leaves it set until the next ordinary key is released.
        if (widget && (widget == this || isAncestorOf(widget)) && !key->isAutoRepeat() &&
            !modifierKey)
            m_shiftAtLastKeyRelease = key->modifiers().testFlag(Qt::ShiftModifier);
    }
    // The filter just observes; the event goes on to its receiver.
    return QMainWindow::eventFilter(watched, event);
}

// Either source of Shift is enough: the key held during the double-click, or the state eventFilter
// remembered. A remembered Shift thus still opens the database explorer after the key has come up.
void TfrmMain::clientDoubleClicked(bool shiftHeld, bool onPicture)
{
    // The background picture always opens a file list; the bare area follows the Shift key.
    if (!onPicture && (m_shiftAtLastKeyRelease || shiftHeld))
        actNewDBEExecute();
    else
        actNewMP3EExecute();
}

// The viewer is created on first use and then reused, so a second call changes the page in the
// same window. Contexts of 0 or less mean the contents page; the Help Contents command passes 0.
void TfrmMain::ShowHelpContext(int context)
{
    if (!m_helpAvailable)
        return;
    if (!m_help)
        m_help = new TfrmHelpViewer(GetProgramFolder() + "data/help/", this);
    if (context <= 0)
        m_help->ShowContents();
    else
        m_help->ShowContext(context);
    m_help->show();
    m_help->raise();
}

void TfrmMain::openReleaseNotes()
{
    OpenOutside(QUrl::fromLocalFile(GetProgramFolder() + "news.html"));
}

// A missing local file is caught before the opener is tried and gets its own message. Otherwise
// the opener runs as part of the condition, and its false result produces the second message. True
// means that the opener reported success.
bool TfrmMain::OpenOutside(const QUrl& url)
{
    QString problem;
    if (url.isLocalFile() && !QFileInfo::exists(url.toLocalFile()))
        problem = QString("%1 was not found.").arg(url.toLocalFile());
    else if (!m_openUrl(url))
        problem = QString("No program could be started to open %1.\n\nCheck that a default "
                          "program is set for it in the desktop's settings.")
                      .arg(url.isLocalFile() ? url.toLocalFile() : url.toString());
    if (!problem.isEmpty())
        QMessageBox::warning(this, "Orvane", problem);
    return problem.isEmpty();
}

// Called once by the constructor; a second call would connect everything twice. The handlers
// capture this and read members such as m_dataModule and winamp when they run, so a data module
// set after construction is still found.
void TfrmMain::connectActions()
{
    const MainActions& a = m_actions;
    connect(a.actNewMP3E, &QAction::triggered, this, [this] { actNewMP3EExecute(); });
    connect(a.actNewDBE, &QAction::triggered, this, [this] { actNewDBEExecute(); });
    // An empty factory function means that kind of window is not available, so its command is
    // disabled. Loading a playlist depends on the file list as well.
    a.actNewMP3E->setEnabled(bool(m_factory.createFileList));
    a.actLoadPlaylist->setEnabled(bool(m_factory.createFileList));
    a.actNewDBE->setEnabled(bool(m_factory.createDatabaseExplorer));
    connect(a.actLoadPlaylist, &QAction::triggered, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, "Select a playlist", QString(),
                                         "PLS Playlists (*.pls);;All Playlist Files (*.m3u *.pls)");
        if (!file.isEmpty())
            OpenPlaylistWindow(file);
    });
    connect(a.actViewTextFile, &QAction::triggered, this,
            [this] { AddChildWindow(new TfrmTextViewer, TSkinObject::kIconTagEditor); });
    connect(a.actPrefs, &QAction::triggered, this,
            [this] { ShowPreferences(*this, m_settings, m_dataModule); });
    connect(a.actDBBackup, &QAction::triggered, this,
            [this] { RunDataBackup(this, *this, m_settings, m_dataModule); });
    connect(a.actDBRestore, &QAction::triggered, this,
            [this] { RunDataRestore(this, *this, m_settings, m_dataModule); });
    connect(a.actWordReplacer, &QAction::triggered, this, [this] { actWordReplacerExecute(); });
    connect(a.actInvokeCapitalizer, &QAction::triggered, this, [this] {
        // The page is set before the trigger because trigger() runs the connected handler before
        // it returns. Page 1 belongs to the capitalizer, page 0 to the word converter.
        m_wordReplacerPage = 1;
        m_actions.actWordReplacer->trigger();
    });
    connect(a.actInvokeWordConverter, &QAction::triggered, this, [this] {
        m_wordReplacerPage = 0;
        m_actions.actWordReplacer->trigger();
    });
    connect(a.actExitOrvane, &QAction::triggered, this, &QWidget::close);
    connect(a.actCascade, &QAction::triggered, m_mdiArea, &QMdiArea::cascadeSubWindows);
    // Horizontally: rows one under the other; vertically: columns side by side.
    const auto tile = [this](bool inColumns) {
        const QList<QMdiSubWindow*> windows = ChildWindows();
        const QSize area = m_mdiArea->viewport()->size();
        // With an area of 1000 by 600 and three windows, columns are 333 wide at 0, 333 and 666,
        // with one pixel left over, and rows are 200 high at 0, 200 and 400. With no windows the
        // loop does not run, so nothing is divided by zero.
        const int count = int(windows.size());
        for (int i = 0; i < count; ++i) {
            // Minimized and maximized windows return to normal first, so that the geometry set
            // next applies to them.
            windows[i]->showNormal();
            if (inColumns) {
                const int width = area.width() / count;
                windows[i]->setGeometry(i * width, 0, width, area.height());
            } else {
                const int height = area.height() / count;
                windows[i]->setGeometry(0, i * height, area.width(), height);
            }
        }
    };
    connect(a.actTileHorizontal, &QAction::triggered, this, [tile] { tile(false); });
    connect(a.actTileVertical, &QAction::triggered, this, [tile] { tile(true); });
    connect(a.actCloseAll, &QAction::triggered, this, [this] {
        // Works on its own list, because closing changes the window list underneath. The last
        // window goes first, and one that refuses to close does not keep the others from being
        // asked.
        QList<QMdiSubWindow*> windows = ChildWindows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            (*it)->close();
    });
    connect(a.actLoadBackground, &QAction::triggered, this, &TfrmMain::loadBackgroundPicture);
    // The mode is captured by value: each handler keeps its own number, whereas a reference would
    // outlive the loop variable.
    for (int mode = 0; mode < 4; ++mode)
        connect(a.BackgroundModeAction(mode), &QAction::triggered, this,
                [this, mode] { SetBackgroundMode(mode); });
    connect(a.actChangeColor, &QAction::triggered, this, &TfrmMain::changeColor);
    connect(a.actMoveItemUp, &QAction::triggered, this, &TfrmMain::actMoveItemUpExecute);
    connect(a.actMoveItemDown, &QAction::triggered, this, &TfrmMain::actMoveItemDownExecute);
    // These start disabled, as no child window is active yet; the handler of subWindowActivated
    // below revises them.
    a.actMoveItemUp->setEnabled(false);
    a.actMoveItemDown->setEnabled(false);
    a.actTools->setEnabled(false);
    connect(a.actCreateProgress, &QAction::triggered, this, &TfrmMain::actCreateProgress);
    connect(a.actDeleteProgress, &QAction::triggered, this, &TfrmMain::actDeleteProgress);
    connect(a.actAbout, &QAction::triggered, this, [this] {
        TfrmAbout about(GetProgramFolder() + "data/temp/spl.lut", this);
        about.exec();
    });
    // The project's pages are the help shipped with the program, opened in the browser.
    connect(a.actOrvaneOnline, &QAction::triggered, this, [this] { OpenOutside(ShippedHelpUrl()); });
    a.actOrvaneOnline->setVisible(m_helpAvailable);
    connect(a.actHelpContents, &QAction::triggered, this, [this] { ShowHelpContext(0); });
    a.actHelpContents->setEnabled(m_helpAvailable);
    connect(a.actReleaseNotes, &QAction::triggered, this, &TfrmMain::openReleaseNotes);
    // No support address is built in, so the mail entries have nowhere to go.
    a.actFeedback->setVisible(false);
    a.actReportBug->setVisible(false);
    connect(a.actTools, &QAction::triggered, this, [this] {
        OrvaneChildWindow* child = ActiveChild();
        if (QMenu* tools = child ? child->ToolsMenu() : nullptr)
            tools->popup(QCursor::pos());
    });
    connect(a.actSettings, &QAction::triggered, this,
            [this] { m_menus.settingsPopup->popup(QCursor::pos()); });
    connect(a.actPlay, &QAction::triggered, this, &TfrmMain::play);
    connect(a.actPause, &QAction::triggered, this, [this] {
        if (winamp)
            winamp->Pause();
    });
    connect(a.actStop, &QAction::triggered, this, [this] {
        if (winamp)
            winamp->Stop();
    });
    connect(m_menus.window, &QMenu::aboutToShow, this, &TfrmMain::updateWindowMenu);
    connect(m_menus.edit, &QMenu::aboutToShow, this,
            [this] { UpdateUndoAction(m_actions.actUndoBatch); });
    connect(m_actions.actUndoBatch, &QAction::triggered, this,
            [this] { UndoLastBatch(this, *this); });
    updateWindowMenu();
    // Qt also sends this signal with a null window when none is active any more. ActiveChild may
    // then give null, which is why child is tested each time and UpdateMoveActions can receive a
    // null list.
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        OrvaneChildWindow* child = ActiveChild();
        // Only a file list hands over its view. The tools command of a catalogue window is enabled
        // after this call, so that setting has the last word.
        UpdateMoveActions(child && child->ChildKind() == OrvaneChildWindow::Kind::FileList
                              ? child->ListView()
                              : nullptr);
        // A catalogue window's tools menu is there whatever its selection.
        if (child && child->ChildKind() == OrvaneChildWindow::Kind::DatabaseExplorer)
            m_actions.actTools->setEnabled(true);
        UpdateCloseAll();
    });
    connect(m_mdiArea, &BackgroundMdiArea::clientDoubleClicked, this,
            &TfrmMain::clientDoubleClicked);
    connect(m_statusBar, &MainStatusBar::timePanelClicked, this, &TfrmMain::ToggleTimeMode);
}
