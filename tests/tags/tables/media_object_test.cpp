/*
 * Checks that media names come out sorted and that codes and names find each other in either case,
 * with an empty string for no match. Sorting the names must not break their pairing with the
 * codes.
 */
#include "tags/tables/media_object.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(MediaObject, LooksUpCodesAndNamesWithoutRegardToCase)
{
    TMediaObject media;
    ASSERT_EQ(media.Names().size(), 67u);
    EXPECT_TRUE(std::is_sorted(media.Names().begin(), media.Names().end()));
    EXPECT_EQ(media.Names().front(), "Audio Cassette");
    EXPECT_EQ(media.NameOfCode("CD/DD"), "CD (DDD)");
    EXPECT_EQ(media.NameOfCode("vid/svhs"), "Video (S-VHS)");
    EXPECT_EQ(media.NameOfCode("MC/IV"), "Audio Cassette (Type VI Cassette (Metal))");
    EXPECT_EQ(media.NameOfCode("XYZ"), "");
    EXPECT_EQ(media.CodeOfName("dat (mode 6, 44.1khz/16bits, 'wide track play)'"), "DAT/6");
    EXPECT_EQ(media.CodeOfName("Turntable Records (80 rpm)"), "TT/80");
    EXPECT_EQ(media.CodeOfName("Gramophone"), "");
}
