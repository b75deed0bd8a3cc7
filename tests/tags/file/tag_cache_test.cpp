/*
 * Builds small MP3-like files in a temporary directory, commits cached tags to them and compares
 * the resulting bytes. The layout under test is an ID3v2 tag at the front, the audio, and an
 * optional 128-byte ID3v1 record at the end, so expected offsets are sums of those lengths. The
 * new tags are files as well, which a test writes before it asks for the commit. Results go one of
 * two ways: a tag that fits is written into the old one's place, a larger one makes the file be
 * rewritten. Refused or failed commits must leave the target byte for byte as it was.
 */
#include "tags/file/file_access.h"
#include "tags/file/safe_rewrite.h"
#include "tags/file/tag_cache.h"
#include "tags/toolkit/syncsafe.h"

#include "support/tag_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tagcache;
using namespace tagbytes;

namespace {

// GoogleTest makes a new fixture object for each test, so the tests share no files, and
// QTemporaryDir deletes its directory when the fixture goes.
class TagCacheTest : public ::testing::Test
{
protected:
    std::string path(const char* name) { return QDir(dir.path()).filePath(name).toStdString(); }
    // Writing to an existing name replaces the content, which tests use to reset a target. A
    // failed write is recorded as a test failure, but the path is still returned and the test goes
    // on.
    std::string write(const char* name, const ByteVector& bytes)
    {
        auto p = path(name);
        EXPECT_TRUE(writeWholeFile(p, bytes).ok());
        return p;
    }
    Status commit(const std::string& target, const std::string& v2, const std::string& v1,
                  std::int64_t padding = 2048, WriteVersion v = WriteVersion::V4,
                  bool replaceBroken = false)
    {
        CommitRequest request;
        request.target = target;
        request.id3v2Cache = v2;
        request.id3v1Cache = v1;
        request.padding = padding;
        request.version = v;
        request.replaceBrokenTag = replaceBroken;
        return Commit(request);
    }
    Status commitV2(const std::string& target, const std::string& cache,
                    WriteVersion v = WriteVersion::V4, std::int64_t padding = 2048)
    {
        return commit(target, cache, "", padding, v);
    }
    // Hidden files are listed too, so a temporary file left behind under a dot name would be
    // noticed.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    }
    QTemporaryDir dir;
    ByteVector audio = makeAudio(5000);
};

} // namespace

TEST_F(TagCacheTest, SizeOnDiskCountsHeaderBodyAndV4Footer)
{
    // The second argument of makeTag is the length of the whole tag, its ten header bytes
    // included.
    EXPECT_EQ(ID3v2SizeOnDisk(write("a.mp3", concat({makeTag(3, 1000, "x"), audio}))), 1000);
    EXPECT_EQ(ID3v2SizeOnDisk(write("b.mp3", audio)), -1);
    ByteVector withFooter = makeTag(4, 100, "x");
    // Byte 5 holds the header flags, and 0x10 announces a footer in version 4. The sum is 10 bytes
    // of header, 90 of body and 10 of footer. The file itself holds just 100 bytes, so the result
    // comes from the header and not from the file length.
    withFooter[5] = 0x10;
    EXPECT_EQ(ID3v2SizeOnDisk(write("c.mp3", withFooter)), 110);
    // A missing file gives the same -1 as a file without a tag, so callers cannot tell the two
    // apart by this value.
    EXPECT_EQ(ID3v2SizeOnDisk(path("missing.mp3")), -1);
}

