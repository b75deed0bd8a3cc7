/*
 * Takes the BPM form through one cycle of start, second tap, stop and clear, checking the labels
 * and the enabled buttons after each step. The form reads its time from a local variable through a
 * callback, so rates come out exact without waiting. Each step starts from the state the one
 * before left.
 */
#include "tools/ui/frm_bpm.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class FrmBpmTest : public QObject
{
    Q_OBJECT
private slots:
    void buttonsFollowTheCount()
    {
        // Declared before the form, whose callback holds a reference to it, so that it outlives
        // the form.
        qint64 clock = 0;
        TfrmBPM form(nullptr, [&clock] { return clock; });
        auto* bpm = form.findChild<QLineEdit*>("bpmEdit");
        auto* time = form.findChild<QLabel*>("timeLabel");
        auto* beats = form.findChild<QLabel*>("beatsLabel");
        auto* beat = form.findChild<QPushButton*>("beat");
        auto* stop = form.findChild<QPushButton*>("Stop");
        auto* clear = form.findChild<QPushButton*>("ClearBtn");
        auto* timer = form.findChild<QTimer*>("Timer");
        // QVERIFY leaves the function on failure, so a renamed child stops the test before its
        // null pointer is used.
        QVERIFY(bpm && time && beats && beat && stop && clear && timer);

        QCOMPARE(form.windowTitle(), QString("Orvane - Beats Per Minute Counter"));
        QCOMPARE(form.findChild<QLabel*>("heading")->text(), QString("Beats Per Minute Counter"));
        QVERIFY(bpm->isReadOnly() && bpm->text().isEmpty());
        QCOMPARE(time->text(), QString("00:00"));
        QCOMPARE(beats->text(), QString("0"));
        QVERIFY(beat->isDefault());
        QVERIFY(!stop->isEnabled() && clear->isEnabled());
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), 50);

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Enter taps: the first tap starts the count.
        QTest::keyClick(&form, Qt::Key_Return);
        QVERIFY(timer->isActive());
        QVERIFY(stop->isEnabled() && !clear->isEnabled());

        clock = 500;
        // Called directly, so the labels are refreshed at the chosen time and not when the 50 ms
        // timer happens to fire.
        form.TimerTick();
        QCOMPARE(beats->text(), QString("1"));
        beat->click();
        const QString point = QLocale().decimalPoint();
        // Taps at 0 and 500 ms are one interval apart: 60000 / 500 = 120 beats a minute.
        QCOMPARE(bpm->text(), "120" + point + "00");
        clock = 1500;
        form.TimerTick();
        QCOMPARE(time->text(), QString("00:01"));
        QCOMPARE(beats->text(), QString("2"));

        stop->click();
        QVERIFY(!timer->isActive());
        QVERIFY(!stop->isEnabled() && clear->isEnabled());
        QCOMPARE(form.GetBPMText(), "120" + point + "00");

        clear->click();
        QVERIFY(bpm->text().isEmpty());
        QCOMPARE(time->text(), QString("00:00"));
        QCOMPARE(beats->text(), QString("0"));
        // With no count the text is the bare decimal point of the locale, although the field
        // itself is empty.
        QCOMPARE(form.GetBPMText(), point);
        QVERIFY(!stop->isEnabled() && clear->isEnabled());
    }
};

QTEST_MAIN(FrmBpmTest)
#include "frm_bpm_gui_test.moc"
