// The edits the filename-to-tag plan makes of one file's values: a field set to an empty text is
// taken away, a field never set stays as the file has it, and the frames no field shows (a
// second comment, a user text, a picture) survive byte for byte.
#include "base/files/local_path.h"
#include "tagging/tag_writer.h"
#include "tags/mp3/mp3_object.h"
#include "tools_batch/batch_fixtures.h"
#include "wizards/naming/filename_tag_plan.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace batchfixtures;

namespace {

ByteVector bytes(const std::string& text)
{
    return ByteVector(text.begin(), text.end());
}

// Joins the parts by their stored length, so zero bytes inside them survive. That is why the
// callers pass an explicit length to std::string: a plain literal would end at its first zero.
ByteVector body(std::initializer_list<std::string> parts)
{
    ByteVector out;
    for (const std::string& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// The frames no field of the wizard shows, as their bodies stand on disk.
const ByteVector kNotes = body({std::string("\0deuNotes\0Zweite Zeile", 22)});
// The 13 bytes are the encoding byte, 7 letters of the description, a zero and 4 characters of the
// value. The count has to change with the text.
const ByteVector kUserText = body({std::string("\0Catalog\0XR-7", 13)});
// The first part is encoding, MIME type, zero, picture type 3 and an empty description ended by a
// zero. The picture data follows as its own part, and since it holds no zero it needs no length.
const ByteVector kPicture =
    body({std::string("\0image/png\0\x03\0", 13), "\x89PNG-not-a-real-one"});

// Builds an ID3v1 tag, which must be exactly 128 bytes: 3 for "TAG", three fields of 30, 4 for the
// year, 28 for the comment, then a zero, the track and the genre.
ByteVector v1Tag()
{
    ByteVector tag = bytes("TAG");
    const auto field = [&](const std::string& text, std::size_t width) {
        // Short texts are filled up with zeros. The text must not be longer than the width,
        // because the copy writes into a buffer of just that size.
        ByteVector f(width, 0);
        std::copy(text.begin(), text.end(), f.begin());
        tag.insert(tag.end(), f.begin(), f.end());
    };
    field("Old", 30);
    field("Artist", 30);
    field("Album", 30);
    field("1999", 4);
    field("Liner", 28);
    // The zero in front of the track is what tells ID3v1.1 readers that the next byte is a track
    // number and not the end of the comment.
    tag.push_back(0);
    tag.push_back(3);  // track
    tag.push_back(17); // Rock
    return tag;
}

// The same title, artist, album, year, track and genre stand in the ID3v2 tag in front of the
// audio and in the ID3v1 tag behind it, so a case can check that an edit reaches both. The total
// of 9 exists in TRCK only, as ID3v1 has no place for it.
QString makeFile(const QTemporaryDir& dir)
{
    const QString file = dir.path() + "/song.mp3";
    writeFile(file,
              cat({tagV23({frameV23("TIT2", textBody("Old")), frameV23("TPE1", textBody("Artist")),
                           frameV23("TALB", textBody("Album")), frameV23("TRCK", textBody("3/9")),
                           frameV23("TYER", textBody("1999")), frameV23("TCON", textBody("(17)")),
                           frameV23("TBPM", textBody("120")),
                           frameV23("COMM", body({std::string("\0eng\0Liner", 10)})),
                           frameV23("COMM", kNotes), frameV23("TXXX", kUserText),
                           frameV23("APIC", kPicture)}),
                   frames(StreamSpec{}), v1Tag()}));
    return file;
}

// One case of the table: set describes what the wizard collected, check looks at the file after it
// was written and loaded again.
struct Case
{
    const char* name;
    // The first argument holds the fields a name can fill through markers, the second those given
    // in other ways, such as genre, media, dates and the total.
    std::function<void(FilenameFields&, FilenameExtraFields&)> set;
    std::function<void(const TMP3Object&)> check;
};

// Both halves are needed. The case that writes the album's value without raising its flag expects
// the file to keep its album.
void setField(FilenameFields& f, int marker, const QString& value)
{
    f.values[std::size_t(marker)] = value;
    f.set[std::size_t(marker)] = true;
}

TEST(FilenameTagPlanEdits, SetEmptyRemovesUnsetKeeps)
{
    const Case cases[] = {
        {"title set", [](auto& f, auto&) { setField(f, kTitle, "New"); },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetFrameText("TIT2"), "New");
             // The title has to change in both tags, while the album, which was not set, has to
             // stay in both.
             EXPECT_EQ(m.GetV1Title(), "New");
             EXPECT_EQ(m.GetFrameText("TALB"), "Album");
             EXPECT_EQ(m.GetV1Album(), "Album");
         }},
        {"album cleared", [](auto& f, auto&) { setField(f, kAlbum, ""); },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetFrameText("TALB"), "");
             EXPECT_EQ(m.GetV1Album(), "");
             EXPECT_EQ(m.GetFrameText("TIT2"), "Old");
             EXPECT_EQ(m.GetV1Title(), "Old");
         }},
        {"album holds a value but was never set", [](auto& f, auto&) { f.values[kAlbum] = ""; },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetFrameText("TALB"), "Album");
             EXPECT_EQ(m.GetV1Album(), "Album");
         }},
        {"track cleared", [](auto& f, auto&) { setField(f, kTrack, ""); },
         [](const TMP3Object& m) {
             // A cleared track takes the total with it: "3/9" does not become "/9", the frame is
             // gone and the number reads as 0.
             EXPECT_EQ(m.TrackNo(), 0);
             EXPECT_EQ(m.GetFrameText("TRCK"), "");
             EXPECT_EQ(m.GetV1TrackText(), "");
         }},
        {"track number keeps the total", [](auto& f, auto&) { setField(f, kTrack, "5"); },
         [](const TMP3Object& m) {
             // Only the number is replaced, so "3/9" becomes "5/9".
             EXPECT_EQ(m.TrackNo(), 5);
             EXPECT_EQ(m.TrackOf(), 9);
             EXPECT_EQ(m.GetV1Track(), 5);
         }},
        {"total alone", [](auto&, auto& x) { x.totalTracks = 12; },
         [](const TMP3Object& m) {
             // The other way round: a total without a number keeps the file's own number, so "3/9"
             // becomes "3/12".
             EXPECT_EQ(m.TrackNo(), 3);
             EXPECT_EQ(m.TrackOf(), 12);
         }},
        {"recording year cleared", [](auto& f, auto&) { setField(f, kRecordingYear, ""); },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetRecordingYear(), "");
             EXPECT_EQ(m.GetV1Year(), "");
         }},
        {"tempo cleared", [](auto& f, auto&) { setField(f, kBPM, ""); },
         [](const TMP3Object& m) { EXPECT_EQ(m.GetFrameText("TBPM"), ""); }},
        {"subtitle set and publisher cleared (absent already)",
         [](auto& f, auto&) {
             setField(f, kSubtitle, "Live");
             // The file has no publisher frame. Clearing it must neither fail the write nor leave
             // an empty frame that reads as text.
             setField(f, kPublisher, "");
         },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetFrameText("TIT3"), "Live");
             EXPECT_EQ(m.GetFrameText("TPUB"), "");
         }},
        {"genre cleared",
         [](auto&, auto& x) {
             x.genre = "";
             x.definedGenre = "";
         },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetFrameText("TCON"), "");
             EXPECT_EQ(m.GetV1GenreName(), "");
         }},
        {"genre and media chosen",
         [](auto&, auto& x) {
             x.genre = "Jazz";
             x.media = "CD";
         },
         [](const TMP3Object& m) {
             EXPECT_EQ(m.GetGenreText(), "Jazz");
             // "Jazz" is in the fixed genre list of ID3v1, so the name can be stored there as
             // well.
             EXPECT_EQ(m.GetV1GenreName(), "Jazz");
             EXPECT_EQ(m.GetMediaType(), "CD");
         }},
        {"recording date given to the year the file has",
         [](auto&, auto& x) { x.recordingDate = "06-21"; },
         [](const TMP3Object& m) {
             // The extras hold only month and day. The year has to come from the file, and must
             // not be lost when the date is written.
             EXPECT_EQ(m.GetRecordingYear(), "1999");
             EXPECT_EQ(m.GetRecordingDate(), "06-21");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = makeFile(dir);
        FilenameFields fields;
        FilenameExtraFields extras;
        c.set(fields, extras);
        const TagWriter writer(TagWriteOptions{}, [](const QString&) { return true; });
        // The 4 passed here must not replace a total the file already has: the case that sets
        // track 5 still expects 9.
        const FileResult r = writer.Write(file, FilenameTagPlan::EditsFor(fields, 4, extras));
        // ASSERT leaves the whole test, as the checks below would otherwise look at a file that
        // was not written.
        ASSERT_TRUE(r.result.ok()) << r.result.text().toStdString();
        // A fresh object is loaded from disk, so the checks see what was really stored.
        TMP3Object m{TMP3Options{}};
        ASSERT_TRUE(bool(m.LoadFromFile(LocalPath(file), false)));
        c.check(m);
        const ByteVector after = readFile(file);
        // The bodies are searched as raw bytes, so a frame that was decoded and written again in
        // another encoding would be noticed even if its text read the same.
        EXPECT_TRUE(contains(after, kNotes));
        EXPECT_TRUE(contains(after, kUserText));
        EXPECT_TRUE(contains(after, kPicture));
    }
}

