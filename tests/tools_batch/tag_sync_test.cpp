/*
 * Copies tag values between ID3v1 and ID3v2 with TagSync and checks both the values read back and
 * the bytes around them. The fixture holds three prepared files: one with both tags, one with
 * ID3v2 alone and one with ID3v1 alone. The table test reads a file's values before the run, lays
 * the expected changes over them and compares the full set afterwards, so a value changed by
 * mistake fails as well. Further tests cover byte-for-byte preservation, the text transform and
 * the plan that writes nothing.
 */
#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "batch_fixtures.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"
#include "tools/tag_sync.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

using namespace batchfixtures;
using Dir = TagSyncOptions::Direction;
using Existing = TagSyncOptions::Existing;

namespace {

// Lays the fields over an ID3v1 record at their fixed places: artist at 33, album at 63, year at
// 93, comment at 97. Lengths are not checked, so artist and album may have at most 30 characters
// and the year 4, or they run into the next field.
ByteVector v1Record(const std::string& title, const std::string& artist, const std::string& album,
                    const std::string& year, std::uint8_t genre)
{
    ByteVector r = id3v1(title);
    std::copy(artist.begin(), artist.end(), r.begin() + 33);
    std::copy(album.begin(), album.end(), r.begin() + 63);
    std::copy(year.begin(), year.end(), r.begin() + 93);
    const std::string comment = "c";
    std::copy(comment.begin(), comment.end(), r.begin() + 97);
    // Byte 126 is the track number of ID3v1.1, which counts only while byte 125 is zero; the
    // one-letter comment does not reach that far.
    r[126] = 3;
    r[127] = genre;
    return r;
}

// The values a case looks at, read back from the file.
std::map<std::string, std::string> valuesOf(const QString& path)
{
    TMP3Object m;
    // A failed load is recorded without ending the test, since a function that returns a value
    // cannot use the fatal form.
    EXPECT_TRUE(m.LoadFromFile(LocalPath(path), false).ok());
    return {{"tags", m.TagsText()},
            {"TIT2", m.GetFrameText("TIT2")},
            {"TPE1", m.GetFrameText("TPE1")},
            {"TALB", m.GetFrameText("TALB")},
            {"TDRC", m.GetRecordingYear()},
            {"TCON", m.GetGenreText()},
            {"APIC", std::to_string(m.PictureCount())},
            {"v1title", m.GetV1Title()},
            {"v1artist", m.GetV1Artist()},
            {"v1album", m.GetV1Album()},
            {"v1year", m.GetV1Year()},
            {"v1comment", m.GetV1Comment()},
            {"v1track", std::to_string(m.GetV1Track())},
            {"v1genre", m.GetV1GenreName()}};
}

class TagSyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_unique<TRegObject>();
        write.mp3 = ReadMP3Options(*settings);
        write.commit = ReadTagCommitOptions(*settings);
    }
    // Declared before the settings so that it is in place when SetUp creates them and is destroyed
    // after them.
    ScopedOrvaneHome home;
    std::unique_ptr<TRegObject> settings;
    TagWriteOptions write;
    QTemporaryDir dir;

    // The frame body is an encoding byte, the MIME type, the picture type, an empty description
    // and three bytes of image data. Picture and audio must stay above the files built from them,
    // because members are initialized in the order of declaration.
    const ByteVector picture = frameV23("APIC", ByteVector{0, 'i', 'm', 'a', 'g', 'e', '/', 'p',
                                                           'n', 'g', 0, 3, 0, 1, 2, 3});
    const ByteVector audio = frames(StreamSpec{});
    // ID3v2 with TIT2, TPE1 and a picture, no TALB and no year; ID3v1 with every field.
    const ByteVector both = cat({tagV23({frameV23("TIT2", textBody("V2 Title")),
                                         frameV23("TPE1", textBody("V2 Artist")), picture},
                                        200),
                                 audio, v1Record("V1 Title", "V1 Artist", "V1 Album", "1999", 17)});
    // The year is stored as TYER, the ID3v2.3 frame, yet the tests read it back under TDRC and
    // expect 2005 in ID3v1.
    const ByteVector v2Only = cat({tagV23({frameV23("TIT2", textBody("V2 Title")),
                                           frameV23("TYER", textBody("2005"))},
                                          200),
                                   audio});
    // The year is left empty, so a copy to ID3v2 has to produce no TDRC value. Genre 17 reads as
    // "Rock".
    const ByteVector v1Only = cat({audio, v1Record("V1 Title", "V1 Artist", "V1 Album", "", 17)});
};

