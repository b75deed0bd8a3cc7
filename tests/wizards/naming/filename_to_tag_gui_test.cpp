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

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace batchfixtures;

class FilenameToTagTest : public QObject
{
    Q_OBJECT

    QString makeFile(const QString& name)
    {
        const QString file = music.path() + "/" + name;
        writeFile(file, cat({tagV23({frameV23("TIT2", textBody("old")),
                                     frameV23("TCOM", textBody("Composer"))}),
                             frames(StreamSpec{})}));
        return file;
    }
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
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetFilenameToTagAutoSelectTemplate(false);
        settings.SetFilenameToTagCaseConvert(true);
        const QString one = makeFile("01. Alpha - First.mp3");
        const QString two = makeFile("02. Beta - second.mp3");
        const ByteVector untouched = readFile(one);

        FakeServices services;
        services.transform = [](const QString& t) { return t.left(1).toUpper() + t.mid(1); };
        QStringList shown;
        TfrmFilenameToTag wizard(services, settings);
        wizard.SetDialogs(std::make_unique<ScriptedNamingDialogs>(&shown));
        wizard.AddFile(one, 0);
        wizard.AddFile(two, 1);
        int edited = 0;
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
        wizard.Prepare();
        QCOMPARE(services.transformReloads, 1);
        QCOMPARE(wizard.findChild<QLabel*>("lblHeader")->text(),
                 QString("Filename to tag wizard - Step 1/3"));
        // No format yet: the file's own tags, and no way on.
        QCOMPARE(wizard.FieldBox(kTitle)->Text(), QString("Old"));
        QCOMPARE(wizard.findChild<QLabel*>("lblResult")->text(), QString("Format not valid"));
        QVERIFY(!wizard.findChild<QPushButton*>("btnNext")->isEnabled());

        QTest::keyClicks(wizard.FormatBox(), "%09. %00 - %01");
        QCOMPARE(wizard.findChild<QLabel*>("lblResult")->text(), QString("Format OK"));
        QCOMPARE(wizard.FieldBox(kArtist)->Text(), QString("Alpha"));
        QCOMPARE(wizard.FieldBox(kTrack)->Text(), QString("1/2"));
        wizard.FieldBox(kAlbum)->SetText("Kept");
        wizard.FieldBox(kAlbum)->SetLocked(true);
        wizard.btnAllClick();
        QCOMPARE(wizard.CurrentStep(), 3);
        auto* preview = wizard.findChild<QTreeWidget*>("lvResultPreview");
        QCOMPARE(preview->topLevelItemCount(), 2);
        // The capitalizer ran over the texts taken from the name.
        QCOMPARE(preview->topLevelItem(1)->text(2), QString("Second"));
        QCOMPARE(readFile(one), untouched); // nothing written before "&Finish"

        preview->setCurrentItem(preview->topLevelItem(0));
        wizard.findChild<QPushButton*>("btnEdit")->click();
        QCOMPARE(edited, 1);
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
        QCOMPARE(second->GetFrameText("TCOM"), std::string("Composer"));
        QVERIFY(services.progressTexts.join('|').contains("File 2 of 2"));
        // No cache file is left behind.
        QCOMPARE(QDir(GetTagCacheFolder(settings)).entryList({"*.ID3?"}, QDir::Files), QStringList());
    }

    void allStopsAtANameThatDoesNotFitAndCancelWritesNothing()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        settings.SetFilenameToTagAutoSelectTemplate(true);
        const QString folder = FilenameTemplateFolder();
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
        QVERIFY(!wizard.FormatBox()->isEnabled());
        wizard.btnAllClick();
        QCOMPARE(wizard.CurrentStep(), 2);
        QCOMPARE(wizard.findChild<QLabel*>("lblResult")->text(), QString("Format not valid"));
        QCOMPARE(wizard.findChild<QLabel*>("lblMessage")->text(), QString("Adjust the template"));
        QVERIFY(!wizard.findChild<QPushButton*>("btnAll")->isEnabled());
        QVERIFY(!wizard.findChild<QPushButton*>("btnNext")->isEnabled());
        wizard.reject();
        QCOMPARE(readFile(one), before);
    }
};

QTEST_MAIN(FilenameToTagTest)
#include "filename_to_tag_gui_test.moc"
