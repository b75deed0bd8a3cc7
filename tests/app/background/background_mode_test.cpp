/*
 * Checks where a background picture is placed in a window area and how the background settings are
 * stored. The first test compares the rectangles for each mode, the second starts from the
 * defaults of a new home and then writes and reads back mode, colour and picture.
 */
#include "app/background/background_mode.h"
#include "base/settings/reg_object.h"
#include "support/test_home.h"

#include <gtest/gtest.h>

TEST(BackgroundMode, PlacesThePictureForEachMode)
{
    const QSize client(250, 130);
    const QSize picture(100, 60);
    const QList<QRect> tiles = PlaceBackground(BackgroundMode::Tile, client, picture);
    ASSERT_EQ(tiles.size(), 9); // 3 columns x 3 rows cover 250 x 130
    EXPECT_EQ(tiles.first(), QRect(0, 0, 100, 60));
    // Tiles are not clipped: the last one starts at 200, 120 and reaches to 300 x 180.
    EXPECT_EQ(tiles.last(), QRect(200, 120, 100, 60));
    EXPECT_EQ(PlaceBackground(BackgroundMode::Stretch, client, picture),
              QList<QRect>{QRect(0, 0, 250, 130)});
    // (250 - 100) / 2 = 75 and (130 - 60) / 2 = 35.
    EXPECT_EQ(PlaceBackground(BackgroundMode::Center, client, picture),
              QList<QRect>{QRect(75, 35, 100, 60)});
    // A picture larger than the area: the offsets are whole-number halves of a negative size.
    EXPECT_EQ(PlaceBackground(BackgroundMode::Center, QSize(99, 59), QSize(100, 60)),
              QList<QRect>{QRect(0, 0, 100, 60)});
    // -3 / 2 is cut towards zero to -1, just as -1 / 2 gave 0 above.
    EXPECT_EQ(PlaceBackground(BackgroundMode::Center, QSize(97, 57), QSize(100, 60)),
              QList<QRect>{QRect(-1, -1, 100, 60)});
    EXPECT_TRUE(PlaceBackground(BackgroundMode::None, client, picture).isEmpty());
    EXPECT_TRUE(PlaceBackground(BackgroundMode::Tile, client, QSize()).isEmpty());
}

TEST(BackgroundMode, StoredAsTheirNumbersAndColoursAsBgr)
{
    // Declared first, so it is in place when the settings are created and outlives them.
    ScopedOrvaneHome home;
    TRegObject settings;
    const BackgroundSettings defaults = ReadBackgroundSettings(settings);
    EXPECT_EQ(defaults.mode, BackgroundMode::Center);
    EXPECT_EQ(defaults.color, QColor(0x2C, 0x30, 0x69)); // 6893612 = 0x69302C

    const BackgroundMode modes[] = {BackgroundMode::Tile, BackgroundMode::Stretch,
                                    BackgroundMode::Center, BackgroundMode::None};
    // The index in the array is also the stored number, so the order of the modes above matters.
    for (int i = 0; i < 4; ++i) {
        StoreBackgroundMode(settings, modes[i]);
        EXPECT_EQ(settings.GetBackgroundMode(), i);
        EXPECT_EQ(BackgroundModeFromSetting(i), modes[i]);
    }
    // A number outside 0 to 3 gives None, not the default Center.
    EXPECT_EQ(BackgroundModeFromSetting(17), BackgroundMode::None);

    StoreBackgroundColor(settings, QColor(0x11, 0x22, 0x33));
    // Red goes to the lowest byte and blue to the highest.
    EXPECT_EQ(settings.GetBackgroundColor(), 0x332211);
    StoreBackgroundPicture(settings, "/pictures/wall.png");
    EXPECT_EQ(ReadBackgroundSettings(settings).picture, "/pictures/wall.png");
}
