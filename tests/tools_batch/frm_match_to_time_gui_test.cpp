// Match to time over a real file list: the rows chosen, the row whose file is gone left as it
// was, the messages, and the target from the window's choices.
#include "base/settings/reg_object.h"
#include "batch_fixtures.h"
#include "explorer/explorer_window_fakes.h"
#include "explorer/ui/mp3_list_view.h"
#include "support/test_home.h"
#include "tools/ui/frm_match_to_time.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace batchfixtures;

class FrmMatchToTimeTest : public QObject
{
    Q_OBJECT

private slots:
    void selectsFirstFitAndKeepsUnreadableRows()
    {
        // Must outlive the settings object, the list and the window, hence its place at the top.
        ScopedOrvaneHome home;
        TRegObject settings;
        QTemporaryDir dir;
        // Xing frame counts of 40:00, 40:00, 30:00 and 10:00 at 1152 samples of 44100 Hz.
        const std::uint32_t counts[] = {91875, 91875, 68906, 22969};
        TMP3ListView list(settings, TLvMode::lmMP3E);
        list.SetErrorReporter([](const QString&) {});
        list.LoadLayout();
        for (int i = 0; i < 4; ++i) {
            const QString file = dir.path() + QString("/%1.mp3").arg(i);
            QVERIFY(writeFile(file, framesWithXing(StreamSpec{}, counts[i])));
            QCOMPARE(list.AddFile(file), i);
        }
        // Row 3 is selected before its file disappears, so that "left as it was" means still
        // selected and cannot be confused with a row that was never picked.
        list.selectionModel()->select(list.model()->index(3, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QVERIFY(QFile::remove(dir.path() + "/3.mp3")); // its row stays selected

        FakeServices services;
        TmatchtoTimeForm window(services, {});
        QStringList told;
        window.inform = [&](const QString& m) { told.append(m); };
        window.SetListView(&list);
        // Choice 1 stands for 74 minutes, 74 * 60 = 4440 seconds.
        window.SetTotalTimeChoice(1);
        QCOMPARE(window.TargetSeconds(), std::int64_t(4440));
        window.OkBtnClick();
        // Row 0 brings the total to 2400. Row 1 would make 4800, which is over 4440, so it is
        // passed over, and row 2 makes 4200. Row 3 cannot be read and keeps the selection it had.
        QCOMPARE(list.SelectedRows(), (QList<int>{0, 2, 3}));
        // The error for the missing file comes first, the total last.
        QCOMPARE(told.size(), 2);
        QVERIFY(told[0].startsWith("Match to time error.\r\n\r\nMessage: "));
        // 2400 + 1800 = 4200 seconds, without row 3 although it is selected. Row 2's 68906 frames
        // last 1799.99 seconds, so cutting the fraction instead of rounding would give 69:59 here.
        QCOMPARE(told[1], QString("A total time of 70:00 was selected."));
        // One text for each row, the unreadable one included.
        QCOMPARE(services.progressTexts.size(), 4);
        QCOMPARE(window.result(), int(QDialog::Accepted));

        // 1500 minutes are 90000 seconds, more than a 16-bit count could hold. The user's own
        // minutes replace the fixed choice, so the two inputs swap their enabled state.
        window.SetUserDefinedMinutes(true, 1500);
        QCOMPARE(window.TargetSeconds(), std::int64_t(90000));
        QVERIFY(!window.findChild<QWidget*>("totalTime")->isEnabled());
        QVERIFY(window.findChild<QWidget*>("minutes")->isEnabled());
    }

    void aStopChangesNoSelection()
    {
        ScopedOrvaneHome home;
        TRegObject settings;
        QTemporaryDir dir;
        TMP3ListView list(settings, TLvMode::lmMP3E);
        list.SetErrorReporter([](const QString&) {});
        list.LoadLayout();
        for (int i = 0; i < 3; ++i) {
            const QString file = dir.path() + QString("/%1.mp3").arg(i);
            // 1000 frames last about 26 seconds, so all three rows together come to about 78
            // seconds and a run that finished could pick more than the one row selected below.
            QVERIFY(writeFile(file, framesWithXing(StreamSpec{}, 1000)));
            list.AddFile(file);
        }
        list.selectionModel()->select(list.model()->index(1, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
        FakeServices services;
        // Makes the fake services report a stop while the play times are being read.
        services.cancelAfterSteps = true;
        TmatchtoTimeForm window(services, {});
        QStringList told;
        window.inform = [&](const QString& m) { told.append(m); };
        window.SetListView(&list);
        window.OkBtnClick();
        // The selection is written only after a complete run; a stop leaves row 1 as the sole
        // selected row and shows neither an error nor a total.
        QCOMPARE(list.SelectedRows(), QList<int>{1});
        QVERIFY(told.isEmpty());
    }
};

QTEST_MAIN(FrmMatchToTimeTest)
#include "frm_match_to_time_gui_test.moc"
