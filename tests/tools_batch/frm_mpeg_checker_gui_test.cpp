// The MPEG checker's window: the check runs by itself when the window is first shown, with the
// progress window's texts, the report page lists every file, and the report is saved.
#include "batch_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "tools/ui/frm_mpeg_checker.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

using namespace batchfixtures;

class FrmMpegCheckerTest : public QObject
{
    Q_OBJECT

private slots:
    void checksOnFirstShowAndSavesTheReport()
    {
        QTemporaryDir dir;
        const QString good = dir.path() + "/good.mp3";
        // The report is HTML, so the ampersand has to be escaped there for the browser's plain
        // text to show the name unchanged.
        const QString bad = dir.path() + "/bad & worse.mp3";
        const ByteVector chain = frames(StreamSpec{});
        QVERIFY(writeFile(good, chain));
        // The 200 zero bytes after the last frame are what the report's "No MPEG Sync nibbles"
        // refers to.
        QVERIFY(writeFile(bad, cat({chain, ByteVector(200, 0)})));

        FakeServices services;
        TfrmMPEGChecker window(services);
        window.AddFile(good);
        window.AddFile(bad);
        QStringList errors;
        window.showError = [&](const QString& m) { errors.append(m); };
        auto* save = window.findChild<QPushButton*>("btnSave");
        // The pointer is tested first, so a renamed button fails the check instead of crashing.
        // Saving stays off until there is a report.
        QVERIFY(save && !save->isEnabled());
        window.show();
        // Retries while the event loop runs, because the check starts by itself and its results
        // need not be there when show() returns.
        QTRY_COMPARE(int(window.Results().size()), 2);
        QCOMPARE(services.commands, QStringList{"Checking MPEG syncs..."});
        QCOMPARE(services.progressTexts, (QStringList{"File 1 of 2", "File 2 of 2"}));
        QVERIFY(!services.progressOpen);
        QVERIFY(save->isEnabled());
        const QString shown = window.Browser()->toPlainText();
        QVERIFY(shown.contains("bad & worse.mp3"));
        QVERIFY(shown.contains("No MPEG Sync nibbles"));
        QVERIFY(shown.contains("2 file(s) checked."));

        // Shown again: the check is not run twice.
        window.hide();
        window.show();
        // Gives a wrongly queued second check time to run; it would raise the number of progress
        // texts from two to four.
        QTest::qWait(20);
        QCOMPARE(services.progressTexts.size(), 2);

        const QString report = dir.path() + "/report.html";
        window.askSaveFileName = [&] { return report; };
        save->click();
        const ByteVector written = readFile(report);
        // Compares bytes, so the file must hold exactly the report's UTF-8 form, with no added
        // mark or changed line ends.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(written.data()), int(written.size())),
                 window.ReportHtml().toUtf8());
        QVERIFY(errors.isEmpty());

        // The parent folder does not exist, so the file cannot be opened for writing and the
        // failure has to reach showError.
        window.askSaveFileName = [&] { return dir.path() + "/no such folder/report.html"; };
        save->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].startsWith("Cannot write the report to "));

        window.askSaveFileName = [] { return QString(); }; // Cancel writes nothing
        save->click();
        // Still the one error from the failed save: an empty name counts as Cancel and is not
        // reported.
        QCOMPARE(errors.size(), 1);
    }
};

QTEST_MAIN(FrmMpegCheckerTest)
#include "frm_mpeg_checker_gui_test.moc"
