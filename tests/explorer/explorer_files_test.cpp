/*
 * Checks the file operations, folder scan, extension rename and list sort keys against real files
 * in temporary folders. A test builds its tree with writeFile, calls the function under test, then
 * looks at the disk with readFile or QFileInfo, so a wrong return value and a wrong effect both
 * show. Two tests change state of the whole process, a file size limit with its signal and an
 * environment variable, and put it back before they end. Names that are not valid UTF-8 are made
 * and checked through the C library, so that their bytes stay as written.
 */
#include "explorer/explorer_files.h"
#include "explorer/list_sort.h"
#include "base/files/local_path.h"
#include "support/removed_at_end.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, so a test can name a deep path in one call. The function
// returns void because ASSERT_TRUE needs that, and a failed assertion leaves only this helper, not
// the test that called it.
void writeFile(const QString& path, const QByteArray& data = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
}

// A file that cannot be opened and an empty file both give an empty array, so tests compare
// against non-empty contents.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ExtensionRenamer, AnswerWithOrWithoutDotGivesTheSameName)
{
    struct Case { const char* answer; const char* name; const char* expected; };
    // The answer may be a bare extension, one with a dot or a whole name; "x.ogg" still yields
    // "ogg". A name without an extension gets one added, and in "live.set.mp3" only the part after
    // the last dot changes.
    const Case cases[] = {{"ogg", "song.mp3", "song.ogg"},
                          {".ogg", "song.mp3", "song.ogg"},
                          {"x.ogg", "song.mp3", "song.ogg"},
                          {".ogg", "README", "README.ogg"},
                          {"ogg", "live.set.mp3", "live.set.ogg"}};
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceExtension(c.name, CleanExtensionAnswer(c.answer)), QString(c.expected))
            << c.answer << " " << c.name;
}

TEST(FolderScan, FilesOfAFolderComeBeforeItsSubfoldersAndMaskIgnoresCase)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    writeFile(root + "b/deep.mp3");
    writeFile(root + "A.MP3");
    writeFile(root + ".hidden.mp3");
    writeFile(root + "notes.txt");
    writeFile(root + "b/c/deeper.Mp3");
    QStringList files;
    ScanFolderRecursive(dir.path(), "*.mp3", files);
    // An assertion that stops the test, because the lines below index up to files[3].
    ASSERT_EQ(files.size(), 4);
    // The folder's own files first, in the file system's order.
    QStringList own = files.mid(0, 2);
    own.sort();
    EXPECT_EQ(own, (QStringList{root + ".hidden.mp3", root + "A.MP3"}));
    // The same rule holds one level down: b's own file comes before the file in its subfolder b/c.
    EXPECT_EQ(files[2], root + "b/deep.mp3");
    EXPECT_EQ(files[3], root + "b/c/deeper.Mp3");

    QStringList flat;
    // This listing does not descend. Of the five files written, only .hidden.mp3, A.MP3 and
    // notes.txt lie directly in root, which gives 3 for the two masks together.
    ListFolderMatching(root, "*.txt;*.mp3", flat);
    EXPECT_EQ(flat.size(), 3);
}

TEST(FileOperations, CopyAndMoveNeverReplaceAnExistingFile)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/from/song.mp3";
    writeFile(source, "new");
    writeFile(dir.path() + "/to/song.mp3", "old");

    // The target folder is given with a trailing slash here and without one for the move below,
    // since both spellings have to work.
    FileOperationResult copied = CopyFileToFolder(source, dir.path() + "/to/");
    EXPECT_FALSE(copied.ok);
    EXPECT_EQ(copied.errorCode, EEXIST);
    FileOperationResult moved = MoveFileToFolder(source, dir.path() + "/to");
    EXPECT_FALSE(moved.ok);
    EXPECT_EQ(readFile(dir.path() + "/to/song.mp3"), QByteArray("old"));
    // A refused move must leave the source in place, otherwise the only copy of the new data would
    // be lost.
    EXPECT_TRUE(QFileInfo::exists(source));

    EXPECT_TRUE(CopyFileToFolder(source, dir.path() + "/copy").ok == false); // no such folder
    QDir().mkpath(dir.path() + "/copy");
    EXPECT_TRUE(CopyFileToFolder(source, dir.path() + "/copy").ok);
    EXPECT_EQ(readFile(dir.path() + "/copy/song.mp3"), QByteArray("new"));
    QDir().mkpath(dir.path() + "/moved");
    EXPECT_TRUE(MoveFileToFolder(source, dir.path() + "/moved/").ok);
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(readFile(dir.path() + "/moved/song.mp3"), QByteArray("new"));
}

TEST(FileOperations, ACopyThatFailsHalfWayLeavesNoTruncatedFile)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/from/song.mp3";
    writeFile(source, QByteArray(64 * 1024, 'a'));
    QDir().mkpath(dir.path() + "/to");

    // A file size limit makes the copy fail after its first bytes, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write beyond
    // the limit fails with an error that the copy can report.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered to 4096 bytes, against a source of 65536. The hard limit
    // stays, so an unprivileged process can raise the soft one again.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const FileOperationResult copied = CopyFileToFolder(source, dir.path() + "/to");
    // Restored before the checks, so that a failed check cannot leave the limit in force for the
    // rest of the test program.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(copied.ok);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/to/song.mp3"));
    EXPECT_EQ(readFile(source).size(), 64 * 1024);
}

