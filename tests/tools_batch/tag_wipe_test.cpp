/*
 * Removes whole tags or chosen fields with TagWipe and checks that the other parts of the file
 * survive byte for byte. The fixture keeps each frame, tag and audio block as a separate byte
 * vector, so an expected file is simply the remaining parts joined in file order: ID3v2, audio,
 * Lyrics3, ID3v1. The wipe() helper plans and performs in one go, while the plan test stops after
 * planning and compares its descriptions. Fields are chosen by their index in the field lists,
 * which the last test pins down.
 */
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "batch_fixtures.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"
#include "base/files/local_path.h"
#include "tools/tag_wipe.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;
using Mode = TagWipeOptions::Mode;

namespace {

// The parts of the fixture file, kept to compare what stays byte for byte.
struct Fixture {
    // The members build on one another: the tag is put together from the frames above it, so these
    // must stay declared first.
    ByteVector title = frameV23("TIT2", textBody("Title"));
    ByteVector artist = frameV23("TPE1", textBody("Artist"));
    // The two comments differ in their description, empty here and "d" in the second, so they are
    // separate frames of one kind. The picture stands between them in the tag, which means that
    // removing both takes more than cutting out one run of bytes.
    ByteVector comment1 = frameV23("COMM", ByteVector{0, 'e', 'n', 'g', 0, 'o', 'n', 'e'});
    ByteVector comment2 = frameV23("COMM", ByteVector{0, 'e', 'n', 'g', 'd', 0, 't', 'w', 'o'});
    ByteVector picture = frameV23("APIC", ByteVector{0, 'i', 'm', 'a', 'g', 'e', '/', 'p', 'n', 'g',
                                                     0, 3, 0, 1, 2, 3, 4, 5});
    ByteVector userText = frameV23("TXXX", ByteVector{0, 'k', 0, 'v'});
    ByteVector tag = tagV23({title, artist, comment1, picture, comment2, userText}, 300);
    ByteVector audio = frames(StreamSpec{});
    ByteVector lyrics = lyrics3Fields("la la", "Album", "Writer");
    // The lambda is called on the spot to fill in the record. Its local artist is a plain string
    // that hides the frame of the same name. Artist goes to byte 33, year to 93, track to 126 and
    // genre to 127.
    ByteVector v1 = [] {
        ByteVector r = id3v1("V1 title");
        const std::string artist = "V1 artist";
        std::copy(artist.begin(), artist.end(), r.begin() + 33);
        const std::string year = "1999";
        std::copy(year.begin(), year.end(), r.begin() + 93);
        r[126] = 7;
        r[127] = 17;
        return r;
    }();
};

class TagWipeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = std::make_unique<TRegObject>();
        write.mp3 = ReadMP3Options(*settings);
        write.commit = ReadTagCommitOptions(*settings);
    }

    QString file(const QString& name, const ByteVector& bytes)
    {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }

    // Goes through Plan first, so the options are settled into steps per file before anything is
    // written.
    std::vector<FileResult> wipe(const QStringList& files, const TagWipeOptions& options)
    {
        SilentProgress progress;
        return TagWipe::Plan(files, options, write.mp3).Perform(write, nullptr, progress);
    }

    ScopedOrvaneHome home;
    std::unique_ptr<TRegObject> settings;
    TagWriteOptions write;
    QTemporaryDir dir;
    Fixture f;
};

// The modes come in the order ID3v2, ID3v1, Lyrics3, and so do the field lists. The lists matter
// for a part whose mode is RemoveFields; the tests leave them empty for the other modes.
TagWipeOptions only(Mode v2, Mode v1, Mode l3, QList<int> v2Fields = {}, QList<int> v1Fields = {},
                    QList<int> l3Fields = {})
{
    TagWipeOptions o;
    o.id3v2 = v2;
    o.id3v1 = v1;
    o.lyrics3 = l3;
    o.id3v2Fields = v2Fields;
    o.id3v1Fields = v1Fields;
    o.lyrics3Fields = l3Fields;
    return o;
}

