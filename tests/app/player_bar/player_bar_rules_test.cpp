/*
 * Checks the rules behind the player bar: which slider a pixel row belongs to, where a click on
 * the position slider jumps to, and the texts of the panel. The rules are plain functions, so no
 * window is needed.
 */
#include "app/player_bar/player_bar_rules.h"

#include <gtest/gtest.h>

using player_bar::Slider;

TEST(PlayerBarRules, RowsOfTheTwoSliders)
{
    // Each slider covers 16 rows, 6 to 21 and 24 to 39; the cases stand on both sides of each
    // edge.
    const std::pair<int, Slider> cases[] = {
        {5, Slider::None},      {6, Slider::Volume}, {21, Slider::Volume},
        {22, Slider::None},     {23, Slider::None},  {24, Slider::Position},
        {39, Slider::Position}, {40, Slider::None},  {-3, Slider::None}};
    for (auto [y, slider] : cases)
        EXPECT_EQ(player_bar::SliderAt(y), slider) << y;
}

TEST(PlayerBarRules, JumpTargetRoundsHalvesToEvenAndStaysWithinTheTrack)
{
    struct Case
    {
        int length, x, milliseconds;
    };
    // The results follow length / 256 * (x + 2), rounded to whole seconds and then given in
    // milliseconds. For length 128 and x 5 that is 0.5 * 7 = 3.5, so 4000.
    const Case cases[] = {
        {256, 0, 2000},     // 256 / 256 * 2
        {256, 100, 102000}, // exactly 102
        {128, 1, 2000},     // 1.5 -> 2 (even)
        {128, 3, 2000},     // 2.5 -> 2 (even)
        {128, 5, 4000},     // 3.5 -> 4
        {200, 255, 200000}, // 200 / 256 * 257 = 200.78 -> limited to 200
        {200, 400, 200000}, // x limited to 255 first
        {200, -10, 2000},   // x limited to 0: 1.5625 -> 2
        {0, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(player_bar::JumpTargetMilliseconds(c.length, c.x), c.milliseconds)
            << c.length << " " << c.x;
}

TEST(PlayerBarRules, PanelTexts)
{
    EXPECT_EQ(player_bar::IdleTimeText(true), "-00:00/00:00");
    EXPECT_EQ(player_bar::IdleTimeText(false), "00:00/00:00");
    EXPECT_EQ(player_bar::PlayStateText(1, "Song"), "Playing: Song");
    EXPECT_EQ(player_bar::PlayStateText(3, "Song"), "Paused: Song");
    EXPECT_EQ(player_bar::PlayStateText(0, "Song"), "Stopped: Song");
}
