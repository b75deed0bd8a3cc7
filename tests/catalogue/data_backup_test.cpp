/*
 * Backs up a small program data folder and restores it, then compares files and catalogue contents
 * on both sides. DataFixture builds the folder and keeps its catalogue open, as the running
 * program would; Restore gets hooks from it that close and reopen that connection around the
 * exchange of the file. Copies are read through a separate connection, so the checks do not depend
 * on the fixture's own. The tests also cover a second writer, spoiled backups and the time a large
 * catalogue takes.
 */
#include "catalogue/catalogue_copy.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/data_backup.h"
#include "catalogue_helpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace databackup;

namespace {

// Keeps what Backup and Restore report, so tests can compare it afterwards. Steps are stored as
// the text FileOfText makes of them, such as "File 1 of 4". It never asks for a stop, so each run
// goes to its end.
class RecordingProgress : public BatchProgress
{
public:
    void SetCommand(const QString& text) override { command = text; }
    void SetMaximum(int m) override { maximum = m; }
    void StepFile(int number, int total) override { steps.append(FileOfText(number, total)); }
    bool StopRequested() const override { return false; }
    QString command;
    int maximum = 0;
    QStringList steps;
};

// Creates the folders on the way and replaces a file that is already there. The data is on disk on
// return, because the QFile closes when it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A missing file reads as empty, so comparing with a text that is not empty also proves that the
// file exists.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program data folder with an open catalogue in data/Databases/Orvane.sqlite, a skin, a
// template and a wallpaper.
struct DataFixture : CatalogueFixture
{
    DataFolders data;
    QString catalogue;

    // Uses EXPECT because GoogleTest's ASSERT macros return from the function, which a constructor
    // does not allow.
    DataFixture()
    {
        data.dataFolder = home.path() + "data/";
        // Only the first of these two files is ever created, so each backup here also shows that a
        // missing database is no error.
        data.databaseFiles = {"Orvane.sqlite", "Orvane97.sqlite"};
        catalogue = data.dataFolder + "Databases/Orvane.sqlite";
        data.openCatalogue = catalogue;
        EXPECT_TRUE(dm.OpenFile(catalogue).ok);
        const int cid = addCollection("Vinyl");
        const int aid = addAlias(cid, "Shelf", "/music/");
        const int folder = addFolder(aid, -1, "Blue");
        // The one record of the fixture. Its title tells the tests which state of the catalogue a
        // file holds.
        addRecord(folder, {{"title", "Kind of"}});
        writeFile(data.dataFolder + "Skins/night.skn", "skin");
        // notes.txt here and the deeper folder below are decoys: a backup takes skins by their
        // file type and does not go down into subfolders of a template folder.
        writeFile(data.dataFolder + "Skins/notes.txt", "not a skin");
        writeFile(data.dataFolder + "Templates/Rename/one.hrw", "[OrvaneRenameTemplate]");
        writeFile(data.dataFolder + "Templates/Rename/deeper/two.hrw", "below");
        writeFile(data.dataFolder + "Wallpaper/sky.png", "png");
    }

