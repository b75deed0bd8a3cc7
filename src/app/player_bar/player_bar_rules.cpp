/*
 * Holds the player bar's decisions as functions of their arguments alone: which slider a height
 * belongs to, where a drag jumps to and which texts the panels show.
 */
#include "app/player_bar/player_bar_rules.h"

#include <algorithm>
#include <cmath>

namespace player_bar {

Slider SliderAt(int y)
{
    if (y >= 6 && y < 22)
        return Slider::Volume;
    if (y >= 24 && y < 40)
        return Slider::Position;
    return Slider::None;
}

int JumpTargetMilliseconds(int trackLengthSeconds, int releaseX)
{
    const int p = std::clamp(releaseX, 0, 255);
    // With 200 seconds and p = 126 this is 200 / 256 * 128 = 100 seconds, returned as 100000.
    const double seconds = double(trackLengthSeconds) / 256.0 * double(p + 2);
    double rounded = std::floor(seconds);
    const double fraction = seconds - rounded;
    // 2.5 stays at 2, while 3.5 goes up to 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0))
        rounded += 1.0; // halves go to the even neighbour
    // p = 255 gives 257/256 of the length, so the result needs this cap.
    rounded = std::min(rounded, double(trackLengthSeconds));
    return int(rounded) * 1000;
}

QString IdleTimeText(bool remainingMode)
{
    return remainingMode ? "-00:00/00:00" : "00:00/00:00";
}

QString PlayStateText(int playState, const QString& title)
{
    switch (playState) {
    case 1:
        return "Playing: " + title;
    case 3:
        return "Paused: " + title;
    default:
        return "Stopped: " + title;
    }
}

} // namespace player_bar
