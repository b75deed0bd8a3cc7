/*
 * Button clicks drive a beat counter, and a timer copies its elapsed time and beat count into the
 * labels. The window is either idle or counting: the first beat starts the timer, turns Stop on
 * and Clear off, and Stop reverses all three. The tempo is rewritten on beats and emptied by
 * Clear, while the timer leaves it alone.
 */
#include "tools/ui/frm_bpm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// In milliseconds: 1000 / 50 gives about twenty label updates a second.
constexpr int kTimerInterval = 50;
}

TfrmBPM::TfrmBPM(QWidget* parent, TBPMCounter::Clock clock)
    : QDialog(parent), m_counter(std::move(clock)), m_bpmEdit(new QLineEdit(this)),
      m_timeLabel(new QLabel("00:00", this)), m_beatsLabel(new QLabel("0", this)),
      m_beat(new QPushButton("&Beat", this)), m_stop(new QPushButton("&Stop", this)),
      m_clear(new QPushButton("C&lear", this)), m_timer(new QTimer(this))
{
    setObjectName("frmBPM");
    setWindowTitle("Orvane - Beats Per Minute Counter");

    auto* heading = new QLabel("Beats Per Minute Counter", this);
    heading->setObjectName("heading");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    heading->setFont(bold);

    m_bpmEdit->setObjectName("bpmEdit");
    m_bpmEdit->setReadOnly(true);
    // Keeps a click or Tab from moving the focus here, where Space would no longer tap the beat.
    m_bpmEdit->setFocusPolicy(Qt::NoFocus);
    m_timeLabel->setObjectName("timeLabel");
    m_beatsLabel->setObjectName("beatsLabel");
    auto* bpmCaption = new QLabel("Beats per minute", this);
    bpmCaption->setBuddy(m_bpmEdit);
    auto* fields = new QFormLayout;
    fields->addRow(bpmCaption, m_bpmEdit);
    fields->addRow("Elapsed time", m_timeLabel);
    fields->addRow("Beats", m_beatsLabel);

    m_beat->setObjectName("beat");
    m_stop->setObjectName("Stop");
    m_clear->setObjectName("ClearBtn");
    m_beat->setDefault(true);
    m_stop->setEnabled(false);
    auto* counting = new QHBoxLayout;
    counting->addWidget(m_beat);
    counting->addWidget(m_stop);
    counting->addWidget(m_clear);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("buttons");
    // Enter belongs to "&Beat".
    for (QAbstractButton* button : buttons->buttons()) {
        // Push buttons in a dialog are auto-default: one that has the focus takes Enter over from
        // the default button. Without this, Enter could close the window in the middle of tapping.
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    }
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* page = new QVBoxLayout(this);
    page->addWidget(heading);
    page->addLayout(fields);
    page->addLayout(counting);
    page->addWidget(buttons);

    m_timer->setObjectName("Timer");
    m_timer->setInterval(kTimerInterval);
    connect(m_timer, &QTimer::timeout, this, &TfrmBPM::TimerTick);
    connect(m_beat, &QPushButton::clicked, this, &TfrmBPM::beatClick);
    connect(m_stop, &QPushButton::clicked, this, &TfrmBPM::stopClick);
    connect(m_clear, &QPushButton::clicked, this, &TfrmBPM::clearClick);
    m_beat->setFocus();
}

QString TfrmBPM::GetBPMText() const
{
    return m_counter.GetBPMText();
}

void TfrmBPM::beatClick()
{
    // Asked before Beat(), because this tap may itself begin the count.
    const bool starting = !m_counter.IsCounting();
    m_counter.Beat();
    if (starting) {
        m_timer->start();
        m_stop->setEnabled(true);
        m_clear->setEnabled(false);
    }
    m_bpmEdit->setText(m_counter.TempoText());
}

void TfrmBPM::stopClick()
{
    m_counter.Stop();
    m_timer->stop();
    m_stop->setEnabled(false);
    m_clear->setEnabled(true);
    // Stop has just been disabled and cannot keep the focus; giving it to Beat lets Space and
    // Enter start the next count.
    m_beat->setFocus();
}

void TfrmBPM::clearClick()
{
    m_counter.Clear();
    m_bpmEdit->clear();
    // Clear is enabled only while the timer is stopped, so no tick would bring the labels up to
    // date.
    showCount();
    m_beat->setFocus();
}

void TfrmBPM::TimerTick()
{
    // Tick() goes before the labels are filled, so that they read the counter after its update.
    m_counter.Tick();
    showCount();
}

void TfrmBPM::showCount()
{
    m_timeLabel->setText(m_counter.ElapsedText());
    m_beatsLabel->setText(QString::number(m_counter.Beats()));
}
