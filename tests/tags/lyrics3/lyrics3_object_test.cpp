/*
 * Checks the Lyrics3 v2 reader and writer on blocks built in memory and on one file tail from the
 * test data. Bytes go in through Detect, Read or ReadFromTail, the getters show what was parsed,
 * and Render turns the fields back into a block. Two paths through Render matter: an unedited
 * block comes back exactly as read, an edited one is rebuilt from its fields. Parse failures are
 * seen through Errors, write failures through the Ok, Error and Bytes of the result.
 */
#include "tags/lyrics3/lyrics3_object.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

ByteVector B(std::string_view text)
{
    return ByteVector(text.begin(), text.end());
}

std::string S(const ByteVector& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A block from its fields: "LYRICSBEGIN", the fields, the size digits, "LYRICS200".
std::string block(const std::string& fields)
{
    // The size is taken before the digits and the end marker are added, so it covers only the
    // begin marker and the fields. With ten bytes of fields it is 11 + 10 = 21, written as 000021.
    std::string b = "LYRICSBEGIN" + fields;
    char size[8];
    std::snprintf(size, sizeof size, "%06zu", b.size());
    return b + size + "LYRICS200";
}

ByteVector fixture(const std::string& name)
{
    std::ifstream in(std::string(ORVANE_TEST_DATA) + "/lyrics3/" + name, std::ios::binary);
    // The empty braces stand for the end-of-stream iterator. A file that can't be opened gives an
    // empty vector here, so it is the calling test that fails.
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(Lyrics3, DetectsTheFooterAndItsSize)
{
    TLyrics3Object lyrics;
    EXPECT_TRUE(lyrics.Detect(B("000100LYRICS200")));
    // The footer's number leaves out the footer itself: 100 bytes of block, 6 digits and the 9
    // characters of LYRICS200 make 115.
    EXPECT_EQ(lyrics.Size(), 115);
    struct Case
    {
        std::string footer;
    } refused[] = {{"000100LYRICS100"}, {"00x100LYRICS200"}, {"000005LYRICS200"}, {"LYRICS200"}};
    // The refused footers have a wrong end marker, a letter among the digits, a size of 5 that
    // can't even hold the 11 characters of LYRICSBEGIN, and no digits. The object is the one that
    // has just accepted a footer, so -1 also proves that a refusal drops the earlier size.
    for (const auto& c : refused) {
        EXPECT_FALSE(lyrics.Detect(B(c.footer))) << c.footer;
        EXPECT_EQ(lyrics.Size(), -1);
    }
}

TEST(Lyrics3, ReadsTheFieldsOfAFileTailBeforeAnID3v1Tag)
{
    const ByteVector tail = fixture("lyrics_before_id3v1.bin");
    TLyrics3Object lyrics;
    // The 128 is the number of bytes to leave out at the end of the tail, here the ID3v1 record.
    ASSERT_TRUE(lyrics.ReadFromTail(tail, 128));
    EXPECT_TRUE(lyrics.Errors().empty());
    EXPECT_TRUE(lyrics.HasLyrics());
    EXPECT_TRUE(lyrics.HasTimestamps());
    EXPECT_EQ(lyrics.Title(), "Café");
    EXPECT_EQ(lyrics.Artist(), "Artist");
    EXPECT_EQ(lyrics.Album(), "Album");
    EXPECT_EQ(lyrics.Author(), "Writer");
    EXPECT_EQ(lyrics.LyricLines(), (std::vector<std::string>{"Hello", "World"}));
    // A line without a time stamp still gets an empty entry, so the same index fits both lists.
    // The image lists below follow the same rule.
    EXPECT_EQ(lyrics.LyricTimestamps(), (std::vector<std::string>{"[00:12]", ""}));
    EXPECT_EQ(lyrics.InfoLines(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(lyrics.ImageFiles(), (std::vector<std::string>{"a.jpg", "b.png"}));
    EXPECT_EQ(lyrics.ImageDescriptions(), (std::vector<std::string>{"Front", ""}));
    EXPECT_EQ(lyrics.ImageTimestamps(), (std::vector<std::string>{"[00:01]", ""}));
    // The block sits right before the last 128 bytes.
    const std::size_t start = tail.size() - 128 - static_cast<std::size_t>(lyrics.Size());
    EXPECT_EQ(S(ByteVector(tail.begin() + start, tail.begin() + start + 11)), "LYRICSBEGIN");
    // Unchanged, the block is written back byte for byte.
    EXPECT_EQ(lyrics.Render().Bytes, ByteVector(tail.begin() + start, tail.end() - 128));
}

TEST(Lyrics3, WritesATitleOnlyBlock)
{
    TLyrics3Object lyrics;
    lyrics.SetTitle("Title");
    const auto result = lyrics.Render();
    ASSERT_TRUE(result.Ok);
    // The size 34 is 11 for LYRICSBEGIN, 10 for the IND field and 13 for the ETT field. Both IND
    // digits are 0, as the block has neither lyrics nor time stamps.
    EXPECT_EQ(S(result.Bytes), "LYRICSBEGININD0000200ETT00005Title000034LYRICS200");
}

TEST(Lyrics3, WritesLyricLinesWithTheirTimestampsAndReadsThemBack)
{
    TLyrics3Object lyrics;
    lyrics.AddLyricLine("[00:12]", "Hello");
    lyrics.AddLyricLine("", "World");
    lyrics.AddInfoLine("info  ");
    lyrics.AddImage("c.jpg", "Cover", "[00:00]");
    lyrics.SetArtist("Ärtist ☃");
    const auto written = lyrics.Render();
    ASSERT_TRUE(written.Ok);
    const std::string text = S(written.Bytes);
    // Lyrics present, time stamps present.
    EXPECT_NE(text.find("IND0000211"), std::string::npos);
    // The length counts bytes after conversion to Latin-1, where Ä is the single byte C4. The
    // snowman has no Latin-1 form and becomes a question mark, so the artist read back below
    // differs from the one set.
    EXPECT_NE(text.find("EAR00008\xc4rtist ?"), std::string::npos);
    // Both lines end in CR LF and these count: 7 + 5 + 2 for the first and 5 + 2 for the second
    // give 21.
    EXPECT_NE(text.find("LYR00021[00:12]Hello\r\nWorld\r\n"), std::string::npos);
    // The two trailing blanks of the info line are dropped before its length is taken.
    EXPECT_NE(text.find("INF00004info"), std::string::npos);
    EXPECT_NE(text.find("IMG00021c.jpg||Cover||[00:00]"), std::string::npos);

    TLyrics3Object again;
    ASSERT_TRUE(again.Read(written.Bytes));
    EXPECT_EQ(again.LyricLines(), lyrics.LyricLines());
    EXPECT_EQ(again.LyricTimestamps(), lyrics.LyricTimestamps());
    EXPECT_EQ(again.Artist(), "Ärtist ?");
    // Setting a title and clearing it again counts as an edit but leaves no ETT field, so Render
    // can't fall back on the bytes it read.
    again.SetTitle("x");
    again.SetTitle("");
    // Rebuilt from the fields the block is the same: lines do not gain an empty last line.
    EXPECT_EQ(again.Render().Bytes, written.Bytes);
}

TEST(Lyrics3, NothingIsWrittenOnceEverythingIsWiped)
{
    TLyrics3Object lyrics;
    ASSERT_TRUE(lyrics.Read(B(block("IND00002"
                                    "10"
                                    "LYR00007Hello\r\n"
                                    "INF00002ok"
                                    "IMG00006a||b||"))));
    // With lyrics, info and images gone only the IND field would be left. That alone isn't worth a
    // block, so Render succeeds with no bytes.
    lyrics.ClearLyrics();
    lyrics.ClearInfo();
    lyrics.ClearImages();
    const auto result = lyrics.Render();
    EXPECT_TRUE(result.Ok);
    EXPECT_TRUE(result.Bytes.empty());
}

TEST(Lyrics3, ParsingSkipsByTheDeclaredLengthAndStopsAtAnUnknownField)
{
    TLyrics3Object lyrics;
    // IND has three digits here instead of two. A reader that took two for granted would look for
    // the next id one byte early and lose the title. The unknown XXX ends the parsing, so the
    // artist behind it is not read.
    ASSERT_TRUE(lyrics.Read(B(block("IND00003"
                                    "101"
                                    "ETT00002Hi"
                                    "XXX00001z"
                                    "EAR00001a"))));
    // The answer comes from the first IND digit, since the block has no LYR field.
    EXPECT_TRUE(lyrics.HasLyrics());
    EXPECT_FALSE(lyrics.HasTimestamps());
    EXPECT_EQ(lyrics.Title(), "Hi");
    EXPECT_EQ(lyrics.Artist(), "");
}

TEST(Lyrics3, BadBlocksAreReportedWithoutReadingPastThem)
{
    struct Case
    {
        std::string bytes;
    } cases[] = {
        {block("ETT99999Hi")},
        {block("ETT0x002Hi")},
        {"LYRICSBEGXXETT00002Hi000023LYRICS200"},
        {"000010LYRICS200"},
    };
    // The first two blocks fail on a field length, one larger than the block and one that is no
    // number. The third has a damaged begin marker, and the last is a footer with no block before
    // it.
    for (const auto& c : cases) {
        TLyrics3Object lyrics;
        lyrics.Read(B(c.bytes));
        ASSERT_FALSE(lyrics.Errors().empty()) << c.bytes;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(
            lyrics.Errors()[0].rfind("Unknown error occured while decoding Lyrics 3. Error: ", 0),
            0u);
    }
}

TEST(Lyrics3, RefusesAFieldTooLongForItsDigits)
{
    TLyrics3Object field;
    // A field length has five digits, so 99999 is the longest text and 100000 is one too many. The
    // whole render fails instead of cutting the title, and the error names the field.
    field.SetTitle(std::string(100000, 'x'));
    auto result = field.Render();
    EXPECT_FALSE(result.Ok);
    EXPECT_TRUE(result.Bytes.empty());
    EXPECT_NE(result.Error.find("ETT"), std::string::npos);
}
