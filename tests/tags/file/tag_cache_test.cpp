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

class TagCacheTest : public ::testing::Test
{
protected:
    std::string path(const char* name) { return QDir(dir.path()).filePath(name).toStdString(); }
    std::string write(const char* name, const ByteVector& bytes)
    {
        auto p = path(name);
        EXPECT_TRUE(writeWholeFile(p, bytes).ok());
        return p;
    }
    QTemporaryDir dir;
    ByteVector audio = makeAudio(5000);
};

} // namespace

TEST_F(TagCacheTest, SizeOnDiskCountsHeaderBodyAndV4Footer)
{
    EXPECT_EQ(ID3v2SizeOnDisk(write("a.mp3", concat({makeTag(3, 1000, "x"), audio}))), 1000);
    EXPECT_EQ(ID3v2SizeOnDisk(write("b.mp3", audio)), -1);
    ByteVector withFooter = makeTag(4, 100, "x");
    withFooter[5] = 0x10;
    EXPECT_EQ(ID3v2SizeOnDisk(write("c.mp3", withFooter)), 110);
    EXPECT_EQ(ID3v2SizeOnDisk(path("missing.mp3")), -1);
}

TEST_F(TagCacheTest, SmallerTagKeepsOldLengthAsZeroPaddingWithCleanHeader)
{
    ByteVector oldTag = makeTag(3, 1000, "old title");
    oldTag[5] = 0x80; // unsynchronisation flag must not survive onto the new frames
    auto target = write("t.mp3", concat({oldTag, audio, makeV1("v1")}));
    ByteVector cached = makeTag(4, 300, "new");
    auto cache = write("t.mp3.ID32", cached);

    ASSERT_TRUE(ApplyCachedID3v2Smaller(target, cache, 300, 1000, WriteVersion::V3).ok());
    ByteVector after = readAll(target);
    ASSERT_EQ(after.size(), 1000 + audio.size() + 128);
    EXPECT_EQ(after[3], 3);
    EXPECT_EQ(after[5], 0);
    EXPECT_EQ(syncsafe::decode(ByteView(after), 6), 990u);
    EXPECT_TRUE(std::equal(cached.begin() + 10, cached.end(), after.begin() + 10));
    EXPECT_TRUE(std::all_of(after.begin() + 300, after.begin() + 1000, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 1000));
}

TEST_F(TagCacheTest, EqualTagIsWrittenInPlaceWithTheChosenVersion)
{
    auto target = write("t.mp3", concat({makeTag(3, 500, "old"), audio}));
    auto cache = write("t.mp3.ID32", makeTag(3, 500, "new"));
    ASSERT_TRUE(ApplyCachedID3v2Equal(target, cache, 500, WriteVersion::V4).ok());
    ByteVector expected = makeTag(4, 500, "new");
    EXPECT_EQ(readAll(target), concat({expected, audio}));
}

TEST_F(TagCacheTest, LargerTagRewritesWithPaddingAndKeepsAudioAndTrailingTags)
{
    struct Case {
        const char* name;
        std::int64_t oldSize; // -1: no tag before
    };
    for (auto c : {Case{"grow.mp3", 200}, Case{"none.mp3", -1}}) {
        ByteVector before = c.oldSize < 0 ? ByteVector() : makeTag(3, 200, "o");
        ByteVector trailer = makeV1("keep me");
        auto target = write(c.name, concat({before, audio, trailer}));
        ByteVector cached = makeTag(3, 3000, "big");
        auto cache = write("c.ID32", cached);
        ASSERT_TRUE(ApplyCachedID3v2Larger(target, cache, 2048, 3000, c.oldSize, WriteVersion::V4))
            << c.name;
        ByteVector after = readAll(target);
        ASSERT_EQ(after.size(), 3000 + 2048 + audio.size() + 128) << c.name;
        EXPECT_EQ(ID3v2SizeOnDisk(target), 3000 + 2048);
        EXPECT_EQ(after[3], 4);
        EXPECT_TRUE(std::equal(cached.begin() + 10, cached.end(), after.begin() + 10));
        EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + 5048)) << c.name;
        EXPECT_TRUE(std::equal(trailer.begin(), trailer.end(), after.end() - 128));
    }
}

TEST_F(TagCacheTest, TaglessCacheRemovesEveryFrameInPlace)
{
    auto target = write("t.mp3", concat({makeTag(4, 400, "gone"), audio}));
    ASSERT_TRUE(RemoveAllFramesInPlace(target, 400, WriteVersion::V4).ok());
    ByteVector after = readAll(target);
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
    EXPECT_EQ(ApplyCachedID3v1(with, path("missing.ID31")).message(),
              "Error reading ID3v1.x tag. 0 bytes read.");
}

TEST_F(TagCacheTest, FailedRewriteLeavesOriginalByteIdenticalAndNoTemporaryFile)
{
    ByteVector original = concat({makeTag(3, 100, "o"), audio});
    auto target = write("t.mp3", original);
    SafeRewrite rewrite(target);
    rewrite.addBytes(makeTag(3, 200, "n"));
    rewrite.addOriginalRange(100, static_cast<std::int64_t>(audio.size()) + 50); // past the end
    Status s = rewrite.commit();
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(readAll(target), original);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    auto cache = write("c.ID32", makeTag(3, 300, "n"));
    unsigned mode = 0;
    ASSERT_TRUE(clearReadOnly(target, mode));
    ASSERT_TRUE(restoreMode(target, 0444));
    EXPECT_FALSE(ApplyCachedID3v2Larger(target, cache, 2048, 300, 100, WriteVersion::V3).ok());
    EXPECT_EQ(readAll(target), original);
    restoreMode(target, 0644);
}

TEST_F(TagCacheTest, RewriteThroughALinkReplacesTheFileItNames)
{
    auto target = write("real.mp3", concat({makeTag(3, 200, "o"), audio}));
    QString link = QDir(dir.path()).filePath("link.mp3");
    ASSERT_TRUE(QFile::link(QString::fromStdString(target), link));
    auto cache = write("c.ID32", makeTag(3, 3000, "n"));
    ASSERT_TRUE(ApplyCachedID3v2Larger(link.toStdString(), cache, 2048, 3000, 200,
                                       WriteVersion::V4));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ID3v2SizeOnDisk(target), 3000 + 2048);
}

TEST_F(TagCacheTest, ID3v1IsNotAppendedToAFileThatIsGone)
{
    auto cache = write("c.ID31", makeV1("new"));
    EXPECT_EQ(ApplyCachedID3v1(path("gone.mp3"), cache).message(),
              "Error writing cached ID3v1 tag. 0 bytes written.");
    EXPECT_FALSE(fileExists(path("gone.mp3")));
}

TEST_F(TagCacheTest, PaddingStopsWhereTheHeaderCanNoLongerDeclareTheSize)
{
    auto target = write("t.mp3", audio);
    auto cache = write("c.ID32", makeTag(3, 300, "n"));
    // 28 bits of syncsafe size: a larger padding would wrap the declared size.
    ASSERT_TRUE(ApplyCachedID3v2Larger(target, cache, std::int64_t(1) << 28, 300, -1,
                                       WriteVersion::V4));
    EXPECT_EQ(ID3v2SizeOnDisk(target), 0x0FFFFFFF + 10);
    EXPECT_EQ(fileSize(target), 0x0FFFFFFF + 10 + std::int64_t(audio.size()));
}
