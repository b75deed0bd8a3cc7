// The text-encoding fix's window: nothing is written without a preview of the current options,
// unchecked files are left alone, and the checked ones get their texts as Unicode frames.
#include "base/files/local_path.h"
#include "explorer/explorer_window_fakes.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"
#include "tools/ui/frm_fix_encoding.h"
#include "tools_batch/batch_fixtures.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using namespace batchfixtures;

namespace {

// A file whose ID3v1 title holds the text in the code page.
ByteVector fileWithTitle(const char* title, CodePage page)
{
    const QByteArray bytes = *EncodeText(QString::fromUtf8(title), page);
    ByteVector v1 = id3v1(std::string(bytes.constData(), std::size_t(bytes.size())));
    return cat({frames(StreamSpec{}), v1});
}

std::string titleOf(const QString& file)
{
    TMP3Object m;
    return m.LoadFromFile(LocalPath(file), false) ? m.GetFrameText("TIT2") : "(unreadable)";
}

} // namespace

class FrmFixEncodingTest : public QObject
{
    Q_OBJECT

private slots:
    void previewGuardsTheFixAndUncheckedFilesStay()
    {
        ScopedOrvaneHome home;
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.mp3", b = dir.path() + "/b.mp3",
                      c = dir.path() + "/c.mp3";
        QVERIFY(writeFile(a, fileWithTitle("Группа крови", CodePage::Koi8R)));
        QVERIFY(writeFile(b, fileWithTitle("Звезда по имени Солнце", CodePage::Windows1251)));
        const ByteVector plain = fileWithTitle("Plain title", CodePage::Latin1);
        QVERIFY(writeFile(c, plain));
        const ByteVector bBefore = readFile(b);

        FakeServices services;
        TagWriteOptions write;
        write.commit.cacheFolder = dir.path() + "/cache/";
        TfrmFixEncoding window(services, write);
        QStringList told;
        window.inform = [&](const QString& m) { told.append(m); };
        for (const QString& f : {a, b, c})
            window.AddFile(f);
        QVERIFY(!window.FixEnabled());

        // Guessing is the default: each file is read in its own code page.
        QCOMPARE(window.Options().source, EncodingFixOptions::Source::Auto);
        QCOMPARE(window.Options().id3v1, EncodingFixOptions::ID3v1::Keep);
        window.btnPreviewClick();
        QVERIFY(window.FixEnabled());
        QTreeWidget* list = window.PreviewList();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(0)->childCount(), 1);
        QCOMPARE(list->topLevelItem(0)->child(0)->text(0), QString("TIT2"));
        QCOMPARE(list->topLevelItem(0)->child(0)->text(2), QString::fromUtf8("Группа крови"));
        QCOMPARE(list->topLevelItem(2)->text(1), QString("Nothing to fix"));

        // Other options: the preview goes and "Fix" waits for a new one.
        window.SetRefreshID3v1(true);
        QVERIFY(!window.FixEnabled());
        QCOMPARE(list->topLevelItemCount(), 0);
        window.SetRefreshID3v1(false);
        window.btnPreviewClick();

        list->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
        window.btnFixClick();
        QVERIFY(told.isEmpty());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(QString::fromStdString(titleOf(a)), QString::fromUtf8("Группа крови"));
        QVERIFY(readFile(b) == bBefore);
        QVERIFY(readFile(c) == plain);
        QVERIFY(!services.progressTexts.isEmpty()); // the files went through the progress window
    }

    void aChosenCodePageIsUsedForEveryFile()
    {
        ScopedOrvaneHome home;
        QTemporaryDir dir;
        const QString a = dir.path() + "/a.mp3";
        QVERIFY(writeFile(a, fileWithTitle("Ночь", CodePage::Koi8R)));
        FakeServices services;
        TagWriteOptions write;
        write.commit.cacheFolder = dir.path() + "/cache/";
        TfrmFixEncoding window(services, write);
        window.AddFile(a);
        window.SetGuess(false);
        window.SetCodePage(CodePage::Windows1251);
        window.btnPreviewClick();
        // KOI8-R bytes read as Windows-1251: what the user asked for, shown before it is done.
        const QString shown = window.PreviewList()->topLevelItem(0)->child(0)->text(2);
        QCOMPARE(shown, *DecodeBytes(*EncodeText(QString::fromUtf8("Ночь"), CodePage::Koi8R),
                                     CodePage::Windows1251));
        window.btnFixClick();
        QCOMPARE(QString::fromStdString(titleOf(a)), shown);
    }
};

QTEST_MAIN(FrmFixEncodingTest)
#include "frm_fix_encoding_gui_test.moc"
