/*
 * Pins the genre table to indexes 0 to 147: an index past the end gives an empty name, and a name
 * is matched whole, without regard to case, with 255 for no match.
 */
#include "tags/tables/genre_object.h"

#include <gtest/gtest.h>

TEST(GenreObject, NamesAndIndexesFollowTheTable)
{
    TGenreObject genres;
    ASSERT_EQ(genres.Names().size(), 148u);
    EXPECT_EQ(genres.MaxIndex(), 147);
    EXPECT_EQ(genres.NameOf(0), "Blues");
    EXPECT_EQ(genres.NameOf(147), "Synthpop");
    EXPECT_EQ(genres.NameOf(148), "");
    EXPECT_EQ(genres.NameOf(255), "");
    EXPECT_EQ(genres.IndexOfName("rock"), 17);
    EXPECT_EQ(genres.IndexOfName("DRUM & BASS"), 127);
    EXPECT_EQ(genres.IndexOfName(""), 255);
    EXPECT_EQ(genres.IndexOfName("Rockish"), 255);
}
