/*
 * Checks that a first start copies the shipped data files into the user's home without touching
 * files already there. Two temporary folders play the build and the home, and the test compares
 * file contents after the installation.
 */
#include "app/startup/shipped_resources.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing copy fails the comparison with its
// expected text.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(ShippedResources, FirstStartCopiesMissingFilesAndNeverReplacesTheUsers)
{
    QTemporaryDir build;
    QTemporaryDir home;
    const QString resources = build.path() + "/resources/";
    write(resources + "data/Skins/default.skn", "skin");
    write(resources + "data/tips/index.html", "tips");
    write(resources + "skin_maker/make_default_skin.cpp", "source");
    // Has to exist before the installation, under the same relative path as a shipped file with
    // other content.
    write(home.path() + "/data/tips/index.html", "the user's own");

    EXPECT_EQ(FindShippedResources(build.path()), resources);
    EXPECT_TRUE(InstallShippedResources(resources, home.path()).isEmpty());
    EXPECT_EQ(read(home.path() + "/data/Skins/default.skn"), "skin");
    EXPECT_EQ(read(home.path() + "/data/tips/index.html"), "the user's own");
    // Only what lies under data is copied.
    EXPECT_FALSE(QFile::exists(home.path() + "/skin_maker/make_default_skin.cpp"));
    EXPECT_TRUE(FindShippedResources(home.path() + "/nowhere").isEmpty());
}
