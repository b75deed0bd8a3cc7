// The incremental sync of an alias: unchanged files (same size and modification time) are not
// read, and their records keep ids, favourites and edits; new, changed and gone files are
// read, written or dropped; folders come and go in place.
#include "base/files/local_path.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue_helpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

// Records by file name; remembers which files it read (on the scan's worker threads).
struct CountingReader
{
    struct Shared
    {
        std::mutex mutex;
        QStringList read;
        QMap<QString, QString> artists;
        QStringList unreadable;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    bool operator()(const QString& path, CatalogueRecord& r, QString& error) const
    {
        const QString name = QFileInfo(path).fileName();
        std::lock_guard lock(shared->mutex);
        shared->read.append(name);
        if (shared->unreadable.contains(name)) {
            error = "broken";
            return false;
        }
        r = CatalogueRecord{};
        r.artist = shared->artists.value(name, "Artist");
        r.title = name;
        return true;
    }
    QStringList takeRead() const
    {
        std::lock_guard lock(shared->mutex);
        QStringList read = shared->read;
        read.sort();
        shared->read.clear();
        return read;
    }
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Sets the modification time, seconds since the epoch.
void setTime(const QString& path, long seconds)
{
    const struct utimbuf times
    {
        seconds, seconds
    };
    ASSERT_EQ(::utime(LocalPath(path).c_str(), &times), 0);
}

class IncrementalSyncTest : public ::testing::Test
{
protected:
    IncrementalSyncTest() : music(f.home.path() + "music/")
    {
        QDir().mkpath(music);
        f.exec("INSERT INTO tblCollection (name) VALUES ('Main')");
    }
    void addAlias()
    {
        CatalogueScan scan(f.dm, reader);
        ASSERT_TRUE(scan.AddAlias(1, "Main", music, "A", 1).ok);
        aid = scan.lastAliasId();
        reader.takeRead();
    }
    CatalogueScan::SyncCounts
    sync(CatalogueScan::SyncMode mode = CatalogueScan::SyncMode::Incremental)
    {
        CatalogueScan scan(f.dm, reader);
        const SqlStatus s = scan.SyncAlias(aid, mode);
        EXPECT_TRUE(s.ok) << s.message.toStdString();
        EXPECT_EQ(scan.lastAliasId(), aid);
        reports = scan.reports();
        return scan.lastSyncCounts();
    }
    int idOf(const QString& name)
    {
        return f.scalar("SELECT id FROM tblDetail WHERE filename = ?", {name}).toInt();
    }
    int count(const QString& sql) { return f.scalar(sql).toInt(); }

    CatalogueFixture f;
    QString music;
    CountingReader reader;
    QStringList reports;
    int aid = -1;
};

TEST_F(IncrementalSyncTest, UnchangedFilesKeepIdsFavouritesAndEditsAndAreNotRead)
{
    for (const char* name : {"a.mp3", "sub/b.mp3", "sub/c.mp3", "sub/d.mp3", "old/g.mp3"})
        writeFile(music + name, "first");
    addAlias();
    // The first incremental sync has no stamps to go by: it reads every file once.
    auto counts = sync();
    EXPECT_EQ(counts.read, 5);
    EXPECT_EQ(reader.takeRead().size(), 5);

    const int a = idOf("a.mp3"), b = idOf("b.mp3"), d = idOf("d.mp3"), g = idOf("g.mp3");
    f.exec(QString("INSERT INTO tblFavoriter (did) VALUES (%1)").arg(b));
    f.exec(QString("INSERT INTO tblFavoriter (did) VALUES (%1)").arg(g));
    f.exec(QString("UPDATE tblDetail SET title = 'Edited by hand' WHERE id = %1").arg(b));

    // A changed file, a file gone, a new file, a new folder, a folder gone.
    writeFile(music + "a.mp3", "changed and longer");
    reader.shared->artists["a.mp3"] = "New artist";
    QFile::remove(music + "sub/c.mp3");
    writeFile(music + "sub/e.mp3", "new");
    writeFile(music + "new/f.mp3", "new");
    QDir(music + "old").removeRecursively();

    counts = sync();
    EXPECT_EQ(reader.takeRead(), (QStringList{"a.mp3", "e.mp3", "f.mp3"}));
    EXPECT_EQ(counts.kept, 2);
    EXPECT_EQ(counts.read, 3);
    EXPECT_EQ(counts.removed, 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblAlias"), 1);
    EXPECT_EQ(count("SELECT aid FROM tblAlias"), aid);
    EXPECT_EQ(idOf("a.mp3"), a);
    EXPECT_EQ(f.scalar("SELECT artist FROM tblDetail WHERE id = ?", {a}).toString(), "New artist");
    EXPECT_EQ(idOf("b.mp3"), b);
    EXPECT_EQ(f.scalar("SELECT title FROM tblDetail WHERE id = ?", {b}).toString(),
              "Edited by hand");
    EXPECT_EQ(idOf("d.mp3"), d);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDetail WHERE filename = 'c.mp3'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDetail WHERE filename IN ('e.mp3', 'f.mp3')"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDetail"), 5);
    // The favourite of a kept file stays; that of a file gone goes with it.
    EXPECT_EQ(f.rows("SELECT did FROM tblFavoriter"), (QList<QVariantList>{{b}}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblTree WHERE name = 'old'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblTree WHERE name = 'new'"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDetailStamp"), 5);

