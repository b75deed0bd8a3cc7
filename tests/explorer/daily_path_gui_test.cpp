// A daily user's path through the real main window and file list window: open a VI3 Dadevuza
// with F5, add a folder of oddly named files, sort, rename, move, delete, save and load a
// playlist, close the program and find the window restored on the next start.
#include "base/log/app_log.h"
#include "base/settings/reg_object.h"
#include "app/ui/background_mdi_area.h"
#include "app/ui/frm_main.h"
#include "app/ui/gui_fakes.h"
#include "app/ui/main_status_bar.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"
#include "explorer_fixtures.h"
#include "explorer_window_fakes.h"
#include "tags/mp3/mp3_object.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace explorerfixtures;

namespace {

// The main window as the program builds it, with real file list windows whose questions are
// answered by the test.
struct Program
{
    // Log and settings are declared before the main window, so they are built before it and
    // destroyed after it; the window is handed both by reference.
    AppLog log;
    TRegObject settings;
    std::unique_ptr<TfrmMain> main;
    // The file list windows own these objects, so an entry may be used only while its window
    // exists.
    QList<ScriptedDialogs*> dialogs; // one per file list window, in creation order

    Program()
    {
        ChildWindowFactory factory;
        // Runs each time the main window opens a file list. It captures this, so a Program must
        // stay where it was built and not be copied or moved.
        factory.createFileList = [this](MainServices& services) -> QWidget* {
            auto* window = new TfrmMP3Explorer(services, settings);
            auto scripted = std::make_unique<ScriptedDialogs>();
            // The pointer is noted before the move, which leaves scripted empty.
            dialogs.append(scripted.get());
            window->SetDialogs(std::move(scripted));
            return window;
        };
        main = std::make_unique<TfrmMain>(settings, log, nullptr, std::move(factory));
    }

    void start()
    {
        main->show();
        // Called directly, so the first start does not depend on when the window system activates
        // the window.
        main->FirstActivation();
    }

