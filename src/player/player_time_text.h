#pragma once

#include "player/player_control.h"

#include <QString>

struct PlayerTimeText
{
    QString text; // "mm:ss/mm:ss", "-" first in remaining mode
    int knob = 0; // position knob 0..249
};

// The player bar's time: s = position div 1000 (remaining mode: length - s, never below 0), its
// minutes and seconds with at least two digits each, "/", the length the same way. The knob is
// round(position / (length * 1000 + 1) * 249), halves to even,
// kept within 0..249 when the player reports a position past the length.
PlayerTimeText ComputePlayerTimeText(qint64 positionMs, qint64 lengthSeconds,
                                     PlayerControl::TimeMode mode);

// The volume slider 0..249 as the player volume 0..255: round(x * 256 / 249), at most 255.
int ScalePlayerVolume(int sliderX);
