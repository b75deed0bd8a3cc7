// A user's whole path through the real main window and Database Explorer: open it with F6, make
// a collection and an alias of a folder of oddly named files, browse the views, search, edit and
// delete records, synchronise, and find the window restored on the next start.
#include "app/ui/frm_main.h"
#include "app/ui/gui_fakes.h"
#include "base/log/app_log.h"
#include "base/settings/reg_object.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue/ui/frm_db_edit.h"
#include "catalogue/ui/frm_db_search.h"
#include "catalogue/ui/frm_result_view.h"
#include "catalogue_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "base/ui/components/labelled_field.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTreeView>
#include <QtTest>

namespace {

// The main window as the program builds it, with real catalogue windows whose questions are
// answered by the test.
struct Program
{
    // The main window is given references to the log, the settings and the catalogue. They are
    // declared before it, so they are destroyed after it.
    AppLog log;
    TRegObject settings;
    TdmOrvane catalogue;
    // Points at the fake that the main window takes over in the constructor, so it is usable only
    // while that window holds the player.
    FakePlayer* player = nullptr;
    std::unique_ptr<TfrmMain> main;
    QList<ScriptedCatalogueDialogs*> dialogs; // one per catalogue window, in creation order

    explicit Program(const QString& catalogueFile)
    {
        const SqlStatus opened = catalogue.OpenFile(catalogueFile);
        if (!opened)
            qFatal("%s", qPrintable(opened.message));
        ChildWindowFactory factory;
        // The lambda keeps this, so a Program must stay at one address. It runs whenever the main
        // window builds a Database Explorer, whether by F6 or when restoring saved windows.
        factory.createDatabaseExplorer = [this](MainServices& services) -> QWidget* {
            auto* window = new TfrmZUZavuzuzi(services, settings, catalogue);
            auto scripted = std::make_unique<ScriptedCatalogueDialogs>();
            // The raw pointer is noted before ownership moves to the window. The test can then
            // queue answers and read the questions asked, as long as that window lives.
            dialogs.append(scripted.get());
            window->SetDialogs(std::move(scripted));
            return window;
        };
        auto fakePlayer = std::make_unique<FakePlayer>();
        player = fakePlayer.get();
        settings.SetShowTipsAtStart(false);
        main = std::make_unique<TfrmMain>(settings, log, std::move(fakePlayer), std::move(factory));
        main->SetDataModule(&catalogue);
    }

    void start()
    {
        // Shows the window and runs the first activation by hand, without waiting for the event
        // loop. Saved windows are back by the time this returns, which the second half of the test
        // relies on.
        main->show();
        main->FirstActivation();
    }

    TfrmZUZavuzuzi* explorer(int index = 0) const
    {
        const QList<QMdiSubWindow*> windows = main->ChildWindows();
        // An index past the last window, or a child of another type, gives a null pointer.
        return index < windows.size() ? qobject_cast<TfrmZUZavuzuzi*>(windows[index]->widget())
                                      : nullptr;
    }

