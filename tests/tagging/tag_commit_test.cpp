/*
 * Checks how CommitCachedTags moves tags from cache files into the audio file they belong to. Each
 * test builds a target and its cache files in a temporary folder of its own, commits, and then
 * looks at the bytes, tag size, file mode or messages that result. The writability callback lets a
 * test play a file in use without opening it elsewhere. Cache files are expected to be gone after
 * a refusal as well as after a success.
 */
#include "tagging/tag_commit.h"
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tagbytes;

namespace {

class TagCommitTest : public ::testing::Test
{
protected:
    QString write(const QString& name, const ByteVector& bytes)
    {
        QString p = dir.filePath(name);
        EXPECT_TRUE(writeWholeFile(p.toStdString(), bytes).ok());
        return p;
    }
    ByteVector read(const QString& p) { return readAll(p.toStdString()); }
    static unsigned modeOf(const QString& p)
    {
        struct stat st {};
        stat(p.toLocal8Bit().constData(), &st);
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
        return st.st_mode & 07777;
    }

    QTemporaryDir dir;
    ByteVector audio = makeAudio(3000);
    WritabilityCheck alwaysWritable = [](const QString&) { return true; };
};

} // namespace

TEST_F(TagCommitTest, ChoosesInPlaceOrRewriteBySizeAndDeletesTheCacheFiles)
{
    struct Case {
        std::size_t oldTag, newTag;
        std::int64_t expectedTagSize;
    };
    // A new tag that fits keeps the old tag's size, so the audio does not move: 300 bytes into
    // 1000 leaves 1000, and 500 into 500 is still a fit. 3000 bytes do not fit into 200, so the
    // file is rewritten with a tag of 3000 + 4096 = 7096 bytes.
    for (auto c : {Case{1000, 300, 1000}, Case{500, 500, 500}, Case{200, 3000, 3000 + 4096}}) {
        auto target = write("t.mp3", concat({makeTag(3, c.oldTag, "old"), audio, makeV1("a")}));
        auto v2 = write("t.mp3.ID32", makeTag(3, c.newTag, "new"));
        auto v1 = write("t.mp3.ID31", makeV1("b"));
        TagCommitOptions options;
        options.padding = 4096;
        auto r = CommitCachedTags(target, v2, v1, options, alwaysWritable);
        ASSERT_TRUE(r.ok) << r.messages.join("|").toStdString();
        EXPECT_EQ(tagcache::ID3v2SizeOnDisk(target.toStdString()), c.expectedTagSize);
        ByteVector after = read(target);
        EXPECT_EQ(after[3], 4); // written as version 4 unless compatible mode is on
        EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + c.expectedTagSize));
        EXPECT_EQ(ByteVector(after.end() - 128, after.end()), makeV1("b"));
        EXPECT_FALSE(QFile::exists(v2));
        EXPECT_FALSE(QFile::exists(v1));
    }
}

TEST_F(TagCommitTest, PaddingIsNeverBelow2048)
{
    // The target has no tag, so there is no room to reuse and the padding option comes into play:
    // 10 is raised to 2048, for 2148 bytes in all.
    auto target = write("t.mp3", audio);
    auto v2 = write("t.mp3.ID32", makeTag(3, 100, "new"));
    TagCommitOptions options;
    options.padding = 10;
    ASSERT_TRUE(CommitCachedTags(target, v2, QString(), options, alwaysWritable).ok);
    EXPECT_EQ(tagcache::ID3v2SizeOnDisk(target.toStdString()), 100 + 2048);
}

