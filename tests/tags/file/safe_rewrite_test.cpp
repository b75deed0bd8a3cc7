/*
 * Runs SafeRewrite on real files in a temporary folder. A rewrite is pieced together from new
 * bytes and ranges of the original, and commit makes the result the file's content. The tests
 * check what has to survive that: hard links, mode, owner and extended attributes, with no
 * temporary file left over. The last one covers FileReader, which must refuse pipes and folders.
 */
#include "tags/file/file_access.h"
#include "tags/file/safe_rewrite.h"

#include "support/tag_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace tagbytes;

namespace {

class SafeRewriteTest : public ::testing::Test
{
protected:
    std::string write(const std::string& name, const ByteVector& bytes)
    {
        auto p = QDir(dir.path()).filePath(QString::fromStdString(name)).toStdString();
        EXPECT_TRUE(writeWholeFile(p, bytes).ok());
        return p;
    }
    // Prepends a new head to the file and keeps the rest of it.
    Status prepend(const std::string& path, const ByteVector& head)
    {
        // Pieces land in the order they are added, and a range counts offsets in the original
        // file, so the whole old content follows the new head.
        SafeRewrite rewrite(path);
        rewrite.addBytes(head);
        rewrite.addOriginalRange(0, fileSize(path));
        return rewrite.commit();
    }
    // The keyword struct is needed because the function stat hides the type of the same name.
    static struct stat statOf(const std::string& path)
    {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st;
    }
    // Hidden files are counted too, so a leftover temporary file with a leading dot would show.
    int entries() const { return int(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size()); }

    QTemporaryDir dir;
    ByteVector body = makeAudio(4000);
    ByteVector head = makeTag(3, 300, "new");
};

} // namespace

TEST_F(SafeRewriteTest, FileWithTheLongestNameIsRewritten)
{
    // A temporary name made by adding to the file's name would pass the 255-byte limit.
    auto target = write(std::string(251, 'n') + ".mp3", body);
    Status s = prepend(target, head);
    ASSERT_TRUE(s.ok()) << s.message();
    EXPECT_EQ(readAll(target), concat({head, body}));
    EXPECT_EQ(entries(), 1);
}

// Renaming a new file over a.mp3 would give it another inode and leave b.mp3 with the old content.
// An unchanged inode shows that the bytes went into the existing file.
TEST_F(SafeRewriteTest, HardLinksKeepSharingTheRewrittenFile)
{
    auto target = write("a.mp3", body);
    auto other = QDir(dir.path()).filePath("b.mp3").toStdString();
    ASSERT_EQ(::link(target.c_str(), other.c_str()), 0);
    const ino_t inode = statOf(target).st_ino;

    ASSERT_TRUE(prepend(target, head).ok());
    EXPECT_EQ(readAll(other), concat({head, body}));
    EXPECT_EQ(statOf(target).st_ino, inode);
    EXPECT_EQ(statOf(target).st_nlink, 2u);
    EXPECT_EQ(entries(), 2);

    // Shrinking through the same path cuts the file to its new length.
    SafeRewrite shrink(other);
    // The file now has 300 + 4000 bytes. Taking 100 from offset 300 skips the head and keeps the
    // start of the audio, so the other 4200 bytes must go.
    shrink.addOriginalRange(static_cast<std::int64_t>(head.size()), 100);
    ASSERT_TRUE(shrink.commit().ok());
    EXPECT_EQ(readAll(target), ByteVector(body.begin(), body.begin() + 100));
}

TEST_F(SafeRewriteTest, ModeOwnerAndExtendedAttributesAreKept)
{
    auto target = write("a.mp3", body);
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    // Giving a file to another owner normally takes root, so other users skip that part.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ASSERT_EQ(::chown(target.c_str(), 4321, 4322), 0);
    }
    const char value[] = "kept";
    // Some file systems refuse user attributes; the check is then left out instead of failing the
    // test.
    const bool withAttribute =
        ::setxattr(target.c_str(), "user.orvane.test", value, sizeof value, 0) == 0;

    ASSERT_TRUE(prepend(target, head).ok());
    struct stat after = statOf(target);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    if (asRoot) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
    }
    if (withAttribute) {
        char read[16] = {};
        EXPECT_EQ(::getxattr(target.c_str(), "user.orvane.test", read, sizeof read),
                  ssize_t(sizeof value));
        EXPECT_STREQ(read, value);
    }
    EXPECT_EQ(entries(), 1);
}

TEST_F(SafeRewriteTest, ReaderOpensRegularFilesOnly)
{
    auto pipe = QDir(dir.path()).filePath("pipe.mp3").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A named pipe without a writer must not block the reader.
    FileReader fromPipe(pipe);
    EXPECT_FALSE(fromPipe.isOpen());
    // On Linux a plain read-only open of a folder succeeds, so the reader cannot rely on open to
    // refuse it.
    FileReader fromFolder(dir.path().toStdString());
    EXPECT_FALSE(fromFolder.isOpen());
    EXPECT_EQ(fromFolder.error(), "Is a directory");
    FileReader fromFile(write("a.mp3", body));
    EXPECT_TRUE(fromFile.isOpen());
    EXPECT_EQ(fromFile.length(), std::int64_t(body.size()));
}
