#pragma once

#include "app/player_bar/player_bar_rules.h"

#include <QImage>
#include <QWidget>

class PlayerControl;

// The 256x46 player bar with its volume and position sliders. Dragging works only while the
// player runs; releasing a position drag makes the player jump.
class PlayerBar : public QWidget
{
    Q_OBJECT
public:
    explicit PlayerBar(QWidget* parent = nullptr);

    // Null disables the bar.
    void SetPlayer(PlayerControl* player) { m_player = player; }
    void SetPictures(const QImage& background, const QImage& knob);

    int VolumeKnobX() const { return m_volumeX; }
    int PositionKnobX() const { return m_positionX; }
    void SetVolumeKnob(int x);
    // Ignored while the position knob is being dragged.
    void SetPositionKnob(int x);
    player_bar::Slider Dragging() const { return m_drag; }

    QSize sizeHint() const override { return {player_bar::kWidth, player_bar::kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool playerRunning() const;

    PlayerControl* m_player = nullptr;
    QImage m_background;
    QImage m_knob;
    int m_volumeX = player_bar::kVolumeKnobStartX;
    int m_positionX = 0;
    player_bar::Slider m_drag = player_bar::Slider::None;
    int m_lastX = 0;
};
