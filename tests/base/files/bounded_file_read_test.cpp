/*
 * Tests two file helpers on real files in a temporary folder: a read that refuses whatever is not
 * a regular file or exceeds a cap, and a write that replaces a file as a whole. The helpers above
 * the tests call POSIX with local bytes, so names that are not UTF-8 can be made and listed too.
 * The read test makes each entry just before reading it on a second thread with a time limit. The
 * write test goes through a symbolic link, then checks content, mode, link and the names left in
 * the folder.
 */
#include "base/files/atomic_file_write.h"
#include "support/removed_at_end.h"
#include "base/files/bounded_file_read.h"
#include "base/files/local_path.h"

#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string local(const QString& path)
{
    return LocalPath(path);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // O_TRUNC lets a test write over its own earlier file. The mode counts for a new file only and
    // is cut by the umask, so a test that needs an exact mode sets it with chmod.
    const int fd = ::open(local(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), std::size_t(bytes.size())), bytes.size());
    ::close(fd);
}

QByteArray readBytes(const QString& path)
{
    const BoundedFileRead read = ReadRegularFile(path, 1 << 20);
    EXPECT_TRUE(read.ok) << read.error.toStdString();
    return read.bytes;
}

// A read that must return at once; a hung one is released and fails the test.
BoundedFileRead readWithin(const QString& path, qint64 cap)
{
    // launch::async forces a real thread: a deferred task would start only in get(), and the time
    // limit would mean nothing. The references held by the lambda stay valid because get() waits
    // for the thread before this function returns.
    auto pending = std::async(std::launch::async, [&] { return ReadRegularFile(path, cap); });
    if (pending.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // ADD_FAILURE records the failure without returning, so the pipe is still released below
        // and get() can end.
        ADD_FAILURE() << "reading " << path.toStdString() << " blocked";
        // A writer that opens and closes the pipe ends the blocked read.
        ::close(::open(local(path).c_str(), O_WRONLY | O_NONBLOCK));
    }
    return pending.get();
}

// Every name in a folder, as bytes (Qt's listing leaves out names that are not UTF-8).
std::set<std::string> entriesOf(const QString& folder)
{
    // The set sorts by byte value, so a comparison does not depend on the order in which the
    // folder lists its names.
    std::set<std::string> names;
    DIR* dir = ::opendir(local(folder).c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            names.insert(e->d_name);
    ::closedir(dir);
    return names;
}

} // namespace

TEST(BoundedFileRead, OnlyRegularFilesUpToTheCapAreRead)
{
    QTemporaryDir dir;
    const RemovedAtEnd cleanup{dir.path().toStdString()};
    const QString base = dir.path() + "/";
    const QString foreign = base + PathFromLocal("caf\xE9.m3u");
    struct Case
    {
        const char* name;
        // Called when the loop reaches the case, not when the table is built. The lambdas hold
        // base and foreign by reference, so both must outlive the table.
        std::function<QString()> make;
        qint64 cap;
        bool ok;
        const char* reason;
    };
    const Case cases[] = {
        {"small file",
         [&] {
             writeBytes(base + "a.m3u", "a.mp3\r\n");
             return base + "a.m3u";
         },
         100, true, ""},
        {"exactly the cap",
         [&] {
             writeBytes(base + "b.m3u", QByteArray(100, 'x'));
             return base + "b.m3u";
         },
         100, true, ""},
        {"one byte over",
         [&] {
             writeBytes(base + "c.m3u", QByteArray(101, 'x'));
             return base + "c.m3u";
         },
         100, false, "it is larger than 100 bytes (101 bytes)"},
        {"2 GB of holes",
         [&] {
             writeBytes(base + "huge.pls", "");
             // Growing a file with truncate writes no data. 2LL << 30 is 2147483648, one more than
             // a 32-bit int can hold, hence the LL.
             EXPECT_EQ(::truncate(local(base + "huge.pls").c_str(), 2LL << 30), 0);
             return base + "huge.pls";
         },
         64 * kMegabyte, false, "it is larger than 64 MB (2147483648 bytes)"},
        {"named pipe",
         [&] {
             ::mkfifo(local(base + "fifo.m3u").c_str(), 0644);
             // Opening a pipe for reading normally waits for a writer, and there is none here;
             // this is the case the time limit in readWithin is for.
             return base + "fifo.m3u";
         },
         100, false, "not a regular file but a named pipe"},
        {"link to /dev/zero",
         [&] {
             // The device has no end and reports no useful size, so a check of the size alone
             // could not refuse it. The expected reason names the device, so the link must have
             // been followed.
             EXPECT_EQ(::symlink("/dev/zero", local(base + "zero.m3u").c_str()), 0);
             return base + "zero.m3u";
         },
         64 * kMegabyte, false, "not a regular file but a character device"},
        {"folder", [&] { return dir.path(); }, 100, false, "not a regular file but a folder"},
        {"missing", [&] { return base + "none.m3u"; }, 100, false, "No such file or directory"},
        {"name not UTF-8",
         [&] {
             writeBytes(foreign, "x");
             return foreign;
         },
         100, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundedFileRead read = readWithin(c.make(), c.cap);
        EXPECT_EQ(read.ok, c.ok);
        EXPECT_TRUE(read.error.contains(c.reason)) << read.error.toStdString();
        if (!read.ok) {
            // A refused read must not hand over the part it may have read.
            EXPECT_TRUE(read.bytes.isEmpty());
        }
    }
    EXPECT_EQ(readBytes(base + "a.m3u"), "a.mp3\r\n");
}

TEST(AtomicFileWrite, ReplacesWholeKeepingModeAndLinksAndReachesAnyName)
{
    QTemporaryDir dir;
    const RemovedAtEnd cleanup{dir.path().toStdString()};
    const QString base = dir.path() + "/";
    writeBytes(base + "list.m3u", "old\r\n");
    // 0640 differs from the 0644 that writeBytes asks for, so a mode that was kept can be told
    // from a default one.
    ASSERT_EQ(::chmod(local(base + "list.m3u").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("list.m3u", local(base + "link.m3u").c_str()), 0);

    ASSERT_EQ(WriteFileReplacing(base + "link.m3u", "new\r\n"), "");
    EXPECT_EQ(readBytes(base + "list.m3u"), "new\r\n");
    struct stat st
    {
    };
    // lstat looks at the link itself. A plain rename onto the link's name would have left a
    // regular file here and the old list untouched.
    ASSERT_EQ(::lstat(local(base + "link.m3u").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(local(base + "list.m3u").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    const QString foreign = base + PathFromLocal("d\xE9mo.m3u");
    ASSERT_EQ(WriteFileReplacing(foreign, "x"), "");
    // The name is spelled in raw bytes rather than converted back from foreign, so a wrong
    // conversion in both directions cannot hide itself.
    EXPECT_EQ(::access((local(base) + "d\xE9mo.m3u").c_str(), F_OK), 0);

    const QString failed = WriteFileReplacing(base + "no/folder/list.m3u", "x");
    EXPECT_TRUE(failed.contains("No such file or directory")) << failed.toStdString();
    // Also covers the failed write just above: neither it nor the two good ones may leave an extra
    // name.
    EXPECT_EQ(entriesOf(base), (std::set<std::string>{"d\xE9mo.m3u", "link.m3u", "list.m3u"}))
        << "no temporary file is left";
}
