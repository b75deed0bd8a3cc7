// The filename-to-tag wizard through its steps: a format typed, "&All" through the files, a
// lock carried along, a file whose name does not fit, a row corrected in the preview through
// the tag cache, and "&Finish" writing only what the names gave.
#include "base/files/local_path.h"
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_field.h"
#include "explorer/explorer_window_fakes.h"
#include "scripted_naming_dialogs.h"
#include "support/test_home.h"
#include "tagging/tag_commit.h"
#include "tags/mp3/mp3_object.h"
#include "tools_batch/batch_fixtures.h"
#include "wizards/naming/filename_templates.h"
#include "wizards/naming/ui/frm_filename_to_tag.h"

#include "base/ui/components/labelled_track.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace batchfixtures;

// Drives the real wizard through its widgets, with fake services and scripted dialogs around it.
// Each private slot is one test and gets its own settings and wizard, while the music folder is
// shared, so a test writes its files before it uses them. Many widgets are found by object name,
// so renaming one in the form breaks these tests.
class FilenameToTagTest : public QObject
{
    Q_OBJECT

    QString makeFile(const QString& name)
    {
        // The file gets an ID3v2 tag only. Its title is in lower case so that case conversion
        // shows, and the composer is a field that neither a format nor a step of these tests
        // fills.
        const QString file = music.path() + "/" + name;
        writeFile(file, cat({tagV23({frameV23("TIT2", textBody("old")),
                                     frameV23("TCOM", textBody("Composer"))}),
                             frames(StreamSpec{})}));
        return file;
    }
    // Loads the file again from disk, so that a comparison sees what "&Finish" wrote and not what
    // the wizard holds in its fields.
    static std::unique_ptr<TMP3Object> read(const QString& file)
    {
        auto m = std::make_unique<TMP3Object>(TMP3Options{});
        m->LoadFromFile(LocalPath(file), false);
        return m;
    }

