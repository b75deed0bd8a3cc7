#pragma once

#include "tools/bpm_counter.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The beats-per-minute counter: the user taps "&Beat" (the default button, so Enter taps; Space
// taps while it has the focus) along with the music and reads the tempo. An editor opens it and,
// when it closes with OK, puts GetBPMText() into its BPM field.
class TfrmBPM : public QDialog
{
    Q_OBJECT
public:
    // Tests pass a clock; the window's own is monotonic.
    explicit TfrmBPM(QWidget* parent = nullptr, TBPMCounter::Clock clock = {});

    QString GetBPMText() const;
    const TBPMCounter& Counter() const { return m_counter; }

    // Run by the timer every 50 ms while counting: the elapsed time and the beats.
    void TimerTick();

private:
    void beatClick();
    void stopClick();
    void clearClick();
    void showCount();

    TBPMCounter m_counter;
    QLineEdit* m_bpmEdit;
    QLabel* m_timeLabel;
    QLabel* m_beatsLabel;
    QPushButton* m_beat;
    QPushButton* m_stop;
    QPushButton* m_clear;
    QTimer* m_timer;
};
