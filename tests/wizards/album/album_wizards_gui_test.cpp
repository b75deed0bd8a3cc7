// The easy tag wizard and the CD database wizard through their main paths in real windows,
// with a fake CD database on 127.0.0.1 and only the message boxes and the match choice scripted.
#include "album_fixtures.h"
#include "base/settings/reg_object.h"
#include "explorer/explorer_window_fakes.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"
#include "wizards/album/lookup_settings.h"
#include "wizards/album/ui/frm_cddb_edit.h"
#include "wizards/album/ui/frm_cddb_wizard.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "wizards/album/ui/frm_easy_tag_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

using namespace albumfixtures;

// QtTest runs the private slots in the order they are declared, on one object, so dir and the
// files in it outlive a single test. makeFiles uses the names t1.mp3 and up each time, so a test
// has to make its own files before it relies on their contents.
class AlbumWizardsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    QStringList makeFiles(int n)
    {
        QStringList files;
        for (int i = 0; i < n; ++i) {
            files << dir.filePath(QString("t%1.mp3").arg(i + 1));
            writeFile(files.last(), audioOfSeconds(5 + i));
        }
        return files;
    }
    // Loads the file anew on each call, so the checks see what is on disk and not what a wizard
    // still holds in memory.
    static std::string frame(const QString& file, const char* id)
    {
        TMP3Object m;
        m.LoadFromFile(file.toStdString(), false);
        return m.GetFrameText(id);
    }
    // Finds a check box by its exact caption, since the test has no other handle on it; nullptr
    // when there is none, so the caller must test the result first.
    static QCheckBox* sameBox(QWidget* w, const QString& text)
    {
        for (QCheckBox* box : w->findChildren<QCheckBox*>())
            if (box->text() == text)
                return box;
        return nullptr;
    }