TEST_F(TagCommitTest, ReadOnlyFileIsRefusedUnlessOverriddenAndItsModeIsRestored)
{
    ByteVector original = concat({makeTag(3, 500, "old"), audio});
    auto target = write("t.mp3", original);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup);
    const unsigned readOnlyMode = modeOf(target);

    auto v2 = write("t.mp3.ID32", makeTag(3, 500, "new"));
    TagCommitOptions options;
    // The callback answers true here, so the refusal can come only from the file's mode.
    auto refused = CommitCachedTags(target, v2, QString(), options, alwaysWritable);
    EXPECT_FALSE(refused.ok);
    ASSERT_EQ(refused.messages.size(), 1);
    EXPECT_TRUE(refused.messages[0].startsWith("Couldn't save file:\r\r" + target));
    EXPECT_EQ(read(target), original);
    EXPECT_FALSE(QFile::exists(v2));

    // The refused commit has deleted the cache file, so the second try needs a new one.
    v2 = write("t.mp3.ID32", makeTag(3, 500, "new"));
    options.overrideReadOnly = true;
    ASSERT_TRUE(CommitCachedTags(target, v2, QString(), options, alwaysWritable).ok);
    EXPECT_NE(read(target), original);
    // Writing with the override must not leave the file writable; the mode is compared with the
    // one read from disk before the commit.
    EXPECT_EQ(modeOf(target), readOnlyMode);
}

TEST_F(TagCommitTest, FileInUseKeepsItsTagsAndReportsIt)
{
    ByteVector original = concat({makeTag(3, 200, "old"), audio});
    auto target = write("t.mp3", original);
    auto v2 = write("t.mp3.ID32", makeTag(3, 3000, "new"));
    auto r = CommitCachedTags(target, v2, QString(), TagCommitOptions{},
                              [](const QString&) { return false; });
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].startsWith("Orvane was unable to write the tag for file: "));
    EXPECT_EQ(read(target), original);
    EXPECT_FALSE(QFile::exists(v2));
}

TEST_F(TagCommitTest, EmptyCacheFileRemovesEveryFrame)
{
    auto target = write("t.mp3", concat({makeTag(4, 400, "gone"), audio}));
    // A cache file of zero bytes asks for the tag to be cleared, unlike the empty path given for
    // ID3v1, which names no cache file at all.
    auto v2 = write("t.mp3.ID32", ByteVector());
    ASSERT_TRUE(CommitCachedTags(target, v2, QString(), TagCommitOptions{}, alwaysWritable).ok);
    ByteVector after = read(target);
    EXPECT_EQ(tagcache::ID3v2SizeOnDisk(target.toStdString()), 400);
    // Byte 10 is the first after the tag header, where a frame's identifier would start. A zero
    // there means that padding begins at once, while the tag keeps its 400 bytes.
    EXPECT_EQ(after[10], 0);
}

TEST_F(TagCommitTest, FileThatVanishedIsNotMadeAgainFromItsCachedTags)
{
    // Each tag kind alone would otherwise recreate the file: the larger ID3v2 tag as a file of
    // tag and padding, the ID3v1 tag as a file of 128 bytes.
    for (bool v2Cache : {true, false}) {
        QString target = dir.filePath("gone.mp3");
        auto v2 = v2Cache ? write("gone.mp3.ID32", makeTag(3, 300, "new")) : QString();
        auto v1 = v2Cache ? QString() : write("gone.mp3.ID31", makeV1("new"));
        // The real check is used here, since a callback that says true for a missing file would
        // not show how the two work together.
        auto r = CommitCachedTags(target, v2, v1, TagCommitOptions{},
                                  [](const QString& f) { return IsWritable(f); });
        EXPECT_FALSE(r.ok);
        ASSERT_EQ(r.messages.size(), 1);
        EXPECT_TRUE(r.messages[0].contains("no longer exists")) << r.messages[0].toStdString();
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_FALSE(QFile::exists(v2.isEmpty() ? v1 : v2));
    }
    // Asking about a missing file must not create it, as opening it for writing could.
    EXPECT_FALSE(IsWritable(dir.filePath("gone.mp3")));
    EXPECT_FALSE(QFile::exists(dir.filePath("gone.mp3")));
}
