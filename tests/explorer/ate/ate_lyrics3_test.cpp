// The Lyrics3 editor's values: read, checked, written through the tag writer.
#include "ate_fixtures.h"

#include "explorer/ate_lyrics3.h"
#include "tagging/tag_writer.h"
#include "tags/mp3/mp3_object.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace atefix;

namespace {

// Turns the values into edits and runs them through the tag writer with default options.
// Default-constructed values mean removing the block, as the second test shows.
FileResult write(const QString& file, const Lyrics3Values& values)
{
    const TagWriter writer(TagWriteOptions(), [](const QString&) { return true; });
    return writer.Write(file, Lyrics3EditsFor(values));
}

} // namespace

TEST(AteLyrics3, AFileWithoutABlockGetsOneAndItReadsBackWithItsTimeStamps)
{
    QTemporaryDir dir;
    const ByteVector v1 = V1("Title", "Artist");
    const QString file = MakeFile(dir.path(), "a.mp3", Tag(4, Frame(4, "TIT2", Text("T"))), v1);
    const QByteArray before = ReadAll(file);
    Lyrics3Values values;
    values.title = "Lyric title";
    values.artist = "Sängerin";
    values.author = "Author";
    // Stamped and unstamped lines are mixed, since comparing the values read back must also prove
    // that the line without a stamp stays as it is.
    values.lyrics = "[00:01]first line\nno stamp\n[01:30]third";
    values.info = "written by a test";
    const FileResult written = write(file, values);
    ASSERT_TRUE(written.result.ok()) << written.result.text().toStdString();

    Lyrics3Values read;
    bool present = false;
    ASSERT_TRUE(ReadLyrics3Values(file, TMP3Options(), read, present).ok());
    EXPECT_TRUE(present);
    EXPECT_EQ(read, values);
    const QByteArray after = ReadAll(file);
    // The block goes between the audio and the ID3v1 tag; the rest stays.
    EXPECT_TRUE(after.startsWith(before.left(before.size() - 128)));
    EXPECT_TRUE(after.endsWith(before.right(128)));
    // Lyrics3 v2 fields are a three-letter id, a five-digit size and the data: IND, 00002, then
    // "11", which says that lyrics are present and that they have time stamps.
    EXPECT_TRUE(after.contains("IND0000211"));
}

TEST(AteLyrics3, EmptyValuesTakeTheBlockAway)
{
    QTemporaryDir dir;
    const QString file = MakeFile(dir.path(), "a.mp3", {}, V1("T", "A"));
    const QByteArray plain = ReadAll(file);
    Lyrics3Values values;
    values.lyrics = "la la";
    ASSERT_TRUE(write(file, values).result.ok());
    // Proves that the block was really written; otherwise the comparison after the removal would
    // hold for a writer that does nothing.
    ASSERT_NE(ReadAll(file), plain);
    ASSERT_TRUE(write(file, Lyrics3Values()).result.ok());
    EXPECT_EQ(ReadAll(file), plain);
}

TEST(AteLyrics3, TimeStampsAndFieldSizesAreChecked)
{
    // Stamps need two digits for the minutes and for the seconds, with seconds up to 59. Text
    // without stamps is valid.
    const struct
    {
        const char* lyrics;
        bool ok;
    } cases[] = {{"[00:00]a\n[59:59]b", true},
                 {"[1:00]a", false},
                 {"[00:60]a", false},
                 {"[ab:cd] a", false},
                 {"no stamps at all", true}};
    for (const auto& c : cases) {
        Lyrics3Values v;
        v.lyrics = c.lyrics;
        EXPECT_EQ(CheckLyrics3Values(v).ok(), c.ok) << c.lyrics;
    }
    Lyrics3Values big;
    // A size of 100000 needs six digits, one more than the five of the field header, which ends at
    // 99999.
    big.info = QString(100000, 'x');
    EXPECT_FALSE(CheckLyrics3Values(big).ok());
}
