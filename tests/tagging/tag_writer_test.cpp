/*
 * Runs TagWriter on a real MP3 file and reads both tags back from disk. In the table test each row
 * starts from a freshly prepared file, because the fields a row does not edit are expected to hold
 * their starting values. The song and the cache folder lie inside a temporary home, so nothing
 * reaches the user's own. The batch test then checks that results keep the order of the files when
 * one of them is missing.
 */
#include "tagging/tag_writer.h"

#include "support/tag_bytes.h"
#include "support/test_home.h"
#include "tags/file/file_access.h"
#include "tags/id3v2/frames/comment_frame.h"

#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

// An empty string is a real expectation, that the field reads back empty, and not a field left
// unchecked.
struct Expected {
    std::string title, year, track, genre, comment;
    std::string v1Title, v1Year, v1Genre;
    std::string v1Track;
};

// The defaults write both tags, with ID3v2 in version 4; a row names the flags only where it
// differs.
struct Case {
    const char* name;
    std::function<void(TagEdits&)> edits;
    Expected expected;
    bool writeID3v1 = true;
    bool version3 = false;
};

// A file whose first comment is a machine comment, then the comment lists show.
void writeStartFile(const std::string& path)
{
    TMP3Object mp3;
    ASSERT_TRUE(writeWholeFile(path, readAll(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3")).ok());
    ASSERT_TRUE(mp3.LoadFromFile(path, true).ok());
    mp3.SetFrameText("TIT2", "Old title");
    // Coming first, this frame catches code that simply takes the first COMM frame, whether to
    // show it or to replace it.
    auto& machine = mp3.ID3v2().Append<TCOMMFrame>("COMM");
    machine.SetLanguage("eng");
    machine.SetDescription("iTunNORM");
    machine.SetText(" 0000021A 00000245");
    machine.SetPresent(true);
    auto& shown = mp3.ID3v2().Append<TCOMMFrame>("COMM");
    shown.SetLanguage("eng");
    shown.SetText("old comment");
    shown.SetPresent(true);
    mp3.ID3v2().SetPresent(true);
    mp3.SetV1Title("Old v1");
    mp3.ID3v1().SetPresent(true);
    ASSERT_TRUE(mp3.SaveFile(path, true, true, false).ok());
}

} // namespace

// What each edit leaves in both tags, read back from the file.
TEST(TagWriter, EditsReachBothTagsAsTheOptionsSay)
{
    // ID3v1 holds a genre as a number from a fixed table and a track in one byte. "Chiptune" is
    // not in the table and 300 is above 255, so both are expected to be empty there while ID3v2
    // keeps them. Track 7 of 12 becomes "07/12" in ID3v2 and a bare "7" in ID3v1. The last row
    // edits title and year with ID3v1 switched off, so its old title must stay and its year stay
    // empty.
    const Case cases[] = {
        {"title", [](TagEdits& e) { e.Title("New"); },
         {"New", "", "", "", "old comment", "New", "", "", ""}},
        {"genre from the table", [](TagEdits& e) { e.Genre("Rock"); },
         {"Old title", "", "", "Rock", "old comment", "Old v1", "", "Rock", ""}},
        {"genre outside the table", [](TagEdits& e) { e.Genre("Chiptune"); },
         {"Old title", "", "", "Chiptune", "old comment", "Old v1", "", "", ""}},
        {"track beyond ID3v1", [](TagEdits& e) { e.Track(300, 12); },
         {"Old title", "", "300/12", "", "old comment", "Old v1", "", "", ""}},
        {"track and total", [](TagEdits& e) { e.Track(7, 12); },
         {"Old title", "", "07/12", "", "old comment", "Old v1", "", "", "7"}},
        {"comment replaces the one shown", [](TagEdits& e) { e.Comment("new comment"); },
         {"Old title", "", "", "", "new comment", "Old v1", "", "", ""}},
        {"year", [](TagEdits& e) { e.Year("2004"); },
         {"Old title", "2004", "", "", "old comment", "Old v1", "2004", "", ""}},
        {"year in version 3", [](TagEdits& e) { e.Year("1999"); },
         {"Old title", "1999", "", "", "old comment", "Old v1", "1999", "", ""}, true, true},
        {"ID3v1 left alone", [](TagEdits& e) { e.Title("Only v2").Year("2010"); },
         {"Only v2", "2010", "", "", "old comment", "Old v1", "", "", ""}, false},
    };
    ScopedOrvaneHome home;
    // The home's path already ends in a slash, so file names are added directly.
    const std::string file = home.path().toStdString() + "song.mp3";
    for (const Case& c : cases) {
        writeStartFile(file);
        TagEdits edits;
        c.edits(edits);
        TagWriteOptions options;
        // The version is set in two places, for the MP3 object and for the commit; both follow the
        // row's flag so that they agree.
        options.mp3.WriteVersion3 = c.version3;
        options.commit.version =
            c.version3 ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
        options.commit.cacheFolder = home.path() + "cache";
        options.writeID3v1 = c.writeID3v1;
        const FileResult r = TagWriter(options, nullptr).Write(QString::fromStdString(file), edits);
        ASSERT_TRUE(r.result.ok()) << c.name << ": " << r.result.text().toStdString();

        // A new object loaded from the file keeps values still in the writer's memory from passing
        // the checks.
        TMP3Object after;
        ASSERT_TRUE(after.LoadFromFile(file, false).ok());
        const Expected& e = c.expected;
        EXPECT_EQ(after.GetTitle(), e.title) << c.name;
        EXPECT_EQ(after.GetYear(), e.year) << c.name;
        EXPECT_EQ(after.GetTrack(), e.track) << c.name;
        EXPECT_EQ(after.GetGenre(), e.genre) << c.name;
        EXPECT_EQ(after.GetComment(), e.comment) << c.name;
        EXPECT_EQ(after.GetV1Title(), e.v1Title) << c.name;
        EXPECT_EQ(after.GetV1Year(), e.v1Year) << c.name;
        EXPECT_EQ(after.GetV1GenreName(), e.v1Genre) << c.name;
        EXPECT_EQ(after.GetV1TrackText(), e.v1Track) << c.name;
        // The machine comment is never the one replaced.
        const auto comments = after.ID3v2().FramesOf<TCOMMFrame>("COMM");
        EXPECT_TRUE(std::any_of(comments.begin(), comments.end(),
                                [](auto* f) { return f->Description() == "iTunNORM"; }))
            << c.name;
    }
}

TEST(TagWriter, ABatchGivesOneResultPerFileInOrder)
{
    ScopedOrvaneHome home;
    const std::string good = home.path().toStdString() + "good.mp3";
    writeStartFile(good);
    // The missing file stands between two entries for the same good one. The third result
    // therefore shows that a failure does not end the batch, and that a file already carrying the
    // new title can be written again.
    const QStringList files{QString::fromStdString(good), home.path() + "missing.mp3",
                            QString::fromStdString(good)};
    TagWriteOptions options;
    options.commit.cacheFolder = home.path() + "cache";
    TagEdits edits;
    edits.Title("Batch");
    SilentProgress progress;
    const auto results = TagWriter(options, nullptr).WriteAll(files, edits, progress);
    // This has to be fatal, since the lines below index three results.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].result.ok());
    EXPECT_FALSE(results[1].result.ok());
    EXPECT_TRUE(results[1].result.text().contains("missing.mp3"));
    EXPECT_TRUE(results[2].result.ok());
    TMP3Object after;
    ASSERT_TRUE(after.LoadFromFile(good, false).ok());
    EXPECT_EQ(after.GetTitle(), "Batch");
}