    QTemporaryDir music;

private slots:
    void allFilesFromOneFormatWithALockAndACorrection()
    {
        // Declared first and therefore destroyed last, after the settings and the wizard that are
        // used inside it.
        ScopedOrvaneHome home;
        TRegObject settings;
        // Without automatic selection the wizard starts with no format, which the checks before
        // the typing rely on.
        settings.SetFilenameToTagAutoSelectTemplate(false);
        settings.SetFilenameToTagCaseConvert(true);
        const QString one = makeFile("01. Alpha - First.mp3");
        const QString two = makeFile("02. Beta - second.mp3");
        // The bytes before the wizard opens, compared again at the preview step.
        const ByteVector untouched = readFile(one);

        FakeServices services;
        // Stands in for the user's transformation rules and raises the first letter only: "second"
        // becomes "Second", and the "old" from the tag is shown as "Old".
        services.transform = [](const QString& t) { return t.left(1).toUpper() + t.mid(1); };
        QStringList shown;
        TfrmFilenameToTag wizard(services, settings);
        // Each dialog the wizard would open leaves a line in shown. An empty list at the end
        // proves that no error or question came up.
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(one, 0);
        wizard.AddFile(two, 1);
        int edited = 0;
        // Takes the place of the tag editor. It changes the cache file and not the music file, and
        // its return value tells the wizard whether there is something to read again. It can only
        // work if the wizard has already written the cache for this file by the time the preview
        // is shown.
        wizard.editCachedTags = [&](const QString& file) {
            // The user corrects the title in the simple tag editor's cache file.
            const QString cache = TagCacheFileName(GetTagCacheFolder(settings), file, ".ID32");
            auto m = std::make_unique<TMP3Object>(TMP3Options{});
            if (!m->LoadFromFile(LocalPath(cache), false))
                return false;
            m->SetFrameText("TIT2", "Corrected");
            ++edited;
            return bool(m->SaveID3v2ToFile(LocalPath(cache)));
        };
        // Called after the files are added, since the number of steps depends on them: two files
        // and the preview make three.
        wizard.Prepare();
        QCOMPARE(services.transformReloads, 1);
        QCOMPARE(wizard.findChild<QLabel*>("lblHeader")->text(),
                 QString("Filename to tag wizard - Step 1/3"));
        // No format yet: the file's own tags, and no way on.
        QCOMPARE(wizard.FieldBox(kTitle)->Text(), QString("Old"));
        QCOMPARE(wizard.findChild<QLabel*>("lblResult")->text(), QString("Format not valid"));
        QVERIFY(!wizard.findChild<QPushButton*>("btnNext")->isEnabled());

        // The keys arrive one by one, as from a user, so the format is incomplete for most of the
        // typing and becomes valid only near the end.
        QTest::keyClicks(wizard.FormatBox(), "%09. %00 - %01");
        QCOMPARE(wizard.findChild<QLabel*>("lblResult")->text(), QString("Format OK"));
        QCOMPARE(wizard.FieldBox(kArtist)->Text(), QString("Alpha"));
        // "01" is shown as 1, and as the tag has no total the number of files, 2, takes its place.
        QCOMPARE(wizard.FieldBox(kTrack)->Text(), QString("1/2"));
        // No marker gives the album. The lock has to carry the text over to the second file, which
        // has no album of its own and is not opened by hand.
        wizard.FieldBox(kAlbum)->SetText("Kept");
        wizard.FieldBox(kAlbum)->SetLocked(true);
        // Pressed on the first file, this runs through both and stops at the preview, which is
        // step 3.
        wizard.btnAllClick();
        QCOMPARE(wizard.CurrentStep(), 3);
        auto* preview = wizard.findChild<QTreeWidget*>("lvResultPreview");
        QCOMPARE(preview->topLevelItemCount(), 2);
        // The capitalizer ran over the texts taken from the name.
        QCOMPARE(preview->topLevelItem(1)->text(2), QString("Second"));
        QCOMPARE(readFile(one), untouched); // nothing written before "&Finish"

        // The edit button works on the current row, so a row has to be chosen first.
        preview->setCurrentItem(preview->topLevelItem(0));
        wizard.findChild<QPushButton*>("btnEdit")->click();
        QCOMPARE(edited, 1);
        // The preview must read the cache again after the edit, or it would still show the title
        // taken from the name.
        QCOMPARE(preview->topLevelItem(0)->text(2), QString("Corrected"));

        wizard.btnFinishClick();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        const auto first = read(one), second = read(two);
        QCOMPARE(first->GetTitle(), std::string("Corrected"));
        QCOMPARE(first->GetArtist(), std::string("Alpha"));
        QCOMPARE(first->GetAlbum(), std::string("Kept"));
        QCOMPARE(second->GetArtist(), std::string("Beta"));
        QCOMPARE(second->GetTitle(), std::string("Second"));
        QCOMPARE(second->GetAlbum(), std::string("Kept"));
        QCOMPARE(second->TrackNo(), 2);
        QCOMPARE(second->TrackOf(), 2);
        // The composer came from neither the name nor a lock, so it shows that the old frames were
        // kept while new ones were written.
        QCOMPARE(second->GetFrameText("TCOM"), std::string("Composer"));
        QVERIFY(services.progressTexts.join('|').contains("File 2 of 2"));
        // No cache file is left behind.
        QCOMPARE(QDir(GetTagCacheFolder(settings)).entryList({"*.ID3?"}, QDir::Files),
                 QStringList());
    }

    void allStopsAtANameThatDoesNotFitAndCancelWritesNothing()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetFilenameToTagAutoSelectTemplate(true);
        const QString folder = FilenameTemplateFolder();
        // Two templates with the same format both fit "Alpha - One.mp3", which forces the
        // question. "Track" wants digits at the start and so must not be among the choices.
        QVERIFY(SaveFilenameTemplate(folder, "Dash", "%00 - %01"));
        QVERIFY(SaveFilenameTemplate(folder, "Dash too", "%00 - %01"));
        QVERIFY(SaveFilenameTemplate(folder, "Track", "%09 %01"));
        const QString one = makeFile("Alpha - One.mp3");
        const QString two = makeFile("no dash here.mp3");
        const ByteVector before = readFile(one);

