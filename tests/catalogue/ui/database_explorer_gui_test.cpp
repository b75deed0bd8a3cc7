// The Database Explorer's dialogs and commands one by one: the alias dialog and the scan's
// choices, the record editor over a group of records, favourites, playing from removable media,
// and a catalogue that another program holds or that cannot be written.
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_field.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/components/picture_combo_box.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/frm_alias_name.h"
#include "catalogue/ui/frm_database_explorer.h"
#include "catalogue/ui/frm_db_edit.h"
#include "catalogue_window_fakes.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "support/test_home.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeView>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A catalogue window on a catalogue of its own, its questions answered by the test.
struct Explorer
{
    ScopedOrvaneHome home;
    TRegObject settings{home.path() + "settings.ini"};
    FakeServices services;
    TdmOrvane catalogue;
    std::unique_ptr<TfrmZUZavuzuzi> window;
    // Borrowed from the window, which owns the object: null until open() has run and invalid once
    // the window is gone. Answers can therefore be queued only after open().
    ScriptedCatalogueDialogs* dialogs = nullptr;

    // The busy timeout is set before the file is opened. An empty file name stands for
    // catalogue.sqlite in this object's own home; a test that shares a catalogue passes its path.
    explicit Explorer(int busyTimeoutMs = 30000, const QString& file = QString())
    {
        catalogue.SetBusyTimeout(busyTimeoutMs);
        const SqlStatus opened =
            catalogue.OpenFile(file.isEmpty() ? home.path() + "catalogue.sqlite" : file);
        if (!opened)
            qFatal("%s", qPrintable(opened.message));
    }

