/*
 * Runs the playlist command as a real process, making playlists in a temporary folder and listing
 * them again. The tests cover the paths written to m3u and pls files, missing entries, usage and
 * file errors, special files that must not be read, and file names that aren't UTF-8. Small
 * helpers create stand-alone files and read results back as bytes, so line endings and encodings
 * are compared exactly.
 */
#include <QDir>
#include "support/removed_at_end.h"
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

struct PlaylistRun
{
    int exitCode;
    QString out;
    QString err;
};

PlaylistRun runPlaylist(const QStringList& args)
{
    QProcess p;
    p.start(ORVANE_BINARY_DIR "/orvane-cli", QStringList{"playlist"} + args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Creates the folders on the way and returns the path, so a file can be made and named in one
// step. Three bytes of content are enough for these tests.
QString makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("ID3");
    return path;
}

// A file that can't be opened gives the same empty result as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(PlaylistCommand, MakeThenListRoundTripsInBothFormats)
{
    QTemporaryDir dir;
    const QString a = makeFile(dir.path() + "/Rock/ä b.mp3");
    const QString b = makeFile(dir.path() + "/Other/c.mp3");
    const QString m3u = dir.path() + "/Rock/list.m3u";
    const QString pls = dir.path() + "/list.pls";

    ASSERT_EQ(runPlaylist({"make", m3u, a, b}).exitCode, 0);
    // Entries are written relative to the playlist's own folder. From Rock the first file is just
    // its name and the second needs ../Other, while list.pls one level up names the first as
    // Rock/ä b.mp3.
    EXPECT_EQ(readBytes(m3u), QString("ä b.mp3\r\n../Other/c.mp3\r\n").toUtf8());
    ASSERT_EQ(runPlaylist({"make", pls, a, b}).exitCode, 0);
    EXPECT_TRUE(readBytes(pls).startsWith("[playlist]\r\nFile1=Rock/ä b.mp3\r\n"));

    for (const QString& playlist : {m3u, pls}) {
        const PlaylistRun list = runPlaylist({"list", playlist});
        EXPECT_EQ(list.exitCode, 0);
        // Listing turns the relative entries back into full paths, in the order they were given to
        // make.
        EXPECT_EQ(list.out, a + "\n" + b + "\n");
    }
}

TEST(PlaylistCommand, ListSkipsMissingFilesAndSaysSo)
{
    QTemporaryDir dir;
    const QString a = makeFile(dir.path() + "/a.mp3");
    const QString m3u = dir.path() + "/list.m3u";
    QFile f(m3u);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The missing entry comes before the good one, so the listing has to carry on after it.
    f.write("#EXTM3U\r\n#EXTINF:1,gone\r\ngone.mp3\r\n#EXTINF:1,a\r\na.mp3\r\n");
    f.close();
    const PlaylistRun list = runPlaylist({"list", m3u});
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out, a + "\n");
    EXPECT_TRUE(list.err.contains("gone.mp3"));
}

TEST(PlaylistCommand, BadInputFailsWithAMessageAndWritesNothing)
{
    QTemporaryDir dir;
    const QString a = makeFile(dir.path() + "/a.mp3");
    struct Case
    {
        QStringList args;
        int exitCode;
        const char* message;
    };
    // Exit code 2 stands for a wrong call: an extension that isn't a playlist's, no files to add
    // or an unknown subcommand. Code 1 means the call was right but a file or folder was missing.
    const Case cases[] = {
        {{"make", dir.path() + "/list.txt", a}, 2, "list.txt"},
        {{"make", dir.path() + "/list.m3u", a, dir.path() + "/missing.mp3"}, 1, "missing.mp3"},
        {{"make", dir.path() + "/list.m3u"}, 2, "make"},
        {{"make", dir.path() + "/no/folder/list.m3u", a}, 1, "list.m3u"},
        {{"list", dir.path() + "/none.pls"}, 1, "none.pls"},
        {{"list", a}, 2, "a.mp3"},
        {{"shuffle"}, 2, "shuffle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(' ')));
        const PlaylistRun run = runPlaylist(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << qPrintable(run.err);
    }
    // One of the rows names a good file next to a missing one, so this also shows that no partial
    // playlist is written.
    EXPECT_FALSE(QFile::exists(dir.path() + "/list.m3u"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/list.txt"));
}

TEST(PlaylistCommand, ListRefusesPipesDevicesAndHugeFilesAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.path() + "/fifo.m3u";
    const QString zero = dir.path() + "/zero.m3u";
    const QString huge = dir.path() + "/huge.pls";
    // Opening a named pipe for reading normally blocks until a writer appears, and this one has no
    // writer.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    // /dev/zero never reaches an end. The link's .m3u name means the refusal has to come from the
    // kind of file it leads to, not from its extension.
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    QFile big(huge);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The LL matters: 2 << 30 doesn't fit in a 32-bit int, while 2LL << 30 is 2147483648, the size
    // expected in the message below.
    ASSERT_TRUE(big.resize(2LL << 30)); // holes: no disk space, 2 GB to a reader
    big.close();
    struct Case
    {
        QString playlist;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "it is not a regular file but a named pipe"},
        {zero, "it is not a regular file but a character device"},
        {huge, "it is larger than 64 MB (2147483648 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.playlist));
        QElapsedTimer clock;
        clock.start();
        const PlaylistRun run = runPlaylist({"list", c.playlist});
        // The limit is well under the 30 seconds runPlaylist waits, so a read that blocks fails
        // here.
        EXPECT_LT(clock.elapsed(), 10000);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains("Cannot read the playlist")) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(c.reason)) << qPrintable(run.err);
    }
}

TEST(PlaylistCommand, MakeWritesNamesThatAreNotUtf8AsTheirBytes)
{
    QTemporaryDir dir;
    // Declared after dir, so it is destroyed before dir is.
    const RemovedAtEnd cleanup{dir.path().toStdString()};
    // The shell passes the Latin-1 byte as it is, as a file manager or a script would.
    QProcess shell;
    // The script uses bare file names, so it has to run inside the temporary folder.
    shell.setWorkingDirectory(dir.path());
    // The argument after the script becomes $0, which is how the script finds orvane-cli. printf
    // turns the octal 351 into the byte 0xE9 inside the shell, so the byte never has to pass
    // through a QString. The && chain makes the exit code show a failure of any step.
    shell.start("/bin/sh",
                {"-c",
                 "name=$(printf 'caf\\351.mp3'); printf ID3 > \"$name\" && "
                 "\"$0\" playlist make list.m3u \"$name\" && \"$0\" playlist list list.m3u",
                 ORVANE_BINARY_DIR "/orvane-cli"});
    ASSERT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
    // The name keeps its single byte E9; converted to UTF-8 it would be C3 A9.
    EXPECT_EQ(readBytes(dir.path() + "/list.m3u"), QByteArray("caf\xE9.mp3\r\n"));
    EXPECT_EQ(shell.readAllStandardOutput(),
              QFile::encodeName(dir.path()) + QByteArray("/caf\xE9.mp3\n"));
}