    // The first hook closes the fixture's connection and the second opens it again, turning a
    // failed SqlStatus into a failed Result with the same message. Both capture this, so they must
    // not outlive the fixture.
    CatalogueHooks hooks()
    {
        return {[this] { dm.Close(); },
                [this] {
                    const SqlStatus s = dm.Reopen();
                    return s ? Result() : Result::failure(s.message);
                }};
    }
};

// Reads through the connection the fixture holds open, so after a restore it shows what the
// running program would see.
QString titles(CatalogueFixture& f)
{
    QStringList out;
    for (const QVariantList& row : f.rows("SELECT title FROM tblDetail ORDER BY id"))
        out.append(row[0].toString());
    return out.join(',');
}

// The titles of a catalogue file, read through a connection of its own.
QString titlesIn(const QString& path)
{
    QStringList out;
    {
        // The inner block destroys the query and the connection object before removeDatabase(); Qt
        // warns about a connection still in use if either is alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "titles-reader");
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // Opening a missing file with SQLite can create an empty one, so it is this query that
        // fails when there is no copy.
        EXPECT_TRUE(q.exec("SELECT title FROM tblDetail ORDER BY id"));
        while (q.next())
            out.append(q.value(0).toString());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("titles-reader");
    return out.join(',');
}

} // namespace

TEST(DataBackup, AllCopiesEveryGroupIntoItsOwnFolderAndStepsFourTimes)
{
    DataFixture f;
    QTemporaryDir target;
    RecordingProgress progress;
    const Result r = Backup(f.data, target.path(), BackupMode::All, {}, progress);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const QString copy = target.path() + "/Orvane-Backup/Data/";
    EXPECT_EQ(titlesIn(copy + "Databases/Orvane.sqlite"), "Kind of");
    // The copy must be complete in one file, with no log beside it that would have to be moved
    // along with it.
    EXPECT_FALSE(QFileInfo::exists(copy + "Databases/Orvane.sqlite-wal"));
    EXPECT_TRUE(cataloguecopy::CheckCatalogueFile(copy + "Databases/Orvane.sqlite").ok);
    EXPECT_EQ(readFile(copy + "Skins/night.skn"), "skin");
    EXPECT_FALSE(QFileInfo::exists(copy + "Skins/notes.txt"));
    EXPECT_EQ(readFile(copy + "Templates/Rename/one.hrw"), "[OrvaneRenameTemplate]");
    EXPECT_FALSE(QFileInfo::exists(copy + "Templates/Rename/deeper"));
    // The fixture has no such folder, so the backup must create the template folders even where
    // there is nothing to copy.
    EXPECT_TRUE(QFileInfo(copy + "Templates/MakeList/DBPlainText").isDir());
    EXPECT_EQ(readFile(copy + "Wallpaper/sky.png"), "png");
    EXPECT_EQ(progress.command, "Backing up data...");
    // One step for each of the four groups: databases, skins, templates and wallpapers.
    EXPECT_EQ(progress.maximum, 4);
    EXPECT_EQ(progress.steps, (QStringList{"File 1 of 4", "File 2 of 4", "File 3 of 4",
                                           "File 4 of 4"}));

    // A second backup into the same folder is refused and copies nothing.
    f.exec("UPDATE tblDetail SET title = 'Changed'");
    RecordingProgress again;
    const Result refused = Backup(f.data, target.path(), BackupMode::All, {}, again);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.text(), kBackupExists);
    EXPECT_TRUE(again.steps.isEmpty());
    EXPECT_EQ(titlesIn(copy + "Databases/Orvane.sqlite"), "Kind of");
}

TEST(DataBackup, CustomCopiesOnlyTheCheckedGroupsDirectlyIntoTheTarget)
{
    DataFixture f;
    QTemporaryDir target;
    RecordingProgress progress;
    Groups groups;
    groups.skins = groups.templates = groups.wallpapers = false;
    // The slash at the end of the target is deliberate; with and without it the path must lead to
    // the same place.
    ASSERT_TRUE(Backup(f.data, target.path() + "/", BackupMode::Custom, groups, progress).ok());
    EXPECT_EQ(titlesIn(target.path() + "/Databases/Orvane.sqlite"), "Kind of");
    EXPECT_FALSE(QFileInfo::exists(target.path() + "/Skins"));
    EXPECT_FALSE(QFileInfo::exists(target.path() + "/Orvane-Backup"));
    // Groups that are not checked still count as steps, so the progress reaches its maximum.
    EXPECT_EQ(progress.steps.size(), 4);
}

