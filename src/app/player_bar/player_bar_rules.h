#pragma once

#include <QString>

// The rules of the player bar: a 256x46 picture with a volume row and a position row; the 9x15
// knob's x runs from 0 to 249.
namespace player_bar {

inline constexpr int kWidth = 256;
inline constexpr int kHeight = 46;
inline constexpr int kKnobMaxX = 249;
inline constexpr int kVolumeKnobStartX = 200;

enum class Slider { None, Volume, Position };

// The row under y: volume for 6 <= y < 22, position for 24 <= y < 40.
Slider SliderAt(int y);

// Where a jump after a position drag lands, in milliseconds: L / 256 * (p + 2) seconds for a
// track of L seconds, rounded to the nearest whole second (halves to even), at most L; p is
// limited to 0..255.
int JumpTargetMilliseconds(int trackLengthSeconds, int releaseX);

// The time panel while no player runs: "-00:00/00:00" in remaining mode, else "00:00/00:00".
QString IdleTimeText(bool remainingMode);

// The play-state panel text: "Playing: ", "Paused: " or "Stopped: " (states 1, 3, 0) + title.
QString PlayStateText(int playState, const QString& title);

inline constexpr char kNoFileSelected[] = "No file selected for playing";

} // namespace player_bar