        FakeServices services;
        QStringList shown;
        TfrmFilenameToTag wizard(services, settings);
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(one, 0);
        wizard.AddFile(two, 1);
        wizard.Prepare();
        // Two templates fit: the user was asked and chose the second.
        QCOMPARE(shown.takeFirst(), QString("choose: Dash,Dash too"));
        QCOMPARE(wizard.TemplateList()->currentText(), QString("Dash too"));
        QCOMPARE(wizard.FieldBox(kArtist)->Text(), QString("Alpha"));
        // With a stored template chosen the format is not free to be typed over.
        QVERIFY(!wizard.FormatBox()->isEnabled());
        // The first file fits and is taken, the second has no " - " in its name. The run has to
        // stop there, at step 2, and not go on to the preview with a file that gave nothing.
        wizard.btnAllClick();
        QCOMPARE(wizard.CurrentStep(), 2);
        QCOMPARE(wizard.findChild<QLabel*>("lblResult")->text(), QString("Format not valid"));
        QCOMPARE(wizard.findChild<QLabel*>("lblMessage")->text(), QString("Adjust the template"));
        // Both ways forward stay closed until the format fits, so a file cannot be passed over
        // unnoticed.
        QVERIFY(!wizard.findChild<QPushButton*>("btnAll")->isEnabled());
        QVERIFY(!wizard.findChild<QPushButton*>("btnNext")->isEnabled());
        // By now the values of the first file have been collected. Cancelling must still leave its
        // bytes as they were.
        wizard.reject();
        QCOMPARE(readFile(one), before);
    }

    void aClearedFieldIsRemovedAndFramesNeverShownSurvive()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetFilenameToTagAutoSelectTemplate(false);
        // With conversion off the texts reach the tag as they stand in the name.
        settings.SetFilenameToTagCaseConvert(false);
        settings.SetFilenameToTagSaveID31(false);
        settings.SetFilenameToTagSaveID32(true);
        // Complete frame bodies as bytes, zeros included: encoding, language, description, zero
        // and text. They can be searched for unchanged in the written file.
        const ByteVector notes = {0, 'd', 'e', 'u', 'N', 'o', 't', 'e', 's', 0, 'Z', 'w', 'e', 'i'};
        const ByteVector user = {0, 'C', 'a', 't', 0, 'X', 'R', '-', '7'};
        const ByteVector picture = {0, 'i', 'm', 'a',  'g', 'e', '/', 'p', 'n', 'g',
                                    0, 3,   0,   0x89, 'P', 'N', 'G', 1,   2,   3};
        const QString file = music.path() + "/Band - Song.mp3";
        writeFile(file, cat({tagV23({frameV23("TIT2", textBody("old")),
                                     frameV23("TALB", textBody("Album")),
                                     frameV23("TPUB", textBody("Label")), frameV23("COMM", notes),
                                     frameV23("TXXX", user), frameV23("APIC", picture)}),
                             frames(StreamSpec{})}));

        FakeServices services;
        QStringList shown;
        TfrmFilenameToTag wizard(services, settings);
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(file, 0);
        wizard.Prepare();
        QTest::keyClicks(wizard.FormatBox(), "%00 - %01");
        // The format names no album and no publisher, so these two fields show what the file has.
        QCOMPARE(wizard.FieldBox(kAlbum)->Text(), QString("Album"));
        QCOMPARE(wizard.FieldBox(kPublisher)->Text(), QString("Label"));
        // The user empties the album on purpose.
        auto* album = wizard.Field(SimpleField::Album)->findChild<QLineEdit*>();
        QVERIFY(album);
        // The album is emptied with key events and not through SetText, so the field goes through
        // the same editing as with a user. The wizard has to tell this empty field from one that
        // was empty all along.
        album->selectAll();
        QTest::keyClick(album, Qt::Key_Delete);
        QCOMPARE(wizard.FieldBox(kAlbum)->Text(), QString());
        // With a single file the next step is already the preview.
        wizard.btnNextClick();
        wizard.btnFinishClick();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));

        const auto m = read(file);
        QCOMPARE(m->GetFrameText("TALB"), std::string());
        QCOMPARE(m->GetArtist(), std::string("Band"));
        QCOMPARE(m->GetTitle(), std::string("Song"));
        // The publisher was shown like the album but not touched, so it stays while the album
        // goes.
        QCOMPARE(m->GetFrameText("TPUB"), std::string("Label"));
        const ByteVector after = readFile(file);
        QVERIFY(contains(after, notes));
        QVERIFY(contains(after, user));
        QVERIFY(contains(after, picture));
        // ID3v1 was not chosen: none was added.
        QVERIFY(!m->HasID3v1());
    }

    void cacheFilesOfAnEarlierRunAreShownAndWritten()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetFilenameToTagAutoSelectTemplate(false);
        // Both kinds of tag are switched on in the settings, so that the unchecked ID3v1 box
        // further down can only come from the cache files found.
        settings.SetFilenameToTagSaveID31(true);
        settings.SetFilenameToTagSaveID32(true);
        const QString file = makeFile("Band - Song.mp3");
        // An earlier, cancelled run prepared an album and a tempo in the ID3v2 cache only.
        const QString cache = TagCacheFileName(GetTagCacheFolder(settings), file, ".ID32");
        // The wizard has not run yet, so the folder of the cache may still be missing.
        QDir().mkpath(QFileInfo(cache).path());
        {
            // The cache starts as a copy of the file's whole tag. It therefore holds the composer
            // too, which is expected to be still there after the cache was written back.
            auto m = read(file);
            m->SetFrameText("TALB", "Cached Album");
            m->SetBPM("128.00");
            QVERIFY(bool(m->SaveID3v2ToFile(LocalPath(cache))));
        }

        FakeServices services;
        QStringList shown;
        TfrmFilenameToTag wizard(services, settings);
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(file, 0);
        wizard.Prepare();
        QCOMPARE(wizard.FieldBox(kAlbum)->Text(), QString("Cached Album"));
        // Only the start is compared, as the field may show decimals after the number.
        QVERIFY(wizard.FieldBox(kBPM)->Text().startsWith("128"));
        QVERIFY(wizard.FieldBox(kBPM)->IsSaved());
        // Only the ID3v2 cache exists: only that box is checked.
        QVERIFY(wizard.findChild<QCheckBox*>("chkSaveID32")->isChecked());
        QVERIFY(!wizard.findChild<QCheckBox*>("chkSaveID31")->isChecked());
        QTest::keyClicks(wizard.FormatBox(), "%00 - %01");
        // The title comes from the format and the album from the cache: moving on has to join the
        // two and not let one replace the other.
        wizard.btnNextClick();
        wizard.btnFinishClick();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        const auto m = read(file);
        QCOMPARE(m->GetAlbum(), std::string("Cached Album"));
        QCOMPARE(m->GetBPM().substr(0, 3), std::string("128"));
        QCOMPARE(m->GetTitle(), std::string("Song"));
        QCOMPARE(m->GetFrameText("TCOM"), std::string("Composer"));
        // Once the values are in the music file the cache has to go, or the next run would show
        // them again as prepared work.
        QVERIFY(!QFile::exists(cache));
    }

    void stepPageToolsTempoPlayerWordsAndHistories()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetFilenameToTagAutoSelectTemplate(false);
        settings.SetFilenameToTagCaseConvert(false);
        settings.SetFilenameToTagSaveID31(true);
        settings.SetFilenameToTagSaveID32(true);
        const QString one = makeFile("03 Some_Band - A_Song.mp3");
        const QString two = makeFile("04 Other - B.mp3");

        FakeServices services;
        // The histories are kept by table name, and the artist table has to end up as choices in
        // the artist field.
        services.histories["tblArtists"] = {"Known Artist"};
        QStringList shown;
        TfrmFilenameToTag wizard(services, settings);
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(one, 0);
        wizard.AddFile(two, 1);
        // Stands in for the tempo counter. The text "97.5" is brought into the form of the field,
        // where it begins with "097".
        wizard.countBPM = [] { return std::optional<QString>("97.5"); };
        wizard.Prepare();
        auto* artist = wizard.Field(SimpleField::Artist)->findChild<QComboBox*>();
        QVERIFY(artist->findText("Known Artist") >= 0);
        // No marker fills the media, the dates or the totals, but the page has them.
        for (SimpleField f : {SimpleField::Media, SimpleField::RecordingDate,
                              SimpleField::ReleaseDate, SimpleField::DefinedGenre})
            QVERIFY(wizard.Field(f));

        // Switched on before the format is typed, so the underscores are already gone when the
        // values arrive: "03 Some_Band - A_Song" gives track 3, "Some Band" and "A Song".
        wizard.findChild<QCheckBox*>("chkCharReplacer")->setChecked(true);
        QTest::keyClicks(wizard.FormatBox(), "%09 %00 - %01");
        QCOMPARE(wizard.FieldBox(kArtist)->Text(), QString("Some Band"));
        // The cast relies on the track field being a TLabelledTrack. It is needed to reach the
        // number and the total separately.
        auto* track = static_cast<TLabelledTrack*>(wizard.FieldBox(kTrack));
        QCOMPARE(track->Current(), 3);
        QCOMPARE(track->Total(), 2); // no total in the tag: the number of files
        // A total entered by hand has to win over the number of files, so 12 and not 2 is expected
        // in the file.
        track->TotalEditor()->setValue(12);

        wizard.findChild<QPushButton*>("btnBPMEdit")->click();
        QVERIFY(wizard.FieldBox(kBPM)->Text().startsWith("097"));
        QVERIFY(wizard.FieldBox(kBPM)->IsSaved());
        // The player must get the file of the current step, not the whole list.
        wizard.findChild<QToolButton*>("btnPlay")->click();
        QCOMPARE(services.player.played, QStringList{one});
        wizard.findChild<QToolButton*>("btnWordReplacer")->click();
        QCOMPARE(services.transformPagesShown, QList<int>{0});

        // The file has an ID3v2 tag only: the box of ID3v1 follows, and the user ticks it here.
        auto* saveV1 = wizard.findChild<QCheckBox*>("chkSaveID31");
        QVERIFY(!saveV1->isChecked());
        saveV1->setChecked(true);
        // Leaving the step stores the first file's choices, including the ticked ID3v1 box, before
        // the fields are filled for the second file.
        wizard.btnNextClick();
        QVERIFY(!saveV1->isChecked()); // the next file's own tags again
        // The texts go into the histories as cleaned, with spaces for the underscores, and can be
        // chosen at once on the next file without opening the wizard again.
        QVERIFY(services.addedHistory.contains("tblArtists=Some Band"));
        QVERIFY(services.addedHistory.contains("tblTitles=A Song"));
        QVERIFY(artist->findText("Some Band") >= 0);
        // The second file is accepted as it stands, so this leads to the preview.
        wizard.btnNextClick();
        wizard.btnFinishClick();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join('\n')));
        const auto m = read(one);
        QCOMPARE(m->TrackNo(), 3);
        QCOMPARE(m->TrackOf(), 12);
        QCOMPARE(m->GetBPM().substr(0, 3), std::string("097"));
        QCOMPARE(m->GetTitle(), std::string("A Song"));
        // The file had no ID3v1 tag before. The box ticked for this file alone created one, and it
        // carries the track as well.
        QCOMPARE(int(m->GetV1Track()), 3);
        // The second file's tempo was never given: it stays without one, and it keeps having
        // no ID3v1 tag.
        QCOMPARE(read(two)->GetBPM(), std::string());
        QVERIFY(!read(two)->HasID3v1());
    }
    void minimisingTheWizardMinimisesTheApplication()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        FakeServices services;
        // Plays the application's main window. It is passed to the wizard as its parent, which is
        // how the wizard reaches it.
        QWidget mainWindow;
        mainWindow.show();
        TfrmFilenameToTag wizard(services, settings, &mainWindow);
        wizard.AddFile(makeFile("A - B.mp3"), 0);
        wizard.Prepare();
        // Checked before the change, so that the last line proves the wizard caused it.
        QVERIFY(!mainWindow.isMinimized());
        // Only the wizard is told to minimise, and the main window has to follow.
        wizard.setWindowState(Qt::WindowMinimized);
        QVERIFY(mainWindow.isMinimized());
    }
};

QTEST_MAIN(FilenameToTagTest)
#include "filename_to_tag_gui_test.moc"
