/*
 * Lays formats made of two-digit markers and literal text over file names and checks which field
 * values come out. A match is all or nothing: a name that does not fit must leave no field set,
 * even in an object that held values before. The table compares the return value and the set
 * fields, and the last test feeds the output of NameText into MatchTemplate as one chain.
 */
#include "wizards/naming/filename_match.h"

#include <gtest/gtest.h>
#include <map>

namespace {

using Fields = std::map<int, QString>;

// Only the set flag decides whether a field is listed. A field set to an empty text therefore
// appears in the map, while a text lying in values without its flag does not.
Fields found(const FilenameFields& fields)
{
    Fields out;
    for (int m = 0; m < FilenameFields::kCount; ++m)
        if (fields.set[std::size_t(m)])
            out[m] = fields.values[std::size_t(m)];
    return out;
}

TEST(MatchTemplate, FormatsOverNames)
{
    const struct {
        // Two markers need literal text between them, or nothing says where the first value ends.
        // %99, %14 and %42 take up text without filling a field. The track and year markers accept
        // digits only, so "A", "late" and "-3" make the whole match fail.
        const char* format;
        QString name;
        bool matches;
        // In "Song (Live) (Edit)" the first ")" ends the remix at "Live", and as " (Edit)" is left
        // over the match fails. An empty value is accepted at the end of a name, as in "artist -
        // ", but not in front of a separator, as in "-Song".
        Fields fields;
    } cases[] = {
        {"%00 - %01", "Artist - Title", true, {{kArtist, "Artist"}, {kTitle, "Title"}}},
        {"%00 - %01 (%03)", "Artist - Title (Club Mix)", true,
         {{kArtist, "Artist"}, {kTitle, "Title"}, {kRemix, "Club Mix"}}},
        {"%09. %00 - %01", "07. Artist - Song", true,
         {{kTrack, "07"}, {kArtist, "Artist"}, {kTitle, "Song"}}},
        {"%99 - %00 - %01", "CD1 - Artist - Title", true, {{kArtist, "Artist"}, {kTitle, "Title"}}},
        {"%09 %01", "7 Title", true, {{kTrack, "7"}, {kTitle, "Title"}}},
        {"%09 %01", "A Title", false, {}},
        {"%07 - %05", "1999 - Album", true, {{kRecordingYear, "1999"}, {kAlbum, "Album"}}},
        {"%06 - %05", "late - Album", false, {}},
        {"%00%01", "ArtistTitle", false, {}},
        {"", "Artist - Title", false, {}},
        {"%00-%01", "-Song", false, {}},
        {"%00 - %01", "Artist_Title", false, {}},
        // the first occurrence of the text after a marker ends its value
        {"%00 - %01", "A - B - C", true, {{kArtist, "A"}, {kTitle, "B - C"}}},
        {"%01 (%03)", "Song (Live) (Edit)", false, {}},
        {"%01 (%03)", "Song (Live)", true, {{kTitle, "Song"}, {kRemix, "Live"}}},
        // literal text at the end must end the name
        {"%00 - %01 (live)", "A - B (live)", true, {{kArtist, "A"}, {kTitle, "B"}}},
        {"%00 - %01 (live)", "A - B (live) x", false, {}},
        {"%00.x", "A.x.y", false, {}},
        {"%00 - %01", "artist - ", true, {{kArtist, "artist"}, {kTitle, ""}}},
        // letter case counts in the literal text
        {"%00 - %01 (LIVE)", "A - B (live)", false, {}},
        {"%14 - %01", "Rock - Song", true, {{kTitle, "Song"}}},
        {"%42 - %01", "anything - Song", true, {{kTitle, "Song"}}},
        {"%0x - %01", "A - B", false, {}},
        {"%0", "A", false, {}},
        {"Track %09", "Track 12", true, {{kTrack, "12"}}},
        {"Track %09", "track 12", false, {}},
        {"%09", "", false, {}},
        {"%09 - %01", "-3 - T", false, {}},
        {"%00 \u2013 %01", "Bj\u00f6rk \u2013 J\u00f3ga", true,
         {{kArtist, "Bj\u00f6rk"}, {kTitle, "J\u00f3ga"}}},
        {"%12/%13/%15/%16/%17/%02/%08/%04/%10/%11", "e/s/c/p/r/sub/sort/com/2/128", true,
         {{kEncodedBy, "e"}, {kSoftware, "s"}, {kCopyright, "c"}, {kPublisher, "p"},
          {kProduced, "r"}, {kSubtitle, "sub"}, {kTitleSort, "sort"}, {kComment, "com"},
          {kDisc, "2"}, {kBPM, "128"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " on " + c.name.toStdString());
        FilenameFields fields;
        // Something is left over from an earlier match on purpose. Cases that expect no artist,
        // such as "%14 - %01", fail if MatchTemplate does not clear the fields first.
        fields.values[0] = "stale";
        fields.set[0] = true;
        EXPECT_EQ(MatchTemplate(c.name, c.format, fields), c.matches);
        EXPECT_EQ(found(fields), c.fields);
    }
}

TEST(NameText, TheNameOrTheWholePathWithoutExtension)
{
    // Only the last dot starts the extension, so the one after the track number stays.
    EXPECT_EQ(NameText("/music/Artist/07. Song.mp3", false), "07. Song");
    // The leading slash is dropped, which lets a format begin with the name of the top folder.
    EXPECT_EQ(NameText("/music/Artist/07. Song.mp3", true), "music/Artist/07. Song");
    // A dot in a folder name must not be taken for the start of an extension when the file itself
    // has none.
    EXPECT_EQ(NameText("/music/a.b/Song", false), "Song");
    EXPECT_EQ(NameText("/music/a.b/Song", true), "music/a.b/Song");
    // the full path matched by a format naming its folders
    FilenameFields fields;
    EXPECT_TRUE(MatchTemplate(NameText("/Music/Artist/Song.mp3", true), "Music/%00/%01", fields));
    EXPECT_EQ(fields.values[kArtist], "Artist");
    EXPECT_EQ(fields.values[kTitle], "Song");
}

} // namespace
