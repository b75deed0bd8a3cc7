/*
 * Runs ComputePlayerTimeText and ScalePlayerVolume over tables of worked values. A TimeCase row
 * gives a position in milliseconds, a length in seconds and a mode, and one parameterised test
 * compares both the text and the knob with it. The volume pairs are walked in a plain loop.
 */
#include "player/player_time_text.h"

#include <gtest/gtest.h>

struct TimeCase
{
    qint64 positionMs;
    qint64 lengthSeconds;
    PlayerControl::TimeMode mode;
    const char* text;
    int knob;
};

class TimeText : public testing::TestWithParam<TimeCase>
{
};

// In the first row 65000 / 200001 * 249 is 80.9, so the knob is 81, and 200 - 65 leaves 135
// seconds, shown as -02:15.
TEST_P(TimeText, TextAndKnob)
{
    const TimeCase& c = GetParam();
    const PlayerTimeText t = ComputePlayerTimeText(c.positionMs, c.lengthSeconds, c.mode);
    EXPECT_EQ(t.text, QString(c.text));
    EXPECT_EQ(t.knob, c.knob);
}

// knob = round(p / (L * 1000 + 1) * 249)
INSTANTIATE_TEST_SUITE_P(
    Player, TimeText,
    testing::Values(TimeCase{65000, 200, PlayerControl::Remaining, "-02:15/03:20", 81},
                    TimeCase{65000, 200, PlayerControl::Elapsed, "01:05/03:20", 81},
                    TimeCase{0, 0, PlayerControl::Elapsed, "00:00/00:00", 0},
                    TimeCase{0, 0, PlayerControl::Remaining, "-00:00/00:00", 0},
                    TimeCase{199999, 200, PlayerControl::Elapsed, "03:19/03:20", 249},
                    TimeCase{999, 5, PlayerControl::Remaining, "-00:05/00:05", 50},
                    TimeCase{6000000, 6001, PlayerControl::Elapsed, "100:00/100:01", 249},
                    // A player that reports a position but no length yet.
                    TimeCase{5000, 0, PlayerControl::Remaining, "-00:00/00:00", 249}));

TEST(PlayerVolume, SliderScalesToPlayerRangeAndStopsAt255)
{
    // Slider value 248 already reaches 255; 249 and 300 stay there, and -5 is held at 0.
    const std::pair<int, int> cases[] = {{0, 0},     {1, 1},     {124, 127}, {200, 206},
                                         {248, 255}, {249, 255}, {-5, 0},    {300, 255}};
    for (auto [x, expected] : cases)
        EXPECT_EQ(ScalePlayerVolume(x), expected) << "x = " << x;
}
