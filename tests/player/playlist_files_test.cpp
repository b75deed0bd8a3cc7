/*
 * Checks how playlists are read from and written to real files in temporary folders. MusicFolder
 * supplies the audio files, writeBytes lays down a playlist byte for byte, and the tests compare
 * the paths read back or, through readBytes, the exact bytes saved. Reading is tested over line
 * ends, encodings and missing files; saving over relative paths, refusals and names that are not
 * UTF-8. RelativePlaylistEntry is also tested alone, on path strings that need not exist.
 */
#include "base/files/local_path.h"
#include "support/removed_at_end.h"
#include "player/playlists/playlist_files.h"
#include "player/playlists/playlist_paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives the same empty result as an empty file, so comparisons are
// made against non-empty content.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so callers can name files in subfolders freely. A failed
// ASSERT_TRUE leaves only this helper, which must return void for that; the calling test runs on,
// already marked as failed.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder with a few small audio files below it, in subfolders and with awkward names.
struct MusicFolder
{
    // Removes the folder and its content when the struct goes out of scope.
    QTemporaryDir dir;
    QString root() const { return dir.path(); }
    // Returns the full path, which is the form the readers are expected to give back.
    QString make(const QString& relative)
    {
        const QString path = root() + "/" + relative;
        writeBytes(path, "ID3");
        return path;
    }
};

} // namespace

struct RelativeCase
{
    const char* folder;
    const char* file;
    // Passed in rather than looked up, so the cases need no real mounts. When false, the entry is
    // the full path.
    bool sameFileSystem;
    const char* entry;
};

class RelativeEntry : public testing::TestWithParam<RelativeCase>
{
};

// From /a/b/c to /a/x/y/z.mp3 the common part is /a; leaving c and b takes two "../", and
// x/y/z.mp3 follows.
TEST_P(RelativeEntry, WritesUpLevelsThenTheRest)
{
    const RelativeCase& c = GetParam();
    EXPECT_EQ(RelativePlaylistEntry(c.folder, c.file, c.sameFileSystem), QString(c.entry));
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RelativeEntry,
    testing::Values(RelativeCase{"/Music", "/Music/Rock/a.mp3", true, "Rock/a.mp3"},
                    RelativeCase{"/Music", "/Other/b.mp3", true, "../Other/b.mp3"},
                    RelativeCase{"/Music", "/media/usb/c.mp3", false, "/media/usb/c.mp3"},
                    RelativeCase{"/Music/", "/Music/a.mp3", true, "a.mp3"},
                    RelativeCase{"/a/b/c", "/a/x/y/z.mp3", true, "../../x/y/z.mp3"},
                    RelativeCase{"/", "/top.mp3", true, "top.mp3"},
                    RelativeCase{"/Music/list", "/top.mp3", true, "../../top.mp3"},
                    // Folder names differing in case are different folders on Linux.
                    RelativeCase{"/home/u/Music", "/home/u/music/a.mp3", true, "../music/a.mp3"},
                    RelativeCase{"/m", "/m/Ärla Ö/è 1.mp3", true, "Ärla Ö/è 1.mp3"}));

TEST(PlaylistRead, PlsTakesFileLinesInAnyCaseAndIgnoresTheRest)
{
    MusicFolder music;
    const QString a = music.make("a.mp3");
    const QString b = music.make("sub/b.mp3");
    const QString pls = music.root() + "/list.pls";
    // Key case varies on purpose, and one entry is absolute while the other is relative to the
    // list's folder. File3 has no "=" and File4 has no value, so neither may add an entry.
    writeBytes(pls, ("[playlist]\r\nfile1=" + a +
                     "\r\nTitle1=Song\r\nLength1=200\r\n"
                     "FILE2=sub/b.mp3\r\nFile3\r\nFile4=\r\nNumberOfEntries=2\r\nVersion=2\r\n")
                        .toUtf8());
    // Starts with one entry to show that reading appends to the list and does not clear it.
    QStringList list{"/kept/first.mp3"};
    ASSERT_TRUE(ReadPLS(pls, list).ok);
    EXPECT_EQ(list, QStringList({"/kept/first.mp3", a, b}));
}