// An empty field list selects all fields; otherwise just the listed ones are copied.
TagSyncOptions options(Dir d, Existing e, QList<int> fields = {})
{
    TagSyncOptions o;
    o.direction = d;
    o.existing = e;
    o.allFields = fields.isEmpty();
    o.fields = fields;
    return o;
}

TEST_F(TagSyncTest, CopiesByDirectionAndExistingMode)
{
    using F = TagSyncOptions;
    // Overwrite also copies emptiness: without TALB in the source the ID3v1 album ends up empty,
    // and an empty ID3v1 year clears TDRC. That holds only if the source tag exists; without one
    // the file stays as it is. FillEmpty touches just the gaps, so TALB, TDRC and TCON are filled
    // while TIT2 keeps "V2 Title". In a newly made ID3v1 tag the fields not copied read as genre
    // "" and track 255.
    const struct {
        const char* name;
        ByteVector before;
        TagSyncOptions options;
        std::map<std::string, std::string> expected; // values that differ from the file's own
        bool unchanged = false;
    } cases[] = {
        {"to ID3v1, leave unchanged, both tags", both, options(Dir::ID3v2ToID3v1, Existing::Keep),
         {}, true},
        {"to ID3v1, overwrite: album emptied, no stand-in year", both,
         options(Dir::ID3v2ToID3v1, Existing::Overwrite),
         {{"v1title", "V2 Title"}, {"v1artist", "V2 Artist"}, {"v1album", ""}, {"v1year", ""}}},
        {"to ID3v1, fill: nothing empty to fill", both,
         options(Dir::ID3v2ToID3v1, Existing::FillEmpty), {}, true},
        {"to ID3v1, title and year into a new tag", v2Only,
         options(Dir::ID3v2ToID3v1, Existing::Keep, {F::Title, F::Year}),
         {{"tags", "21"}, {"v1title", "V2 Title"}, {"v1year", "2005"}, {"v1genre", ""},
          {"v1track", "255"}}},
        {"to ID3v1 from a file without ID3v2", v1Only,
         options(Dir::ID3v2ToID3v1, Existing::Overwrite), {}, true},
        {"to ID3v2, fill: TALB, year and genre filled, TIT2 and the picture stay", both,
         options(Dir::ID3v1ToID3v2, Existing::FillEmpty),
         {{"TALB", "V1 Album"}, {"TDRC", "1999"}, {"TCON", "Rock"}}},
        {"to ID3v2, overwrite", both, options(Dir::ID3v1ToID3v2, Existing::Overwrite),
         {{"TIT2", "V1 Title"}, {"TPE1", "V1 Artist"}, {"TALB", "V1 Album"}, {"TDRC", "1999"},
          {"TCON", "Rock"}}},
        {"to ID3v2, an empty ID3v1 year clears TDRC", cat({ByteVector(v2Only.begin(),
                                                                    v2Only.end()),
                                                         v1Record("T", "", "", "", 255)}),
         options(Dir::ID3v1ToID3v2, Existing::Overwrite, {F::Year}), {{"TDRC", ""}}},
        {"to ID3v2, leave unchanged, a file without ID3v2", v1Only,
         options(Dir::ID3v1ToID3v2, Existing::Keep),
         {{"tags", "21"}, {"TIT2", "V1 Title"}, {"TPE1", "V1 Artist"}, {"TALB", "V1 Album"},
          {"TCON", "Rock"}}},
        {"to ID3v2 from a file without ID3v1", v2Only,
         options(Dir::ID3v1ToID3v2, Existing::Overwrite), {}, true},
        {"only Comment chosen changes nothing", both,
         options(Dir::ID3v1ToID3v2, Existing::Overwrite, {F::Comment}), {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.path() + "/sync.mp3";
        ASSERT_TRUE(writeFile(path, c.before));
        // Read before the run, so that values the case does not list are required to stay as they
        // were.
        auto expected = valuesOf(path);
        for (const auto& [key, value] : c.expected)
            expected[key] = value;
        SilentProgress progress;
        const auto results = TagSync(QStringList{path}, c.options).Perform(write, nullptr,
                                                                            progress);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].result.ok()) << results[0].result.text().toStdString();
        EXPECT_EQ(valuesOf(path), expected);
        if (c.unchanged) {
            // Equal values could still hide a rewritten tag, so the unchanged cases also compare
            // the whole file.
            EXPECT_EQ(readFile(path), c.before);
        }
        EXPECT_TRUE(contains(readFile(path), audio));
    }
}

