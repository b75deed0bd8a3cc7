/*
 * Tests the folder helpers and the mail links. The folder tests build small trees with touch and
 * check the recursive count, the flat listings and the choice of a temporary folder, which is also
 * written back to the settings. The link tests compare encoded URLs and then decode one again to
 * see that its text survives.
 */
#include "base/files/folder_services.h"
#include "touch_helpers.h"
#include "app/services/product_links.h"
#include "base/settings/reg_object.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

TEST(FolderServices, CountAudioFilesRecursesAndAddsToTheCounter)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    touch(base + "a.mp3");
    touch(base + "b.MP3");
    touch(base + ".hidden.mp3");
    touch(base + "deep/er/c.mp3");
    touch(base + ".dot-folder/d.mp3");
    touch(base + "x.mp2");
    touch(base + "x.txt");
    // A link back up must not make the count run forever.
    ASSERT_TRUE(QFile::link(base, base + "deep/loop"));

    // Starting at 10 shows that the count is added, not assigned: a.mp3, b.MP3, .hidden.mp3,
    // deep/er/c.mp3 and .dot-folder/d.mp3 make 15. The wider mask below adds x.mp2, so from 0 it
    // gives 6.
    int counter = 10;
    CountAudioFiles(dir.path(), GetAudioFileMask(false), counter);
    EXPECT_EQ(counter, 15);
    counter = 0;
    CountAudioFiles(base, GetAudioFileMask(true), counter);
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(GetAudioFileMask(false), "*.mp3");
    EXPECT_EQ(GetAudioFileMask(true), "*.mp?");
}

TEST(FolderServices, ListsEntriesAndMatchesWithoutDotEntries)
{
    QTemporaryDir dir;
    const QString base = dir.path() + "/";
    touch(base + "Song.MP3");
    touch(base + "cover.jpg");
    QDir().mkpath(base + "sub");

    // The entry already in the list must stay in front, as the function appends.
    QStringList entries = {"kept"};
    ListFolderEntries(entries, base);
    EXPECT_EQ(entries, (QStringList{"kept", "Song.MP3", "cover.jpg", "sub"}));

    QStringList matches;
    ListFolderMatches(matches, dir.path(), "*.mp3");
    // Matches are full paths, while the entries above are bare names. The folder is passed without
    // its final slash, which the result must supply.
    EXPECT_EQ(matches, QStringList{base + "Song.MP3"});
}

TEST(FolderServices, TempFolderFallsBackToTheSystemOneAndStoresIt)
{
    ScopedOrvaneHome home;
    TRegObject settings;
    const QString own = home.path() + "my temp";
    settings.SetTempFolder(own);
    EXPECT_EQ(GetTempFolder(settings), own + "/");
    EXPECT_TRUE(QDir(own).exists());

    // A regular file in the middle of a path makes creating the folder fail for every user, which
    // missing permissions would not do for root.
    QFile blocker(home.path() + "file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    settings.SetTempFolder(home.path() + "file/cannot-be-a-folder");
    const QString fallback = GetTempFolder(settings);
    EXPECT_EQ(fallback, QDir::tempPath() + "/");
    // The setting must now hold the fallback in place of the unusable folder.
    EXPECT_EQ(settings.GetTempFolder(), fallback);
}

TEST(ProductLinks, MailLinksCarryTheSubjectAndTheBugReportForm)
{
    EXPECT_EQ(FeedbackMailUrl("help@example.org").toString(QUrl::FullyEncoded),
              "mailto:help@example.org?subject=Orvane%20feedback");
    const QString bug = BugReportMailUrl("help@example.org").toString(QUrl::FullyEncoded);
    EXPECT_TRUE(bug.startsWith("mailto:help@example.org?subject=Bug%20Report&body=Please%20fill"))
        << bug.toStdString();
    EXPECT_TRUE(bug.contains("%0AOperating%20System%3A%0ARAM%3A%20%20Mb%0A"));
    const QUrlQuery query(BugReportMailUrl("help@example.org"));
    // Decoding the body must give back the same lines, so characters such as the colon (%3A) and
    // the line break (%0A) survive the trip.
    const QStringList lines = query.queryItemValue("body", QUrl::FullyDecoded).split('\n');
    EXPECT_EQ(lines, BugReportBodyLines());
    EXPECT_EQ(lines.last(), "Thanks for helping us to find bugs!");
    EXPECT_EQ(BugReportMailUrl().scheme(), "mailto");
}
