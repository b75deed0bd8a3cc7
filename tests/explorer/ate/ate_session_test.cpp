// A series of files in the advanced tag editor: edits cached per file, what the next file
// keeps, and which cache files a series may remove.
#include "ate_fixtures.h"

#include "explorer/ate_session.h"
#include "tagging/tag_commit.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace atefix;
using F = AteField;

namespace {

// Declared first in each test, so the temporary folder outlives the session using it. Both paths
// end in a slash because file names are appended directly.
struct Series
{
    QTemporaryDir dir;
    QString cache() const { return dir.path() + "/cache/"; }
    QString music() const { return dir.path() + "/music/"; }
};

// Returns the path so that a file can be made and named in one expression. QFile does not create
// folders, so the target folder must exist before the call.
QString touch(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("pending");
    return file;
}

// Reads the file through an object of its own, apart from the session, and so shows what is in the
// file rather than what is cached for it.
std::string titleOf(const QString& file)
{
    TMP3Object m;
    m.LoadFromFile(QFile::encodeName(file).toStdString(), false);
    return m.GetFrameText("TIT2");
}

} // namespace

TEST(AteSeries, AnEditStaysWhenMovingOnAndBack)
{
    Series s;
    const QString one = MakeFile(s.music(), "1.mp3", Tag(4, Frame(4, "TIT2", Text("One"))));
    const QString two = MakeFile(s.music(), "2.mp3", Tag(4, Frame(4, "TIT2", Text("Two"))));
    AteSession session(Options(s.cache()));
    session.AddFile(one);
    session.AddFile(two);
    AteCarry carry;
    // The carry is both input and output: Load takes the state of the previous file from it and
    // puts the new values into its shown member. These tests pass true for the first load of a
    // session and false for later ones.
    ASSERT_TRUE(session.Load(0, carry, true, carry.shown).ok());
    carry.shown[F::Title].text = "One, edited";
    bool wrote = false;
    ASSERT_TRUE(session.CacheCurrent(carry.shown, true, true, wrote).ok());
    ASSERT_TRUE(wrote);
    ASSERT_TRUE(session.Load(1, carry, false, carry.shown).ok());
    EXPECT_EQ(carry.shown[F::Title].text, "Two");
    // The title can only come from the cache, since the file still holds "One".
    ASSERT_TRUE(session.Load(0, carry, false, carry.shown).ok());
    EXPECT_EQ(carry.shown[F::Title].text, "One, edited");
    EXPECT_TRUE(session.HasCache(0));
    // The list holds indexes into the series. The second file was loaded but not cached, so it is
    // missing.
    EXPECT_EQ(session.CachedBySeries(), QList<int>{0});
    // The file itself waits for the commit.
    EXPECT_EQ(titleOf(one), "One");
}

TEST(AteSeries, DiscardingRemovesThisSeriesCacheFilesAndNoOther)
{
    Series s;
    const QString one = MakeFile(s.music(), "1.mp3", Tag(4, Frame(4, "TIT2", Text("One"))));
    const QString two = MakeFile(s.music(), "2.mp3", Tag(4, Frame(4, "TIT2", Text("Two"))));
    const QString elsewhere = MakeFile(s.music(), "3.mp3", Tag(4, Frame(4, "TIT2", Text("3"))));
    AteSession session(Options(s.cache()));
    session.AddFile(one);
    session.AddFile(two);
    // Pending tags of another window: of a file outside the series and an unrelated one.
    const QString foreign = touch(TagCacheFileName(s.cache(), elsewhere, ".ID32"));
    const QString unrelated = touch(s.cache() + "somebody-else.ID32");
    for (int i = 0; i < 2; ++i) {
        AteValues v;
        ASSERT_TRUE(session.Load(i, {}, i == 0, v).ok());
        // One ID3v2 field and one ID3v1 field are changed, so that both cache files come into
        // being for each file.
        v[F::Album].text = "Album";
        v[F::V1Title].text = "V1";
        bool wrote = false;
        ASSERT_TRUE(session.CacheCurrent(v, true, true, wrote).ok());
    }
    // Checked before discarding, because the checks for absence below would also pass if nothing
    // had been cached.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(QFile::exists(session.CacheFilesOf(i).id3v2));
        EXPECT_TRUE(QFile::exists(session.CacheFilesOf(i).id3v1));
    }
    session.DiscardCaches();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(QFile::exists(session.CacheFilesOf(i).id3v2));
        EXPECT_FALSE(QFile::exists(session.CacheFilesOf(i).id3v1));
    }
    EXPECT_TRUE(QFile::exists(foreign));
    EXPECT_TRUE(QFile::exists(unrelated));
    EXPECT_FALSE(session.AnyCachedBySeries());
}

