#include "tags/id3v1/id3v1_object.h"
#include "tags/toolkit/buffer_byte_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A raw 128-byte record; each field is copied byte for byte, so tests can place zeros, blanks
// and Latin-1 bytes exactly.
struct Record
{
    std::string title{}, artist{}, album{}, year{}, comment{}; // comment up to 30 bytes
    int byte125 = -1, byte126 = -1; // -1 leaves the comment's bytes there
    std::uint8_t genre = 255;

    ByteVector bytes() const
    {
        ByteVector r(128, 0);
        std::memcpy(r.data(), "TAG", 3);
        auto put = [&](std::size_t at, const std::string& s, std::size_t width) {
            std::memcpy(r.data() + at, s.data(), std::min(s.size(), width));
        };
        put(3, title, 30);
        put(33, artist, 30);
        put(63, album, 30);
        put(93, year, 4);
        put(97, comment, 30);
        if (byte125 >= 0)
            r[125] = static_cast<std::uint8_t>(byte125);
        if (byte126 >= 0)
            r[126] = static_cast<std::uint8_t>(byte126);
        r[127] = genre;
        return r;
    }
};

const std::string kComment30 = "abcdefghijklmnopqrstuvwxyz1234";

} // namespace

TEST(ID3v1Object, Version10CommentReadsWholeAndIsWrittenAsVersion11)
{
    TID31Object tag;
    ASSERT_TRUE(tag.Read(Record{"T", "A", "B", "1999", kComment30}.bytes()));
    EXPECT_EQ(tag.Comment(), kComment30);
    EXPECT_EQ(tag.Track(), 255);
    EXPECT_EQ(tag.TrackText(), "");
    EXPECT_TRUE(tag.Present());
    EXPECT_EQ(tag.TagSize(), 128);

    const ByteVector written = tag.Render();
    ASSERT_EQ(written.size(), 128u);
    EXPECT_EQ(written[125], 0);
    EXPECT_EQ(written[126], 255);

    TID31Object again;
    ASSERT_TRUE(again.Read(written));
    EXPECT_EQ(again.Comment(), kComment30.substr(0, 28));
    EXPECT_EQ(again.Track(), 255);
    EXPECT_EQ(again.TrackText(), "255");
}

TEST(ID3v1Object, TrackAndGenreBytes)
{
    struct Case
    {
        int byte126;
        std::uint8_t genreByte;
        std::uint8_t track;
        const char* trackText;
        std::uint8_t genre;
        const char* genreName;
    };
    const Case cases[] = {
        {7, 17, 7, "7", 17, "Rock"},
        {0, 0, 0, "0", 0, "Blues"},
        {255, 147, 255, "255", 147, "Synthpop"},
        {12, 148, 12, "12", 255, ""},
        {12, 200, 12, "12", 255, ""},
        {1, 255, 1, "1", 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trackText);
        Record r{"T", "A", "B", "2001", "short"};
        r.byte125 = 0;
        r.byte126 = c.byte126;
        r.genre = c.genreByte;
        TID31Object tag;
        ASSERT_TRUE(tag.Read(r.bytes()));
        EXPECT_EQ(tag.Track(), c.track);
        EXPECT_EQ(tag.TrackText(), c.trackText);
        EXPECT_EQ(tag.Genre(), c.genre);
        EXPECT_EQ(tag.GenreName(), c.genreName);
        EXPECT_EQ(tag.Comment(), "short");
    }
}

TEST(ID3v1Object, TextsAreTrimmedAndCutAtTheFirstZeroByte)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string raw;
        const char* text;
    };
    const Case cases[] = {
        {"   Hello\0\0\0\0"s, "Hello"},
        {"\0\0\0Late start"s, "Late start"},
        {"Title  \0junk behind"s, "Title"},
        {"\t Tabs and blanks \r\n"s, "Tabs and blanks"},
        {"Inner  blanks kept"s, "Inner  blanks kept"},
        {std::string(30, ' '), ""},
    };
    for (const Case& c : cases) {
        TID31Object tag;
        ASSERT_TRUE(tag.Read(Record{c.raw, c.raw, c.raw, "1999", c.raw}.bytes()));
        EXPECT_EQ(tag.Title(), c.text);
        EXPECT_EQ(tag.Artist(), c.text);
        EXPECT_EQ(tag.Album(), c.text);
        EXPECT_EQ(tag.Comment(), c.text);
    }
}

TEST(ID3v1Object, BlankYearsReadAsZero)
{
    using namespace std::string_literals;
    for (const std::string& year : {"    "s, "\0\0\0\0"s, " \0 \0"s}) {
        TID31Object tag;
        ASSERT_TRUE(tag.Read(Record{"T", "A", "B", year}.bytes()));
        EXPECT_EQ(tag.Year(), "0");
    }
    TID31Object tag;
    ASSERT_TRUE(tag.Read(Record{"T", "A", "B", "1987"}.bytes()));
    EXPECT_EQ(tag.Year(), "1987");
}

TEST(ID3v1Object, Latin1OnDiskUtf8InMemory)
{
    TID31Object tag;
    tag.SetTitle("Café Ünïcödé");
    tag.SetArtist("日本 Band"); // outside Latin-1
    tag.SetAlbum("Ærø");
    const ByteVector record = tag.Render();
    EXPECT_EQ(record[3 + 3], 0xE9); // é as one Latin-1 byte
    EXPECT_EQ(std::string(record.begin() + 33, record.begin() + 40), "?? Band");

    TID31Object back;
    ASSERT_TRUE(back.Read(record));
    EXPECT_EQ(back.Title(), "Café Ünïcödé");
    EXPECT_EQ(back.Artist(), "?? Band");
    EXPECT_EQ(back.Album(), "Ærø");
}

