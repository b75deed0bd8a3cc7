// The tag wipe wizard: the selector and field pages as the user steps through them, and the
// wipe of real files at the end.
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "batch_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "support/test_home.h"
#include "tools/ui/frm_tag_wipe_wizard.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace batchfixtures;
using W = TfrmTagWipeWizard;

namespace {

// Refuses each request to wait for a file and records its name, so a test can see which files
// needed the wait and what follows when it fails.
class RefusingServices : public FakeServices
{
public:
    QStringList asked;
    bool WaitUntilWritable(const QString& file) override
    {
        asked.append(file);
        return false;
    }
};

// Takes the write options from the stored settings; each slot sets up ScopedOrvaneHome before it
// calls this.
TagWriteOptions writeOptions()
{
    TRegObject settings;
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    return write;
}

} // namespace

class FrmTagWipeWizardTest : public QObject
{
    Q_OBJECT

private slots:
    void pagesFollowTheChoices()
    {
        ScopedOrvaneHome home;
        FakeServices services;
        W wizard(services, writeOptions());
        QVERIFY(!wizard.MainButtonEnabled()); // nothing checked
        wizard.SetKindChecked(W::KindID3v1, true);
        QVERIFY(wizard.MainButtonEnabled());
        QCOMPARE(wizard.MainButtonText(), QString("Wipe Tags"));
        // Choosing single fields adds a page for that tag kind, so the button leads on instead of
        // wiping at once.
        wizard.SetKindFieldSelection(W::KindID3v1, true);
        QCOMPARE(wizard.MainButtonText(), QString("Next"));
        wizard.SetKindChecked(W::KindLyrics3, true);
        wizard.SetKindFieldSelection(W::KindLyrics3, true);
        // ID3v1 is unchecked but Lyrics3 still has a field page, so the button must stay at
        // "Next".
        wizard.SetKindChecked(W::KindID3v1, false);
        QCOMPARE(wizard.MainButtonText(), QString("Next"));
        wizard.SetKindChecked(W::KindLyrics3, false);
        QVERIFY(!wizard.MainButtonEnabled());

        // The field choice made for ID3v1 earlier outlives unchecking it: it is not set again
        // here, and yet its page opens below.
        wizard.SetKindChecked(W::KindID3v1, true);
        wizard.SetKindChecked(W::KindID3v2, true);
        wizard.SetKindFieldSelection(W::KindID3v2, true);
        // Field pages come in a fixed order, ID3v1 before ID3v2, so the button still says "Next"
        // on the first of them.
        wizard.btnNextClick();
        QCOMPARE(wizard.CurrentPage(), int(W::ID3v1Page));
        QCOMPARE(wizard.MainButtonText(), QString("Next"));
        // "&Invert" with Artist and Year checked leaves the other five checked.
        wizard.SetFieldChecked(W::ID3v1Page, 0, true);
        wizard.SetFieldChecked(W::ID3v1Page, 3, true);
        wizard.Invert();
        QCOMPARE(wizard.Options().id3v1Fields, (QList<int>{1, 2, 4, 5, 6}));
        wizard.btnNextClick();
        QCOMPARE(wizard.CurrentPage(), int(W::ID3v2Page));
        // No field page follows this one, so a further click would start the wipe.
        QCOMPARE(wizard.MainButtonText(), QString("Finish"));
        wizard.SelectAll();
        // The number of fields on the ID3v2 page; it has to change whenever a field is added or
        // removed there.
        QCOMPARE(wizard.Options().id3v2Fields.size(), 59);
        wizard.ClearAll();
        QVERIFY(wizard.Options().id3v2Fields.isEmpty());
        wizard.btnPreviousClick();
        QCOMPARE(wizard.CurrentPage(), int(W::ID3v1Page));
        wizard.btnPreviousClick();
        QCOMPARE(wizard.CurrentPage(), int(W::SelectorPage));
        // Going back keeps the choices, so the selector page still leads to field pages.
        QCOMPARE(wizard.MainButtonText(), QString("Next"));
        // 0 is the value a QDialog has before it is accepted or rejected.
        QCOMPARE(wizard.result(), 0); // nothing run yet
    }

