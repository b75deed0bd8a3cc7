// A folder's names, listed once, tell which names are free; a folder that cannot be listed
// leaves every name possibly taken.
#include "base/files/folder_names.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FolderNamesTest, AListedFolderTellsFreeNamesAndAnUnlistedOneTellsNone)
{
    QTemporaryDir dir;
    QFile(dir.filePath("a.mp3")).open(QIODevice::WriteOnly);
    const std::string folder = dir.path().toStdString();
    FolderNames names;
    EXPECT_TRUE(names.MayExist(folder, "a.mp3"));
    EXPECT_TRUE(names.MayExist(folder + "/", "a.mp3"));
    EXPECT_FALSE(names.MayExist(folder, "b.mp3"));
    EXPECT_FALSE(names.MayExist(folder, "A.mp3")); // compared byte for byte here
    EXPECT_TRUE(names.MayExist(folder + "/missing", "b.mp3"));
}

} // namespace