TEST(ID3v1Object, SettersCutToTheFieldWidthsOnDisk)
{
    TID31Object tag;
    const std::string longText(40, 'x');
    std::string e31;
    for (int i = 0; i < 31; ++i)
        e31 += "é"; // 62 bytes in memory, 31 on disk
    tag.SetTitle(longText);
    tag.SetArtist(e31);
    tag.SetComment(longText);
    tag.SetYear(20245);
    tag.SetTrack(9);
    tag.SetGenre(147);
    EXPECT_EQ(tag.Title(), std::string(30, 'x'));
    EXPECT_EQ(tag.Artist().size(), 60u); // 30 characters of two UTF-8 bytes
    EXPECT_EQ(tag.Comment(), std::string(28, 'x'));
    EXPECT_EQ(tag.Year(), "2024");

    TID31Object back;
    ASSERT_TRUE(back.Read(tag.Render()));
    EXPECT_EQ(back.Artist(), tag.Artist());
    EXPECT_EQ(back.Comment(), std::string(28, 'x'));
    EXPECT_EQ(back.Year(), "2024");
    EXPECT_EQ(back.Track(), 9);
    EXPECT_EQ(back.GenreName(), "Synthpop");

    tag.SetYear(7);
    EXPECT_EQ(tag.Year(), "7");
    EXPECT_EQ(tag.Render()[94], 0); // padded with zero bytes
}

TEST(ID3v1Object, DetectsAndReadsTheTagAtTheEndOfAFile)
{
    ByteVector file(1000, 0x11);
    const ByteVector record = Record{"Song", "Singer", "Disc", "2003", "c"}.bytes();
    file.insert(file.end(), record.begin(), record.end());

    BufferByteSource source(file);
    TID31Object tag;
    ASSERT_TRUE(tag.Detect(source));
    EXPECT_EQ(tag.Offset(), 1000);
    ASSERT_TRUE(tag.Read(source, tag.Offset()));
    EXPECT_EQ(tag.Title(), "Song");
    EXPECT_EQ(tag.Offset(), 1000);

    const ByteVector noTag(1128, 0x11);
    BufferByteSource plain(noTag);
    EXPECT_FALSE(tag.Detect(plain));
    EXPECT_EQ(tag.Offset(), -1);

    const ByteVector tiny = {'T', 'A', 'G'};
    BufferByteSource small(tiny);
    EXPECT_FALSE(tag.Detect(small));
}

TEST(ID3v1Object, ReadFailsCleanlyOnAShortOrForeignRecord)
{
    const ByteVector good = Record{"Song"}.bytes();
    ByteVector foreign = good;
    foreign[0] = 'X';
    for (ByteView bad : {ByteView(good).mid(0, 127), ByteView(foreign), ByteView()}) {
        TID31Object tag;
        ASSERT_TRUE(tag.Read(good)); // nothing of an earlier tag may survive a failed read
        EXPECT_FALSE(tag.Read(bad));
        EXPECT_FALSE(tag.Present());
        EXPECT_EQ(tag.Title(), "");
        EXPECT_EQ(tag.TagSize(), 0);
        EXPECT_FALSE(tag.ErrorText().empty());
    }
    // A read past the end of a source is short as well.
    BufferByteSource source(good);
    TID31Object tag;
    EXPECT_FALSE(tag.Read(source, 10));
    EXPECT_FALSE(tag.ErrorText().empty());
}

TEST(ID3v1Object, WritesAt128BytesIntoAFileAndReadsBack)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const ByteVector audio(500, 0x22);
    ASSERT_EQ(std::fwrite(audio.data(), 1, audio.size(), f), audio.size());

    TID31Object tag;
    tag.SetTitle("Written");
    tag.SetTrack(3);
    tag.SetGenre(17);
    ASSERT_TRUE(tag.Write(f));
    std::fflush(f);

    TID31Object back;
    ASSERT_TRUE(back.Detect(f));
    EXPECT_EQ(back.Offset(), 500);
    ASSERT_TRUE(back.Read(f, back.Offset()));
    std::fclose(f);
    EXPECT_EQ(back.Title(), "Written");
    EXPECT_EQ(back.TrackText(), "3");
    EXPECT_EQ(back.GenreName(), "Rock");
    EXPECT_EQ(back.Year(), "0");
}

TEST(ID3v1Object, ClearEmptiesEveryFieldAndCopyToCopiesThemAll)
{
    TID31Object tag;
    ASSERT_TRUE(tag.Read(Record{"T", "A", "B", "1999", "C", 0, 4, 8}.bytes()));
    TID31Object copy;
    tag.CopyTo(copy);
    EXPECT_TRUE(copy.Present());
    EXPECT_EQ(copy.TagSize(), 128);
    EXPECT_EQ(copy.Album(), "B");
    EXPECT_EQ(copy.TrackText(), "4");
    EXPECT_EQ(copy.GenreName(), "Jazz");

    tag.Clear();
    EXPECT_FALSE(tag.Present());
    EXPECT_EQ(tag.Title(), "");
    EXPECT_EQ(tag.Year(), "");
    EXPECT_EQ(tag.Track(), 255);
    EXPECT_EQ(tag.TrackText(), "");
    EXPECT_EQ(tag.Genre(), 255);
    EXPECT_EQ(tag.GenreName(), "");
}