    // Nothing changed: nothing is read.
    counts = sync();
    EXPECT_TRUE(reader.takeRead().isEmpty());
    EXPECT_EQ(counts.kept, 5);
}

TEST_F(IncrementalSyncTest, SameSizeNewTimeIsReadAndAnUnreadableFileIsTriedAgain)
{
    writeFile(music + "a.mp3", "aaaa");
    writeFile(music + "b.mp3", "bbbb");
    setTime(music + "a.mp3", 1000000000);
    addAlias();
    sync();
    reader.takeRead();

    setTime(music + "a.mp3", 1000000001); // the same size, retagged in place
    writeFile(music + "b.mp3", "BBBB");
    setTime(music + "b.mp3", 1000000000);
    reader.shared->unreadable = QStringList{"b.mp3"};
    sync();
    EXPECT_EQ(reader.takeRead(), (QStringList{"a.mp3", "b.mp3"}));
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDetail WHERE filename = 'b.mp3'"), 1);

    // b's record was kept without a stamp: it is read again once it can be.
    reader.shared->unreadable.clear();
    sync();
    EXPECT_EQ(reader.takeRead(), QStringList{"b.mp3"});
}

TEST_F(IncrementalSyncTest, AFullSyncStaysTheDefaultAndReadsEveryFile)
{
    writeFile(music + "a.mp3", "a");
    writeFile(music + "sub/b.mp3", "b");
    addAlias();
    sync();
    reader.takeRead();
    // The full sync reads every file and makes no stamps of its own; an incremental sync
    // after it still trusts only the stamps it made itself.
    sync(CatalogueScan::SyncMode::Full);
    EXPECT_EQ(reader.takeRead(), (QStringList{"a.mp3", "b.mp3"}));
    writeFile(music + "sub/b.mp3", "bb");
    const auto counts = sync();
    EXPECT_EQ(reader.takeRead(), QStringList{"b.mp3"});
    EXPECT_EQ(counts.kept, 1);
}

TEST_F(IncrementalSyncTest, FilesGoneFromAFolderThatNowHoldsOnlySubfoldersAreDropped)
{
    writeFile(music + "disc/a.mp3", "a");
    writeFile(music + "disc/b.mp3", "b");
    writeFile(music + "disc/bonus/c.mp3", "c");
    addAlias();
    sync();
    const int c = idOf("c.mp3");
    reader.takeRead();

    // The folder stays (its subfolder has files) but its own files are gone.
    QFile::remove(music + "disc/a.mp3");
    QFile::remove(music + "disc/b.mp3");
    const auto counts = sync();
    EXPECT_TRUE(reader.takeRead().isEmpty());
    EXPECT_EQ(counts.removed, 2);
    EXPECT_EQ(counts.kept, 1);
    EXPECT_EQ(f.rows("SELECT filename FROM tblDetail"), (QList<QVariantList>{{"c.mp3"}}));
    EXPECT_EQ(idOf("c.mp3"), c);
    EXPECT_EQ(count("SELECT hasfiles FROM tblTree WHERE name = 'disc'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tblDetailStamp"), 1);
}

TEST_F(IncrementalSyncTest, NamesOutsideAsciiAreMatchedWithTheirRecords)
{
    // Plain, UTF-8 in the folder and the file name, and bytes that are not UTF-8.
    const std::string root = LocalPath(music);
    const std::vector<std::string> names = {"plain.mp3", "Sigur R\xC3\xB3s/\xC3\x86vintýri.mp3",
                                            "\xE6\x97\xA5\xE6\x9C\xAC.MP3",
                                            "caf\xE9.mp3", "d\xE9r/x\xFF.mp3"};
    for (const std::string& name : names) {
        const std::string path = root + name;
        ::mkdir(path.substr(0, path.rfind('/')).c_str(), 0755);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0) << name;
        ASSERT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    addAlias();
    auto counts = sync();
    EXPECT_EQ(counts.read, int(names.size()));
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    const auto ids = f.rows("SELECT id FROM tblDetail ORDER BY id");
    ASSERT_EQ(ids.size(), qsizetype(names.size()));

    reader.takeRead();
    // Nothing changed: every file is found with its record, none read, none added or dropped.
    counts = sync();
    EXPECT_TRUE(reader.takeRead().isEmpty());
    EXPECT_EQ(counts.kept, int(names.size()));
    EXPECT_EQ(counts.read, 0);
    EXPECT_EQ(counts.removed, 0);
    EXPECT_EQ(f.rows("SELECT id FROM tblDetail ORDER BY id"), ids);

    // A changed file with a name that is not UTF-8 is read again into its own record.
    const std::string changed = root + "caf\xE9.mp3";
    const int fd = ::open(changed.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "more", 4), 4);
    ::close(fd);
    counts = sync();
    EXPECT_EQ(reader.takeRead(), QStringList{PathFromLocal("caf\xE9.mp3")});
    EXPECT_EQ(counts.read, 1);
    EXPECT_EQ(f.rows("SELECT id FROM tblDetail ORDER BY id"), ids);
}