TEST_F(TagCacheTest, SmallerTagKeepsOldLengthAsZeroPaddingWithCleanHeader)
{
    ByteVector oldTag = makeTag(3, 1000, "old title");
    oldTag[5] = 0x80; // unsynchronisation flag must not survive onto the new frames
    auto target = write("t.mp3", concat({oldTag, audio, makeV1("v1")}));
    ByteVector cached = makeTag(4, 300, "new");
    auto cache = write("t.mp3.ID32", cached);

    ASSERT_TRUE(commitV2(target, cache, WriteVersion::V3).ok());
    ByteVector after = readAll(target);
    // The 300-byte tag goes into the 1000-byte slot, so neither the audio nor the ID3v1 record
    // moves.
    ASSERT_EQ(after.size(), 1000 + audio.size() + 128);
    EXPECT_EQ(after[3], 3);
    EXPECT_EQ(after[5], 0);
    // The declared size leaves out the ten header bytes but includes the padding: 1000 - 10 = 990.
    // With the new tag's own 290, a reader would look for audio at byte 300 and meet zeros.
    EXPECT_EQ(syncsafe::decode(ByteView(after), 6), 990u);
    // The comparison starts behind the header, which is made anew: the cache says version 4, the
    // file must say 3.
    EXPECT_TRUE(std::equal(cached.begin() + 10, cached.end(), after.begin() + 10));
    EXPECT_TRUE(std::all_of(after.begin() + 300, after.begin() + 1000, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 1000));
}

TEST_F(TagCacheTest, EqualTagIsWrittenInPlaceWithTheChosenVersion)
{
    auto target = write("t.mp3", concat({makeTag(3, 500, "old"), audio}));
    auto cache = write("t.mp3.ID32", makeTag(3, 500, "new"));
    ASSERT_TRUE(commitV2(target, cache).ok());
    // The cache was made as version 3 and the request asks for 4, so the version in the file comes
    // from the request.
    ByteVector expected = makeTag(4, 500, "new");
    EXPECT_EQ(readAll(target), concat({expected, audio}));
}

TEST_F(TagCacheTest, LargerTagRewritesWithPaddingAndKeepsAudioAndTrailingTags)
{
    struct Case {
        const char* name;
        std::int64_t oldSize; // -1: no tag before
    };
    // Both cases must end with the same layout, because an old tag of 200 bytes is dropped and not
    // kept in front of the new one.
    for (auto c : {Case{"grow.mp3", 200}, Case{"none.mp3", -1}}) {
        ByteVector before = c.oldSize < 0 ? ByteVector() : makeTag(3, 200, "o");
        ByteVector trailer = makeV1("keep me");
        auto target = write(c.name, concat({before, audio, trailer}));
        ByteVector cached = makeTag(3, 3000, "big");
        auto cache = write("c.ID32", cached);
        ASSERT_TRUE(commitV2(target, cache))
            << c.name;
        ByteVector after = readAll(target);
        ASSERT_EQ(after.size(), 3000 + 2048 + audio.size() + 128) << c.name;
        EXPECT_EQ(ID3v2SizeOnDisk(target), 3000 + 2048);
        EXPECT_EQ(after[3], 4);
        EXPECT_TRUE(std::equal(cached.begin() + 10, cached.end(), after.begin() + 10));
        // The audio starts behind the tag and its padding: 3000 + 2048 = 5048.
        EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 5048)) << c.name;
        EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), after.end() - 128));
    }
}

TEST_F(TagCacheTest, TaglessCacheRemovesEveryFrameInPlace)
{
    auto target = write("t.mp3", concat({makeTag(4, 400, "gone"), audio}));
    auto cache = write("empty.ID32", {});
    ASSERT_TRUE(commitV2(target, cache).ok());
    ByteVector after = readAll(target);
    // The tag is emptied, not cut out: a header and 390 zero bytes stay, so the audio still starts
    // at 400 and need not be moved.
    EXPECT_EQ(ID3v2SizeOnDisk(target), 400);
    EXPECT_TRUE(std::all_of(after.begin() + 10, after.begin() + 400, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 400));
}

TEST_F(TagCacheTest, ID3v1ReplacesExistingRecordOrIsAppended)
{
    auto cache = write("c.ID31", makeV1("new"));
    auto with = write("with.mp3", concat({audio, makeV1("old")}));
    auto without = write("without.mp3", audio);
    ASSERT_TRUE(ApplyCachedID3v1(with, cache).ok());
    ASSERT_TRUE(ApplyCachedID3v1(without, cache).ok());
    EXPECT_EQ(readAll(with), concat({audio, makeV1("new")}));
    EXPECT_EQ(readAll(without), concat({audio, makeV1("new")}));
    // A cache that cannot be read must fail before the target is touched; the record written above
    // has to be there still.
    EXPECT_FALSE(ApplyCachedID3v1(with, path("missing.ID31")).ok());
    EXPECT_EQ(readAll(with), concat({audio, makeV1("new")}));
}