TEST_F(TagWipeTest, WholeTagsGoAndEverythingElseStaysByteForByte)
{
    const ByteVector full = cat({f.tag, f.audio, f.lyrics, f.v1});
    // The first five cases take tags out of the full file, and the rest ask for something the file
    // does not hold. Those must still report success and leave the bytes identical, even when
    // every ID3v1 field is chosen. Index 58 is the last ID3v2 field, TDEN, so the end of the list
    // is covered too.
    const struct {
        const char* name;
        TagWipeOptions options;
        ByteVector before;
        ByteVector after;
    } cases[] = {
        {"ID3v1 tag", only(Mode::Keep, Mode::RemoveTag, Mode::Keep), full,
         cat({f.tag, f.audio, f.lyrics})},
        {"Lyrics3 block", only(Mode::Keep, Mode::Keep, Mode::RemoveTag), full,
         cat({f.tag, f.audio, f.v1})},
        {"ID3v1 and Lyrics3", only(Mode::Keep, Mode::RemoveTag, Mode::RemoveTag), full,
         cat({f.tag, f.audio})},
        {"ID3v2 tag", only(Mode::RemoveTag, Mode::Keep, Mode::Keep), full,
         cat({f.audio, f.lyrics, f.v1})},
        {"all three", only(Mode::RemoveTag, Mode::RemoveTag, Mode::RemoveTag), full, f.audio},
        {"ID3v1 tag of a file without one", only(Mode::Keep, Mode::RemoveTag, Mode::Keep),
         cat({f.tag, f.audio}), cat({f.tag, f.audio})},
        {"Lyrics3 of a file without it", only(Mode::Keep, Mode::Keep, Mode::RemoveTag),
         cat({f.audio, f.v1}), cat({f.audio, f.v1})},
        {"ID3v2 of a file without it", only(Mode::RemoveTag, Mode::Keep, Mode::Keep),
         cat({f.audio, f.v1}), cat({f.audio, f.v1})},
        {"ID3v1 fields of a file without ID3v1",
         only(Mode::Keep, Mode::RemoveFields, Mode::Keep, {}, {0, 1, 2, 3, 4, 5, 6}),
         cat({f.tag, f.audio}), cat({f.tag, f.audio})},
        {"ID3v2 frames the file does not hold",
         only(Mode::RemoveFields, Mode::Keep, Mode::Keep, {21, 26, 58}), full, full},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = file("wipe.mp3", c.before);
        const auto results = wipe({path}, c.options);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].result.ok()) << results[0].result.text().toStdString();
        EXPECT_EQ(readFile(path), c.after);
    }
}

TEST_F(TagWipeTest, ChosenID3v2FramesGoEveryFrameOfTheirKind)
{
    // "Comments" and "Attached Pictures": both COMM frames and the APIC go, the rest stays.
    const QString path = file("frames.mp3", cat({f.tag, f.audio, f.lyrics, f.v1}));
    // The two indexes stand for three frames, since one kind of frame may occur more than once.
    const auto results = wipe({path}, only(Mode::RemoveFields, Mode::Keep, Mode::Keep, {47, 45}));
    ASSERT_TRUE(results[0].result.ok()) << results[0].result.text().toStdString();
    const ByteVector after = readFile(path);
    EXPECT_EQ(after.size(), f.tag.size() + f.audio.size() + f.lyrics.size() + f.v1.size())
        << "the smaller tag is written in place";
    for (const ByteVector* kept : {&f.title, &f.artist, &f.userText, &f.audio, &f.lyrics, &f.v1})
        EXPECT_TRUE(contains(after, *kept));
    // The file keeps its size, so the search also covers the room freed inside the tag: the old
    // frame bytes must not linger there.
    for (const ByteVector* gone : {&f.comment1, &f.comment2, &f.picture})
        EXPECT_FALSE(contains(after, *gone));
    // Loading the file again shows that the rewritten tag can still be parsed, which a search for
    // bytes does not.
    TMP3Object m;
    ASSERT_TRUE(m.LoadFromFile(LocalPath(path), false).ok());
    EXPECT_EQ(m.CommentCount(), 0);
    EXPECT_EQ(m.PictureCount(), 0);
    EXPECT_EQ(m.GetFrameText("TIT2"), "Title");
}