    void finishWipesTheFiles()
    {
        ScopedOrvaneHome home;
        QTemporaryDir dir;
        // The COMM body is an encoding byte, the language "eng", an empty description closed by a
        // zero, and the text "c".
        const ByteVector tag = tagV23({frameV23("TIT2", textBody("T")),
                                       frameV23("COMM", ByteVector{0, 'e', 'n', 'g', 0, 'c'})},
                                      100);
        const ByteVector audio = frames(StreamSpec{});
        const QString a = dir.path() + "/a.mp3", b = dir.path() + "/b.mp3";
        // Only a ends in an ID3v1 tag. For b that kind is checked too but absent, which must not
        // count as an error.
        QVERIFY(writeFile(a, cat({tag, audio, id3v1()})));
        QVERIFY(writeFile(b, cat({tag, audio})));
        FakeServices services;
        W wizard(services, writeOptions());
        wizard.AddFile(a);
        wizard.AddFile(b);
        QStringList told;
        wizard.inform = [&](const QString& m) { told.append(m); };
        wizard.SetKindChecked(W::KindID3v1, true);
        wizard.SetKindChecked(W::KindID3v2, true);
        // ID3v1 has no field choice and goes as a whole, so the first click leads straight to the
        // ID3v2 page and the second runs the wipe.
        wizard.SetKindFieldSelection(W::KindID3v2, true);
        wizard.btnNextClick();
        // Checked fields are the ones wiped: COMM goes, and the unchecked title must survive.
        wizard.SetFieldChecked(W::ID3v2Page, 47, true); // Comments
        wizard.btnNextClick();
        QCOMPARE(wizard.result(), int(QDialog::Accepted));
        QVERIFY(told.isEmpty());
        QCOMPARE(services.commands, QStringList{"Deleting tags..."});
        QCOMPARE(services.progressTexts, (QStringList{"File 1 of 2", "File 2 of 2"}));
        for (const QString& f : {a, b}) {
            const ByteVector now = readFile(f);
            // The ID3v2 tag keeps its full size although a frame was removed, so the audio does
            // not move; a is shorter only by its ID3v1 tag.
            QCOMPARE(now.size(), tag.size() + audio.size());
            QVERIFY(contains(now, frameV23("TIT2", textBody("T"))));
            QVERIFY(!contains(now, ByteVector{'C', 'O', 'M', 'M'}));
        }
    }

    void aFileThatCannotBeWrittenIsReportedAndTheRestGoOn()
    {
        ScopedOrvaneHome home;
        QTemporaryDir dir;
        const ByteVector audio = frames(StreamSpec{});
        const QString a = dir.path() + "/a.mp3", b = dir.path() + "/b.mp3";
        // Each file carries just one of the two kinds, so the tag that needs a rewrite and the one
        // removed in place are told apart by file name.
        QVERIFY(writeFile(a, cat({id3v2(100), audio})));
        QVERIFY(writeFile(b, cat({audio, id3v1()})));
        RefusingServices services;
        W wizard(services, writeOptions());
        wizard.AddFile(a);
        wizard.AddFile(b);
        QStringList told;
        wizard.inform = [&](const QString& m) { told.append(m); };
        wizard.SetKindChecked(W::KindID3v2, true);
        wizard.SetKindChecked(W::KindID3v1, true);
        // Neither kind has a field choice, so this single click already runs the wipe.
        wizard.btnNextClick();
        // Removing the ID3v2 tag rewrites the file, which the player may hold; the ID3v1 tag
        // goes in place.
        QCOMPARE(services.asked, QStringList{a});
        QCOMPARE(told.size(), 1);
        QVERIFY(told[0].startsWith("Orvane was unable to delete the tags for file: \r\r" + a));
        // The refusal comes before anything is written: a is unchanged byte for byte.
        QCOMPARE(readFile(a), cat({id3v2(100), audio}));
        // b comes after the failed file and is still wiped, although these services would have
        // refused a wait for it too.
        QCOMPARE(readFile(b), audio);
    }
};

QTEST_MAIN(FrmTagWipeWizardTest)
#include "frm_tag_wipe_wizard_gui_test.moc"