    void open()
    {
        window = std::make_unique<TfrmZUZavuzuzi>(services, settings, catalogue);
        auto scripted = std::make_unique<ScriptedCatalogueDialogs>();
        // The pointer has to be taken before the move, which leaves scripted empty.
        dialogs = scripted.get();
        window->SetDialogs(std::move(scripted));
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window, and several tests set it. A failure here returns
        // from open() only, with the test marked as failed.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // A failed query and an empty result both come back as an invalid QVariant, which toInt()
    // reads as 0.
    QVariant scalar(const QString& sql)
    {
        QSqlQuery q(catalogue.database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    // A failed statement marks the test as failed but returns from this helper only, so the caller
    // carries on.
    void exec(const QString& sql)
    {
        QSqlQuery q(catalogue.database());
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    }
    // A collection "Main" with the alias "Disc" mapped at folder and one folder "Album" below it
    // holding the records; returns nothing, the ids are 1.
    void makeAlbum(const QString& folder, const QStringList& files)
    {
        exec("INSERT INTO tblCollection (name) VALUES ('Main')");
        exec(QString("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx) VALUES (1, "
                     "'Disc', '%1', 0, 0)")
                 .arg(folder));
        exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (1, -1, 'Album', "
             "'Album', 1)");
        // Every %1 takes the same name, so 1.mp3 gets the title "Title 1.mp3", which a later test
        // looks up in the tree. The name goes into the SQL text as it is and must not contain an
        // apostrophe.
        for (const QString& file : files)
            exec(QString("INSERT INTO tblDetail (pid, filename, artist, title, album, track, "
                         "featured_artist, tempo, bitrate, tags) VALUES (1, '%1', 'Artist', "
                         "'Title %1', 'Album', '03', 'Guest', 'Fast', 128, 2)")
                     .arg(file));
    }
};

void selectAll(TMP3ListView* list)
{
    list->selectAll();
}

} // namespace

class DatabaseExplorerTest : public QObject
{
    Q_OBJECT

private slots:
    void aliasNameDialogOffersNameAndIcon()
    {
        TfrmAliasName dialog;
        QCOMPARE(dialog.windowTitle(), QString("Orvane - Enter An Alias name (48 Chars)"));
        dialog.SetValues("MP3 Alias", 2);
        QCOMPARE(dialog.cmbIcon->count(), 3);
        // An icon's position in this list is the number kept in icoidx, so changing the order
        // would change the icon of aliases already stored.
        QCOMPARE(dialog.cmbIcon->itemText(0), QString("CD-R Icon"));
        QCOMPARE(dialog.cmbIcon->itemText(1), QString("Hard disk icon"));
        QCOMPARE(dialog.cmbIcon->itemText(2), QString("Zip disk icon"));
        QCOMPARE(dialog.AliasName(), QString("MP3 Alias"));
        QCOMPARE(dialog.IconIndex(), 2);
        // Sixty characters are cut to 48, the limit that the window title states.
        dialog.edtAliasName->setText(QString(60, 'x'));
        QCOMPARE(dialog.AliasName().size(), 48);
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QCOMPARE(ok->text(), QString("OK"));
        QVERIFY(ok->isDefault());
    }

    // Tries the ways in which making an alias can end early, checking along the way that no row is
    // left behind, and then makes one with the same folder to show that the failures did no
    // lasting harm.
    void newAliasRefusesEmptyNamesFoldersWithoutAudioAndStopsCleanly()
    {
        Explorer e;
        e.exec("INSERT INTO tblCollection (name) VALUES ('Main')");
        e.open();
        const QString music = e.home.path() + "music/";
        MakeTaggedFile(music + "a/", "1.mp3", "A", "One");
        const QString empty = e.home.path() + "empty/";
        // Gives the scan a folder to go down into but no audio to find there.
        QDir().mkpath(empty + "sub/");
        QVERIFY(e.window->SelectNode({"Main"}));
        QAction* add = e.window->Actions().actAddAlias;

        // Cancelling the folder or the name dialog does nothing.
        add->trigger();
        // The trigger above had no folder queued, so ChooseFolder returned an empty string. This
        // time a folder is given but no alias name, so RunAliasName returns false.
        e.dialogs->folders.push_back(music);
        add->trigger();
        // The fake records the name offered in brackets before it answers, so the proposal can be
        // checked even though the dialog is cancelled.
        QCOMPARE(e.dialogs->titles.last(),
                 QString("Orvane - Enter An Alias name (48 Chars) [MP3 Alias]"));
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 0);

        e.dialogs->folders.push_back(music);
        e.dialogs->aliasNames.push_back({"", 0});
        add->trigger();
        QCOMPARE(e.dialogs->asked.last(),
                 QString("An alias cannot have a zero-length string as a name."));

        e.dialogs->folders.push_back(empty);
        e.dialogs->aliasNames.push_back({"Nothing", 0});
        add->trigger();
        QCOMPARE(e.dialogs->asked.last(),
                 QString("No audio files were found in %1; no alias was made.").arg(empty));
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 0);

        // Stop in the progress window: nothing is written and nothing more is said. (Every
        // change refreshes the tree, which leaves no node selected.)
        QVERIFY(!add->isEnabled());
        QVERIFY(e.window->SelectNode({"Main"}));
        // The list still holds the refusals from above, so only its growth can show whether the
        // stopped scan said anything.
        const int messages = int(e.dialogs->asked.size());
        e.services.cancelAfterSteps = true;
        e.services.stepsShown = 1;
        e.dialogs->folders.push_back(music);
        e.dialogs->aliasNames.push_back({"Stopped", 1});
        add->trigger();
        QCOMPARE(e.dialogs->asked.size(), messages);
        // Alias and records must both be missing: a stop may not leave an alias without its files.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 0);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 0);
        // The window has to be usable again and the progress closed, also when the scan ends
        // early.
        QVERIFY(e.window->isEnabled());
        QVERIFY(!e.services.progressOpen);

        e.services.cancelAfterSteps = false;
        QVERIFY(e.window->SelectNode({"Main"}));
        e.dialogs->folders.push_back(music);
        e.dialogs->aliasNames.push_back({"Made", 2});
        add->trigger();
        QVERIFY(e.services.commands.contains("Building tree..."));
        QVERIFY(e.services.commands.contains("Adding files..."));
        QVERIFY(e.services.commands.contains("Processing: " + music + "a/"));
        QCOMPARE(e.scalar("SELECT icoidx FROM tblAlias WHERE name = 'Made'").toInt(), 2);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 1);
    }

    // Edits three records in one pass to show which values carry over from record to record: a
    // locked field and the running track number do, an emptied field that is not locked does not.
    void recordEditorEditsAGroupWithLocksAndTrackNumbers()
    {
        Explorer e;
        e.makeAlbum("/nowhere/", {"1.mp3", "2.mp3", "3.mp3"});
        e.open();
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        // The editor works on the selected rows; three of them give "Record 1 of 3".
        selectAll(e.window->DBEListView);
        e.dialogs->modal.push_back([](QDialog* dialog) {
            auto* editor = qobject_cast<TfrmDBEdit*>(dialog);
            QVERIFY(editor);
            QCOMPARE(editor->windowTitle(), QString("Orvane - Database Items Editor"));
            QCOMPARE(editor->lblRecord->text(), QString("Record 1 of 3"));
            QVERIFY(!editor->btnPrevious->isEnabled());
            QCOMPARE(editor->btnNext->text(), QString("&Next"));
            QCOMPARE(editor->TagState(), QString("Tag unchanged"));
            // The boxes are set explicitly so that the result does not hang on the defaults in the
            // settings.
            editor->chkSaveEnabled->setChecked(true);
            editor->chkAutoTrack->setChecked(true);
            editor->chkCapitalize->setChecked(false);
            // A locked album is written into every record saved while it stays locked.
            auto* album =
                static_cast<TLabelledComboBox*>(editor->FieldOf(TfrmDBEdit::Field::Album));
            album->Editor()->setCurrentText("Locked Album");
            album->SetLocked(true);
            QCOMPARE(editor->TagState(), QString("Tag changed"));
            auto* track = static_cast<TLabelledTrack*>(editor->FieldOf(TfrmDBEdit::Field::Track));
            // The stored text '03' is read as the number 3.
            QCOMPARE(track->Current(), 3);
            QVERIFY(track->IsSaved());
            // With automatic numbering on, 5 here leads to 6 and 7 on the next two records,
            // whatever track they had before.
            track->CurrentEditor()->setValue(5);
            // Emptied optional texts are stored as NULL.
            static_cast<TLabelledEdit*>(editor->FieldOf(TfrmDBEdit::Field::FeaturedArtist))
                ->Editor()
                ->clear();
            static_cast<TLabelledComboBox*>(editor->FieldOf(TfrmDBEdit::Field::Tempo))
                ->Editor()
                ->setCurrentText("");
            // Saving is switched on, so moving on also writes the record that is left.
            QTest::mouseClick(editor->btnNext, Qt::LeftButton);
            QCOMPARE(editor->lblRecord->text(), QString("Record 2 of 3"));
            // The record counts as changed before anyone touches it, since the locked album and
            // the new track number already differ from what is stored.
            QCOMPARE(editor->TagState(), QString("Tag changed"));
            QCOMPARE(track->Current(), 6);
            QCOMPARE(album->Text(), QString("Locked Album"));
            QTest::mouseClick(editor->btnNext, Qt::LeftButton);
            // On the last record the same button finishes the editing instead of moving on.
            QCOMPARE(editor->btnNext->text(), QString("&Done"));
            QCOMPARE(track->Current(), 7);
            QTest::mouseClick(editor->btnNext, Qt::LeftButton);
            QVERIFY(editor->Saved());
        });
        // The script above runs inside this call, so the database can be checked as soon as it
        // returns.
        e.window->Actions().actEditRecords->trigger();
        // The inner query orders the rows before group_concat joins them. Track 5 is stored as
        // 05/00, in two digits and with 00 as the second part.
        QCOMPARE(e.scalar("SELECT group_concat(track, ' ') FROM (SELECT track FROM tblDetail "
                          "ORDER BY id)")
                     .toString(),
                 QString("05/00 06/00 07/00"));
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail WHERE album = 'Locked Album'").toInt(), 3);
        // Only the first record had the two fields emptied. They were not locked, so the others
        // keep Guest and Fast and the count is 1.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail WHERE featured_artist IS NULL AND tempo "
                          "IS NULL")
                     .toInt(),
                 1);
        // The list shows what was saved.
        QCOMPARE(e.window->DBEListView->GetColumnText(0, "Album"), QString("Locked Album"));
        // The choice made in the editor is remembered in the settings.
        QCOMPARE(e.settings.GetDBETaggerAutoIncTrack(), true);
    }

    // Two editing sessions on the same records: one finished with saving switched off, and one
    // closed from the window with changes still open.
    void recordEditorAllWithoutSavingAndTheCloseQuestion()
    {
        Explorer e;
        e.makeAlbum("/nowhere/", {"1.mp3", "2.mp3"});
        e.open();
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        selectAll(e.window->DBEListView);
        e.dialogs->modal.push_back([](QDialog* dialog) {
            auto* editor = qobject_cast<TfrmDBEdit*>(dialog);
            editor->chkSaveEnabled->setChecked(false);
            editor->FieldOf(TfrmDBEdit::Field::Title)->SetText("Not saved");
            // One click finishes the whole group. The result is Accepted although nothing was
            // written, so only Saved() tells whether records changed.
            QTest::mouseClick(editor->btnAll, Qt::LeftButton);
            QVERIFY(!editor->Saved());
            QCOMPARE(editor->result(), int(QDialog::Accepted));
        });
        e.window->Actions().actEditRecords->trigger();
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail WHERE title = 'Not saved'").toInt(), 0);
        QVERIFY(!e.settings.GetDBETaggerSaveEnabled());

        // Assigning replaces the whole queue: the first close() takes Cancel and the second takes
        // Yes.
        e.dialogs->answers = {QMessageBox::Cancel, QMessageBox::Yes};
        e.dialogs->modal.push_back([](QDialog* dialog) {
            auto* editor = qobject_cast<TfrmDBEdit*>(dialog);
            static_cast<TLabelledComboBox*>(editor->FieldOf(TfrmDBEdit::Field::Title))
                ->Editor()
                ->setCurrentText("Saved on close");
            QVERIFY(!editor->close()); // Cancel keeps the editor open
            QVERIFY(editor->close());  // Yes saves and closes
            QVERIFY(editor->Saved());
        });
        e.window->Actions().actEditRecords->trigger();
        QVERIFY(e.dialogs->asked.contains("You have made modifications to the data.\r\n\r\nSave "
                                          "the changes before closing the editor?"));
        // Closing saves the record on show only; the second of the two keeps its title, hence 1.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail WHERE title = 'Saved on close'").toInt(),
                 1);
    }

    void favouritesEmptyAgainAndTitleViewHasNoGroupDeletion()
    {
        Explorer e;
        e.makeAlbum("/nowhere/", {"1.mp3", "2.mp3"});
        // makeAlbum does not set titlesortorder, so it is filled from the title before the window
        // reads the records.
        e.exec("UPDATE tblDetail SET titlesortorder = title");
        e.open();
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        selectAll(e.window->DBEListView);
        // The second run adds the same two records again and the count stays 2: a record can be a
        // favourite only once.
        e.window->Actions().actAddToFavoriter->trigger();
        e.window->Actions().actAddToFavoriter->trigger();
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 2);
        QVERIFY(e.window->SelectNode({"Favorites"}));
        QVERIFY(!e.window->Actions().actAddToFavoriter->isEnabled());
        // What Delete acts on depends on the focus: the list's rows here, the tree's node further
        // down. Focus arrives through the event loop, so it has to be waited for.
        e.window->DBEListView->setFocus();
        QTRY_VERIFY(e.window->DBEListView->hasFocus());
        // Choosing the node fills the list but selects no row, so the command has nothing to work
        // on yet.
        e.window->Actions().actDelete->trigger();
        QCOMPARE(e.dialogs->asked.last(), QString("No records selected to delete."));
        selectAll(e.window->DBEListView);
        e.dialogs->answers.push_back(QMessageBox::Yes);
        e.window->Actions().actDelete->trigger();
        QCOMPARE(e.dialogs->asked.last(),
                 QString("Warning: Are you sure that you would like to delete the \r\n2 records "
                         "from favorites?"));
        // Deleting from favourites removes only the two links; the records themselves stay in
        // tblDetail.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 0);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 2);
        QCOMPARE(CatalogueTreeModel::PictureOf(e.window->TreeModel()->indexFromItem(
                     e.window->TreeModel()->FavoritesItem())),
                 10);
        // With the last favourite gone, the node can no longer be selected.
        QVERIFY(!e.window->SelectNode({"Favorites"}));

        QVERIFY(e.window->SelectView("Title View"));
        e.window->SelectFilter("All");
        QVERIFY(e.window->SelectNode({"Title 1.mp3"}));
        e.window->treeviewDBE->setFocus();
        QTRY_VERIFY(e.window->treeviewDBE->hasFocus());
        // Compared after the command to show that no question was asked; together with the
        // unchanged record count this means Delete does nothing on a title node.
        const int asked = int(e.dialogs->asked.size());
        e.window->Actions().actDelete->trigger();
        QCOMPARE(e.dialogs->asked.size(), asked);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 2);
    }

    void doubleClickRunsTheChosenCommand()
    {
        Explorer e;
        const QString music = e.home.path() + "music/";
        e.makeAlbum(music, {"1.mp3"});
        // The alias path, folder name and file name join to music/Album/1.mp3, so a real file has
        // to lie there for the play step.
        MakeTaggedFile(music + "Album/", "1.mp3", "A", "B");
        e.open();
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        TMP3ListView* list = e.window->DBEListView;
        // visualRect gives viewport coordinates, and for that reason the clicks below are sent to
        // the viewport and not to the list itself.
        const QPoint row = list->visualRect(list->model()->index(0, 1)).center();
        e.settings.SetDBEDBLAction(3); // add to favorites
        // The single click selects the row first, so that the double click's command has a record
        // to work on.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 1);
        // The window is already open when the setting changes, so the choice must be read at each
        // double click and not just once at the start.
        e.settings.SetDBEDBLAction(0); // play, and say what plays
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QCOMPARE(e.services.player.played, QStringList{music + "Album/1.mp3"});
        QCOMPARE(e.services.playerState, QString("Playing: "));
    }

    // Follows the search for a file through three cases: found on the other medium, found on
    // neither, and missing from a folder that is not on removable media.
    void playFindsTheFileOnTheOtherRemovableMedium()
    {
        Explorer e;
        const QString media1 = e.home.path() + "media1/";
        const QString media2 = e.home.path() + "media2/";
        e.settings.SetRemovableMedia1(media1);
        e.settings.SetRemovableMedia2(media2);
        // The alias points at the first medium, while the file is put only on the second one
        // below.
        e.makeAlbum(media1, {"song.mp3"});
        // This alias gets id 2, and so does its folder F, which the next two inserts use. Its path
        // lies outside both media, and no file is made for its record.
        e.exec(QString("INSERT INTO tblAlias (cid, name, mappath) VALUES (1, 'Fixed', '%1')")
                   .arg(e.home.path() + "fixed/"));
        e.exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (2, -1, 'F', "
               "'F', 1)");
        e.exec("INSERT INTO tblDetail (pid, filename) VALUES (2, 'gone.mp3')");
        MakeTaggedFile(media2 + "Album/", "song.mp3", "A", "B");
        e.open();
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        selectAll(e.window->DBEListView);
        e.window->Actions().actPlay->trigger();
        QCOMPARE(e.services.player.played, QStringList{media2 + "Album/song.mp3"});

        // Not on any medium: asked to insert medium 1 until the user gives up.
        QFile::remove(media2 + "Album/song.mp3");
        // Yes searches again, which fails again and asks a second time; No then ends it. That
        // makes the two questions counted below.
        e.dialogs->answers = {QMessageBox::Yes, QMessageBox::No};
        e.window->Actions().actPlay->trigger();
        QCOMPARE(e.dialogs->asked.size(), 2);
        // The message names the medium the alias is mapped to, although the file was played from
        // the other one before.
        QCOMPARE(e.dialogs->asked.last(),
                 QString("File:\r\n%1Album/song.mp3\r\ncould not be found.\r\n\r\nThe file is "
                         "placed on removable media 1 (%1).\r\n\r\nInsert removable media (Disc) "
                         "in drive %1 and try again?")
                     .arg(media1));
        // Still the one file from the first attempt, so nothing was handed to the player after the
        // search failed.
        QCOMPARE(e.services.player.played.size(), 1);

        // A missing file elsewhere is reported as moved or deleted.
        QVERIFY(e.window->SelectNode({"Main", "Fixed", "F"}));
        selectAll(e.window->DBEListView);
        e.window->Actions().actPlay->trigger();
        QVERIFY(e.dialogs->asked.last().startsWith(
            "File " + e.home.path() + "fixed/F/gone.mp3 could not be found."));
    }

    void catalogueHeldByAnotherProgramIsNamedAndBrowsingGoesOn()
    {
        // A write against a held lock waits for the busy timeout before it fails; 300 ms keeps
        // each refusal short, where the default would take 30 seconds.
        Explorer e(300);
        e.makeAlbum("/nowhere/", {"1.mp3"});
        const QString file = e.home.path() + "catalogue.sqlite";
        QProcess other;
        other.start("sqlite3", {file});
        QVERIFY(other.waitForStarted());
        // BEGIN IMMEDIATE takes the write lock, and without a COMMIT it is kept while others may
        // still read. The SELECT is there for its output: once it can be read, the statements
        // before it have been run.
        other.write("BEGIN IMMEDIATE;\nINSERT INTO tblWordConvert VALUES ('a', 'b');\n"
                    "SELECT 'held';\n");
        QVERIFY(other.waitForReadyRead(10000));
        // The window is opened while the lock is held, so starting up and browsing must get by
        // without writing.
        e.open();
        e.dialogs->texts.push_back("New one");
        e.window->Actions().actAddCollection->trigger();
        QVERIFY2(e.dialogs->asked.last().startsWith("Error: The catalogue " + file +
                                                    " is being changed by another program"),
                 qPrintable(e.dialogs->asked.last()));
        QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
        QCOMPARE(e.window->DBEListView->RowCount(), 1);
        selectAll(e.window->DBEListView);
        // The deletion is confirmed, so the row can only survive because of the lock and not
        // because the question was declined.
        e.dialogs->answers.push_back(QMessageBox::Yes);
        e.window->DBEListView->setFocus();
        QTRY_VERIFY(e.window->DBEListView->hasFocus());
        e.window->Actions().actDelete->trigger();
        QVERIFY(e.dialogs->asked.last().startsWith("Error: The catalogue " + file));
        QCOMPARE(e.window->DBEListView->RowCount(), 1); // the row stays with its record
        // End of input makes sqlite3 quit. The transaction was not committed, so its insert is
        // rolled back and the lock is released.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(10000));
        // One collection and one record as at the start: neither refused command took effect
        // later, when the lock was gone.
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblCollection").toInt(), 1);
        QCOMPARE(e.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 1);
    }

    // The catalogue's folder may only be read; as root the window runs in a process of an
    // unprivileged user (root may write anywhere).
    void catalogueThatCannotBeWrittenIsBrowsedAndLeftAsItIs()
    {
        // The test starts itself again as a child process. With this variable set, the code is
        // running in the child, browses the catalogue named there and leaves at the return below;
        // the rest is the parent's part.
        const QByteArray inner = qgetenv("ORVANE_READONLY_CATALOGUE");
        if (!inner.isEmpty()) {
            Explorer e(30000, QString::fromLocal8Bit(inner));
            QVERIFY(e.catalogue.isReadOnly());
            e.open();
            QVERIFY(e.window->SelectNode({"Main", "Disc", "Album"}));
            QCOMPARE(e.window->DBEListView->RowCount(), 1);
            e.dialogs->texts.push_back("Other");
            e.window->Actions().actAddCollection->trigger();
            QVERIFY2(e.dialogs->asked.last() ==
                         "Error: The catalogue " + QString::fromLocal8Bit(inner) +
                             " can only be read: it or its folder cannot be written.",
                     qPrintable(e.dialogs->asked.last()));
            selectAll(e.window->DBEListView);
            // Adding a favourite writes to the catalogue too, so it must be refused with the same
            // explanation.
            e.window->Actions().actAddToFavoriter->trigger();
            QVERIFY(e.dialogs->asked.last().contains("can only be read"));
            return;
        }
        ScopedOrvaneHome home;
        const QString shared = home.path() + "shared/";
        QDir().mkpath(shared);
        const QString file = shared + "catalogue.sqlite";
        {
            // The block closes the catalogue before the folder is made read-only and the file's
            // bytes are taken for comparison.
            Explorer maker(30000, file);
            maker.makeAlbum("/nowhere/", {"1.mp3"});
        }
        // Other users need 0755 on the home folder to get through to the catalogue. 0555 on the
        // inner one stops new files from being made there, such as the journal SQLite puts beside
        // a database.
        QCOMPARE(::chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
        QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 0555), 0);
        QFile original(file);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();
        QProcess child;
        auto env = QProcessEnvironment::systemEnvironment();
        // The child gets a copy of this environment with the path added. ORVANE_HOME is dropped so
        // that the child does not take over this process's value, and HOME points to a folder that
        // an unprivileged user can write to.
        env.insert("ORVANE_READONLY_CATALOGUE", file);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", "/tmp");
        env.remove("ORVANE_HOME");
        child.setProcessEnvironment(env);
        // A function name on the command line makes Qt Test run that function alone, so the child
        // does not repeat the other tests.
        QStringList command = {QCoreApplication::applicationFilePath(),
                               "catalogueThatCannotBeWrittenIsBrowsedAndLeftAsItIs"};
        // setpriv replaces itself with the test program after changing the user, so the exit code
        // read below is the test's own.
        if (::geteuid() == 0)
            command = QStringList{"setpriv", "--reuid=nobody", "--regid=nogroup",
                                  "--clear-groups"} +
                      command;
        child.setWorkingDirectory("/tmp");
        // takeFirst() removes the program from the list, and the list is passed by reference, so
        // start() sees just the remaining arguments whichever of the two is evaluated first.
        child.start(command.takeFirst(), command);
        QVERIFY(child.waitForFinished(120000));
        // Qt Test returns the number of failed tests, so 0 means success; otherwise the child's
        // output becomes the message of this failure.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        ::chmod(QFile::encodeName(shared).constData(), 0755);
        // The file must be the same byte for byte, and no write-ahead log may be left beside it.
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
        QVERIFY(!QFile::exists(file + "-wal"));
    }
};

QTEST_MAIN(DatabaseExplorerTest)
#include "database_explorer_gui_test.moc"
