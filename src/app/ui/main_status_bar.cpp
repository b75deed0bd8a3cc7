/*
 * Lays out three labels as status bar panels and turns a left press on the time panel into the
 * timePanelClicked signal. The texts are plain strings set from outside, and the bar does not
 * switch the time mode itself.
 */
#include "app/ui/main_status_bar.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

MainStatusBar::MainStatusBar(QWidget* parent)
    : QStatusBar(parent), m_time(new QLabel(this)), m_state(new QLabel(this)),
      m_unused(new QLabel(this))
{
    setObjectName("statusbarMain");
    setSizeGripEnabled(true);
    m_time->setObjectName("panelTime");
    m_time->setFixedWidth(75);
    m_time->setAlignment(Qt::AlignCenter);
    m_time->setCursor(Qt::PointingHandCursor);
    m_time->setToolTip("Click to switch between elapsed and remaining time");
    m_time->installEventFilter(this);
    m_state->setObjectName("panelState");
    m_state->setMinimumWidth(200);
    addWidget(m_time);
    // Stretch 1 gives this panel the width left over. Panels added with addWidget can be covered
    // by a temporary showMessage text.
    addWidget(m_state, 1);
    addWidget(m_unused);
}

void MainStatusBar::SetTimeText(const QString& text)
{
    m_time->setText(text);
}

void MainStatusBar::SetStateText(const QString& text)
{
    m_state->setText(text);
}

QString MainStatusBar::TimeText() const
{
    return m_time->text();
}

QString MainStatusBar::StateText() const
{
    return m_state->text();
}

bool MainStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts to the press, not the release, and consumes it so that the label does not handle it
    // too.
    if (watched == m_time && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit timePanelClicked();
        return true;
    }
    return QStatusBar::eventFilter(watched, event);
}