private slots:
    void easyTagWizardMainPath()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        const QStringList files = makeFiles(3);
        const QString titles = dir.filePath("titles.txt");
        QFile f(titles);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two lines for three files, so the import leaves one row without a title.
        f.write("first song\nsecond/part\n");
        f.close();

        FakeServices services;
        // The old album is also the mark by which the test finds the album combo box further down.
        services.histories["tblAlbums"] = {"Older Album"};
        QStringList shown;
        TfrmEasyTagWizard wizard(services, settings, TagWriteOptions());
        // The callbacks take the place of a message box and a file dialog, which would wait for a
        // user. They hold references to locals, which are declared before the wizard and so
        // outlive it.
        wizard.inform = [&](const QString& m) { shown << m; };
        wizard.chooseImportFile = [&] { return titles; };
        for (const QString& file : files)
            wizard.AddFile(file);
        wizard.Prepare();
        // The number of steps depends on the chosen fields, so the total stays "?" on the first
        // page.
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 1/?"));

        // No field chosen: the message, and page one stays.
        wizard.Next();
        QCOMPARE(shown, QStringList{"Please select which fields you would like to include."});
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 1/?"));

        auto* fields = wizard.findChild<QListWidget*>();
        fields->item(1)->setCheckState(Qt::Checked); // Album
        fields->item(2)->setCheckState(Qt::Checked); // Title
        wizard.Next();
        // Two chosen fields give five steps; the title page is the fourth and the preview the
        // fifth.
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 2/5"));
        QCheckBox* sameAlbum = sameBox(&wizard, "All tracks are from the same album");
        // The box can be used because Album is among the chosen fields.
        QVERIFY(sameAlbum && sameAlbum->isEnabled());
        sameAlbum->setChecked(true);
        // Picks the combo box by its contents: it has to be enabled and offer the album from the
        // history. The loop does not stop at a match, so the last one counts.
        QComboBox* albumCombo = nullptr;
        for (QComboBox* c : wizard.findChildren<QComboBox*>())
            if (c->isEnabled() && c->findText("Older Album") >= 0)
                albumCombo = c;
        QVERIFY(albumCombo);
        albumCombo->setEditText("Shared Album");
        wizard.Next();
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 3/5"));
        wizard.Next();
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 4/5"));
        // The title page: imported from the text file, the third row stays empty.
        for (QPushButton* b : wizard.findChildren<QPushButton*>())
            if (b->text() == "Import")
                b->click();
        wizard.Next();
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 5/5"));
        // Rows count from 0, so row 1 is the second file, and row 2 is the one the import had no
        // line for.
        QCOMPARE(wizard.Plan().Value(EasyField::Title, 1), QString("second/part"));
        QCOMPARE(wizard.Plan().Value(EasyField::Title, 2), QString());
        auto* preview = wizard.findChild<QTableWidget*>();
        // The preview has a row for each file; column 1 shows the album and column 2 the title.
        QCOMPARE(preview->item(0, 1)->text(), QString("Shared Album"));
        QCOMPARE(preview->item(0, 2)->text(), QString("first song"));

        // Going back drops the total from the header. The first Next then returns to the preview
        // and the second one writes the files.
        wizard.Previous();
        QCOMPARE(wizard.Header(), QString("Easy tag wizard - Step 4"));
        wizard.Next();
        wizard.Next(); // Finish
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(frame(files[k], "TALB"), std::string("Shared Album"));
            QCOMPARE(frame(files[k], "TRCK"), std::to_string(k + 1) + "/3");
        }
        QCOMPARE(frame(files[1], "TIT2"), std::string("second/part"));
        // The album typed in is added to the history under its table name, and the choice of
        // fields is stored in the settings. The default passed below is false, so true can come
        // only from a stored value.
        QVERIFY(services.addedHistory.contains("tblAlbums=Shared Album"));
        QVERIFY(settings.ReadBoolSetting("Tag Editors/Easy Tagger", "Album", false));
    }

    void cddbWizardChoosesAMatchAndWrites()
    {
        EnsureApp();
        ScopedOrvaneHome home;
        TRegObject settings;
        const QStringList files = makeFiles(2);
        // Paths outside /ws/2/ answer with an error, so the two discs offered come from this JSON.
        // Both have two tracks, as many as there are files.
        FakeHttpServer server([](const QString& target) {
            if (target.startsWith("/ws/2/"))
                return Reply{Reply::Kind::Normal, 200, R"({"releases":[
 {"id":"a","title":"Two Songs","date":"2001","artist-credit":[{"name":"Duo"}],
  "media":[{"tracks":[{"title":"One"},{"title":"Two/Too"}]}]},
 {"id":"b","title":"Other","artist-credit":[{"name":"Else"}],
  "media":[{"tracks":[{"title":"x"},{"title":"y"}]}]}]})",
                             "application/json"};
            return Reply{Reply::Kind::Normal, 500, "no"};
        });
        LookupSettings lookup;
        lookup.cddbServer = "127.0.0.1";
        lookup.cddbPort = server.port();
        lookup.musicBrainzUrl = QString("http://127.0.0.1:%1/ws/2/").arg(server.port());
        lookup.timeoutMs = 1000;
        // Written before the wizard is made, so that it finds the fake server's port in the
        // settings it is given.
        lookup.Write(settings);

        FakeServices services;
        services.transform = [](const QString& t) { return t.toUpper(); };
        TfrmCDDBWizard wizard(services, settings, TagWriteOptions());
        QStringList errors;
        wizard.showError = [&](const QString& m) { errors << m; };
        int offered = 0;
        // Notes how many discs were offered and returns the index of the chosen one, counted from
        // 0: "Two Songs".
        wizard.chooseMatch = [&](const std::vector<DiscInfo>& discs) {
            offered = int(discs.size());
            return 0;
        };
        wizard.Prepare();
        for (int i = 0; i < files.size(); ++i)
            wizard.AddFile(files[i], i);
        wizard.Next();
        // Next returns when the lookup is over, so its outcome can be checked at once; errors
        // comes first because its text explains a failed step.
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join("\n")));
        QCOMPARE(offered, 2);
        QCOMPARE(wizard.Step(), 2);
        QCOMPARE(wizard.Tracks()->item(1, 0)->text(), QString("02"));
        QCOMPARE(wizard.Tracks()->item(1, 2)->text(), QString("TWO/TOO"));
        // The track editor: a genre chosen, a tempo counted, the year's save box cleared.
        wizard.editTrack = [](TfrmCDDBEdit& editor) {
            editor.Genre()->SetText("Rock");
            editor.countBPM = [] { return std::optional<QString>("128"); };
            editor.findChild<QPushButton*>("btnBPMEdit")->click();
            editor.Year()->SetSaved(false);
            return true;
        };
        wizard.EditTrack(0);
        QCOMPARE(wizard.Tracks()->item(0, 6)->text(), QString("Rock"));
        // The release gave the year 2001; clearing the save box empties it in the row.
        QCOMPARE(wizard.Tracks()->item(0, 5)->text(), QString());
        // The row had no tempo before, so the counted one must also be marked for saving to get
        // here.
        QVERIFY2(wizard.Tracks()->item(0, 8)->text().startsWith("128"),
                 qPrintable(wizard.Tracks()->item(0, 8)->text()));
        QCOMPARE(wizard.Tracks()->item(1, 6)->text(), QString()); // the other row as it was
        wizard.Finish();
        QCOMPARE(frame(files[0], "TPE1"), std::string("DUO"));
        QCOMPARE(frame(files[1], "TIT2"), std::string("TWO/TOO"));
        // The album keeps its case, while artist and title went through the transform to capitals.
        QCOMPARE(frame(files[1], "TALB"), std::string("Two Songs"));
        TMP3Object m;
        m.LoadFromFile(files[0].toStdString(), false);
        QCOMPARE(m.GetGenreText(), std::string("Rock"));
        QCOMPARE(m.GetMediaType(), std::string("CD"));
    }

    // Edit Track takes a year only with its save box, reads a year that is no number as 0,
    // saves a tempo only when the row had one, and capitalises a text when it is left.
    void cddbTrackEditorFollowsItsSaveBoxes()
    {
        EnsureApp();
        FakeServices services;
        services.transform = [](const QString& t) { return t.toUpper(); };
        services.histories["tblArtists"] = {"Zed", "abba"};
        // The year "abc" is there but is no number, and the last field, the tempo, is empty; the
        // two save boxes start out differently because of that.
        AlbumRow row{"duo", "one", "", "", "abc", "Jazz", "", ""};
        TfrmCDDBEdit editor(services, row, true);
        QVERIFY(editor.Year()->IsSaved());
        QCOMPARE(editor.Year()->Text(), QString("0"));
        QVERIFY(!editor.BPM()->IsSaved());
        QCOMPARE(editor.Genre()->Text(), QString("Jazz"));
        // Sorted without regard to case: by character codes "Zed" would come before "abba".
        QCOMPARE(editor.Artist()->Items(), QStringList({"abba", "Zed"}));
        editor.Artist()->SetText("new artist");
        // SetText does not move the focus, so the signal for leaving the field is sent by hand;
        // the transform runs on it.
        emit editor.Artist()->left();
        AlbumRow edited = editor.Row();
        QCOMPARE(edited.artist, QString("NEW ARTIST"));
        QCOMPARE(edited.year, QString("0"));
        QCOMPARE(edited.bpm, QString());
        // Row() reads the editor anew at each call, so the change shows in the next row it gives
        // and not in edited.
        editor.Year()->SetSaved(false);
        QCOMPARE(editor.Row().year, QString());
    }

    void cddbWizardTellsWhatDidNotMatch()
    {
        EnsureApp();
        ScopedOrvaneHome home;
        TRegObject settings;
        const QStringList files = makeFiles(3);
        QStringList hashes;
        // Taken before the wizard sees the files, to prove at the end that a refused disc writes
        // nothing.
        for (const QString& f : files)
            hashes << sha1Of(f);
        FakeHttpServer server([](const QString& target) {
            if (target.startsWith("/ws/2/"))
                return Reply{Reply::Kind::Normal, 404, "{}"};
            // A CDDB lookup asks twice: a query that names the matching disc, then a read of its
            // entry. The target is just a path, so a host is put before it to make a URL that can
            // be parsed. The entry has two titles against three files.
            const bool read =
                QUrlQuery(QUrl("http://x" + target)).queryItemValue("cmd").contains("read");
            return Reply{Reply::Kind::Normal, 200,
                         read ? "210 rock 1 entry\nDTITLE=A / B\nTTITLE0=x\nTTITLE1=y\n.\n"
                              : "200 rock 0a0b0c02 A / B\n"};
        });
        LookupSettings lookup;
        lookup.cddbServer = "127.0.0.1";
        lookup.cddbPort = server.port();
        lookup.musicBrainzUrl = QString("http://127.0.0.1:%1/ws/2/").arg(server.port());
        lookup.timeoutMs = 1000;
        lookup.Write(settings);

        FakeServices services;
        TfrmCDDBWizard wizard(services, settings, TagWriteOptions());
        QStringList errors;
        wizard.showError = [&](const QString& m) { errors << m; };
        wizard.Prepare();
        for (int i = 0; i < files.size(); ++i)
            wizard.AddFile(files[i], i);
        wizard.Next();
        // The wizard stays on its first step and reports once, with the same text as
        // CheckTrackCount.
        QCOMPARE(wizard.Step(), 1);
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith("The number of files selected does not match the number "
                                     "of files on the disc. Aborting!"));
        QVERIFY(errors[0].contains("3 file(s)"));
        for (int i = 0; i < files.size(); ++i)
            QCOMPARE(sha1Of(files[i]), hashes[i].toLatin1());
    }
};

// The Q_OBJECT class is defined in this source file, so the output of moc has to be included after
// it.
QTEST_MAIN(AlbumWizardsTest)
#include "album_wizards_gui_test.moc"