TEST(PlaylistRead, M3uSkipsEmptyAndCommentLinesWithAnyLineEnds)
{
    MusicFolder music;
    const QString a = music.make("a.mp3");
    const QString b = music.make("deep/b c.mp3");
    const QString c = music.make("ü.mp3");
    const QString m3u = music.root() + "/lists/mix.m3u";
    // Mixes CRLF, a bare LF and a bare CR, the last standing between the two relative entries.
    // Those start from lists/, the playlist's own folder, and must come back with the ".."
    // resolved to equal b and c.
    writeBytes(m3u, ("\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:200,Artist - Title\r\n" + a +
                     "\r\n\r\n\n#EXTINF:-1,Other\n../deep/b c.mp3\r../ü.mp3\n")
                        .toUtf8());
    QStringList list;
    ASSERT_TRUE(ReadM3U(m3u, list).ok);
    EXPECT_EQ(list, QStringList({a, b, c}));
}

TEST(PlaylistRead, M3u8FileUrlsBackslashesAndLatin1Text)
{
    MusicFolder music;
    const QString a = music.make("Rock/a b.mp3");
    const QString e = music.make("é.mp3");
    // A file URL, a relative entry written with "\" and a line in Latin-1, not UTF-8.
    const QString m3u8 = music.root() + "/list.m3u8";
    // Joined as bytes, so \xE9 reaches the file as a single byte. Followed by a dot it is not
    // valid UTF-8, and the line has to be read as Latin-1 to give é.
    writeBytes(m3u8, QUrl::fromLocalFile(a).toEncoded() + "\r\nRock\\a b.mp3\r\n\xE9.mp3\r\n");
    QStringList list;
    ASSERT_TRUE(ReadPlaylist(m3u8, list).ok);
    // The URL and the backslash entry both lead to a, which is therefore listed twice: duplicates
    // are kept.
    EXPECT_EQ(list, QStringList({a, a, e}));
}

TEST(PlaylistRead, Utf16ListsAreReadByTheirByteOrderMark)
{
    MusicFolder music;
    const QString e = music.make("été/ä.mp3");
    const QString text = QString::fromUtf8("#EXTM3U\r\nété\\ä.mp3\r\n");
    for (bool littleEndian : {true, false}) {
        // The two-byte mark goes first, FF FE for little endian and FE FF for big endian.
        QByteArray bytes(littleEndian ? "\xFF\xFE" : "\xFE\xFF");
        for (const QChar c : text) {
            // Each UTF-16 unit is split by hand, so the result does not depend on the machine's
            // byte order. For é, 0x00E9, low is E9 and high is 00: little endian writes E9 00, big
            // endian 00 E9.
            const char low = char(c.unicode() & 0xFF);
            const char high = char(c.unicode() >> 8);
            bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                                  : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        const QString m3u = music.root() + "/list.m3u";
        // Opening for writing truncates, so the second round replaces the first round's list under
        // the same name.
        writeBytes(m3u, bytes);
        QStringList list;
        ASSERT_TRUE(ReadPlaylist(m3u, list).ok);
        EXPECT_EQ(list, QStringList{e}) << littleEndian;
    }
}

TEST(PlaylistRead, MissingFilesAreSkippedAndReported)
{
    MusicFolder music;
    const QString a = music.make("a.mp3");
    const QString m3u = music.root() + "/list.m3u";
    writeBytes(m3u, "gone.mp3\r\na.mp3\r\nsub\r\n/nowhere/x.mp3\r\n");
    music.make("sub/inner.mp3"); // a folder named by an entry is not a file
    QStringList files;
    QStringList skipped;
    ASSERT_TRUE(ReadExistingPlaylistFiles(m3u, files, &skipped).ok);
    EXPECT_EQ(files, QStringList({a}));
    // Skipped entries are reported as full paths in playlist order, including the absolute one
    // that was never below the folder.
    EXPECT_EQ(skipped,
              QStringList({music.root() + "/gone.mp3", music.root() + "/sub", "/nowhere/x.mp3"}));
}

TEST(PlaylistRead, OtherExtensionGivesNothingAndMissingPlaylistFails)
{
    MusicFolder music;
    const QString txt = music.root() + "/list.txt";
    writeBytes(txt, music.make("a.mp3").toUtf8() + "\r\n");
    QStringList list;
    // An unknown extension counts as success with nothing added, even though the text names an
    // existing file. Saving differs: there the same extension is an error.
    EXPECT_TRUE(ReadPlaylist(txt, list).ok);
    EXPECT_TRUE(list.isEmpty());

    const PlaylistStatus missing = ReadPlaylist(music.root() + "/none.pls", list);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains("none.pls"));
}