TEST(FilenameTagPlanEdits, NothingSetMakesNoEdit)
{
    // A value without its flag is no edit. The list has to be empty, not merely free of changes.
    FilenameFields fields;
    fields.values[kAlbum] = "ignored";
    EXPECT_TRUE(FilenameTagPlan::EditsFor(fields, 3).empty());
}

TEST(FilenameTagPlan, OnlyTheValuesTheNameGaveAreSetAndTheUserMayClearOne)
{
    // "%00 - %01" on "Artist - " gives an empty title: that leaves the file's title alone.
    FilenameTagPlan plan = FilenameTagPlan::Plan({"/m/Artist - .mp3", "/m/Band - Song.mp3"}, {0, 1},
                                                 {"%00 - %01"}, false);
    // An empty value does not spoil a match: "Artist - " still counts as matched, with an empty
    // title.
    ASSERT_EQ(plan.MatchedCount(), 2);
    const FilenameFields& first = plan.steps()[0].fields;
    EXPECT_TRUE(first.set[kArtist]);
    // MatchTemplate itself reports that empty title as set, so it is the plan that drops the flag.
    // Without this a name ending in its separator would wipe the title of the file.
    EXPECT_FALSE(first.set[kTitle]);

    // An empty text given through SetValue is a decision of the user, so here the flag goes up and
    // the edit list has an entry that removes the title.
    plan.SetValue(1, kTitle, "");
    EXPECT_TRUE(plan.steps()[1].fields.set[kTitle]);
    EXPECT_EQ(plan.steps()[1].fields.values[kTitle], "");
    EXPECT_FALSE(FilenameTagPlan::EditsFor(plan.steps()[1].fields, 2).empty());
    // UnsetValue takes the decision back, which is not the same as setting an empty text. The
    // artist came from the name and must be unset too before no edit is left.
    plan.UnsetValue(1, kTitle);
    plan.UnsetValue(1, kArtist);
    EXPECT_TRUE(FilenameTagPlan::EditsFor(plan.steps()[1].fields, 2).empty());
}

} // namespace