TEST_F(TagWipeTest, ChosenID3v1AndLyrics3FieldsAreEmptied)
{
    const QString path = file("fields.mp3", cat({f.tag, f.audio, f.lyrics, f.v1}));
    // ID3v1 fields 0 and 3 are the artist and the year, and Lyrics3 field 0 is the lyrics text.
    // The checks below expect those to be empty and their neighbours to keep their values.
    TagWipeOptions o = only(Mode::Keep, Mode::RemoveFields, Mode::RemoveFields, {}, {0, 3}, {0});
    const auto results = wipe({path}, o);
    ASSERT_TRUE(results[0].result.ok()) << results[0].result.text().toStdString();
    TMP3Object m;
    ASSERT_TRUE(m.LoadFromFile(LocalPath(path), false).ok());
    EXPECT_EQ(m.GetV1Artist(), "");
    EXPECT_EQ(m.GetV1Year(), "");
    EXPECT_EQ(m.GetV1Title(), "V1 title");
    EXPECT_EQ(m.GetV1Track(), 7);
    EXPECT_EQ(m.ID3v1().Genre(), 17);
    // Emptying the lyrics does not drop the block; it stays with album and author.
    EXPECT_TRUE(m.HasLyrics3());
    EXPECT_TRUE(m.Lyrics3().LyricLines().empty());
    EXPECT_EQ(m.Lyrics3().Album(), "Album");
    EXPECT_EQ(m.Lyrics3().Author(), "Writer");
    const ByteVector after = readFile(path);
    // Tag and audio are searched for as one piece, so nothing may have been changed or inserted
    // between them.
    EXPECT_TRUE(contains(after, cat({f.tag, f.audio})));
}

TEST_F(TagWipeTest, EachFileIsDecidedOnItsOwn)
{
    // ID3v2 wiped: the second file keeps its ID3v1 tag, the first has none to keep.
    const QString first = file("first.mp3", cat({f.tag, f.audio}));
    const QString second = file("second.mp3", cat({f.tag, f.audio, f.v1}));
    // One set of options serves both files, which differ only in the ID3v1 tag behind the audio.
    const auto results = wipe({first, second}, only(Mode::RemoveTag, Mode::Keep, Mode::Keep));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(readFile(first), f.audio);
    EXPECT_EQ(readFile(second), cat({f.audio, f.v1}));
}

TEST_F(TagWipeTest, PlanSaysWhatEachFileLoses)
{
    const QString a = file("a.mp3", cat({f.tag, f.audio, f.lyrics, f.v1}));
    const QString b = file("b.mp3", f.audio);
    // The three chosen ID3v2 fields are expected as COMM, TIT2, TPE1, although the tag itself
    // holds the title and artist frames first. Of the two chosen Lyrics3 fields the plan names
    // just the album.
    TagWipeOptions o = only(Mode::RemoveFields, Mode::RemoveTag, Mode::RemoveFields, {47, 7, 0},
                            {}, {1, 2});
    const TagWipe plan = TagWipe::Plan({a, b, dir.path() + "/missing.mp3"}, o, write.mp3);
    ASSERT_EQ(plan.steps().size(), 3u);
    EXPECT_EQ(plan.steps()[0].actions,
              (QStringList{"ID3v2 frames removed: COMM, TIT2, TPE1", "ID3v1 tag removed",
                           "Lyrics3 fields emptied: Album"}));
    // A file with nothing to remove still gets a step, with no actions, and an unreadable one gets
    // a step that carries the error, so steps and files keep matching by position.
    EXPECT_TRUE(plan.steps()[1].actions.isEmpty());
    EXPECT_FALSE(plan.steps()[2].error.isEmpty());
    // Planning changes nothing.
    EXPECT_EQ(readFile(a), cat({f.tag, f.audio, f.lyrics, f.v1}));
}

TEST_F(TagWipeTest, FieldListsAndNames)
{
    EXPECT_EQ(TagWipeID3v1Fields().size(), 7);
    // Fatal, because the next line reads entry 43. With 59 entries the indexes run from 0 to 58.
    ASSERT_EQ(TagWipeID3v2Fields().size(), 59);
    EXPECT_EQ(TagWipeID3v2Fields()[43], "Radio Station Owner ");
    EXPECT_EQ(TagWipeID3v2FrameIds(19), QStringList{"TXXX"});
    EXPECT_EQ(TagWipeID3v2FrameIds(58), QStringList{"TDEN"});
    EXPECT_EQ(TagWipeLyrics3Fields().size(), 7);
    // The lookup takes names in lower case with hyphens for spaces, and the trailing space of
    // "Radio Station Owner " does not get in the way. An unknown name gives -1, since 0 is a valid
    // index.
    EXPECT_EQ(TagWipeFieldByName(TagWipeID3v2Fields(), "attached-pictures"), 45);
    EXPECT_EQ(TagWipeFieldByName(TagWipeID3v2Fields(), "radio-station-owner"), 43);
    EXPECT_EQ(TagWipeFieldByName(TagWipeLyrics3Fields(), "lyrics-text"), 0);
    EXPECT_EQ(TagWipeFieldByName(TagWipeID3v1Fields(), "bogus"), -1);
}

} // namespace
