/*
 * Drives the real main window against the fakes and checks what it shows, stores, logs and passes
 * on. A Frame sets up a fresh home, builds the window with factories that hand out fake children,
 * and keeps pointers to them for the tests to read. Its activate() shows the window and runs the
 * first activation, where the skin, the stored settings and the startup paths take effect, so such
 * settings have to be written before it. Results that arrive through the event loop are awaited
 * with the QTRY macros, the others are compared at once.
 */
#include "gui_fakes.h"

#include "app/background/background_mode.h"
#include "base/log/app_log.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "app/ui/background_mdi_area.h"
#include "app/ui/frm_main.h"
#include "base/ui/frm_progress_form.h"
#include "app/ui/frm_splash.h"
#include "app/ui/main_status_bar.h"
#include "app/ui/main_toolbar.h"
#include "app/ui/orvane_startup.h"
#include "app/ui/player_bar.h"
#include "catalogue/dm_orvane.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QTest>

namespace {

QStringList logMessages(const QString& home)
{
    // Plain joining: home has to end in a slash.
    QFile file(home + "orvane.log");
    file.open(QIODevice::ReadOnly);
    QStringList messages;
    // Cuts each line before the bracket of its source: "[x][Orvane-Close]Timemode set." becomes
    // "[Orvane-Close]Timemode set.". Without a "][" in the line, indexOf gives -1 and mid(0) keeps
    // it whole.
    for (const QString& line : QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts))
        messages.append(line.mid(line.indexOf("][") + 1)); // "[source]message"
    return messages;
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failure here is recorded and ends this helper only; the calling test goes on. A file that
    // exists already is emptied.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// The main window with fake child windows in a fresh home; the fixture keeps the fakes' list.
struct Frame
{
    GuiHome home;
    AppLog log;
    TRegObject settings;
    // Belongs to main once the window is built, so the pointer is good only as long as main is. In
    // a Frame without a player it is deleted in the constructor and must not be used.
    FakePlayer* player = new FakePlayer;
    // Grows with each list window created and does not shrink when one is closed, so its size
    // counts windows opened so far, not those still open.
    QList<FakeFileList*> fileLists;
    QList<FakeCatalogue*> catalogues;
    // Declared last and so destroyed first, while the settings, the log and the home it works with
    // still exist; its destruction writes to the log.
    std::unique_ptr<TfrmMain> main;

    explicit Frame(bool withPlayer = true)
    {
        log.Recreate();
        settings.SetShowTipsAtStart(false);
        ChildWindowFactory factory;
        factory.createFileList = [this](MainServices& services) {
            auto* list = new FakeFileList(services);
            // main is looked up when the function is called, not now. It is still null while the
            // TfrmMain constructor runs, and Form() has to exist, which AddFolder checks first.
            list->progressMaximum = [this] { return main->Progress().Form()->BarMaximum(); };
            fileLists.append(list);
            return list;
        };
        factory.createDatabaseExplorer = [this](MainServices&) {
            catalogues.append(new FakeCatalogue);
            return catalogues.last();
        };
        // Ownership moves to the window; without a player the window gets a null pointer and the
        // unused fake is deleted here.
        std::unique_ptr<PlayerControl> owned(withPlayer ? player : nullptr);
        if (!withPlayer)
            delete player;
        main = std::make_unique<TfrmMain>(settings, log, std::move(owned), factory);
    }
    void activate()
    {
        main->show();
        main->FirstActivation();
    }
};

} // namespace

