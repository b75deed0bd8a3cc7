/*
 * Does the arithmetic of the player bar: time text, knob position and volume scale.
 */
#include "player/player_time_text.h"

#include <algorithm>
#include <cmath>

namespace {

QString minutesAndSeconds(qint64 seconds)
{
    // Minutes do not roll over into hours: 3725 seconds give "62:05".
    return QString("%1:%2")
        .arg(seconds / 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'));
}

} // namespace

PlayerTimeText ComputePlayerTimeText(qint64 positionMs, qint64 lengthSeconds,
                                     PlayerControl::TimeMode mode)
{
    positionMs = std::max<qint64>(positionMs, 0);
    lengthSeconds = std::max<qint64>(lengthSeconds, 0);
    qint64 s = positionMs / 1000;
    // At 61500 ms of 200 s, s is 61, and remaining mode shows 139 as "-02:19/03:20".
    if (mode == PlayerControl::Remaining)
        s = std::max<qint64>(lengthSeconds - s, 0);
    PlayerTimeText result;
    result.text = (mode == PlayerControl::Remaining ? "-" : "") + minutesAndSeconds(s) + "/" +
                  minutesAndSeconds(lengthSeconds);
    // The + 1 keeps the divisor above zero for length 0.
    const double fraction = double(positionMs) / double(lengthSeconds * 1000 + 1);
    result.knob = std::clamp(int(std::nearbyint(std::min(fraction, 1.0) * 249)), 0, 249);
    return result;
}

int ScalePlayerVolume(int sliderX)
{
    sliderX = std::clamp(sliderX, 0, 249);
    // Slider 249 scales to 256, which the cap brings down to 255.
    return std::min(255, int(std::lround(sliderX * 256.0 / 249.0)));
}