    QVariant scalar(const QString& sql)
    {
        // Reads through the program's own connection. A failed statement or an empty result gives
        // an invalid QVariant, which converts to 0 or to an empty text.
        QSqlQuery q(catalogue.database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
};

// The tree as lines: indentation and text.
QStringList outline(const QAbstractItemModel* model, const QModelIndex& parent = {}, int depth = 0)
{
    QStringList lines;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Two spaces for each level: a collection has none, its alias two, a folder of the alias
        // four and a folder inside that six.
        lines.append(QString(depth * 2, ' ') + index.data().toString());
        lines += outline(model, index, depth + 1);
    }
    return lines;
}

QStringList column(const TMP3ListView* list, const QString& caption)
{
    QStringList texts;
    for (int row = 0; row < list->RowCount(); ++row)
        texts.append(list->GetColumnText(row, caption));
    // Sorted so that comparisons do not depend on the order of the rows on screen. Expected lists
    // must be in the same order, with digits before letters.
    texts.sort();
    return texts;
}

void selectRows(TMP3ListView* list, const QList<int>& rows)
{
    // The old selection is cleared first because the Select flag below only adds rows. That is
    // also what lets the loop build up a selection of several rows.
    list->clearSelection();
    for (int row : rows)
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

int rowOf(const TMP3ListView* list, const QString& caption, const QString& text)
{
    for (int row = 0; row < list->RowCount(); ++row)
        if (list->GetColumnText(row, caption) == text)
            return row;
    // With -1 the model index is invalid and selectRows selects nothing, so callers check the
    // selection count afterwards.
    return -1;
}

} // namespace

// Holds a single slot on purpose of sequence: each step works on the catalogue and window state
// that the steps before it left behind, so moving or removing one changes the counts expected
// later.
class CatalogueDailyPathTest : public QObject
{
    Q_OBJECT

private slots:
    void buildBrowseSearchEditDeleteSyncAndReopen()
    {
        GuiHome home;
        // The name mixes both kinds of quotes, the LIKE wildcards % and _, a semicolon and spaces,
        // which would upset SQL or path handling that does not escape them. The final slash lets
        // subfolders be appended directly.
        const QString music = home.path() + "Music's \"odd\" %_; folder/";
        MakeTaggedFile(music, "root song.mp3", "Abba", "SOS", "Arrival", "1976");
        // The artist is spelled in three letter cases across the next files. The searches and the
        // artist view below must treat them as one artist.
        MakeTaggedFile(music + "Björk/Post/", "01 army.mp3", "BJÖRK", "Army of Me", "Post", "1995");
        MakeTaggedFile(music + "Björk/Post/", "it's \"02\".mp3", "björk", "Hyperballad", "Post",
                       "1995");
        MakeTaggedFile(music + "Björk/Homogenic/", "03.mp3", "Björk", "Jóga", "Homogenic", "1997");
        // Lies in a hidden folder and must not be picked up by the scan.
        MakeTaggedFile(music + ".hidden/", "secret.mp3", "Nobody", "Hidden");
        const QString catalogueFile = home.path() + "catalogue.sqlite";

        {
            Program program(catalogueFile);
            // Needed for the second half: closing the main window then records the open explorer,
            // and a new settings object reads that back.
            program.settings.SetSaveOpenWindows(true);
            program.start();

            // F6 opens the Database Explorer of an empty catalogue.
            QAction* open = program.main->Actions().actNewDBE;
            QVERIFY(open->isEnabled());
            program.main->activateWindow();
            // Key clicks reach the F6 shortcut only when the window is active, so the test waits
            // for activation first.
            QVERIFY(QTest::qWaitForWindowActive(program.main.get()));
            QTest::keyClick(program.main.get(), Qt::Key_F6);
            QTRY_COMPARE(program.main->ChildWindows().size(), 1);
            TfrmZUZavuzuzi* window = program.explorer();
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QString("Orvane - Database Explorer"));
            ScriptedCatalogueDialogs* dialogs = program.dialogs[0];
            // The reference belongs to the window and is used until the end of this block.
            const DatabaseExplorerActions& a = window->Actions();
            QCOMPARE(outline(window->TreeModel()), QStringList{"Favorites"});
            // The favourites node has picture 10 while it is empty. It changes to 9 once records
            // are added further down.
            QCOMPARE(CatalogueTreeModel::PictureOf(window->TreeModel()->index(0, 0)), 10);
            QVERIFY(!a.actSearchDatabase->isEnabled());
            QVERIFY(!a.actDelete->isEnabled());
            QCOMPARE(window->StatusText(), QString("0/0 records selected"));
            QCOMPARE(window->tabctrlViews->tabText(0), QString("Normal View"));
            QVERIFY(program.main->Actions().actTools->isEnabled());
            // The empty favourites cannot be selected.
            QVERIFY(!window->SelectNode({"Favorites"}));

            // New collection (F7), then the same name in other letter case is refused.
            dialogs->texts.push_back("Mÿ Music");
            // The answer is queued before the key press, because the question is asked and
            // answered while the key is being handled. The same order holds for the other scripted
            // dialogs.
            window->DBEListView->setFocus();
            QTest::keyClick(window->DBEListView, Qt::Key_F7);
            QCOMPARE(dialogs->titles.last(),
                     QString("Enter a name for the collection / Collection name [MP3 "
                             "Collection]"));
            QCOMPARE(outline(window->TreeModel()), (QStringList{"Mÿ Music", "Favorites"}));
            QCOMPARE(program.settings.GetDBELastCollection(), QString("Mÿ Music"));
            dialogs->texts.push_back("MŸ MUSIC");
            // ÿ and Ÿ lie outside ASCII, where SQLite's built-in NOCASE does not fold letter case,
            // so this refusal needs a wider comparison.
            a.actAddCollection->trigger();
            QCOMPARE(dialogs->asked.last(),
                     QString("Collection \"MŸ MUSIC\" already exists in the database"));
            QVERIFY(a.actSearchDatabase->isEnabled());

            // New alias of the music folder on the selected collection.
            QVERIFY(!a.actAddAlias->isEnabled());
            QVERIFY(window->SelectNode({"Mÿ Music"}));
            QVERIFY(a.actAddAlias->isEnabled());
            // A selected collection can take an alias, but synchronising needs an alias to be
            // selected.
            QVERIFY(!a.actSyncAlias->isEnabled());
            dialogs->folders.push_back(music);
            dialogs->aliasNames.push_back({"Disc 1", 1});
            // Uses up the folder and then the alias name queued above. The scan is over when the
            // trigger returns, so the progress window must be gone and the explorer enabled again.
            a.actAddAlias->trigger();
            QVERIFY(!program.main->ProgressExists());
            QVERIFY(window->isEnabled());
            QCOMPARE(program.settings.GetDBELastAlias(), QString("Disc 1"));
            // Folders come in the order the file system lists them.
            QStringList tree = outline(window->TreeModel());
            QCOMPARE(tree.takeFirst(), QString("Mÿ Music"));
            QCOMPARE(tree.takeLast(), QString("Favorites"));
            // Spaces sort before letters, so deeper lines come first: six spaces, then four, then
            // two. The first and last lines were taken off beforehand because their places are
            // fixed.
            tree.sort();
            QCOMPARE(tree, (QStringList{"      Homogenic", "      Post", "    Björk", "  Disc 1"}));
            // Five files were made, and the one in the hidden folder is left out.
            QCOMPARE(program.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 4);
            // The same alias name again is refused.
            QVERIFY(window->SelectNode({"Mÿ Music"}));
            dialogs->folders.push_back(music);
            dialogs->aliasNames.push_back({"DISC 1", 0});
            a.actAddAlias->trigger();
            QCOMPARE(dialogs->asked.last(),
                     QString("Error: Alias \"DISC 1\" already exists in collection \"Mÿ Music\""));

            // Browsing: the alias lists its folder's own files, a folder its records.
            QVERIFY(window->SelectNode({"Mÿ Music", "Disc 1"}));
            QCOMPARE(CatalogueTreeModel::PictureOf(window->treeviewDBE->currentIndex()), 16);
            QVERIFY(a.actSyncAlias->isEnabled());
            // Files in subfolders are not listed at the alias, so only one of the four records
            // shows.
            QCOMPARE(column(window->DBEListView, "Filename"), QStringList{"root song.mp3"});
            QVERIFY(window->SelectNode({"Mÿ Music", "Disc 1", "Björk", "Post"}));
            QCOMPARE(window->lblTopStatus->text(), QString("Post"));
            QCOMPARE(column(window->DBEListView, "Filename"),
                     (QStringList{"01 army.mp3", "it's \"02\".mp3"}));
            QCOMPARE(window->StatusText(), QString("0/2 records selected"));
            QVERIFY(!a.actPlay->isEnabled());
            // The progress window of the scan had the activation.
            QTRY_VERIFY(QApplication::activeWindow() == program.main.get());
            // Ctrl+A has to reach the list, so it is given the focus before the key click.
            window->DBEListView->setFocus();
            QVERIFY(window->DBEListView->hasFocus());
            QTest::keyClick(window->DBEListView, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(window->StatusText(), QString("2/2 records selected"));
            QVERIFY(a.actPlay->isEnabled());
            QVERIFY(a.actEditRecords->isEnabled());

            // Play resolves the record's file; Add to favorites (Ctrl+F).
            a.actPlay->trigger();
            // Two records are selected, yet only one file goes to the player. It must be a full
            // path to an existing file.
            QCOMPARE(program.player->playedFiles.size(), 1);
            QVERIFY(QFileInfo(program.player->playedFiles.first()).isFile());
            QVERIFY(a.actAddToFavoriter->isEnabled());
            QTest::keyClick(window->DBEListView, Qt::Key_F, Qt::ControlModifier);
            QCOMPARE(CatalogueTreeModel::PictureOf(
                         window->TreeModel()->indexFromItem(window->TreeModel()->FavoritesItem())),
                     9);
            QVERIFY(window->SelectNode({"Favorites"}));
            QCOMPARE(window->DBEListView->RowCount(), 2);
            // Records shown under the favourites cannot be added to them again.
            QVERIFY(!a.actAddToFavoriter->isEnabled());

            // Save playlist of the selected records.
            selectRows(window->DBEListView, {0, 1});
            const QString playlist = home.path() + "favourites.m3u";
            dialogs->saveFiles.push_back(playlist);
            a.actSavePlayList->trigger();
            QFile saved(playlist);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(saved.readAll()).contains("01 army.mp3"));

            // The record editor: a new title for one record, saved with Done.
            QVERIFY(window->SelectNode({"Mÿ Music", "Disc 1", "Björk", "Homogenic"}));
            selectRows(window->DBEListView, {0});
            // Queued now and run when Ctrl+E opens the editor. The key click returns after the
            // dialog is done, so the checks after it see the saved record.
            dialogs->modal.push_back([](QDialog* dialog) {
                auto* editor = qobject_cast<TfrmDBEdit*>(dialog);
                QVERIFY(editor);
                QCOMPARE(editor->FieldOf(TfrmDBEdit::Field::Title)->Text(), QString("Jóga"));
                QCOMPARE(editor->lblRecord->text(), QString("Record 1 of 1"));
                // The Next button reads Done because the only selected record is also the last
                // one.
                QCOMPARE(editor->btnNext->text(), QString("&Done"));
                editor->FieldOf(TfrmDBEdit::Field::Title)->SetText("Jóga (edit)");
                editor->chkSaveEnabled->setChecked(true);
                editor->SaveRecord();
                QTest::mouseClick(editor->btnNext, Qt::LeftButton);
            });
            QTest::keyClick(window->DBEListView, Qt::Key_E, Qt::ControlModifier);
            // The list is read without selecting the folder again, so the save must have refreshed
            // the row as well as the catalogue.
            QCOMPARE(window->DBEListView->GetColumnText(0, "Title"), QString("Jóga (edit)"));
            QCOMPARE(program.scalar("SELECT title FROM tblDetail WHERE filename = '03.mp3'")
                         .toString(),
                     QString("Jóga (edit)"));

            // Search: the artist in any letter case finds every spelling; the advanced search
            // joins conditions.
            a.actSearchDatabase->trigger();
            TfrmDBSearch* search = window->SearchDialog();
            QVERIFY(search && search->isVisible());
            search->ItemButton("Artist")->setChecked(true);
            // Matches BJÖRK, björk and Björk, so Ö and ö must compare equal too. That gives three
            // of the four records.
            TfrmDBSearch::SetInputText(search->ItemInput("Artist"), "bjÖrk");
            QTest::mouseClick(search->btnSearch, Qt::LeftButton);
            QCOMPARE(search->Results().size(), 1);
            TfrmResultView* result = search->Results().first();
            QCOMPARE(result->windowTitle(), QString("Orvane - Database search result"));
            QCOMPARE(column(result->lvResult, "Filename"),
                     (QStringList{"01 army.mp3", "03.mp3", "it's \"02\".mp3"}));
            QCOMPARE(result->StatusText(), QString("Database search result: 3 records"));
            search->pages->setCurrentIndex(1);
            // The advanced page has no condition rows yet, so the search is refused with a message
            // and opens no result window.
            QTest::mouseClick(search->btnSearch, Qt::LeftButton);
            QCOMPARE(dialogs->asked.last(), QString("You must create a search query in "
                                                    "order\rto be able to search the database"));
            QTest::mouseClick(search->btnAdd, Qt::LeftButton);
            QTest::mouseClick(search->btnAdd, Qt::LeftButton);
            const auto& rows = search->Rows();
            rows[0].field->setCurrentText("Artist");
            // The stars match any text around JÖ, which finds all three Björk records. Two of them
            // are from 1995, so joining with a year of at least 1996 leaves only 03.mp3 from 1997.
            TfrmDBSearch::SetInputText(rows[0].value, "*JÖ*");
            rows[0].join->setCurrentText("AND");
            rows[1].field->setCurrentText("Year");
            rows[1].op->setCurrentText(">=");
            TfrmDBSearch::SetInputText(search->Rows()[1].value, "1996");
            QTest::mouseClick(search->btnSearch, Qt::LeftButton);
            // The first result window stays open, and each successful search appends another.
            QCOMPARE(search->Results().size(), 2);
            TfrmResultView* advanced = search->Results().last();
            QCOMPARE(column(advanced->lvResult, "Filename"), QStringList{"03.mp3"});

            // Delete items in a result window: asked, then gone from the list and the catalogue.
            selectRows(result->lvResult, {rowOf(result->lvResult, "Filename", "01 army.mp3")});
            // This also proves that rowOf found the file. The status text changes from a total to
            // a selection count once something is selected.
            QCOMPARE(result->StatusText(), QString("1/3 records selected"));
            dialogs->answers.push_back(QMessageBox::Yes);
            result->actDelete->trigger();
            QCOMPARE(dialogs->asked.last(), QString("Warning: Are you sure that you would like to "
                                                    "delete the \r\nselected (1) records?"));
            QCOMPARE(result->lvResult->RowCount(), 2);
            // Four records less the deleted one. Only the record goes, and the file stays on disk,
            // which matters for the synchronisation below.
            QCOMPARE(program.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 3);
            search->close();

            // The artist view with a letter filter groups both spellings.
            QVERIFY(window->SelectView("Artist View"));
            QVERIFY(window->cmbSort->isEnabled());
            // The artist view stays empty until a letter filter is chosen.
            QCOMPARE(window->TreeModel()->rowCount(), 0);
            window->SelectFilter("B");
            QCOMPARE(outline(window->TreeModel()).size(), 1);
            // The group is selected by whatever text it shows, since the test does not fix which
            // spelling heads it. The BJÖRK record was deleted above, so two spellings remain.
            QVERIFY(window->SelectNode({outline(window->TreeModel()).first()}));
            QCOMPARE(column(window->DBEListView, "Filename"),
                     (QStringList{"03.mp3", "it's \"02\".mp3"}));
            QCOMPARE(window->DBEListView->LvRegKey(), QString("DBE/View/Artist"));
            QVERIFY(window->SelectView("Bitrate View"));
            QVERIFY(!window->cmbSort->isEnabled());
            // The three remaining records share one bitrate and so form one group. The node holds
            // the bare number, and the label above the list adds the unit.
            QCOMPARE(outline(window->TreeModel()), QStringList{"128"});
            QVERIFY(window->SelectNode({"128"}));
            QCOMPARE(window->lblTopStatus->text(), QString("128 kBps"));
            QCOMPARE(window->DBEListView->RowCount(), 3);

            // Deleting the artist's group from the tree (asked), in the artist view.
            QVERIFY(window->SelectView("Artist View"));
            window->SelectFilter("A");
            QVERIFY(window->SelectNode({"Abba"}));
            // The Delete key must go to the tree to delete the whole group.
            window->treeviewDBE->setFocus();
            dialogs->answers.push_back(QMessageBox::Yes);
            QTest::keyClick(window->treeviewDBE, Qt::Key_Delete);
            QCOMPARE(dialogs->asked.last(),
                     QString("Are you sure that you would\rto delete all records from\rartist "
                             "\"Abba\"?"));
            QCOMPARE(program.scalar("SELECT COUNT(*) FROM tblDetail WHERE artist = 'Abba'")
                         .toInt(),
                     0);
            // Abba was the only artist under A, so the filtered tree is now empty.
            QCOMPARE(window->TreeModel()->rowCount(), 0);

            // Sync Alias picks up a new file (asked first).
            QVERIFY(window->SelectView("Normal View"));
            MakeTaggedFile(music + "New/", "new.mp3", "Newcomer", "Fresh");
            QVERIFY(window->SelectNode({"Mÿ Music", "Disc 1"}));
            dialogs->answers.push_back(QMessageBox::Yes);
            a.actSyncAlias->trigger();
            QVERIFY(dialogs->asked.last().startsWith("Would you really like to synchronize"));
            // Two records were left after the deletions. Synchronising adds the new file and also
            // brings back 01 army.mp3 and root song.mp3, whose files are still on disk: 2 + 3 = 5.
            QCOMPARE(program.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 5);
            QVERIFY(outline(window->TreeModel()).contains("    New"));

            // Close the program: the window is saved and comes back at the next start.
            QVERIFY(program.main->close());
        }
        {
            // The first Program has been destroyed with its block, so this one starts from the
            // catalogue file and the stored settings alone.
            Program program(catalogueFile);
            program.start();
            // No F6 this time: the window is there because it was open when the program closed.
            QCOMPARE(program.main->ChildWindows().size(), 1);
            TfrmZUZavuzuzi* window = program.explorer();
            QVERIFY(window);
            QVERIFY(!program.main->ChildWindows().first()->windowIcon().isNull());
            QVERIFY(outline(window->TreeModel()).contains("  Disc 1"));

            // Deleting the collection from the tree removes everything below it.
            QVERIFY(window->SelectNode({"Mÿ Music"}));
            window->treeviewDBE->setFocus();
            program.dialogs[0]->answers.push_back(QMessageBox::Yes);
            // One confirmed delete must take the alias, folders, records and favourites with the
            // collection, leaving both tables below empty.
            window->Actions().actDelete->trigger();
            QVERIFY(program.dialogs[0]->asked.last().startsWith(
                "Warning: Are you sure that you would like to delete the \r\nCollection \"Mÿ "
                "Music\" from the database?."));
            QCOMPARE(outline(window->TreeModel()), QStringList{"Favorites"});
            QCOMPARE(program.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 0);
            QCOMPARE(program.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 0);
            QVERIFY(program.main->close());
        }
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it. It
// supplies the meta-object through which Qt Test finds the slot to run.
QTEST_MAIN(CatalogueDailyPathTest)
#include "catalogue_daily_path_gui_test.moc"
