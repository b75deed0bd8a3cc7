/*
 * Tests how dropped paths are counted and classified. A folder counts the files below it that
 * match the mask, while a plain file counts as one whatever its name; the kind follows from being
 * a folder or from the extension.
 */
#include "base/files/dropped_paths.h"
#include "touch_helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DroppedPaths, FoldersCountTheirMatchingFilesEverythingElseCountsOne)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    touch(base + "album/a.mp3");
    touch(base + "album/B.MP3");
    touch(base + "album/.hidden/c.mp3");
    touch(base + "album/cover.jpg");
    touch(base + "album/d.mp2");
    touch(base + "empty/readme.txt");
    touch(base + "notes.txt");

    EXPECT_EQ(CountDroppedFiles({base + "album"}, "*.mp3"), 3);
    // The wider mask adds d.mp2 to a.mp3, B.MP3 and .hidden/c.mp3, which makes 4.
    EXPECT_EQ(CountDroppedFiles({base + "album"}, "*.mp?"), 4);
    EXPECT_EQ(CountDroppedFiles({base + "empty"}, "*.mp3"), 0);
    EXPECT_EQ(CountDroppedFiles({base + "notes.txt"}, "*.mp3"), 1);
    // 0 for empty, 1 for notes.txt and 3 for album.
    EXPECT_EQ(CountDroppedFiles({base + "empty", base + "notes.txt", base + "album"}, "*.mp3"), 4);
}

TEST(DroppedPaths, ClassifiedByFolderAndExtensionWhateverTheCase)
{
    QTemporaryDir dir;
    EXPECT_EQ(ClassifyDroppedPath(dir.path()), DroppedPathKind::Folder);
    // No such file exists, so the name alone must decide.
    EXPECT_EQ(ClassifyDroppedPath("/x/song.Mp3"), DroppedPathKind::AudioFile);
    EXPECT_EQ(ClassifyDroppedPath("/x/list.M3U"), DroppedPathKind::Playlist);
    EXPECT_EQ(ClassifyDroppedPath("/x/list.pls"), DroppedPathKind::Playlist);
    EXPECT_EQ(ClassifyDroppedPath("/x/song.mp2"), DroppedPathKind::Other);
    EXPECT_EQ(ClassifyDroppedPath("/x/mp3"), DroppedPathKind::Other);
}
