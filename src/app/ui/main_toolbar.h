#pragma once

#include <QPixmap>
#include <QToolBar>

class PlayerBar;
class QLabel;
class TSkinObject;
struct MainActions;

// The bottom tool bar: the show/hide handle, the ten command buttons and the player bar. A click
// on the handle collapses the bar to the handle alone or brings it back.
class MainToolbar : public QToolBar
{
    Q_OBJECT
public:
    MainToolbar(const MainActions& actions, QWidget* parent = nullptr);

    PlayerBar* Player() const { return m_playerBar; }
    void ApplySkin(const TSkinObject& skin);
    bool IsCollapsed() const { return m_collapsed; }
    void SetCollapsed(bool collapsed);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_handle;
    PlayerBar* m_playerBar;
    QList<QAction*> m_buttons;
    QAction* m_box;
    QImage m_handleNormal;
    QImage m_handleCollapsed;
    QPixmap m_background;
    bool m_collapsed = false;
};