// A copy taken while another connection holds an open write transaction, with committed changes
// still only in the write-ahead log, has every commit and nothing uncommitted.
TEST(DataBackup, CopyWhileAnotherProgramWritesHasEveryCommitAndNothingElse)
{
    DataFixture f;
    // The setting belongs to a connection, so it is made on both. It stops commits from moving the
    // log into the main file, where a plain copy of that file would find them.
    f.exec("PRAGMA wal_autocheckpoint = 0");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(f.catalogue).constData(), &other), SQLITE_OK);
    // The first UPDATE commits by itself; the second stays inside the open transaction. A correct
    // copy therefore reads "Committed": "Kind of" would mean the log was ignored, "Open" that
    // uncommitted data was taken.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_autocheckpoint = 0;"
                                  "UPDATE tblDetail SET title = 'Committed';"
                                  "BEGIN IMMEDIATE;"
                                  "UPDATE tblDetail SET title = 'Open';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_GT(QFileInfo(f.catalogue + "-wal").size(), 0);

    QTemporaryDir target;
    RecordingProgress progress;
    const Result r = Backup(f.data, target.path(), BackupMode::All, {}, progress);
    // The other connection has to let go of its write lock before the restore below replaces the
    // catalogue.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(r.ok()) << r.text().toStdString();
    const QString copy = target.path() + "/Orvane-Backup/Data/Databases/Orvane.sqlite";
    EXPECT_TRUE(cataloguecopy::CheckCatalogueFile(copy).ok);
    EXPECT_EQ(titlesIn(copy), "Committed");

    // It restores to a consistent catalogue, and the open connection sees it at once.
    f.exec("DELETE FROM tblCollection");
    RecordingProgress restoring;
    const Result restored =
        Restore(f.data, target.path() + "/Orvane-Backup", f.hooks(), restoring);
    ASSERT_TRUE(restored.ok()) << restored.text().toStdString();
    ASSERT_TRUE(f.dm.isOpen());
    EXPECT_EQ(titles(f), "Committed");
    EXPECT_EQ(f.scalar("PRAGMA integrity_check").toString(), "ok");
    // SQLite keeps this setting for each connection, so reopening has to switch it on again.
    EXPECT_EQ(f.scalar("PRAGMA foreign_keys").toInt(), 1);
    f.exec("DELETE FROM tblCollection"); // the cascades hold on the new connection
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 0);
    EXPECT_EQ(restoring.command, "Restoring data...");
    EXPECT_EQ(restoring.steps.size(), 4);
}

TEST(DataBackup, RestoreCopiesOnlyTheGroupsTheBackupHolds)
{
    DataFixture f;
    QTemporaryDir source;
    // Backup names this folder "Data"; the lower-case spelling here must be accepted by Restore
    // too.
    const QString data = source.path() + "/data/";
    writeFile(data + "Templates/Rename/one.hrw", "restored");
    writeFile(data + "Wallpaper/new.jpg", "jpg");
    // The backup has no skins, so this file must come through unchanged.
    writeFile(f.data.dataFolder + "Skins/night.skn", "current");
    RecordingProgress progress;
    ASSERT_TRUE(Restore(f.data, source.path(), f.hooks(), progress).ok());
    EXPECT_EQ(readFile(f.data.dataFolder + "Skins/night.skn"), "current");
    EXPECT_EQ(readFile(f.data.dataFolder + "Templates/Rename/one.hrw"), "restored");
    EXPECT_EQ(readFile(f.data.dataFolder + "Wallpaper/new.jpg"), "jpg");
    EXPECT_EQ(titles(f), "Kind of");
    EXPECT_EQ(progress.steps.size(), 4);
}

