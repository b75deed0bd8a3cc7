#pragma once

#include <QStatusBar>

class QLabel;

// The main window's status bar: panel 0 (75 pixels, centred) the player time, panel 1 the play
// state, panel 2 unused. A click on the time panel reports a request to switch the time mode.
class MainStatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit MainStatusBar(QWidget* parent = nullptr);

    void SetTimeText(const QString& text);
    void SetStateText(const QString& text);
    QString TimeText() const;
    QString StateText() const;

signals:
    void timePanelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_time;
    QLabel* m_state;
    QLabel* m_unused;
};