TEST(AudioFolderWalk, StampsAreTheFilesOwnAndNamesAreJudgedByTheirBytes)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/";
    writeFile(root + "a.mp3", "12345");
    writeFile(root + "B.MP3", "1");
    writeFile(root + "notes.txt", "1");
    writeFile(root + ".hidden/h.mp3", "1");
    writeFile(root + "sub/c.Mp3", "123");
    setTime(root + "a.mp3", 1234567890);
    ASSERT_TRUE(QFile::link(root + "a.mp3", root + "sub/link.mp3"));

    const folderscan::AudioWalk walk = folderscan::WalkAudioFolders(root, true);
    ASSERT_EQ(walk.folders.size(), 2u);
    std::map<std::string, folderscan::FileStamp> found;
    for (const folderscan::AudioFolder& folder : walk.folders)
        for (std::size_t i = 0; i < folder.size(); ++i) {
            ASSERT_TRUE(folder.stamped(i));
            found[LocalPath(folder.path().mid(root.size())) + std::string(folder.name(i))] =
                folder.stamp(i);
        }
    auto stampOf = [&](const QString& path) {
        struct stat st
        {
        };
        EXPECT_EQ(::stat(LocalPath(root + path).c_str(), &st), 0);
        return folderscan::FileStamp{st.st_size,
                                     qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    };
    const folderscan::FileStamp a{5, 1234567890LL * 1000000000};
    EXPECT_EQ(stampOf("a.mp3"), a);
    EXPECT_EQ(stampOf("sub/c.Mp3").size, 3);
    // A link is followed: its stamp is its file's.
    EXPECT_EQ(found, (std::map<std::string, folderscan::FileStamp>{{"a.mp3", a},
                                                                   {"B.MP3", stampOf("B.MP3")},
                                                                   {"sub/c.Mp3", stampOf("sub/c.Mp3")},
                                                                   {"sub/link.mp3", a}}));

    // The byte test of a name agrees with the text test.
    for (const char* name : {"a.mp3", "A.MP3", "a.mP3", ".mp3", "mp3", "a.mp4", "a.mp3 ",
                             "a.mp3.txt", "\xC3\xA9.mp3", "caf\xE9.mp3", "x.m\xD0\xBF" "3"})
        EXPECT_EQ(folderscan::isAudioFileName(std::string_view(name)),
                  folderscan::isAudioFileName(PathFromLocal(name)))
            << name;
}

TEST_F(IncrementalSyncTest, CommandLineOption)
{
    SKIP_ON_SERVER();
    writeFile(music + "a.mp3", "a");
    writeFile(music + "b.mp3", "b");
    const QString db = f.home.path() + "cli.db";
    auto run = [&](const QStringList& args) {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("ORVANE_HOME", f.home.path());
        p.setProcessEnvironment(env);
        p.start(ORVANE_BINARY_DIR "/orvane-cli", QStringList{"catalogue", "--database", db} + args);
        p.waitForFinished(120000);
        return std::make_pair(
            p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    ASSERT_EQ(run({"add-collection", "Main"}).first, 0);
    ASSERT_EQ(run({"add-alias", "Main", "A", music}).first, 0);
    EXPECT_EQ(run({"sync-alias", "Main", "A", "--incremental"}),
              std::make_pair(0, QString("0 kept, 2 read, 0 removed\n")));
    QFile::remove(music + "b.mp3");
    EXPECT_EQ(run({"sync-alias", "Main", "A", "--incremental"}),
              std::make_pair(0, QString("1 kept, 0 read, 1 removed\n")));
    const auto wrong = run({"collections", "--incremental"});
    EXPECT_EQ(wrong.first, 2);
    EXPECT_TRUE(wrong.second.contains("--incremental goes with sync-alias"))
        << wrong.second.toStdString();
}

} // namespace
