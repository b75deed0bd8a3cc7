/*
 * Runs the startup sequence, the splash window and the text viewer inside the test process with a
 * real event loop. Message boxes are answered by a MessageBoxAnswerer, which has to exist before
 * the call that opens the box and which records the texts shown. Timers observe what happens while
 * a call such as RunOrvane or Wait has not yet returned. The viewer tests compare bytes on disk
 * with what was loaded or typed.
 */
#include "gui_fakes.h"

#include "app/startup/database_check.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_splash.h"
#include "app/ui/frm_text_viewer.h"
#include "app/ui/orvane_startup.h"

#include <QFile>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void failedDatabaseTestWritesFourLinesAndOpensNoWindow()
    {
        GuiHome home;
        DatabaseEngineDetection missing = SystemDatabaseEngineDetection();
        // An empty optional means that no engine was found. The other members keep the system's
        // detection.
        missing.detectAdo = [] { return std::optional<QString>(); };
        bool windowSeen = false;
        QTimer watch;
        // The timer fires only while events are processed, for instance while the message box is
        // open. The box itself is expected and therefore left out; another visible top-level
        // window sets the flag for good.
        connect(&watch, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                windowSeen |= widget->isVisible() && !qobject_cast<QMessageBox*>(widget);
        });
        watch.start(5);
        MessageBoxAnswerer answers({QMessageBox::Ok});
        // A failed database test ends the run with exit code 1 after one message box.
        QCOMPARE(RunOrvane(missing), 1);
        QVERIFY(!windowSeen);
        QCOMPARE(answers.texts.size(), 1);

        QFile log(home.path() + "orvane.log");
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        QVERIFY(lines[0].endsWith("][Orvane]Log started."));
        QVERIFY(lines[1].endsWith("][Orvane]Database test FAILED."));
        QVERIFY(lines[2].endsWith("][Orvane]Database error message report:"));
        QVERIFY(lines[3].contains("][Orvane]"));
        // Counts log entries by their "][" separator instead of counting lines, so an error
        // message with line breaks of its own would still be one entry.
        QCOMPARE(text.count("]["), 4);
        QVERIFY(!text.contains("Application initiated."));
    }

    void splashStagesAndFileProgress()
    {
        TfrmSplash splash;
        QCOMPARE(splash.size(), QSize(500, 375));
        const char* texts[] = {"Status: Initializing application", "Status: Connecting to database",
                               "Status: Reading skin", "Status: Reading registry",
                               "Status: Reloading windows"};
        for (int stage = 0; stage <= 4; ++stage) {
            splash.SetStage(stage);
            // The bar grows by 40 pixels per stage, from 40 at stage 0 to 200 at stage 4.
            QCOMPARE(splash.StageIndicatorWidth(), 40 * stage + 40);
            QCOMPARE(splash.StatusText(), texts[stage]);
        }
        splash.ShowFileProgress();
        splash.SetFileRange(2);
        splash.StepFile();
        splash.StepFile();
        splash.StepFile(); // never past the range
        QCOMPARE(splash.FileProgressValue(), 2);
        splash.SetFileText("File 1 of 9");
        QCOMPARE(splash.FileText(), "File 1 of 9");
        bool stopped = false;
        splash.SetStopHandler([&] { stopped = true; });
        splash.btnStopClick();
        QVERIFY(stopped);
        // The variable is read at each call: the same function gives 0 while it is set and the
        // default of 2000 once it is removed.
        qputenv("ORVANE_SPLASH_MS", "0");
        QCOMPARE(SplashWaitMilliseconds(), 0);
        qunsetenv("ORVANE_SPLASH_MS");
        QCOMPARE(SplashWaitMilliseconds(), 2000);
    }

    void splashIsPaintedAndFillsDuringTheWait()
    {
        TfrmSplash splash;
        splash.show();
        splash.SetStage(0);
        struct PaintCounter : QObject {
            int paints = 0;
            // Installed on the application, the filter sees events for its widgets before they do.
            // Returning false lets them through, so counting does not stop the painting.
            bool eventFilter(QObject*, QEvent* event) override
            {
                paints += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter;
        qApp->installEventFilter(&counter);
        int paintsMidway = -1, widthMidway = -1;
        // Fires halfway through the wait, provided that Wait processes events. If it merely slept,
        // both values would still be -1 when they are checked.
        QTimer::singleShot(200, [&] {
            paintsMidway = counter.paints;
            widthMidway = splash.StageIndicatorWidth();
        });
        splash.Wait(400);
        qApp->removeEventFilter(&counter);
        QVERIFY(paintsMidway > 0);
        // Stage 0 starts at 40 and stage 1 stands at 80, so the wait fills the gap between them.
        // The open range allows for a timer that fires early or late.
        QVERIFY(widthMidway > 40 && widthMidway < 80);
        QCOMPARE(splash.StageIndicatorWidth(), 80);
    }

    void textViewerAsksBeforeLosingChanges()
    {
        GuiHome home;
        const QString path = home.path() + "notes.txt";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("first line\nsecond line\n");
        file.close();

        auto* viewer = new TfrmTextViewer;
        QVERIFY(viewer->LoadFile(path));
        QVERIFY(!viewer->IsChanged());
        QCOMPARE(viewer->Editor()->toPlainText(), "first line\nsecond line\n");
        viewer->mnuNewClick(); // unchanged: nothing happens
        QCOMPARE(viewer->Editor()->toPlainText(), "first line\nsecond line\n");

        viewer->Editor()->appendPlainText("third");
        QVERIFY(viewer->IsChanged());
        {
            // The inner blocks limit an answerer to one question, so its recorded texts belong to
            // that step alone.
            MessageBoxAnswerer answers({QMessageBox::Cancel});
            viewer->mnuNewClick();
            QCOMPARE(answers.texts, QStringList{"Would you like to save your changes?"});
            QVERIFY(!viewer->Editor()->toPlainText().isEmpty());
        }
        {
            // Opening another file does not drop the changes unasked.
            MessageBoxAnswerer answers({QMessageBox::Cancel});
            viewer->mnuOpenClick();
            QCOMPARE(answers.texts, QStringList{"Would you like to save your changes?"});
            // Cancel must end the command before another file is loaded, so the unsaved line is
            // still there.
            QVERIFY(viewer->Editor()->toPlainText().endsWith("third"));
        }
        {
            MessageBoxAnswerer answers({QMessageBox::Cancel});
            viewer->show();
            // A cancelled question makes close() return false and keeps the viewer usable for the
            // save below. Closing asks with a different text from New and Open.
            QVERIFY(!viewer->close());
            QCOMPARE(answers.texts, QStringList{"Save document?"});
        }
        QVERIFY(viewer->SaveFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The loaded text ends with a line end, so the editor has an empty last paragraph and
        // "third" is appended after it; that explains the blank line. Saving adds the final line
        // end that the text lacks.
        QCOMPARE(file.readAll(), "first line\nsecond line\n\nthird\n");
        QVERIFY(viewer->close()); // saved: closes without asking
        QCOMPARE(TfrmTextViewer::FileFilter().split(";;").size(), 7);
        QVERIFY(TfrmTextViewer::FileFilter().startsWith("Text files (*.txt);;Info files (*.nfo)"));
    }

    void textViewerSavesTheBytesItLoaded()
    {
        GuiHome home;
        const QString path = home.path() + "album.nfo";
        // Box drawing of an old code page, a no-break space, CR LF line ends: not UTF-8.
        const QByteArray original("\xC9\xCD\xBB\r\n\xBA\xA0\xE4\xBA\r\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
        file.close();

        TfrmTextViewer viewer;
        QVERIFY(viewer.LoadFile(path));
        // Saving cannot simply write toPlainText() as UTF-8: that call turns a no-break space into
        // a plain space and line ends into LF, so both 0xA0 and CR LF would be lost.
        QVERIFY(viewer.SaveFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        file.close();

        viewer.Editor()->appendPlainText("end");
        // A soft line break (Shift+Return) is a line end in the file, not a reason for UTF-8.
        viewer.Editor()->moveCursor(QTextCursor::End);
        QTest::keyClick(viewer.Editor(), Qt::Key_Return, Qt::ShiftModifier);
        QVERIFY(viewer.SaveFile(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The appended paragraph brings one CR LF before "end" and the soft break gives the one
        // after it. As the text then already ends with a line end, no second one is added.
        QCOMPARE(file.readAll(), original + "\r\nend\r\n");
    }
};

QTEST_MAIN(StartupTest)
#include "startup_gui_test.moc"