    // Gives null when there is no window at that place or when it holds another kind of widget, so
    // callers check the result before using it.
    TfrmMP3Explorer* explorer(int index = 0) const
    {
        const QList<QMdiSubWindow*> windows = main->ChildWindows();
        return index < windows.size() ? qobject_cast<TfrmMP3Explorer*>(windows[index]->widget())
                                       : nullptr;
    }
};

// The names come in row order, which lets the tests compare the sorting as well as the content.
QStringList names(const TMP3ListView* list)
{
    QStringList result;
    for (int row = 0; row < list->RowCount(); ++row)
        result.append(list->GetColumnText(row, "Filename"));
    return result;
}

void selectRows(TMP3ListView* list, const QList<int>& rows)
{
    // Select adds to what is already selected, so the old selection has to go first.
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

class DailyPathTest : public QObject
{
    Q_OBJECT

private slots:
    void startAddSortRenameMoveDeletePlaylistCloseAndReopen()
    {
        // Lives through both program runs below: the second start finds the settings and saved
        // windows that the first one left there.
        GuiHome home;
        QTemporaryDir disk;
        const QString music = disk.path() + "/Music Folder/";
        const QString moved = disk.path() + "/Moved Ä/";
        QVERIFY(QDir().mkpath(moved));
        // The freedesktop trash lies below XDG_DATA_HOME. Pointing it at the temporary folder
        // keeps the deleted file out of the user's own trash and lets the test look for it.
        qputenv("XDG_DATA_HOME", (disk.path() + "/xdg").toUtf8());
        // Returns a function that sets the title. It keeps just the pointer, which is enough
        // because the string literals passed here last as long as the program.
        const auto titled = [](const char* title) {
            return [title](TMP3Object& file) { file.SetFrameText("TIT2", title); };
        };
        MakeFile(music, "b song.mp3", WithID3v2, titled("Bee"));
        MakeFile(music, "it's \"quoted\".mp3", WithID3v2 | WithID3v1, titled("Quote"));
        MakeFile(music, "Ünïcødé — tëst.mp3", WithID3v2, titled("Unicode"));
        MakeFile(music, "#1 hit.mp3", NoTags);
        MakeFile(music + "sub/", "a deep.mp3", WithID3v2, titled("Deep"));
        // Real MP3 data under a ".txt" name: the folder scan is expected to leave it out by its
        // extension.
        QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", music + "not audio.txt");

        // Declared outside the inner block, because they are compared after the first program has
        // been destroyed.
        QList<QRect> savedGeometry;
        QStringList savedRows;
        {
            Program program;
            // Must be on before closing, since the second half of the test relies on the open
            // windows being saved.
            program.settings.SetSaveOpenWindows(true);
            program.start();
            QVERIFY(program.main->IsFirstActivationDone());
            QCOMPARE(program.main->ChildWindows().size(), 0);

            // A new user meets the tip of the day first, over the frame; the user turns them off.
            auto* tips = program.main->findChild<QDialog*>("frmTipOfDay");
            QVERIFY(tips && tips->isVisible());
            tips->findChild<QCheckBox*>()->setChecked(false);
            QTest::mouseClick(tips->findChild<QPushButton*>(), Qt::LeftButton);
            QVERIFY(!program.settings.GetShowTipsAtStart());

            // F5 opens an empty VI3 Dadevuza.
            QAction* newList = program.main->Actions().actNewMP3E;
            QCOMPARE(newList->shortcut(), QKeySequence(Qt::Key_F5));
            QVERIFY(newList->isEnabled());
            program.main->activateWindow();
            // A shortcut reaches its action only in the active window, so the key has to wait for
            // the activation.
            QVERIFY(QTest::qWaitForWindowActive(program.main.get()));
            QTest::keyClick(program.main.get(), Qt::Key_F5);
            // Waits in the event loop until the window is there, as it need not exist as soon as
            // the key click returns.
            QTRY_COMPARE(program.main->ChildWindows().size(), 1);
            TfrmMP3Explorer* window = program.explorer();
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QString("VI3 Dadevuza"));
            QVERIFY(!program.main->ChildWindows()[0]->windowIcon().isNull());
            QCOMPARE(window->StatusLabel()->text(), QString("No files loaded"));
            QVERIFY(program.main->Actions().actCloseAll->isEnabled());
            // The tool bar shows the shipped skin's glyphs; the menus keep plain entries.
            QCOMPARE(window->ToolButtons().size(), 6);
            for (QToolButton* button : window->ToolButtons())
                QVERIFY2(!button->icon().isNull() &&
                             button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon,
                         qPrintable(button->text()));
            QVERIFY(!window->Actions().actAddFiles->isIconVisibleInMenu());
            ScriptedDialogs* dialogs = program.dialogs[0];
            TMP3ListView* list = window->mp3listviewMPE;

            // Add Directories: the folder and its sub-folder, mp3 files only.
            dialogs->dirAdds.push_back([&](DirAddOptions& options) {
                options.rootFolder = music;
                return true;
            });
            window->Actions().actAddDir->trigger();
            // Four files in the folder and one in "sub" make five; "not audio.txt" is left out.
            QCOMPARE(list->RowCount(), 5);
            QCOMPARE(window->StatusLabel()->text(), QString("5 files loaded."));
            QVERIFY(!program.main->ProgressExists());
            QCOMPARE(program.settings.GetLastDirectory(), music);
            QVERIFY(window->Actions().actSavePlaylist->isEnabled());

            // Sorting by a header click on "Filename", and back.
            const int nameColumn = list->ListModel()->ColumnOf("Filename");
            QVERIFY(nameColumn >= 0);
            QHeaderView* header = list->horizontalHeader();
            // Five pixels inside the left edge of the section, far enough from the border that the
            // click sorts and does not resize.
            const QPoint nameHeader(header->sectionViewportPosition(nameColumn) + 5,
                                    header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
            // Plain names without path decide the order, so "a deep.mp3" from the sub-folder
            // stands among the others.
            const QStringList ascending = {"#1 hit.mp3", "a deep.mp3", "b song.mp3",
                                           "it's \"quoted\".mp3", "Ünïcødé — tëst.mp3"};
            QCOMPARE(names(list), ascending);
            QCOMPARE(header->sortIndicatorSection(), nameColumn);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
            QCOMPARE(names(list).first(), QString("Ünïcødé — tëst.mp3"));
            // The third click brings the ascending order back. The row numbers used from here on
            // depend on it: 1 is "a deep.mp3", 2 is "b song.mp3" and 3 is the quoted file.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, nameHeader);
            QCOMPARE(names(list), ascending);

            // Rename File (F2) on the one selected row, with a second list open beside it.
            program.main->Actions().actNewMP3E->trigger();
            QCOMPARE(program.main->ChildWindows().size(), 2);
            // The new list has become the active one, so the first is activated again before its
            // row is renamed.
            program.main->ClientArea()->setActiveSubWindow(program.main->ChildWindows()[0]);
            selectRows(list, {2});
            QCOMPARE(window->StatusLabel()->text(), QString("1 of 5 files selected"));
            QVERIFY(window->Actions().actSimpleRename->isEnabled());
            dialogs->texts.push_back("b song – renamed.mp3");
            list->setFocus();
            // The F2 key is sent to the list, so the test first waits until the list has the
            // focus.
            QTRY_VERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_F2);
            // The row is still number 2 after the rename; the steps below count on the rows
            // keeping their places.
            QCOMPARE(list->GetColumnText(2, "Filename"), QString("b song – renamed.mp3"));
            QVERIFY(QFileInfo::exists(music + "b song – renamed.mp3"));
            QVERIFY(!QFileInfo::exists(music + "b song.mp3"));

            // Move Files: the quoted file goes to another folder, its row follows.
            selectRows(list, {3});
            dialogs->folders.push_back(moved);
            window->Actions().actMoveFiles->trigger();
            QVERIFY(QFileInfo::exists(moved + "it's \"quoted\".mp3"));
            QVERIFY(!QFileInfo::exists(music + "it's \"quoted\".mp3"));
            // The row must now point to the new folder, or later actions on it would look for a
            // file that is gone.
            QCOMPARE(list->GetFileName(3), moved + "it's \"quoted\".mp3");
            QCOMPARE(list->RowCount(), 5);

            // Delete Items to the trash: the file leaves the disk and the list, nothing else.
            selectRows(list, {1});
            dialogs->deletes.push_back({true, DeleteChoice::RecycleBin});
            window->Actions().actDeleteItems->trigger();
            QCOMPARE(dialogs->asked.last(), QString("Delete one item from list?"));
            QVERIFY(!QFileInfo::exists(music + "sub/a deep.mp3"));
            // The file is expected in the trash under its own name, which tells a move to the
            // trash from a plain deletion.
            QCOMPARE(QDir(disk.path() + "/xdg/Trash/files").entryList(QDir::Files),
                     QStringList{"a deep.mp3"});
            QCOMPARE(names(list), (QStringList{"#1 hit.mp3", "b song – renamed.mp3",
                                               "it's \"quoted\".mp3", "Ünïcødé — tëst.mp3"}));
            QVERIFY(!program.main->OwnDelete());

            // Save Playlist, empty the list, Load Playlist: the same rows in the same order.
            const QStringList before = window->ListedFiles();
            const QString playlist = music + "my list.m3u";
            dialogs->saveFiles.push_back(playlist);
            window->Actions().actSavePlaylist->trigger();
            QVERIFY(QFileInfo::exists(playlist));
            // With nothing selected, deleting applies to the whole list, which is why no rows are
            // chosen here.
            list->clearSelection();
            dialogs->deletes.push_back({true, DeleteChoice::ListOnly});
            window->Actions().actDeleteItems->trigger();
            QCOMPARE(list->RowCount(), 0);
            QCOMPARE(window->StatusLabel()->text(), QString("No files loaded"));
            // Emptying the list must not touch the disk. Of the five songs one lies in the other
            // folder and one in the trash, so three remain here.
            QCOMPARE(QDir(music).entryList({"*.mp3"}, QDir::Files).size(), 3);
            dialogs->openFile.push_back(playlist);
            window->Actions().actLoadPlaylist->trigger();
            QCOMPARE(window->ListedFiles(), before);
            QCOMPARE(window->StatusLabel()->text(), QString("4 files loaded."));

            // Closing the program: the window is saved, then asked about a playlist (No).
            program.main->ChildWindows()[0]->setGeometry(10, 20, 500, 300);
            // Read back from the window instead of reusing the numbers above, in case the window
            // adjusted what it was given.
            savedGeometry.append(program.main->ChildWindows()[0]->geometry());
            savedRows = before;
            // One answer is enough, as the second list is empty and has nothing to save to a
            // playlist.
            dialogs->answers.push_back(QMessageBox::No);
            QVERIFY(program.main->close());
            QCOMPARE(dialogs->asked.last(),
                     QString("Save the loaded files to a playlist before closing?"));
            QVERIFY(!program.settings.GetRecentWindows().isEmpty());
            const QStringList listFiles =
                QDir(home.path() + "data/RecentWND/").entryList(QDir::Files);
            // One saved list for each of the two windows, the empty one included; entryList
            // returns the names sorted.
            QCOMPARE(listFiles, (QStringList{"wnd00.m3u", "wnd01.m3u"}));
        }

        // The next start restores the window with its rows and place.
        Program again;
        again.start();
        // The check box cleared in the first run must have been stored, or the tip would appear
        // again.
        QVERIFY(!again.main->findChild<QDialog*>("frmTipOfDay"));
        QTRY_COMPARE(again.main->ChildWindows().size(), 2);
        TfrmMP3Explorer* restored = again.explorer();
        QVERIFY(restored);
        QCOMPARE(restored->ListedFiles(), savedRows);
        QCOMPARE(restored->StatusLabel()->text(), QString("4 files loaded."));
        // The empty window comes back too, in its old place as the second one.
        QCOMPARE(again.explorer(1)->RowCount(), 0);
        QCOMPARE(again.main->ChildWindows()[0]->geometry(), savedGeometry[0]);
        QVERIFY(!again.main->ChildWindows()[0]->windowIcon().isNull());
        QVERIFY(again.main->Actions().actCloseAll->isEnabled());
        // The restored list has files again, so closing asks about a playlist once more.
        again.dialogs[0]->answers.push_back(QMessageBox::No);
        QVERIFY(again.main->close());
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(DailyPathTest)
#include "daily_path_gui_test.moc"
