/*
 * Draws the two knobs over a background picture and turns left-button drags into calls on the
 * player. The press picks a slider by the pointer's height, moves shift that slider's knob, and
 * the release ends the drag. Volume reaches the player with each accepted move, while a position
 * drag changes only the picture until the release sends one jump. m_drag ties the three mouse
 * handlers together and also decides whether SetPositionKnob is obeyed.
 */
#include "app/ui/player_bar.h"

#include "player/player_control.h"

#include <QMouseEvent>
#include <QPainter>

using player_bar::Slider;

namespace {

constexpr int kVolumeKnobY = 6;
constexpr int kPositionKnobY = 24;

} // namespace

PlayerBar::PlayerBar(QWidget* parent) : QWidget(parent)
{
    setObjectName("playerBar");
    setFixedSize(player_bar::kWidth, player_bar::kHeight);
}

void PlayerBar::SetPictures(const QImage& background, const QImage& knob)
{
    m_background = background;
    m_knob = knob;
    update();
}

void PlayerBar::SetVolumeKnob(int x)
{
    m_volumeX = std::clamp(x, 0, player_bar::kKnobMaxX);
    update();
}

void PlayerBar::SetPositionKnob(int x)
{
    // A position update arriving in mid-drag would pull the knob away from the pointer.
    if (m_drag == Slider::Position)
        return;
    m_positionX = std::clamp(x, 0, player_bar::kKnobMaxX);
    update();
}

bool PlayerBar::playerRunning() const
{
    return m_player && m_player->IsPlayerRunning();
}

void PlayerBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_background.isNull())
        p.fillRect(rect(), QColor(40, 40, 48));
    else
        p.drawImage(0, 0, m_background);
    auto drawKnob = [&](int x, int y) {
        if (m_knob.isNull())
            p.fillRect(x, y, 9, 15, QColor(220, 220, 220));
        else
            p.drawImage(x, y, m_knob);
    };
    drawKnob(m_volumeX, kVolumeKnobY);
    drawKnob(m_positionX, kPositionKnobY);
}

void PlayerBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !playerRunning())
        return;
    // No knob moves yet, but a press and release on the position slider without a move still makes
    // the player jump.
    m_drag = player_bar::SliderAt(event->position().toPoint().y());
    m_lastX = event->position().toPoint().x();
}

void PlayerBar::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag == Slider::None)
        return;
    const QPoint at = event->position().toPoint();
    // Outside 1..249 the knob stays where it was last put.
    if (at.x() < 1 || at.x() > player_bar::kKnobMaxX)
        return;
    // Kept even when the pointer is over neither slider, because the release may need it.
    m_lastX = at.x();
    // The dragged slider moves while the pointer is over either one: a volume drag that strays
    // onto the position row still sets the volume.
    const Slider over = player_bar::SliderAt(at.y());
    const bool moveVolume = over == Slider::Volume     ? m_drag != Slider::Position
                            : over == Slider::Position ? m_drag == Slider::Volume
                                                       : false;
    const bool movePosition = over == Slider::Volume     ? m_drag == Slider::Position
                              : over == Slider::Position ? m_drag != Slider::Volume
                                                         : false;
    if (moveVolume && m_player) {
        m_player->SetVolume(at.x());
        m_volumeX = at.x();
    }
    if (movePosition)
        m_positionX = at.x();
    update();
}

void PlayerBar::mouseReleaseEvent(QMouseEvent* event)
{
    const Slider ended = m_drag;
    // Cleared before the early return, so each release ends the drag and SetPositionKnob works
    // again.
    m_drag = Slider::None;
    if (ended != Slider::Position || !m_player)
        return;
    const QPoint at = event->position().toPoint();
    // Released off the position row, the jump uses the last x remembered by the press or an
    // accepted move.
    const int x = player_bar::SliderAt(at.y()) == Slider::Position ? at.x() : m_lastX;
    m_player->JumpTo(player_bar::JumpTargetMilliseconds(m_player->GetTrackLength(), x));
}