TEST_F(TagSyncTest, ToID3v1WritesOnlyTheTagAndKeepsTheRestByteForByte)
{
    const QString path = dir.path() + "/a.mp3";
    ASSERT_TRUE(writeFile(path, both));
    SilentProgress progress;
    TagSync(QStringList{path}, options(Dir::ID3v2ToID3v1, Existing::Overwrite))
        .Perform(write, nullptr, progress);
    const ByteVector after = readFile(path);
    ASSERT_EQ(after.size(), both.size());
    // The first comparison stops 128 bytes before the end, where the ID3v1 tag begins. The second
    // covers the last 31 bytes, 97 to 127 of that tag, behind title, artist, album and year.
    EXPECT_TRUE(std::equal(both.begin(), both.end() - 128, after.begin()));
    // Comment, track and genre keep the bytes they had.
    EXPECT_TRUE(std::equal(both.end() - 31, both.end(), after.end() - 31));
}

TEST_F(TagSyncTest, CopiedTextsRunThroughTheTransform)
{
    const QString path = dir.path() + "/a.mp3";
    ASSERT_TRUE(writeFile(path, v1Only));
    TagSyncOptions o = options(Dir::ID3v1ToID3v2, Existing::Keep);
    // Upper case makes the transform visible: "V1 Title" becomes "V1 TITLE". The genre is expected
    // to stay "Rock", so it does not pass through the transform.
    o.transform = [](const QString& t) { return t.toUpper(); };
    SilentProgress progress;
    TagSync(QStringList{path}, o).Perform(write, nullptr, progress);
    const auto values = valuesOf(path);
    EXPECT_EQ(values.at("TIT2"), "V1 TITLE");
    EXPECT_EQ(values.at("TALB"), "V1 ALBUM");
    EXPECT_EQ(values.at("TCON"), "Rock");
}

TEST_F(TagSyncTest, PlanListsTheChangesAndWritesNothing)
{
    const QString path = dir.path() + "/a.mp3";
    ASSERT_TRUE(writeFile(path, v2Only));
    const TagSync plan = TagSync::Plan({path}, options(Dir::ID3v2ToID3v1, Existing::Keep),
                                       write.mp3);
    ASSERT_EQ(plan.steps().size(), 1u);
    const auto& changes = plan.steps()[0].changes;
    // The new tag itself counts as a change and comes first, followed by title and year. Artist
    // and album have no value in the source and are not listed.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].field, "ID3v1 tag added");
    EXPECT_EQ(changes[1].field, "ID3v1 title");
    EXPECT_EQ(changes[1].to, "V2 Title");
    EXPECT_EQ(changes[2].field, "ID3v1 year");
    EXPECT_EQ(readFile(path), v2Only);
}

} // namespace