// Qt Test runs each private slot as a test. Each builds its own Frame, so no window, child or
// player is carried from one test to the next.
class MainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void commandsHaveTheirCaptionsAndShortcuts()
    {
        Frame f(false);
        const MainActions& a = f.main->Actions();
        QCOMPARE(a.actNewMP3E->text(), "New VI3 Dadevuza...");
        QCOMPARE(a.actNewMP3E->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(a.actNewDBE->shortcut(), QKeySequence(Qt::Key_F6));
        QCOMPARE(a.actExitOrvane->shortcut(), QKeySequence("Alt+F4"));
        QCOMPARE(a.actCloseAll->text(), "C&lose All");
        const QList<QAction*> menus = f.main->menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        QCOMPARE(menus[0]->text(), "&File");
        QCOMPARE(menus[1]->text(), "&Edit");
        QCOMPARE(menus[2]->text(), "&Window");
        QCOMPARE(menus[3]->text(), "&Help");
        QCOMPARE(a.actUndoBatch->shortcut(), QKeySequence("Ctrl+Alt+Z"));
        // Without a player the player commands and the bar are off.
        f.activate();
        QVERIFY(!a.actPlay->isEnabled());
        QVERIFY(!a.actStop->isEnabled());
        QVERIFY(!f.main->Toolbar()->Player()->isEnabled());
        QCOMPARE(f.main->StatusBar()->TimeText(), "00:00/00:00");
        QCOMPARE(f.main->StatusBar()->StateText(), "No file selected for playing");
    }

    void startAndCloseWriteTheirLogLinesInOrder()
    {
        Frame f;
        f.settings.SetSaveOpenWindows(true);
        f.activate();
        f.main->actNewMP3EExecute();
        QVERIFY(f.main->close());
        // Destroying the window now, not at the end of the test, puts the closing "[Orvane-Free]"
        // lines into the log before it is read.
        f.main.reset();
        const QStringList expected = {"[Orvane-Create]Mainform init..",
                                      "[Orvane-Create]HTML help hooked..",
                                      "[Orvane-Create]Drag and drop prepared..",
                                      "[Orvane-Create]Skinobject allocated..",
                                      "[Orvane-Create]Playerobject allocated..",
                                      "[Orvane-Create]Wordreplacer initiated..",
                                      "[Orvane-Activate]Wordreplacer data read..",
                                      "[Orvane-Activate]Skin loaded..",
                                      "[Orvane-Activate]Player initiated..",
                                      "[Orvane-Activate]Register settings loaded.",
                                      "[Orvane-Activate]Main timer enabled..",
                                      "[Orvane-Activate]Log closed..",
                                      "[Orvane-Close]Closing Orvane.",
                                      "[Orvane-Close]Timemode set.",
                                      "[Orvane-Close]Word replacer saved.",
                                      "[Orvane-Close]Open windows saved.",
                                      "[Orvane-Close]Mainpos saved.",
                                      "[Orvane-Free]Drag n drop unloaded.",
                                      "[Orvane-Free]HTML Help unloaded.",
                                      "[Orvane-Free]Wordreplacer org.",
                                      "[Orvane-Free]Wordreplacer repl.",
                                      "[Orvane-Free]Skin freed.",
                                      "[Orvane-Free]Playerobject freed.",
                                      "[Orvane-Free]Closing log. Goodbye world."};
        // The whole list is compared, so a missing, an extra or a swapped line fails. Whoever adds
        // a log message to the start or the close has to add it here at its place.
        QCOMPARE(logMessages(f.home.path()), expected);
        // Only the start is compared, since the numbers after the file name depend on the size and
        // place the new window got.
        QVERIFY(f.settings.GetRecentWindows().startsWith("{wnd00.m3u,"));
    }

    void missingSkinEndsTheStartWithItsMessage()
    {
        Frame f;
        // Written before activate(), which is where the skin is loaded.
        f.settings.WriteStringSetting(ORVANE_GROUP_SKINS, "Active Skin", "missing.skn");
        int exitCode = 0;
        // Catches the exit code, so the test can look at it and go on.
        f.main->SetTerminateHandler([&](int code) { exitCode = code; });
        // Has to exist before activate(), because the message box blocks inside that call.
        MessageBoxAnswerer answers({QMessageBox::Ok});
        f.activate();
        QCOMPARE(exitCode, 1);
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts[0].startsWith("The skinfile could not be found.\n"));
        QVERIFY(answers.texts[0].endsWith("Orvane will now termintate."));
        const QStringList messages = logMessages(f.home.path());
        // The word replacer's data is read just before the skin, so the log has to end between
        // these two messages.
        QVERIFY(messages.contains("[Orvane-Activate]Wordreplacer data read.."));
        QVERIFY(!messages.contains("[Orvane-Activate]Skin loaded.."));
    }

    void confirmOnQuitNoKeepsTheWindowOpen()
    {
        Frame f;
        f.settings.SetConfirmOnQuit(true);
        f.activate();
        // Created after activate(), so its single answer is kept for the question asked by
        // close().
        MessageBoxAnswerer answers({QMessageBox::No});
        QVERIFY(!f.main->close());
        // Comparing the whole list also shows that the question came once.
        QCOMPARE(answers.texts, QStringList{"Quit Orvane v1.7 beta 2?"});
        // A refusal has to come before any of the closing work, whose first log line this is.
        QVERIFY(!logMessages(f.home.path()).contains("[Orvane-Close]Closing Orvane."));
    }

    void recentWindowsExampleReopensBothWindows()
    {
        Frame f;
        const QString music = f.home.path() + "music/";
        touch(music + "a.mp3");
        touch(music + "b.mp3");
        QDir().mkpath(f.home.path() + "data/RecentWND");
        QFile list(f.home.path() + "data/RecentWND/wnd00.m3u");
        QVERIFY(list.open(QIODevice::WriteOnly));
        // missing.mp3 is never created, so two of the three entries come back, in their old order.
        list.write((music + "a.mp3\n" + music + "missing.mp3\n" + music + "b.mp3\n").toUtf8());
        list.close();
        // Each entry holds a name, then width, height, left, top and the window state, where 1
        // comes back maximized and 0 as a plain window. The DBE entry has one number more, the
        // selected tab.
        f.settings.SetRecentWindows("{wnd00.m3u,400,300,10,20,1}{DBE,500,400,0,0,0,2}");

        TfrmSplash splash;
        f.main->SetSplash(&splash);
        QCOMPARE(f.main->RestoreOpenWindows(), 2);
        // The bar counts from 0: three playlist entries give a maximum of 2, and the missing file
        // takes a step like the others. The text counts from 1.
        QCOMPARE(splash.FileProgressMaximum(), 2);
        QCOMPARE(splash.FileProgressValue(), 2);
        QCOMPARE(splash.FileText(), "File 3 of 3");

        const QList<QMdiSubWindow*> windows = f.main->ChildWindows();
        QCOMPARE(windows.size(), 2);
        QVERIFY(windows[0]->isMaximized());
        QCOMPARE(f.fileLists[0]->ListedFiles(), (QStringList{music + "a.mp3", music + "b.mp3"}));
        QVERIFY(!windows[1]->isMaximized() && !windows[1]->isMinimized());
        QCOMPARE(windows[1]->geometry(), QRect(0, 0, 500, 400));
        // Holds after a restore that ran to its end, too.
        QVERIFY(f.main->RestoreCancelled());
    }

    void savedWindowsRoundTrip()
    {
        Frame f;
        f.activate();
        QMdiSubWindow* catalogue = f.main->actNewDBEExecute();
        f.catalogues[0]->tab = 1;
        catalogue->setGeometry(5, 6, 300, 200);
        f.main->Actions().actViewTextFile->trigger(); // not saved, but takes index 1
        QMdiSubWindow* list = f.main->actNewMP3EExecute();
        list->setGeometry(30, 40, 350, 250);
        f.fileLists[0]->AddFile("/music/x.mp3");
        f.main->SaveOpenWindows();

        // The size comes before the position, unlike in setGeometry: (5, 6, 300, 200) is stored as
        // 300,200,5,6. The 0 after it is the plain window state and the last 1 of DBE the tab set
        // above. The list is number 02 because the catalogue and the text viewer take 0 and 1.
        QCOMPARE(f.settings.GetRecentWindows(), "{DBE,300,200,5,6,0,1}{wnd02.m3u,350,250,30,40,0}");
        QCOMPARE(f.fileLists[0]->columnWidthSaves, 1);
        QFile written(f.home.path() + "data/RecentWND/wnd02.m3u");
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), "/music/x.mp3\n");

        // The second frame has a home of its own, so the setting and the playlist file are carried
        // over before it can restore them.
        Frame again;
        again.settings.SetRecentWindows(f.settings.GetRecentWindows());
        QDir().mkpath(again.home.path() + "data/RecentWND");
        QFile::copy(written.fileName(), again.home.path() + "data/RecentWND/wnd02.m3u");
        QCOMPARE(again.main->RestoreOpenWindows(), 2);
        // Just the number of windows and their geometry are compared: /music/x.mp3 need not exist
        // on disk, and missing files are dropped on restore.
        QCOMPARE(again.main->ChildWindows()[0]->geometry(), QRect(5, 6, 300, 200));
        QCOMPARE(again.main->ChildWindows()[1]->geometry(), QRect(30, 40, 350, 250));
    }

    void moveRowsOfTheActiveList()
    {
        Frame f;
        f.activate();
        f.main->actNewMP3EExecute();
        FakeFileList* list = f.fileLists[0];
        for (int i = 0; i < 6; ++i)
            list->AddFile(QString::number(i));
        list->selectRows({2, 3, 5});
        f.main->UpdateMoveActions(list->view);
        QVERIFY(f.main->Actions().actMoveItemUp->isEnabled());
        QVERIFY(!f.main->Actions().actMoveItemDown->isEnabled()); // last row selected
        QVERIFY(f.main->Actions().actTools->isEnabled());

        f.main->Actions().actMoveItemUp->trigger();
        // Each selected block changes places with the row above it: 2 and 3 go above 1, and 5 goes
        // above 4, so 0 1 2 3 4 5 becomes 0 2 3 1 5 4.
        QCOMPARE(list->ListedFiles(), (QStringList{"0", "2", "3", "1", "5", "4"}));
        // The selection moves along with the files and now covers rows 1, 2 and 4. Neither the
        // first nor the last row is in it, so both directions are open.
        QCOMPARE(list->SelectedFile(), "2");
        QVERIFY(f.main->Actions().actMoveItemUp->isEnabled());
        QVERIFY(f.main->Actions().actMoveItemDown->isEnabled());

        list->selectRows({0});
        f.main->UpdateMoveActions(list->view);
        QVERIFY(!f.main->Actions().actMoveItemUp->isEnabled());
        // Called directly, because triggering a disabled action does nothing; this way the
        // method's own check is tested.
        f.main->actMoveItemUpExecute(); // does nothing with the first row selected
        QCOMPARE(list->ListedFiles(), (QStringList{"0", "2", "3", "1", "5", "4"}));

        // Null stands for no active list, which also switches the tools off.
        f.main->UpdateMoveActions(nullptr);
        QVERIFY(!f.main->Actions().actMoveItemUp->isEnabled());
        QVERIFY(!f.main->Actions().actTools->isEnabled());
    }

    void backgroundModesAreStoredAndDrawn()
    {
        Frame f;
        f.activate();
        QCOMPARE(f.main->ClientArea()->Mode(), BackgroundMode::Center); // the default "Mode" 2
        const MainActions& a = f.main->Actions();
        // With Center last, each trigger is a real change, as mode 2 is the one in force at the
        // start.
        const std::pair<QAction*, int> cases[] = {
            {a.actBkgndTile, 0}, {a.actBkgndStretch, 1}, {a.actBkgndOff, 3}, {a.actBkgndCenter, 2}};
        for (auto [action, stored] : cases) {
            action->trigger();
            QVERIFY(action->isChecked());
            QCOMPARE(f.settings.GetBackgroundMode(), stored);
            // The stored numbers are the values of the enum, so renumbering BackgroundMode would
            // change the meaning of settings saved earlier.
            QCOMPARE(int(f.main->ClientArea()->Mode()), stored);
        }
        // Counts over the four modes to show that they exclude each other: choosing Center has to
        // uncheck the three triggered before it.
        int checked = 0;
        for (int mode = 0; mode < 4; ++mode)
            checked += a.BackgroundModeAction(mode)->isChecked();
        QCOMPARE(checked, 1);
    }

    void storedBackgroundPictureIsLoadedAtFirstActivation()
    {
        Frame f;
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        const QString path = f.home.path() + "wall.png";
        QVERIFY(picture.save(path));
        f.settings.SetBackgroundPicture(path);
        f.settings.SetBackgroundMode(0);
        // Pure green reads the same in RGB and in BGR order, so this test does not tell which of
        // the two the setting uses.
        f.settings.SetBackgroundColor(0x00FF00);
        f.activate();
        QCOMPARE(f.main->ClientArea()->Picture().size(), QSize(40, 30));
        QCOMPARE(f.main->ClientArea()->Mode(), BackgroundMode::Tile);
        QVERIFY(f.main->Actions().actBkgndTile->isChecked());
        QCOMPARE(f.main->ClientArea()->BackgroundColor(), QColor(0, 255, 0));
        // The picture is plain yellow and the colour behind it green, so one pixel tells whether
        // the tiles are really painted and not merely loaded.
        const QImage shown = f.main->ClientArea()->viewport()->grab().toImage();
        QCOMPARE(shown.pixelColor(2, 2), QColor(Qt::yellow));
    }

    void droppedFilesAndFolders()
    {
        Frame f;
        f.activate();
        const QString base = f.home.path() + "drop/";
        touch(base + "nothing/cover.jpg");
        touch(base + "notes.txt");
        touch(base + "one/a.mp3");
        touch(base + "two/b.mp3");
        touch(base + "two/c.mp3");

        // A folder without music opens nothing, while a single dropped file that is no music still
        // opens a list, though an empty one.
        f.main->DropFiles({base + "nothing"});
        QVERIFY(f.main->ChildWindows().isEmpty());

        f.main->DropFiles({base + "notes.txt"});
        QCOMPARE(f.main->ChildWindows().size(), 1);
        QCOMPARE(f.fileLists.last()->RowCount(), 0);

        f.main->DropFiles({base + "one", base + "two"});
        QCOMPARE(f.main->ChildWindows().size(), 2);
        // The paths were dropped without a closing slash and have to reach the list with one,
        // since its folder matching relies on it.
        QCOMPARE(f.fileLists.last()->foldersAdded, (QStringList{base + "one/", base + "two/"}));
        // Two folders counted from 0 make a maximum of 1. The value is taken inside AddFolder, so
        // the progress window must be there before the first folder is added.
        QCOMPARE(f.fileLists.last()->progressMaxSeen, 1);
        // Both folders go into one begin and end pair, not one pair each.
        QCOMPARE(f.fileLists.last()->begun, 1);
        QCOMPARE(f.fileLists.last()->ended, 1);
        QVERIFY(!f.main->ProgressExists());

        touch(base + "list.m3u");
        // The capital letters check that the extension is matched without regard to case.
        touch(base + "song.MP3");
        // A mixed drop is sorted by kind: the playlist goes to AddPlaylist and the song to
        // AddFile.
        f.main->DropFiles({base + "list.m3u", base + "song.MP3"});
        QCOMPARE(f.fileLists.last()->playlistsAdded, QStringList{base + "list.m3u"});
        QCOMPARE(f.fileLists.last()->ListedFiles(), QStringList{base + "song.MP3"});
    }

    void pathsOnTheCommandLineOpenAFileListAtStart()
    {
        // The program name and the option are left out, a file URL is turned into a path with %20
        // as a space, and a relative path is completed with the current folder.
        QCOMPARE(StartupPathsFromArguments({"orvane", "--style", "/music/one.mp3",
                                            "file:///music/Ä%20b.m3u", "relative/two"}),
                 (QStringList{"/music/one.mp3", "/music/Ä b.m3u",
                              QDir::currentPath() + "/relative/two"}));
        Frame f;
        const QString folder = f.home.path() + "cli/";
        touch(folder + "a.mp3");
        // Drops the closing slash, which the list has to get back, as the last check shows.
        f.main->SetStartupPaths({folder.chopped(1)});
        f.activate();
        // The window may open only once the event loop runs, so its arrival is awaited.
        QTRY_COMPARE(f.main->ChildWindows().size(), 1);
        QCOMPARE(f.fileLists.last()->foldersAdded, QStringList{folder});
    }

    void fileSystemChangesReachTheLists()
    {
        Frame f;
        f.activate();
        const QString music = f.home.path() + "music/";
        touch(music + "album/a.mp3");
        touch(music + "album/b.mp3");
        touch(music + "album/c.mp3");
        touch(music + "other/d.mp3");
        f.main->actNewMP3EExecute();
        FakeFileList* list = f.fileLists[0];
        for (const char* file : {"album/a.mp3", "album/b.mp3", "album/c.mp3", "other/d.mp3"})
            list->AddFile(music + file);
        // The rows were put straight into the fake, so the window has to be told to look at the
        // lists' folders again.
        f.main->UpdateWatchedFolders();

        QVERIFY(QFile::remove(music + "album/a.mp3"));
        // Change notices come through the event loop, so the checks poll instead of comparing at
        // once.
        QTRY_COMPARE(list->RowCount(), 3);
        QVERIFY(QFile::rename(music + "album/b.mp3", music + "album/renamed.mp3"));
        QTRY_VERIFY(list->ListedFiles().contains(music + "album/renamed.mp3"));

        // Own deletes are not followed.
        f.main->SetOwnDelete(true);
        QVERIFY(QFile::remove(music + "album/c.mp3"));
        // A row that must stay cannot be polled for: that check would pass at once, before any
        // notice. The fixed wait gives a wrong removal time to happen.
        QTest::qWait(300);
        QVERIFY(list->ListedFiles().contains(music + "album/c.mp3"));
        // Reset before the next step, whose changes have to be followed again.
        f.main->SetOwnDelete(false);

        QVERIFY(QDir().rename(music + "album", music + "moved"));
        // The rows of a renamed folder get the new prefix; this one was renamed itself a moment
        // ago, so both changes add up.
        QTRY_VERIFY(list->ListedFiles().contains(music + "moved/renamed.mp3"));
        QVERIFY(QDir(music + "other").removeRecursively());
        // Removing a folder takes the rows below it along, without a separate delete of each file
        // by the window.
        QTRY_VERIFY(!list->ListedFiles().contains(music + "other/d.mp3"));
        // No exact number, since it depends on how the system bundles its change notices.
        QVERIFY(list->refreshes > 0);
    }

    void timerShowsThePlayerAndTheTimePanelSwitchesMode()
    {
        Frame f;
        f.activate();
        // Above the starting position, so the tick counts as growth and writes the state text.
        f.player->position = 1000;
        // Called directly, so the test does not depend on the real timer's pace.
        f.main->TimerTick();
        QCOMPARE(f.main->StatusBar()->TimeText(), "03:16/04:16");
        // The fake's entry is /music/Artist - Title.mp3; the folder and the extension are left
        // out.
        QCOMPARE(f.main->StatusBar()->StateText(), "Playing: Artist - Title");
        QCOMPARE(f.main->Toolbar()->Player()->PositionKnobX(), 123);
        QVERIFY(f.main->Actions().actStop->isEnabled());

        f.main->ToggleTimeMode();
        QCOMPARE(f.settings.GetTimeMode(), 1);
        // Changes at once, without a further TimerTick().
        QCOMPARE(f.main->StatusBar()->TimeText(), "-01:00/04:16");

        // The state text follows a growing position and a changed state; a pause or a stop
        // leaves the position where it was or sets it back.
        f.player->state = PlayerControl::Paused;
        f.main->TimerTick();
        QCOMPARE(f.main->StatusBar()->StateText(), "Paused: Artist - Title");
        f.player->state = PlayerControl::Stopped;
        // The position falls back, so here it is the changed state that renews the text.
        f.player->position = 0;
        f.main->TimerTick();
        QCOMPARE(f.main->StatusBar()->StateText(), "Stopped: Artist - Title");
        // Plants a text that the window would not write itself, so a needless update in the next
        // tick would show.
        f.main->StatusBar()->SetStateText("Playing: something else");
        f.main->TimerTick(); // neither grown nor changed: the panel is left alone
        QCOMPARE(f.main->StatusBar()->StateText(), "Playing: something else");
        f.player->state = PlayerControl::Playing;
        f.player->position = 2000;
        f.main->TimerTick();
        QCOMPARE(f.main->StatusBar()->StateText(), "Playing: Artist - Title");

        f.player->running = false;
        f.main->TimerTick();
        // Without a running player the zero times keep the minus sign, as the mode is still
        // Remaining.
        QCOMPARE(f.main->StatusBar()->TimeText(), "-00:00/00:00");
        QVERIFY(!f.main->Actions().actPlay->isEnabled());
        f.main->SetFileSelected(true); // Play is usable at once, not a second later
        QVERIFY(f.main->Actions().actPlay->isEnabled());
        f.main->TimerTick();
        QVERIFY(f.main->Actions().actPlay->isEnabled());
        // A selected file brings back Play alone; Pause still needs a running player.
        QVERIFY(!f.main->Actions().actPause->isEnabled());
    }

    void playerBarDragsSetVolumeAndJump()
    {
        Frame f;
        f.activate();
        PlayerBar* bar = f.main->Toolbar()->Player();
        QCOMPARE(bar->VolumeKnobX(), 200);
        // The height picks the bar: a press at y 10 drags the volume knob, one at y 30 the
        // position knob.
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mouseMove(bar, QPoint(120, 12));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(120, 12));
        // The knob's x is the volume itself, so ending the drag at 120 sets 120. The two checks
        // after it show that the knob follows and that no jump comes with it.
        QCOMPARE(f.player->volume, 120);
        QCOMPARE(bar->VolumeKnobX(), 120);
        QCOMPARE(f.player->jumpedTo, -1);

        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 30));
        QTest::mouseMove(bar, QPoint(100, 30));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(f.player->jumpedTo, 102000); // 256 s / 256 * (100 + 2)
        QCOMPARE(f.player->volume, 120);

        // Even though the window stays usable, the volume has to keep its 120 after the drag that
        // follows.
        f.player->running = false; // no drags without a running player
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(bar, QPoint(50, 10));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(50, 10));
        QCOMPARE(f.player->volume, 120);
    }

    void playGoesToTheSelectedFileOrTheCatalogue()
    {
        Frame f;
        f.activate();
        f.main->Actions().actPlay->trigger();
        // With no child window open, Play goes to the player without a file name.
        QCOMPARE(f.player->plays, 1);
        f.main->actNewMP3EExecute();
        f.fileLists[0]->AddFile("/music/x.mp3");
        f.fileLists[0]->selectRows({0});
        f.main->Actions().actPlay->trigger();
        QCOMPARE(f.player->playedFiles, QStringList{"/music/x.mp3"});
        // The catalogue is opened last and becomes the active window, so Play goes to it although
        // the list still has a selected file.
        f.main->actNewDBEExecute();
        f.main->Actions().actPlay->trigger();
        QCOMPARE(f.catalogues[0]->plays, 1);
        // A second Database Explorer command shows the open one.
        f.main->actNewDBEExecute();
        QCOMPARE(f.catalogues.size(), 1);
    }

    void closeAllAndTheToolbarHandle()
    {
        Frame f;
        f.activate();
        f.main->resize(1100, 600);
        QVERIFY(!f.main->Actions().actCloseAll->isEnabled());
        f.main->actNewMP3EExecute();
        f.main->actNewMP3EExecute();
        QVERIFY(f.main->Actions().actCloseAll->isEnabled());
        f.main->Actions().actCloseAll->trigger();
        // Closing the windows and updating the action may take a turn of the event loop, so both
        // are awaited.
        QTRY_VERIFY(f.main->ChildWindows().isEmpty());
        QTRY_VERIFY(!f.main->Actions().actCloseAll->isEnabled());

        MainToolbar* bar = f.main->Toolbar();
        QVERIFY(bar->Player()->isVisible());
        bar->SetCollapsed(true);
        QTRY_VERIFY(!bar->Player()->isVisible());
        QVERIFY(f.main->Actions().actNewMP3E->isVisible()); // the menus keep their commands
        bar->SetCollapsed(false);
        QTRY_VERIFY(bar->Player()->isVisible());
    }

    void tilingPlacesRowsOrColumnsAsTheCaptionsSay()
    {
        Frame f;
        f.activate();
        f.main->resize(1500, 1000);
        // Lets the resize reach the client area before the windows are created and the area is
        // measured.
        QApplication::processEvents();
        for (int i = 0; i < 3; ++i)
            f.main->actNewMP3EExecute();
        const QList<QMdiSubWindow*> windows = f.main->ChildWindows();
        const QSize area = windows[0]->mdiArea()->viewport()->size();
        for (QAction* menu : f.main->menuBar()->actions())
            if (menu->text() == "&Window")
                emit menu->menu()->aboutToShow(); // as a user opening the menu
        // Vertically: three columns side by side, each the area's full height.
        f.main->Actions().actTileVertical->trigger();
        // Whole-number thirds: an area 1000 wide gives columns of 333 at 0, 333 and 666, and the
        // last pixel stays uncovered.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(windows[i]->geometry(),
                     QRect(i * (area.width() / 3), 0, area.width() / 3, area.height()));
        // Horizontally: three rows one under the other, each the area's full width.
        f.main->Actions().actTileHorizontal->trigger();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(windows[i]->geometry(),
                     QRect(0, i * (area.height() / 3), area.width(), area.height() / 3));
    }

    void newWindowFillsTheWorkArea()
    {
        Frame f;
        f.activate();
        f.main->resize(1000, 700);
        QMdiSubWindow* window = f.main->actNewMP3EExecute();
        // Both rectangles count from the viewport's own corner, so the window has to start at (0,
        // 0).
        QCOMPARE(window->geometry(), window->mdiArea()->viewport()->rect());
    }

    void helpPagesAndReleaseNotesSayWhenNothingOpensThem()
    {
        Frame f;
        f.activate();
        QList<QUrl> opened;
        // The opener holds this by reference, so setting it to false later makes the same opener
        // report failure.
        bool opens = true;
        f.main->SetUrlOpener([&](const QUrl& url) {
            opened.append(url);
            return opens;
        });
        const MainActions& a = f.main->Actions();
        // The project's pages are the shipped help; the mail entries have no address to go to.
        QVERIFY(a.actOrvaneOnline->isVisible());
        QVERIFY(!a.actFeedback->isVisible() && !a.actReportBug->isVisible());
        a.actOrvaneOnline->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened[0].isLocalFile() && QFileInfo::exists(opened[0].toLocalFile()));

        opens = false;
        MessageBoxAnswerer answers({QMessageBox::Ok});
        a.actOrvaneOnline->trigger();
        QTRY_COMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts[0].startsWith("No program could be started to open "));

        // The opener still fails here, so the different message shows that the file is looked for
        // before anything tries to open it.
        QFile::remove(f.home.path() + "news.html");
        // The earlier answerer still polls, but its answers are used up, so it leaves this box to
        // the new one.
        MessageBoxAnswerer missing({QMessageBox::Ok});
        a.actReleaseNotes->trigger();
        QTRY_COMPARE(missing.texts.size(), 1);
        QVERIFY(missing.texts[0].endsWith("news.html was not found."));
    }

    void textViewerCloseTakesItsFrameAlong()
    {
        Frame f;
        f.activate();
        f.main->Actions().actViewTextFile->trigger();
        QCOMPARE(f.main->ChildWindows().size(), 1);
        // The viewer sits inside a frame window of the client area; its own Close has to remove
        // that frame too, or an empty one would stay.
        QWidget* viewer = f.main->ChildWindows().first()->widget();
        QAction* close = nullptr;
        for (QAction* action : viewer->findChildren<QAction*>())
            if (action->text() == "&Close")
                close = action;
        // Ends the test here if no action has that caption, before the null pointer is used.
        QVERIFY(close);
        close->trigger();
        QTRY_VERIFY(f.main->ChildWindows().isEmpty());
    }

    void progressWindowOperations()
    {
        Frame f;
        f.activate();
        f.main->SetProgressCommand("ignored", 0); // no window: nothing happens
        f.main->actCreateProgress();
        f.main->actCreateProgress(); // never a second one
        TfrmProgressForm* form = f.main->Progress().Form();
        QVERIFY(form && form->isVisible());
        // While a batch runs, the frame and its lists take no input but the Stop button.
        QCOMPARE(QApplication::activeModalWidget(), form);
        f.main->SetProgressCommand("Adding files...", 4);
        // Setting a command text alone does not bring up the bar.
        QVERIFY(!form->IsBarVisible());
        // A negative maximum is taken as 0.
        f.main->SetProgressMax(-5);
        QCOMPARE(form->BarMaximum(), 0);
        f.main->SetProgressMax(3);
        f.main->StepProgress();
        f.main->StepProgressText("File 2 of 3");
        // StepProgressText moves the bar as well as setting the text, so the two calls make 2.
        QCOMPARE(form->BarValue(), 2);
        QCOMPARE(form->MessageText(), "File 2 of 3");
        QCOMPARE(form->CommandText(), "Adding files...");
        f.main->ShowProgressImage(1);
        // Pictures are numbered from 1 by the caller and from 0 in the form.
        QCOMPARE(form->SelectedAnimation(), 0);
        f.main->actDeleteProgress();
        QVERIFY(!f.main->ProgressExists());
    }

    void doubleClickOnTheClientAreaOpensAWindow()
    {
        Frame f;
        f.activate();
        QWidget* viewport = f.main->ClientArea()->viewport();
        // Sent straight to the viewport, so child windows lying over the point in the later steps
        // do not catch the click.
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(f.fileLists.size(), 1);
        // The window remembers Shift from key events: this release still carries the modifier, so
        // the next double-click opens the catalogue although the click itself has none.
        QTest::keyRelease(f.main.get(), Qt::Key_A, Qt::ShiftModifier);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(600, 400));
        QCOMPARE(f.catalogues.size(), 1);
        QCOMPARE(f.fileLists.size(), 1);
        // A key event without Shift clears the remembered state, and the next double-click opens a
        // file list again.
        QTest::keyRelease(f.main.get(), Qt::Key_A);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(600, 400));
        QCOMPARE(f.fileLists.size(), 2);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(600, 400));
        QCOMPARE(f.fileLists.size(), 2); // Shift held: the open Database Explorer is shown
        QCOMPARE(f.catalogues.size(), 1);

        // A double-click on the centred background picture opens a file list, Shift or not;
        // beside the picture the Shift key still decides.
        for (QMdiSubWindow* window : f.main->ClientArea()->subWindowList())
            window->showMinimized();
        QImage picture(40, 40, QImage::Format_RGB32);
        picture.fill(Qt::red);
        f.main->ClientArea()->SetPicture(picture);
        // Mode 2 centres the picture, which puts it under the middle of the viewport and leaves
        // the corner at (1, 1) free.
        f.main->SetBackgroundMode(2);
        const QPoint centre = viewport->rect().center();
        QVERIFY(f.main->ClientArea()->PictureAt(centre));
        QVERIFY(!f.main->ClientArea()->PictureAt(QPoint(1, 1)));
        QTest::keyRelease(f.main.get(), Qt::Key_A, Qt::ShiftModifier);
        // Shift is set both ways, as remembered state and on the click, and the picture still
        // wins.
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::ShiftModifier, centre);
        QCOMPARE(f.fileLists.size(), 3);
        QCOMPARE(f.catalogues.size(), 1);
    }
    void textTransformsFollowTheStoredRulesAndSettings()
    {
        Frame f(false);
        // Destroyed before the frame, because it is declared after it; the frame has to let go of
        // it first, which the last line does.
        TdmOrvane dm;
        QVERIFY(dm.OpenFile(f.home.path() + "/rules.sqlite").ok);
        QVERIFY(dm.WriteWordRules({"Dj"}, {"DJ"}).ok);
        f.settings.SetCapitalizerAction("20");
        // Handed over before activate(), since the first activation reads the word replacer's
        // data.
        f.main->SetDataModule(&dm);
        f.activate();
        QVERIFY(f.main->Actions().actWordReplacer->isEnabled());
        QVERIFY(f.main->Actions().actInvokeCapitalizer->isEnabled());
        // The text is capitalized to "Dj Shadow", and the stored rule turns "Dj" into "DJ".
        QCOMPARE(f.main->ApplyTextTransforms("dj shadow"), QString("DJ Shadow"));
        // The sequence is read again when asked; the word starts at every use.
        f.settings.SetCapitalizerAction("3");
        // Still the old result, because the changed sequence has not been read yet; after the
        // reload the whole text goes to capitals.
        QCOMPARE(f.main->ApplyTextTransforms("dj shadow"), QString("DJ Shadow"));
        f.main->ReloadTextTransformSettings();
        QCOMPARE(f.main->ApplyTextTransforms("dj shadow"), QString("DJ SHADOW"));
        f.settings.SetCapitalizerAction("2");
        f.main->ReloadTextTransformSettings();
        f.settings.SetCharReplace(" _");
        // No reload is needed for this setting. It lists the characters after which a word starts:
        // the underscore is among them, so b is raised, while the hyphen is not and c stays small.
        QCOMPARE(f.main->ApplyTextTransforms("a_b-c"), QString("A_B-c"));
        // Takes the pointer back before dm goes out of scope, so the window is not left with a
        // dangling one while it is destroyed.
        f.main->SetDataModule(nullptr);
    }
};

// Creates the QApplication the widgets need and runs the slots in the order of their declaration.
// The moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(MainWindowTest)
#include "main_window_gui_test.moc"