TEST_F(TagCacheTest, FailedRewriteLeavesOriginalByteIdenticalAndNoTemporaryFile)
{
    ByteVector original = concat({makeTag(3, 100, "o"), audio});
    auto target = write("t.mp3", original);
    SafeRewrite rewrite(target);
    rewrite.addBytes(makeTag(3, 200, "n"));
    // The rewrite is put together from parts in output order. This one starts at byte 100, behind
    // the old tag, and asks for 50 bytes more than the file has.
    rewrite.addOriginalRange(100, static_cast<std::int64_t>(audio.size()) + 50); // past the end
    Status s = rewrite.commit();
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(readAll(target), original);
    // This check has to come before the cache file below is written, or that file would be listed
    // as well.
    EXPECT_EQ(entries(), QStringList{"t.mp3"});

    // 300 bytes do not fit into the old 100, so this commit could not be done in place.
    auto cache = write("c.ID32", makeTag(3, 300, "n"));
    unsigned mode = 0;
    ASSERT_TRUE(clearReadOnly(target, mode));
    ASSERT_TRUE(restoreMode(target, 0444));
    // CI runs as root, which may write anyway: the write protection is the file's own mark.
    EXPECT_FALSE(commitV2(target, cache, WriteVersion::V3).ok());
    EXPECT_EQ(readAll(target), original);
    restoreMode(target, 0644);
}

TEST_F(TagCacheTest, RewriteThroughALinkReplacesTheFileItNames)
{
    auto target = write("real.mp3", concat({makeTag(3, 200, "o"), audio}));
    QString link = QDir(dir.path()).filePath("link.mp3");
    ASSERT_TRUE(QFile::link(QString::fromStdString(target), link));
    auto cache = write("c.ID32", makeTag(3, 3000, "n"));
    ASSERT_TRUE(commitV2(link.toStdString(), cache));
    // A rewrite that replaced the path it was given would leave a plain file here and the old tag
    // in real.mp3.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ID3v2SizeOnDisk(target), 3000 + 2048);
}

TEST_F(TagCacheTest, ID3v1IsNotAppendedToAFileThatIsGone)
{
    auto cache = write("c.ID31", makeV1("new"));
    EXPECT_EQ(ApplyCachedID3v1(path("gone.mp3"), cache).message(),
              "Cannot open " + path("gone.mp3") + ": No such file or directory. The file " +
                  path("gone.mp3") + " was not changed.");
    // A file created here would hold a tag and no audio.
    EXPECT_FALSE(fileExists(path("gone.mp3")));
}

TEST_F(TagCacheTest, PaddingStopsWhereTheHeaderCanNoLongerDeclareTheSize)
{
    auto target = write("t.mp3", audio);
    auto cache = write("c.ID32", makeTag(3, 300, "n"));
    // 28 bits of syncsafe size: a larger padding would wrap the declared size.
    ASSERT_TRUE(commitV2(target, cache, WriteVersion::V4, std::int64_t(1) << 28));
    // Four size bytes with seven bits each reach 0x0FFFFFFF, and the ten header bytes are not
    // counted in them. The 300-byte tag with 2^28 bytes of padding would exceed that, so the
    // padding is shortened and the commit still succeeds.
    EXPECT_EQ(ID3v2SizeOnDisk(target), 0x0FFFFFFF + 10);
    EXPECT_EQ(fileSize(target), 0x0FFFFFFF + 10 + std::int64_t(audio.size()));
}

TEST_F(TagCacheTest, BothTagsReachTheFileOrNeither)
{
    const ByteVector original = concat({makeTag(3, 300, "old"), audio, makeV1("old")});
    auto target = write("t.mp3", original);
    auto v1 = write("c.ID31", makeV1("new"));
    // A cached ID3v2 tag cut short: the ID3v1 part must not be written either.
    ByteVector cut = makeTag(3, 500, "new");
    // The header still declares a tag of 500 bytes, but 200 are there.
    cut.resize(200);
    auto v2 = write("c.ID32", cut);
    EXPECT_FALSE(commit(target, v2, v1).ok());
    EXPECT_EQ(readAll(target), original);

    // Both parts in one rewrite, and both in place.
    for (std::size_t newSize : {3000u, 250u}) {
        // The first round changes the target, so it is put back before the next one.
        write("t.mp3", original);
        v2 = write("c.ID32", makeTag(3, newSize, "new"));
        ASSERT_TRUE(commit(target, v2, v1).ok());
        ByteVector after = readAll(target);
        EXPECT_EQ(ByteVector(after.end() - 128, after.end()), makeV1("new"));
        const std::int64_t start = ID3v2SizeOnDisk(target);
        EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + start));
        EXPECT_EQ(entries().filter(".orvane").size(), 0);
    }
}