TEST(PlaylistSave, PlsWritesNumberedEntriesCountAndVersion)
{
    MusicFolder music;
    const QStringList files{music.make("Rock/a.mp3"), music.make("b.mp3"),
                            music.make("Ärla/c.mp3")};
    const QString pls = music.root() + "/list.pls";
    ASSERT_TRUE(SavePlaylist(pls, files).ok);
    // Entries are numbered from 1, lines end in CRLF, and the count follows the entries.
    EXPECT_EQ(readBytes(pls), QString("[playlist]\r\nFile1=Rock/a.mp3\r\nFile2=b.mp3\r\n"
                                      "File3=Ärla/c.mp3\r\nNumberOfEntries=3\r\nVersion=2\r\n")
                                  .toUtf8());
}

TEST(PlaylistSave, M3uWritesRelativeLinesAndReplacesTheOldList)
{
    MusicFolder music;
    const QString a = music.make("Music/Rock/a.mp3");
    const QString b = music.make("Other/b.mp3");
    // The upper-case extension must still select the M3U format. Entries are relative to Music, so
    // b needs one "../".
    const QString m3u = music.root() + "/Music/list.M3U";
    // Longer than the new list, so overwriting without truncating would leave a tail that the
    // comparison catches.
    writeBytes(m3u, "an older, longer playlist that must not survive\r\n");
    ASSERT_TRUE(SavePlaylist(m3u, {a, b}).ok);
    EXPECT_EQ(readBytes(m3u), QByteArray("Rock/a.mp3\r\n../Other/b.mp3\r\n"));
}

TEST(PlaylistSave, RoundTripsKeepOrderAndNames)
{
    MusicFolder music;
    // Holds one file twice and names starting with "#". For out.m3u8, in the root itself, a bare
    // "#top.mp3" line would be taken as a comment when read, so the writer has to put it in
    // another form.
    const QStringList files{music.make("z/last first.mp3"), music.make("a/#hash.mp3"),
                            music.make("ß/ü é.mp3"), music.make("z/last first.mp3"),
                            music.make("#top.mp3")};
    for (const char* name : {"/lists/out.m3u", "/lists/out.pls", "/out.m3u8"}) {
        SCOPED_TRACE(name);
        const QString playlist = music.root() + name;
        // Saving does not create folders, so lists/ must exist first.
        QDir().mkpath(QFileInfo(playlist).path());
        ASSERT_TRUE(SavePlaylist(playlist, files).ok);
        QStringList back;
        ASSERT_TRUE(ReadPlaylist(playlist, back).ok);
        EXPECT_EQ(back, files);
    }
}

TEST(PlaylistSave, OtherExtensionOrMissingFolderFailsAndWritesNothing)
{
    MusicFolder music;
    const QStringList files{music.make("a.mp3")};
    const PlaylistStatus other = SavePlaylist(music.root() + "/list.txt", files);
    EXPECT_FALSE(other.ok);
    // The message has to name an extension that can be used.
    EXPECT_TRUE(other.error.contains(".m3u"));
    EXPECT_FALSE(QFile::exists(music.root() + "/list.txt"));

    const PlaylistStatus noFolder = SavePlaylist(music.root() + "/none/list.m3u", files);
    EXPECT_FALSE(noFolder.ok);
    EXPECT_FALSE(noFolder.error.isEmpty());
}