TEST(AteSeries, FilesOfTheSameNameInTwoFoldersKeepTheirOwnEdits)
{
    Series s;
    const QString a = MakeFile(s.music() + "a/", "song.mp3", Tag(4, Frame(4, "TIT2", Text("A"))));
    const QString b = MakeFile(s.music() + "b/", "song.mp3", Tag(4, Frame(4, "TIT2", Text("B"))));
    AteSession session(Options(s.cache()));
    session.AddFile(a);
    session.AddFile(b);
    // The cache name must depend on the folder too; from "song.mp3" alone the second edit would
    // overwrite the first.
    EXPECT_NE(session.CacheFilesOf(0).id3v2, session.CacheFilesOf(1).id3v2);
    AteCarry carry;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(session.Load(i, carry, i == 0, carry.shown).ok());
        carry.shown[F::Title].text = i == 0 ? "A, edited" : "B, edited";
        bool wrote = false;
        ASSERT_TRUE(session.CacheCurrent(carry.shown, true, true, wrote).ok());
    }
    ASSERT_TRUE(session.Load(0, carry, false, carry.shown).ok());
    EXPECT_EQ(carry.shown[F::Title].text, "A, edited");
    // The indexes returned here address both Files() and CacheFilesOf(), which pairs each cache
    // with its own file for the commit.
    for (int i : session.CachedBySeries()) {
        const TagCommitResult r =
            CommitCachedTags(session.Files()[i], session.CacheFilesOf(i).id3v2, QString(),
                             TagCommitOptions(), [](const QString&) { return true; });
        ASSERT_TRUE(r.ok);
    }
    EXPECT_EQ(titleOf(a), "A, edited");
    EXPECT_EQ(titleOf(b), "B, edited");
}

TEST(AteSeries, AutomaticTrackNumbersCountOnLockedFieldsAndKeptRowsStay)
{
    Series s;
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files.append(MakeFile(
            s.music(), QString("%1.mp3").arg(i),
            Tag(4,
                Cat({Frame(4, "TRCK", Text(i == 0 ? "5/9" : "1/9")),
                     Frame(4, "TALB", Text(i == 0 ? "Kept" : "Other")),
                     Frame(4, "TXXX", Cat({{0}, B("MOOD"), {0}, B(i == 0 ? "calm" : "wild")}))}),
                64)));
    AteSession session(Options(s.cache()));
    for (const QString& f : files)
        session.AddFile(f);
    AteCarry carry;
    carry.autoTrack = true;
    ASSERT_TRUE(session.Load(0, carry, true, carry.shown).ok());
    EXPECT_EQ(carry.shown[F::Track].text, "5/9");
    carry.locked = {F::Album};
    carry.shown.List(AteList::UserTexts)[0].keep = true;
    QStringList tracks;
    for (int i = 1; i < 3; ++i) {
        // Has to be set before the load that uses it. From "5/9" the part before the slash gives
        // 5, so the next file shows "6/9", and from that the third shows "7/9".
        session.SetNextTrack(carry.shown[F::Track].text.section('/', 0, 0).toInt() + 1);
        ASSERT_TRUE(session.Load(i, carry, false, carry.shown).ok());
        tracks.append(carry.shown[F::Track].text);
        // The number must be marked for saving although nobody typed it, or it would be shown
        // without being written.
        EXPECT_TRUE(carry.shown[F::Track].save);
        EXPECT_EQ(carry.shown[F::Album].text, "Kept");
        // One row, not two: the kept MOOD row replaces the file's own MOOD row instead of joining
        // it.
        ASSERT_EQ(carry.shown.List(AteList::UserTexts).size(), 1u);
        EXPECT_EQ(carry.shown.List(AteList::UserTexts)[0].Text("text"), "calm");
    }
    EXPECT_EQ(tracks, QStringList({"6/9", "7/9"}));
}

TEST(AteSeries, DecodeErrorsOfAFileAreGivenOnce)
{
    Series s;
    // A tag whose declared size runs past its frames: the frame header says more than is there.
    ByteVector broken = Tag(4, Frame(4, "TIT2", Text("Broken")));
    // After the 10 bytes of the tag header the frame has its id in bytes 0 to 3 and its size in
    // bytes 4 to 7. Setting the last size byte to 0x7f claims 127 bytes, and with the top bit
    // clear it is still a valid version 4 size.
    broken[10 + 7] = 0x7f;
    const QString file = MakeFile(s.music(), "broken.mp3", broken);
    AteSession session(Options(s.cache()));
    session.AddFile(file);
    AteValues v;
    session.Load(0, {}, true, v);
    const QStringList first = session.TakeDecodeErrors();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_TRUE(first.join("").contains(file));
    // Taking the messages emptied the list, and loading the same file again must not fill it a
    // second time.
    session.Load(0, {}, false, v);
    EXPECT_TRUE(session.TakeDecodeErrors().isEmpty());
}