// Tags whose header is not understood: the declared size cannot be trusted, so writing over
// them would lose frames or the audio behind them.
TEST_F(TagCacheTest, BrokenTagIsNotWrittenOverUnlessReplacingIsAsked)
{
    // A real MPEG stream is needed because the replacing commit below has to recognise frames in
    // it.
    const ByteVector mpeg = readAll(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3");
    struct Case {
        const char* name;
        std::function<void(ByteVector&)> damage;
    };
    // The damage is done to single bytes of a good tag. Setting byte 6 to 0x7f declares about 266
    // million bytes, far more than the file holds. Byte 9 with its high bit set breaks the
    // seven-bit rule for sizes. In the last case 0x40 announces an extended header, and byte 10 is
    // then the top byte of that header's length.
    const Case cases[] = {
        {"size beyond the end", [](ByteVector& t) { t[6] = 0x7f; }},
        {"version 5", [](ByteVector& t) { t[3] = 5; }},
        {"version 0", [](ByteVector& t) { t[3] = 0; }},
        {"undefined flags", [](ByteVector& t) { t[5] = 0x0f; }},
        {"size not syncsafe", [](ByteVector& t) { t[9] = 0x80; }},
        {"extended header too long", [](ByteVector& t) { t[5] = 0x40; t[10] = 0x7f; }},
    };
    for (const Case& c : cases) {
        ByteVector tag = makeTag(3, 600, "precious");
        c.damage(tag);
        const ByteVector original = concat({tag, mpeg, makeV1("v1")});
        auto target = write("broken.mp3", original);
        auto v2 = write("c.ID32", makeTag(3, 300, "new"));
        auto v1 = write("c.ID31", makeV1("new"));
        CommitRequest request;
        request.target = target;
        request.id3v2Cache = v2;
        request.id3v1Cache = v1;
        // The plan is made directly, not through commit(), because the helper returns just a
        // status and the reason for the refusal is wanted too.
        auto plan = CommitPlan::Make(request);
        EXPECT_TRUE(plan.refusedBrokenTag()) << c.name;
        EXPECT_FALSE(plan.Perform().ok()) << c.name;
        EXPECT_EQ(readAll(target), original) << c.name;

        // Replacing: the audio is found by the frame search, not by the damaged size.
        ASSERT_TRUE(commit(target, v2, v1, 2048, WriteVersion::V4, true).ok()) << c.name;
        ByteVector after = readAll(target);
        const std::int64_t start = ID3v2SizeOnDisk(target);
        // The sum has no room for leftovers: the whole damaged tag must be gone, not merely its
        // header.
        ASSERT_EQ(after.size(), start + mpeg.size() + 128) << c.name;
        EXPECT_TRUE(std::equal(mpeg.begin(), mpeg.end(), after.begin() + start)) << c.name;
        EXPECT_EQ(ByteVector(after.end() - 128, after.end()), makeV1("new")) << c.name;
    }
}

TEST_F(TagCacheTest, OnlyTheID3v1TagMayChangeBehindABrokenTag)
{
    ByteVector tag = makeTag(3, 600, "precious");
    tag[6] = 0x7f;
    const ByteVector head = concat({tag, audio});
    auto target = write("broken.mp3", concat({head, makeV1("old")}));
    ASSERT_TRUE(commit(target, "", write("c.ID31", makeV1("new"))).ok());
    // The broken tag does not block this commit, since the record at the end can be replaced
    // without knowing where the audio starts.
    EXPECT_EQ(readAll(target), concat({head, makeV1("new")}));
}