// A backup whose catalogue cannot be taken in is refused; the current catalogue keeps every
// byte and stays open.
TEST(DataBackup, RestoreRefusesABadCatalogueAndLeavesTheCurrentOneAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(const QString& file)> spoil;
    };
    const Case cases[] = {
        {"damaged pages",
         [](const QString& file) {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             // The damage covers bytes 8192 to 8391, so the file must be longer than three blocks
             // of 4096, or 12288 bytes.
             ASSERT_GT(bytes.size(), 3 * 4096);
             for (int i = 2 * 4096; i < 2 * 4096 + 200; ++i)
                 bytes[i] = char(0xA5);
             // readAll() left the position at the end, where the write would append a second copy
             // instead of replacing the first.
             f.seek(0);
             f.write(bytes);
         }},
        {"not a database", [](const QString& file) { writeFile(file, QByteArray(5000, 'x')); }},
        {"newer schema",
         [](const QString& file) {
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(file).constData(), &db);
             sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"another program's database",
         [](const QString& file) {
             // Removed first, so that SQLite starts a new file with none of the catalogue's tables
             // or marks.
             QFile::remove(file);
             sqlite3* db = nullptr;
             sqlite3_open(QFile::encodeName(file).constData(), &db);
             sqlite3_exec(db, "CREATE TABLE accounts (id INTEGER)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFixture f;
        // Enough rows for several pages, so that damage lands inside a table.
        const int folder = f.scalar("SELECT id FROM tblTree").toInt();
        // One transaction for all 300 records, which spares a commit for each.
        f.exec("BEGIN");
        for (int i = 0; i < 300; ++i)
            f.addRecord(folder, {{"title", QString("Track %1 with a longer title").arg(i)}});
        f.exec("COMMIT");
        QTemporaryDir target;
        RecordingProgress progress;
        ASSERT_TRUE(Backup(f.data, target.path(), BackupMode::All, {}, progress).ok());
        const QString root = target.path() + "/Orvane-Backup/";
        c.spoil(root + "Data/Databases/Orvane.sqlite");
        writeFile(root + "Data/Skins/other.skn", "other");

        // Makes the current catalogue differ from the backup, so the title also shows which of the
        // two is open afterwards.
        f.exec("UPDATE tblDetail SET title = 'Current' WHERE id = 1");
        // Moves the whole log into the main file before its bytes are taken. Otherwise closing the
        // connection during the restore could do so and change the file without any fault of
        // Restore.
        f.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const QByteArray before = readFile(f.catalogue);
        const Result r = Restore(f.data, root, f.hooks(), progress);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.text().contains("was not restored")) << r.text().toStdString();
        EXPECT_EQ(readFile(f.catalogue), before);
        ASSERT_TRUE(f.dm.isOpen());
        EXPECT_EQ(f.scalar("SELECT title FROM tblDetail WHERE id = 1").toString(), "Current");
        // The other groups are restored all the same.
        EXPECT_EQ(readFile(f.data.dataFolder + "Skins/other.skn"), "other");
    }
}

TEST(DataBackup, HundredThousandRecordsAreBackedUpWithinTwoSeconds)
{
    DataFixture f;
    const int folder = f.scalar("SELECT id FROM tblTree").toInt();
    f.exec("BEGIN");
    // The recursive query counts from 1 to 100000 inside SQLite, which is much faster than one
    // INSERT for each record. The folder's id goes in as the parent of them all.
    f.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
           "INSERT INTO tblDetail (pid, filename, artist, title, album, year, genre, size, "
           "bitrate) SELECT " + QString::number(folder) +
           ", 'track' || i || '.mp3', 'Artist ' || (i % 700), 'Title ' || i, "
           "'Album ' || (i % 9000), '1999', 'Rock', 4000000 + i, 192 FROM n");
    f.exec("COMMIT");
    QTemporaryDir target;
    RecordingProgress progress;
    Groups groups;
    groups.skins = groups.templates = groups.wallpapers = false;
    QElapsedTimer clock;
    // Started after the records are in, so the two seconds cover the backup alone.
    clock.start();
    ASSERT_TRUE(Backup(f.data, target.path(), BackupMode::Custom, groups, progress).ok());
    const qint64 elapsed = clock.elapsed();
    RecordProperty("backup_ms", int(elapsed));
    EXPECT_LT(elapsed, 2000);
    // The titles are joined by commas: 100000 new ones and the fixture's own make 100001 titles
    // and 100000 commas.
    EXPECT_EQ(titlesIn(target.path() + "/Databases/Orvane.sqlite").count(','), 100000);
}
