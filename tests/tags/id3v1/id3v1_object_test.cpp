/*
 * Pins down how TID31Object maps the 128 bytes of an ID3v1 record to texts and numbers and back.
 * Records are built by hand or by Render, read, changed through setters and rendered again, with
 * checks on the getters and on raw offsets. The fields start at 3 (title), 33 (artist), 63
 * (album), 93 (year) and 97 (comment); the genre is byte 127. In version 1.1 a zero in byte 125
 * makes byte 126 the track. A missing track or genre reads as 255.
 */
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

    // A text longer than its field is cut, a shorter one leaves zeros behind it. Bytes 125 and 126
    // are set after the comment because they lie inside its range of 97 to 126 and have to win
    // over it.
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

// It fills the field to the last byte, so byte 125 holds '3' and byte 126 holds '4'.
const std::string kComment30 = "abcdefghijklmnopqrstuvwxyz1234";

} // namespace

TEST(ID3v1Object, Version10CommentStaysWholeUntilATrackNumberNeedsItsLastBytes)
{
    TID31Object tag;
    ASSERT_TRUE(tag.Read(Record{"T", "A", "B", "1999", kComment30}.bytes()));
    EXPECT_EQ(tag.Comment(), kComment30);
    // Byte 125 is not zero here, so the '4' behind it is text and must not be taken for track 52.
    EXPECT_EQ(tag.Track(), 255);
    EXPECT_EQ(tag.TrackText(), "");
    EXPECT_TRUE(tag.Present());
    EXPECT_EQ(tag.TagSize(), 128);

    // Another field changed: the comment nobody touched keeps all 30 bytes.
    tag.SetTitle("New");
    const ByteVector kept = tag.Render();
    ASSERT_EQ(kept.size(), 128u);
    // The last byte of the record is the genre and is left out of the comparison.
    EXPECT_EQ(std::string(kept.begin() + 97, kept.end() - 1), kComment30);

    // A track number takes the last two: the tag becomes ID3v1.1.
    tag.SetTrack(4);
    const ByteVector written = tag.Render();
    EXPECT_EQ(written[125], 0);
    EXPECT_EQ(written[126], 4);
    TID31Object again;
    ASSERT_TRUE(again.Read(written));
    // The zero byte and the track displace "34", so the comment now ends in "12".
    EXPECT_EQ(again.Comment(), kComment30.substr(0, 28));
    EXPECT_EQ(again.TrackText(), "4");
}

TEST(ID3v1Object, TrackAndGenreBytes)
{
    // The first three members describe the record's bytes and the rest what must be read from
    // them. Genre 147 is still known, while 148 and 200 read as 255 with no name. Genre 0 is a
    // real one, Blues, unlike track 0.
    struct Case
    {
        int byte126;
        std::uint8_t genreByte;
        std::uint8_t track;
        const char* trackText;
        std::uint8_t genre;
        const char* genreName;
    };
    // A track byte of 0 or 255 is "no track" (255 is what some writers put there).
    const Case cases[] = {
        {7, 17, 7, "7", 17, "Rock"},          {0, 0, 255, "", 0, "Blues"},
        {255, 147, 255, "", 147, "Synthpop"}, {12, 148, 12, "12", 255, ""},
        {12, 200, 12, "12", 255, ""},         {1, 255, 1, "1", 255, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.byte126);
        Record r{"T", "A", "B", "2001", "short"};
        // The zero here is what makes the next byte a track and not the end of the comment.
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

TEST(ID3v1Object, NoTrackIsWrittenAsTheZeroByteOfID3v11)
{
    // A new tag, a tag read with 255 in the track byte, and a track set to 0 or 255.
    TID31Object fresh;
    fresh.SetTitle("T");
    Record stored{"T", "A", "B", "2001", "c"};
    stored.byte125 = 0;
    stored.byte126 = 255;
    TID31Object rewritten;
    ASSERT_TRUE(rewritten.Read(stored.bytes()));
    // Changing the artist is enough to have the stored 255 written as 0, although the track itself
    // was not set.
    rewritten.SetArtist("Other");
    TID31Object cleared;
    // A track is set first so that the 0 has something to clear.
    cleared.SetTrack(9);
    cleared.SetTrack(0);
    TID31Object none;
    none.SetTrack(255);
    for (const TID31Object* tag : {&fresh, &rewritten, &cleared, &none}) {
        const ByteVector record = tag->Render();
        EXPECT_EQ(record[125], 0);
        EXPECT_EQ(record[126], 0);
        TID31Object back;
        ASSERT_TRUE(back.Read(record));
        EXPECT_EQ(back.TrackText(), "");
    }
}

TEST(ID3v1Object, FieldsNotSetKeepTheirStoredBytes)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes behind the embedded zero; a plain literal would end at "Title".
    Record stored{"Title\0junk"s, "  Artist  ", "Album", std::string(4, '\0'), "Remark"};
    stored.byte125 = 0;
    stored.byte126 = 3;
    stored.genre = 200;
    const ByteVector original = stored.bytes();
    TID31Object tag;
    ASSERT_TRUE(tag.Read(original));
    EXPECT_EQ(tag.Year(), "");
    EXPECT_EQ(tag.Title(), "Title");
    // The getters show cut and trimmed texts, but rendering must use the stored bytes: the junk
    // behind the title, the blanks around the artist and the unknown genre 200 all come back.
    EXPECT_EQ(tag.Render(), original);

    tag.SetAlbum("Changed");
    ByteVector expected = original;
    // A changed field is replaced over its full width of 30 bytes, so nothing of the old text can
    // stay behind a shorter one.
    std::fill(expected.begin() + 63, expected.begin() + 93, 0);
    std::memcpy(expected.data() + 63, "Changed", 7);
    EXPECT_EQ(tag.Render(), expected);

    // A year of 0 is no year: four zero bytes, not the text "0".
    tag.SetYear(1999);
    // The year is set to 1999 first, so a 0 that was merely ignored would be caught.
    tag.SetYear(0);
    EXPECT_EQ(tag.Year(), "");
    EXPECT_EQ(tag.Render(), expected);
    TID31Object fresh;
    fresh.SetYear(0);
    const ByteVector record = fresh.Render();
    EXPECT_EQ(ByteVector(record.begin() + 93, record.begin() + 97), ByteVector(4, 0));
}

TEST(ID3v1Object, TextsAreTrimmedAndCutAtTheFirstZeroByte)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string raw;
        const char* text;
    };
    // Zeros in front of a text are skipped, but the first zero behind it ends it. Blanks, tabs and
    // line ends are trimmed at both ends after that cut, so "Title", two blanks, a zero and junk
    // gives "Title". Blanks inside a text stay.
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

