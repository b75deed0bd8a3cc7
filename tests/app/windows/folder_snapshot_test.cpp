/*
 * Takes a snapshot of a real temporary folder, changes the folder and checks which changes the
 * comparison of two snapshots reports. Names and inodes work together: a vanished name whose file
 * turns up under a new name is a rename, otherwise a deletion. A name that still exists counts as
 * present even if another file now stands behind it.
 */
#include "app/windows/folder_snapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

namespace {

// A failed ASSERT leaves only this helper, not the calling test, though the test is still marked
// as failed.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

using Kind = ShellChange::Kind;

} // namespace

TEST(FolderSnapshot, DeletionsAndRenamesAreToldApartByTheFile)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    for (const char* name : {"gone.mp3", "old.mp3", "keep.mp3", "gone.txt", "to-txt.mp3"})
        touch(base + name);
    QDir().mkpath(base + "sub");
    QDir().mkpath(base + "removed");
    const FolderSnapshot before = TakeFolderSnapshot(base);

    QFile::remove(base + "gone.mp3");
    QFile::remove(base + "gone.txt");
    QFile::rename(base + "old.mp3", base + "new.mp3");
    QFile::rename(base + "to-txt.mp3", base + "now.txt");
    QDir().rename(base + "sub", base + "renamed");
    QDir(base + "removed").removeRecursively();
    const QList<ShellChange> changes = DiffFolderSnapshots(base, before, TakeFolderSnapshot(base));

    // The lists are compared in order: files come before folders, and folder paths end with a
    // slash. Neither the deleted gone.txt nor the MP3 renamed to now.txt yields an entry.
    const QList<ShellChange> expected = {
        {Kind::FileDeleted, base + "gone.mp3", {}},
        {Kind::FileRenamed, base + "old.mp3", base + "new.mp3"},
        {Kind::FolderRemoved, base + "removed/", {}},
        {Kind::FolderRenamed, base + "sub/", base + "renamed/"},
    };
    EXPECT_EQ(changes, expected);
}

TEST(FolderSnapshot, AFileReplacedUnderItsOwnNameIsStillThere)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    touch(base + "saved.mp3");
    touch(base + "moved.mp3");
    touch(base + "target.mp3");
    const FolderSnapshot before = TakeFolderSnapshot(base);

    // A tag save that rewrites the whole file: a new file renamed over the old name.
    touch(base + "saved.mp3.tmp");
    // The system call is used because QFile::rename refuses to replace an existing file.
    ASSERT_TRUE(::rename(QFile::encodeName(base + "saved.mp3.tmp").constData(),
                         QFile::encodeName(base + "saved.mp3").constData()) == 0);
    // A file renamed over another one: the first name is gone, the second still there.
    ASSERT_TRUE(::rename(QFile::encodeName(base + "moved.mp3").constData(),
                         QFile::encodeName(base + "target.mp3").constData()) == 0);
    const FolderSnapshot after = TakeFolderSnapshot(base);
    // Makes sure that the replacement really changed the inode; otherwise the check below would
    // prove nothing. The temporary file was created while the old one existed, so the two could
    // not share one.
    ASSERT_NE(after.entries.value("saved.mp3").inode, before.entries.value("saved.mp3").inode);

    EXPECT_EQ(DiffFolderSnapshots(base, before, after),
              (QList<ShellChange>{{Kind::FileDeleted, base + "moved.mp3", {}}}));
}

TEST(FolderSnapshot, AFolderThatIsGoneIsRemovedItself)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/album";
    QDir().mkpath(folder);
    touch(folder + "/a.mp3");
    const FolderSnapshot before = TakeFolderSnapshot(folder);
    QDir(folder).removeRecursively();
    const FolderSnapshot after = TakeFolderSnapshot(folder);
    EXPECT_FALSE(after.exists);
    // The folder was passed without a trailing slash, yet is reported with one. The a.mp3 inside
    // it gets no entry of its own.
    EXPECT_EQ(DiffFolderSnapshots(folder, before, after),
              (QList<ShellChange>{{Kind::FolderRemoved, folder + "/", {}}}));
}