TEST(FileOperations, RenameStaysInTheFolderAndKeepsExistingFiles)
{
    QTemporaryDir dir;
    writeFile(dir.path() + "/a.mp3", "a");
    writeFile(dir.path() + "/b.mp3", "b");
    // Three names are refused in turn: one that is taken, one that leads out of the folder and an
    // empty one. The successful rename to c.mp3 afterwards also shows that a.mp3 survived them.
    EXPECT_FALSE(RenameFileInFolder(dir.path() + "/a.mp3", "b.mp3"));
    EXPECT_FALSE(RenameFileInFolder(dir.path() + "/a.mp3", "../a.mp3"));
    EXPECT_FALSE(RenameFileInFolder(dir.path() + "/a.mp3", ""));
    EXPECT_TRUE(RenameFileInFolder(dir.path() + "/a.mp3", "c.mp3"));
    EXPECT_EQ(readFile(dir.path() + "/c.mp3"), QByteArray("a"));
    EXPECT_EQ(readFile(dir.path() + "/b.mp3"), QByteArray("b"));
}

TEST(FileOperations, DeleteAndTrashClearReadOnlyAndSkipMissingFiles)
{
    QTemporaryDir dir;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QString data = dir.path() + "/data";
    // The trash folder lies below XDG_DATA_HOME, so pointing it into the temporary folder keeps
    // the test out of the user's own trash.
    qputenv("XDG_DATA_HOME", data.toUtf8());

    const QString locked = dir.path() + "/music/locked.mp3";
    writeFile(locked);
    QFile::setPermissions(locked, QFile::ReadOwner);
    EXPECT_TRUE(DeleteFileFromDisk(locked));
    EXPECT_FALSE(QFileInfo::exists(locked));
    EXPECT_FALSE(DeleteFileFromDisk(locked));

    const QString recycled = dir.path() + "/music/recycled.mp3";
    writeFile(recycled);
    EXPECT_TRUE(MoveFileToTrash(recycled));
    EXPECT_FALSE(QFileInfo::exists(recycled));
    EXPECT_TRUE(QFileInfo::exists(data + "/Trash/files/recycled.mp3"));
    EXPECT_FALSE(MoveFileToTrash(recycled));

    // A null array means the variable was not set at all, which is different from set but empty,
    // so it is removed instead of being set to an empty value.
    if (oldData.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldData);
}

TEST(ListSort, NumbersSizesAndTimesSortByValue)
{
    EXPECT_LT(NumberSortKey(""), NumberSortKey("0"));
    EXPECT_LT(NumberSortKey("96"), NumberSortKey("128"));
    // Both comma and dot count as the decimal sign: 9.5 is less than 10.25, whereas a comparison
    // as text would put "10.25" first.
    EXPECT_LT(NumberSortKey("9,5 MB"), NumberSortKey("10.25 MB"));
    EXPECT_DOUBLE_EQ(NumberSortKey("3,297 MB"), 3.297);
    // For a value such as "05/12" the first number decides and the second breaks ties: 5 of 12
    // comes before 5 of 13, and both come before 10.
    EXPECT_LT(NumberSortKey("05/12"), NumberSortKey("05/13"));
    EXPECT_LT(NumberSortKey("05/12"), NumberSortKey("10"));
    EXPECT_LT(TimeSortKey("9:59"), TimeSortKey("10:00"));
    // 1 * 3600 + 2 * 60 + 3 = 3723 seconds.
    EXPECT_DOUBLE_EQ(TimeSortKey("1:02:03"), 3723);
    EXPECT_LT(TimeSortKey(""), TimeSortKey("0:00"));
    EXPECT_EQ(SortKindOf("Size"), SortKind::Number);
    EXPECT_EQ(SortKindOf("Length"), SortKind::Time);
    EXPECT_EQ(SortKindOf("Artist"), SortKind::Text);
}

// Names that are not valid UTF-8 are listed (shown with replacement marks) and still reach
// their files: reading, copying and moving use the original bytes.
TEST(FolderScan, NamesThatAreNotUtf8AreListedAndReachTheirFiles)
{
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + "/";
    const RemovedAtEnd removed{root}; // Qt's removal cannot reach such names
    const std::string name = "caf\xe9 \xff.mp3";
    ASSERT_EQ(::mkdir((root + "sub").c_str(), 0755), 0);
    // The files are made with fopen because the raw bytes must reach the file system without
    // passing through a QString.
    for (const std::string& path : {root + name, root + "sub/" + name}) {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("bytes", f);
        std::fclose(f);
    }
    QStringList files;
    ScanFolderRecursive(dir.path(), "*.mp3", files);
    ASSERT_EQ(files.size(), 2);
    // LocalPath must turn the listed text back into the original bytes, so the part after the last
    // slash equals name exactly.
    for (const QString& file : files)
        EXPECT_EQ(LocalPath(file).substr(LocalPath(file).rfind('/') + 1), name);
    QStringList direct;
    ListFolderMatching(dir.path(), "*.MP3", direct);
    ASSERT_EQ(direct.size(), 1);

    ASSERT_EQ(::mkdir((root + "copies").c_str(), 0755), 0);
    EXPECT_TRUE(CopyFileToFolder(direct[0], dir.path() + "/copies").ok);
    EXPECT_EQ(::access((root + "copies/" + name).c_str(), F_OK), 0);
}
