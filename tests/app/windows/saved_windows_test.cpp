/*
 * Checks the text form in which open windows are remembered and the list files that hold the paths
 * of a file list window. A window is one group in braces, starting either with a list file name or
 * with DBE, followed by its numbers. Parsing skips bad groups, and list files are read back as the
 * same paths, including names that are not UTF-8. The file tests work in a temporary folder.
 */
#include "base/files/local_path.h"
#include "app/windows/saved_windows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Kind = SavedWindowEntry::Kind;

TEST(SavedWindows, TheExampleOfAFileListAndACatalogueWindow)
{
    // After the name come width, height, left, top and state, where 0 is normal, 1 maximized and 2
    // minimized. A DBE group has a seventh field, the view tab.
    const QString text = "{wnd00.m3u,400,300,10,20,1}{DBE,500,400,0,0,0,2}";
    const QList<SavedWindowEntry> entries = ParseSavedWindows(text);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].kind, Kind::FileList);
    EXPECT_EQ(entries[0].listFileName, "wnd00.m3u");
    EXPECT_EQ(entries[0].width, 400);
    EXPECT_EQ(entries[0].height, 300);
    EXPECT_EQ(entries[0].left, 10);
    EXPECT_EQ(entries[0].top, 20);
    EXPECT_EQ(entries[0].state, SavedWindowEntry::Maximized);
    EXPECT_EQ(entries[1].kind, Kind::DatabaseExplorer);
    EXPECT_EQ(entries[1].width, 500);
    EXPECT_EQ(entries[1].state, SavedWindowEntry::Normal);
    EXPECT_EQ(entries[1].viewTab, 2);
    EXPECT_EQ(CountSavedWindowEntries(text), 2);
}

TEST(SavedWindows, FormatAndParseRoundTripWithIndexGaps)
{
    // The file name is left empty because formatting derives it from the index: 2 gives wnd02.m3u.
    // It is filled in further down, since a parsed entry does carry the name.
    SavedWindowEntry list{Kind::FileList, "", 640, 480, -5, 7, SavedWindowEntry::Minimized, 0};
    SavedWindowEntry catalogue{Kind::DatabaseExplorer, "", 300, 200, 1, 2, 0, 3};
    // Index 1 is a window that is not saved (a text viewer): the numbers leave a gap.
    const QString text = FormatSavedWindowEntry(0, catalogue) + FormatSavedWindowEntry(2, list);
    EXPECT_EQ(text, "{DBE,300,200,1,2,0,3}{wnd02.m3u,640,480,-5,7,2}");
    list.listFileName = "wnd02.m3u";
    EXPECT_EQ(ParseSavedWindows(text), (QList<SavedWindowEntry>{catalogue, list}));
    EXPECT_EQ(SavedListFileName(12), "wnd12.m3u");
    // Here the position in the list gives the number, so the entry is written as wnd00.m3u
    // although it holds the name wnd02.m3u.
    EXPECT_EQ(FormatSavedWindows({list, catalogue}),
              "{wnd00.m3u,640,480,-5,7,2}{DBE,300,200,1,2,0,3}");
}

TEST(SavedWindows, MalformedTextIsSkippedNeverACrash)
{
    struct Case
    {
        const char* text;
        int entries;
    };
    // A bad group costs only itself, so a sound DBE group after it still counts. Text before the
    // first brace rejects the whole string, whereas text after the last group is ignored.
    const Case cases[] = {
        {"", 0},
        {"garbage{wnd00.m3u,1,2,3,4,0}", 0},           // does not start with "{"
        {"{wnd00.m3u,1,2,3,4,0", 0},                   // no "}"
        {"{wnd00.m3u,1,2}{DBE,1,2,3,4,0,1}", 1},       // too few numbers: skipped
        {"{wnd00.m3u,a,2,3,4,0}{DBE,1,2,3,4,0,1}", 1}, // not a number
        {"{../../etc/passwd,1,2,3,4,0}", 0},           // leaves the saved-windows folder
        {"{DBE,1,2,3,4,0}", 1},                        // the tab is missing: tab 0
        {"{wnd00.m3u,1,2,3,4,0}trailing", 1},
        {"{}{}", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSavedWindows(c.text).size(), c.entries) << c.text;
}

TEST(SavedWindows, ListFilesHoldOnePathPerLineAndTheFolderIsEmptiedFirst)
{
    QTemporaryDir home;
    const QString folder = home.path() + "/data/RecentWND/";
    // The first call has to create the missing folders, or the stale file could not be opened. The
    // second call shows that existing files are removed.
    ASSERT_TRUE(ClearSavedWindowFolder(folder));
    QFile stale(folder + "wnd07.m3u");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    ASSERT_TRUE(ClearSavedWindowFolder(folder));
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    const QStringList files = {"/music/a b/ä.mp3", "/music/c.mp3"};
    ASSERT_TRUE(WriteSavedListFile(folder + "wnd00.m3u", files));
    QFile written(folder + "wnd00.m3u");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), "/music/a b/ä.mp3\n/music/c.mp3\n");
    EXPECT_EQ(ReadSavedListFile(folder + "wnd00.m3u"), files);
    // A missing list file gives an empty list.
    EXPECT_TRUE(ReadSavedListFile(folder + "missing.m3u").isEmpty());
}

TEST(SavedWindows, ListFilesKeepNamesThatAreNotUtf8AndRefuseWhatIsNoList)
{
    QTemporaryDir home;
    const QString folder = home.path() + "/";
    // The byte 0xE9 alone is not valid UTF-8. Decoding it as such would put a replacement
    // character in the path, which would then no longer name the file on disk.
    const QStringList files = {PathFromLocal("/music/caf\xE9.mp3"), "/music/ä.mp3"};
    ASSERT_TRUE(WriteSavedListFile(folder + "wnd00.m3u", files));
    QFile written(folder + "wnd00.m3u");
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("/music/caf\xE9.mp3\n/music/\xC3\xA4.mp3\n"));
    EXPECT_EQ(ReadSavedListFile(folder + "wnd00.m3u"), files);

    QFile huge(folder + "wnd01.m3u");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 100 * 1024 * 1024 = 104857600 bytes, above the 64 MB limit; the error text gives this exact
    // size.
    ASSERT_TRUE(huge.resize(100 * 1024 * 1024)); // holes: no disk space
    huge.close();
    QString error;
    EXPECT_TRUE(ReadSavedListFile(huge.fileName(), &error).isEmpty());
    EXPECT_TRUE(error.endsWith("it is larger than 64 MB (104857600 bytes)")) << error.toStdString();
}
