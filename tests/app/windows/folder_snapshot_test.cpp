#include "app/windows/folder_snapshot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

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

    const QList<ShellChange> expected = {
        {Kind::FileDeleted, base + "gone.mp3", {}},
        {Kind::FileRenamed, base + "old.mp3", base + "new.mp3"},
        {Kind::FolderRemoved, base + "removed/", {}},
        {Kind::FolderRenamed, base + "sub/", base + "renamed/"},
    };
    EXPECT_EQ(changes, expected);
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
    EXPECT_EQ(DiffFolderSnapshots(folder, before, after),
              (QList<ShellChange>{{Kind::FolderRemoved, folder + "/", {}}}));
}
