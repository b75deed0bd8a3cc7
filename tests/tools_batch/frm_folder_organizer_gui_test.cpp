// The folder organizer's window: the chain of levels, "Ok" enabling, and a move whose rows
// follow their files.
#include "base/settings/reg_object.h"
#include "batch_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "support/test_home.h"
#include "tools/ui/frm_folder_organizer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace batchfixtures;

// Each slot plays the user by assigning askField, askFolder and showError and then calling the
// click handlers directly, so no modal box has to be answered.
class FrmFolderOrganizerTest : public QObject
{
    Q_OBJECT

private slots:
    void chainOfLevels()
    {
        // Declared first so that it is destroyed last, after the window that runs inside it.
        ScopedOrvaneHome home;
        FakeServices services;
        TfrmFolderOrganizer window(services, {}, {});
        window.Prepare(nullptr);
        QStringList errors;
        window.showError = [&](const QString& m) { errors.append(m); };
        QVERIFY(!window.OkEnabled());
        QVERIFY(!window.RemoveEnabled());
        // "Genre" comes twice on purpose: the first three rounds build the chain, the fourth is
        // refused with one error and leaves the chain at three levels.
        for (const char* field : {"Artist", "Album", "Genre", "Genre"}) {
            // The pointer is copied into the lambda because the window keeps the callback after
            // this round's loop variable is gone.
            window.askField = [field] { return std::optional<QString>(field); };
            window.btnAddFieldClick();
        }
        QCOMPARE(errors, QStringList{"You cannot add the same field twice!"});
        QCOMPARE(window.Chain(), (QStringList{"Artist", "Album", "Genre"}));
        window.askField = [] { return std::optional<QString>(); }; // Cancel
        window.btnAddFieldClick();
        QCOMPARE(window.Chain().size(), 3);
        QVERIFY(!window.OkEnabled()); // no destination yet
        // Removal takes the level at the end: Artist, Album, Genre becomes Artist, Album.
        window.btnRemoveFieldClick();
        QCOMPARE(window.Chain(), (QStringList{"Artist", "Album"}));
        window.askFolder = [] { return QString("/music"); };
        window.btnBrowseClick();
        QVERIFY(window.OkEnabled());
        // Two more removals empty the chain. "Ok" goes off again although the destination is still
        // set, so it needs both a level and a destination.
        window.btnRemoveFieldClick();
        window.btnRemoveFieldClick();
        QVERIFY(!window.RemoveEnabled());
        QVERIFY(!window.OkEnabled());
    }

    void moveUpdatesTheRows()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        QTemporaryDir source, dest;
        TMP3ListView list(settings, TLvMode::lmMP3E);
        list.SetErrorReporter([](const QString&) {});
        list.LoadLayout();
        const ByteVector audio = frames(StreamSpec{});
        const QString a = source.path() + "/a.mp3", b = source.path() + "/b.mp3";
        // The slash in the artist cannot stand in a folder name, so the level made from it has to
        // come out as AC_DC.
        QVERIFY(writeFile(a, cat({tagV23({frameV23("TPE1", textBody("AC/DC"))}), audio})));
        QVERIFY(writeFile(b, cat({tagV23({frameV23("TPE1", textBody("AC/DC"))}), audio})));
        // AddFile returns the row it filled; the same 0 and 1 are handed to the window below to
        // tie each file to its row.
        QCOMPARE(list.AddFile(a), 0);
        QCOMPARE(list.AddFile(b), 1);
        // Takes b's target in advance. The five junk bytes differ from b's content, so an
        // overwrite would show when the file is read back.
        QDir().mkpath(dest.path() + "/AC_DC");
        QVERIFY(writeFile(dest.path() + "/AC_DC/b.mp3", junk(5)));

        FakeServices services;
        TfrmFolderOrganizer window(services, {}, {});
        window.Prepare(&list);
        window.AddFile(a, 0);
        window.AddFile(b, 1);
        QStringList errors;
        window.showError = [&](const QString& m) { errors.append(m); };
        window.askField = [] { return std::optional<QString>("Artist"); };
        window.btnAddFieldClick();
        window.askFolder = [&] { return dest.path(); };
        window.btnBrowseClick();
        window.SetMethod(FolderOrganizerOptions::Method::Move);
        window.btnOkClick();
        // One file that could not be moved does not keep the window from closing as accepted.
        QCOMPARE(window.result(), int(QDialog::Accepted));
        // The command text says "Copying" for a move as well.
        QCOMPARE(services.commands, QStringList{"Copying files..."});
        QCOMPARE(list.GetFileName(0), dest.path() + "/AC_DC/a.mp3");
        QVERIFY(QFile::exists(dest.path() + "/AC_DC/a.mp3"));
        // b's target is taken: b stays, its row too, and the user is told.
        QCOMPARE(list.GetFileName(1), b);
        QVERIFY(QFile::exists(b));
        QCOMPARE(readFile(dest.path() + "/AC_DC/b.mp3"), junk(5));
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("exists already"));
    }
};

QTEST_MAIN(FrmFolderOrganizerTest)
#include "frm_folder_organizer_gui_test.moc"
