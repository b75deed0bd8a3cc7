#include "tags/file/file_access.h"
#include "tags/mp3/mp3_object.h"

#include "support/tag_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

struct Values {
    std::string title, artist, album, comment;
    bool operator==(const Values&) const = default;
};

Values valuesOf(const TMP3Object& mp3)
{
    return {mp3.GetTitle(), mp3.GetArtist(), mp3.GetAlbum(), mp3.GetComment()};
}

} // namespace

// Found by the whole-file fuzzer: an extended header larger than its tag, and a second tag
// behind the first. Saving over the unreadable tag lost it, and the second tag took its place.
TEST(WholeFileSave, UnreadableTagIsNotReplacedBehindTheUsersBack)
{
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/f.mp3";
    const ByteVector original =
        readAll(ORVANE_TEST_DATA "/mp3/broken_extended_header_hides_second_tag.mp3");
    ASSERT_TRUE(writeWholeFile(file, original).ok());

    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(file, true).ok());
    EXPECT_FALSE(mp3.ID3v2BrokenReason().empty());
    const Values before = valuesOf(mp3);
    const Status saved = mp3.SaveFile(file, mp3.HasID3v2(), mp3.HasID3v1(), mp3.HasLyrics3());
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find("cannot be read"), std::string::npos) << saved.message();
    EXPECT_EQ(readAll(file), original);

    // Asked to replace it, the save writes what was read, and reads back the same.
    TMP3Options replacing;
    replacing.ReplaceBrokenTag = true;
    TMP3Object again(replacing);
    ASSERT_TRUE(again.LoadFromFile(file, true).ok());
    again.SetFrameText("TIT2", "New");
    again.ID3v2().SetPresent(true);
    ASSERT_TRUE(again.SaveFile(file, true, again.HasID3v1(), again.HasLyrics3()).ok());
    TMP3Object reread;
    ASSERT_TRUE(reread.LoadFromFile(file, false).ok());
    Values expected = before;
    expected.title = "New";
    EXPECT_EQ(valuesOf(reread), expected);
}