TEST(PlaylistSave, NameWithALineBreakIsRefusedAndTheOldListKept)
{
    MusicFolder music;
    // Written out, this name would become two entries. The valid a.mp3 before it must not be saved
    // either: the whole save is refused before the old list is touched.
    const QString odd = music.make("two\nlines.mp3");
    const QStringList files{music.make("a.mp3"), odd};
    for (const char* name : {"/list.m3u", "/list.pls"}) {
        const QString playlist = music.root() + name;
        writeBytes(playlist, "old\r\n");
        const PlaylistStatus status = SavePlaylist(playlist, files);
        EXPECT_FALSE(status.ok) << name;
        EXPECT_TRUE(status.error.contains(odd)) << name;
        EXPECT_EQ(readBytes(playlist), QByteArray("old\r\n")) << name;
    }
}

TEST(PlaylistSave, FileOnAnotherFileSystemKeepsItsFullPath)
{
    // /dev/shm is a separate memory file system on most machines.
    QTemporaryDir here;
    QTemporaryDir there("/dev/shm/orvane-playlist-XXXXXX");
    // Needs two different file systems, and skips where /dev/shm is not writable or is the same
    // one as the default temporary folder.
    if (!there.isValid() || OnSameFileSystem(here.path(), there.path()))
        GTEST_SKIP() << "no second writable file system next to " << qPrintable(here.path());
    writeBytes(there.path() + "/far.mp3", "ID3");
    writeBytes(here.path() + "/near.mp3", "ID3");
    const QString m3u = here.path() + "/list.m3u";
    ASSERT_TRUE(SaveM3U(m3u, {there.path() + "/far.mp3", here.path() + "/near.mp3"}).ok);
    // A relative path would not lead across file systems reliably, so far.mp3 stays absolute while
    // near.mp3 is shortened.
    EXPECT_EQ(readBytes(m3u), (there.path() + "/far.mp3\r\nnear.mp3\r\n").toUtf8());
}

TEST(PlaylistSave, NamesThatAreNotUtf8AreWrittenAsTheirBytesAndReadBack)
{
    MusicFolder music;
    // A std::string and the POSIX calls below carry the raw byte E9 into the names; it is not
    // valid UTF-8 before "r" or ".".
    const std::string root = music.root().toStdString();
    const RemovedAtEnd cleanup{root};
    ASSERT_EQ(::mkdir((root + "/d\xE9r").c_str(), 0755), 0);
    for (const char* name : {"/caf\xE9.mp3", "/d\xE9r/x.mp3"})
        ::close(::open((root + name).c_str(), O_WRONLY | O_CREAT, 0644));
    // The QString form has to keep enough to get the original bytes back, since the save below
    // must write E9 again.
    const QString latin1Name = PathFromLocal(root + "/caf\xE9.mp3");
    const QString inLatin1Folder = PathFromLocal(root + "/d\xE9r/x.mp3");
    const QString utf8Name = music.make("ä.mp3");
    const QStringList files = {latin1Name, inLatin1Folder, utf8Name};

    const QString m3u = music.root() + "/list.m3u";
    const QString pls = music.root() + "/list.pls";
    ASSERT_TRUE(SaveM3U(m3u, files).ok);
    ASSERT_TRUE(SavePLS(pls, files).ok);
    // One list holds both kinds of name: the raw E9 unchanged, and ä as its UTF-8 bytes C3 A4.
    EXPECT_EQ(readBytes(m3u), QByteArray("caf\xE9.mp3\r\nd\xE9r/x.mp3\r\n\xC3\xA4.mp3\r\n"));
    EXPECT_TRUE(readBytes(pls).contains("File1=caf\xE9.mp3\r\nFile2=d\xE9r/x.mp3\r\n"));
    for (const QString& playlist : {m3u, pls}) {
        QStringList found;
        QStringList skipped;
        ASSERT_TRUE(ReadExistingPlaylistFiles(playlist, found, &skipped).ok);
        // Reading must give the same QStrings and also find the files on disk, or they would land
        // in skipped.
        EXPECT_EQ(found, files) << playlist.toStdString();
        EXPECT_TRUE(skipped.isEmpty());
    }
}
