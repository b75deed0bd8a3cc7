// The simple tag editor on the tags prepared for a file in the tag cache: what it shows, what
// locks keep from one file to the next, and that its OK changes only the fields edited.
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_field.h"
#include "explorer/ui/frm_simple_tag_edit.h"
#include "explorer_window_fakes.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

using F = SimpleField;

// The dialog under test works on cache files and not on the MP3 itself. cache() prepares them
// before a test opens the file, and cached() reads them back after SaveCachedTags().
class SimpleTagEditTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedOrvaneHome> home;
    std::unique_ptr<TRegObject> settings;
    std::unique_ptr<FakeServices> services;
    std::unique_ptr<TfrmSimpleTagEdit> dialog;

    // Gives a name only: no test here creates the MP3, since its cache files are enough. The home
    // path already ends in a slash.
    QString audio(const QString& name) const { return home->path() + name; }

    // Caches for a file the way a wizard leaves them, through the editor's own file names.
    void cache(const QString& file, const std::function<void(TMP3Object&)>& v2,
               const std::function<void(TMP3Object&)>& v1)
    {
        // A second dialog with the same settings works out the same cache names, so the tests need
        // not know how they are formed. OpenFile() comes first because the names depend on the
        // file.
        TfrmSimpleTagEdit probe(*services, *settings);
        probe.OpenFile(file);
        const SimpleCacheFiles files = probe.CacheFiles();
        // An empty function, passed as {}, means that no cache of this kind is made; the tests use
        // that to leave one tag out.
        if (v2) {
            TMP3Object m;
            v2(m);
            m.ID3v2().SetPresent(true);
            QVERIFY(m.SaveID3v2ToFile(files.id3v2.toStdString()));
        }
        if (v1) {
            TMP3Object m;
            v1(m);
            m.ID3v1().SetPresent(true);
            QVERIFY(m.SaveID3v1ToFile(files.id3v1.toStdString()));
        }
    }

    std::unique_ptr<TMP3Object> cached(const QString& cacheFile) const
    {
        auto m = std::make_unique<TMP3Object>();
        if (!m->LoadFromFile(cacheFile.toStdString(), false))
            qFatal("cannot read %s", qPrintable(cacheFile));
        return m;
    }

private slots:
    void init()
    {
        home = std::make_unique<ScopedOrvaneHome>();
        settings = std::make_unique<TRegObject>(home->path() + "test.ini");
        // Set before a dialog is made, so that the cache files land in the test's own folder.
        settings->SetTempFolder(home->path());
        services = std::make_unique<FakeServices>();
        dialog = std::make_unique<TfrmSimpleTagEdit>(*services, *settings);
    }

    // The dialog was built on the services and settings that the next init() replaces, so it goes
    // first.
    void cleanup() { dialog.reset(); }

    // The save boxes follow the caches found. Title and comment exist in ID3v1 and stay usable;
    // remix and BPM have no place there, so they are off until the ID3v2 box is ticked.
    void anID3v1CacheAloneLeavesTheID3v2FieldsOff()
    {
        cache(audio("a.mp3"), {}, [](TMP3Object& m) {
            m.SetV1Title("v1 only");
            m.SetV1Comment("a comment");
        });
        dialog->Prepare();
        dialog->OpenFile(audio("a.mp3"));
        QVERIFY(dialog->SaveID3v1Box()->isChecked());
        QVERIFY(!dialog->SaveID3v2Box()->isChecked());
        QCOMPARE(dialog->Field(F::Title)->Text(), QString("v1 only"));
        QVERIFY(dialog->Field(F::Title)->isEnabled());
        QVERIFY(dialog->Field(F::Comment)->isEnabled());
        QVERIFY(!dialog->Field(F::Remix)->isEnabled());
        QVERIFY(!dialog->findChild<QPushButton*>("btnBPMEdit")->isEnabled());
        dialog->SaveID3v2Box()->setChecked(true);
        QVERIFY(dialog->Field(F::Remix)->isEnabled());
    }

    void okChangesOnlyTheEditedFieldsOfTheCachedTag()
    {
        cache(audio("b.mp3"),
              [](TMP3Object& m) {
                  m.SetFrameText("TIT2", "small rooms");
                  m.SetFrameText("TMED", "(DIG)Vinyl rip");
                  m.SetUserTextCount(1);
                  m.SetUserText(0, "MOOD", "calm");
              },
              {});
        dialog->Prepare();
        dialog->OpenFile(audio("b.mp3"));
        // Read before the edits, as SaveCachedTags() below rewrites this same file.
        const auto before = cached(dialog->CacheFiles().id3v2);
        // The cast is unchecked and holds only while the title field is a combo box; the line edit
        // inside it is needed for typing.
        auto* title = static_cast<TLabelledComboBox*>(dialog->Field(F::Title));
        title->Editor()->lineEdit()->selectAll();
        // The new title differs from the cached one in case alone, and that must count as an edit.
        QTest::keyClicks(title->Editor()->lineEdit(), "Small Rooms");
        // Replaces the counting with a fixed result, so the button can be clicked without any
        // audio.
        dialog->countBPM = [] { return std::optional<QString>("95.5"); };
        dialog->findChild<QPushButton*>("btnBPMEdit")->click();
        // Taking over a counted value also turns on the field's save box, without which the BPM
        // would not be written.
        QVERIFY(dialog->Field(F::BPM)->IsSaved());
        QVERIFY(dialog->SaveCachedTags());

        const auto m = cached(dialog->CacheFiles().id3v2);
        QCOMPARE(QString::fromStdString(m->GetTitle()), QString("Small Rooms"));
        // The whole part is padded to three digits, so 95.5 starts with 095; the rest of the text
        // is not compared.
        QCOMPARE(QString::fromStdString(m->GetBPM()).left(3), QString("095"));
        QCOMPARE(m->UserTextCount(), 1);
        // The media frame's own text is kept although the list could not show it.
        QCOMPARE(m->GetMediaText(), before->GetMediaText());
        QCOMPARE(m->GetMediaType(), before->GetMediaType());
        // No ID3v1 cache was there and its box stayed off: none is made.
        QVERIFY(!QFile::exists(dialog->CacheFiles().id3v1));
    }

    void aLockedFieldKeepsItsValueForTheNextFile()
    {
        cache(audio("c.mp3"), [](TMP3Object& m) { m.SetFrameText("TALB", "cached album"); }, {});
        dialog->Prepare();
        dialog->Field(F::Album)->SetText("Shared album");
        dialog->Field(F::Album)->SetLocked(true);
        dialog->Field(F::Artist)->SetText("not locked");
        // The second Prepare() is the step to the next file: it empties the artist but leaves the
        // locked album.
        dialog->Prepare();
        QCOMPARE(dialog->Field(F::Album)->Text(), QString("Shared album"));
        QCOMPARE(dialog->Field(F::Artist)->Text(), QString());
        // This file's cache has an album of its own, "cached album". The lock wins over it in the
        // form, and the save below then writes the locked value into the cache.
        dialog->OpenFile(audio("c.mp3"));
        QCOMPARE(dialog->Field(F::Album)->Text(), QString("Shared album"));
        QVERIFY(dialog->SaveCachedTags());
        QCOMPARE(QString::fromStdString(cached(dialog->CacheFiles().id3v2)->GetAlbum()),
                 QString("Shared album"));
    }
};

QTEST_MAIN(SimpleTagEditTest)
#include "simple_tag_edit_gui_test.moc"