TEST(ID3v1Object, BlankYearsReadAsEmpty)
{
    using namespace std::string_literals;
    // The last year mixes blanks and zeros, so testing for one kind of filler would not be enough.
    for (const std::string& year : {"    "s, "\0\0\0\0"s, " \0 \0"s}) {
        TID31Object tag;
        ASSERT_TRUE(tag.Read(Record{"T", "A", "B", year}.bytes()));
        EXPECT_EQ(tag.Year(), "");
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
    // Each character outside Latin-1 becomes one question mark, not one for each of its three
    // UTF-8 bytes, so the artist takes seven bytes.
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
    // The limit counts characters as stored on disk. Cutting the UTF-8 text at 30 bytes would
    // leave 15 of these letters where 30 fit.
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
    // The comment was set before the track, so the getter has to allow for the two bytes the track
    // takes later.
    EXPECT_EQ(tag.Comment(), std::string(28, 'x'));
    // A year with five digits keeps its first four.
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

    // This buffer has the same length as the file above, so what is missing is the marker and not
    // room for a record.
    const ByteVector noTag(1128, 0x11);
    BufferByteSource plain(noTag);
    EXPECT_FALSE(tag.Detect(plain));
    // The object still held 1000 from the search before; a failed Detect must reset it, or a
    // caller could read at a stale offset.
    EXPECT_EQ(tag.Offset(), -1);

    // The marker alone is not enough when fewer than 128 bytes are there.
    const ByteVector tiny = {'T', 'A', 'G'};
    BufferByteSource small(tiny);
    EXPECT_FALSE(tag.Detect(small));
}

TEST(ID3v1Object, ReadFailsCleanlyOnAShortOrForeignRecord)
{
    const ByteVector good = Record{"Song"}.bytes();
    ByteVector foreign = good;
    foreign[0] = 'X';
    // The three inputs are one byte short, wrong in the first letter of the marker, and empty.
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
    // Offset 10 leaves 118 of the 128 bytes.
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
    // The stream stands at byte 500, right behind the audio, which is where the record must begin.
    ASSERT_TRUE(tag.Write(f));
    // C requires a flush or a seek when a stream changes from writing to reading.
    std::fflush(f);

    TID31Object back;
    ASSERT_TRUE(back.Detect(f));
    EXPECT_EQ(back.Offset(), 500);
    ASSERT_TRUE(back.Read(f, back.Offset()));
    std::fclose(f);
    EXPECT_EQ(back.Title(), "Written");
    EXPECT_EQ(back.TrackText(), "3");
    EXPECT_EQ(back.GenreName(), "Rock");
    EXPECT_EQ(back.Year(), "");
}

TEST(ID3v1Object, ClearEmptiesEveryFieldAndCopyToCopiesThemAll)
{
    TID31Object tag;
    // The last three values are bytes 125, 126 and 127: a version 1.1 record with track 4 and
    // genre 8.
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
    // An empty genre is 255 and not 0, because 0 would mean Blues.
    EXPECT_EQ(tag.Genre(), 255);
    EXPECT_EQ(tag.GenreName(), "");
}
