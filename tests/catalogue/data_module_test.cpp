/*
 * Tests the data module, from the tables of a new catalogue to the messages for one that cannot be
 * used. Files are prepared through a separate connection or as raw bytes, then opened with
 * TdmOrvane, and the outcome is read from the returned status, the log and the file itself.
 * Several tests compare the file byte for byte, because refusing a catalogue must not change it.
 * Preparing connections are closed before TdmOrvane opens the file, except in the last test, where
 * another process holds the write lock on purpose.
 */
#include "catalogue/catalogue_scan.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue_helpers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a caller comparing before and after should first
// make sure that there was something to read.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs statements on a database file through a connection of its own, closed afterwards.
void withDatabase(const QString& path, const std::function<void(QSqlQuery&)>& body)
{
    {
        // The connection lives in the inner block so that it and its query are gone before
        // removeDatabase(), which warns about connections still in use. The fixed name means that
        // calls must not be nested.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "test-maker");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // An ASSERT that fails inside body returns only from body, so the connection is still
        // closed and removed below.
        body(q);
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("test-maker");
}

// A reader that reports success and fills in nothing, for scans that add collections and read no
// files.
CatalogueRecordReader noRecords()
{
    return [](const QString&, CatalogueRecord&, QString&) { return true; };
}

} // namespace

TEST(DataModule, SchemaHasEveryTableWithColumnsInOrder)
{
    SKIP_ON_SERVER();
    CatalogueFixture f;
    // Field 1 of a table_info row is the column's name, and the rows come in the order of the
    // table. A table that does not exist gives no rows and so an empty text, which fails the
    // comparison.
    auto columns = [&](const QString& table) {
        QStringList names;
        for (const auto& row : f.rows("PRAGMA table_info(" + table + ")"))
            names.append(row[1].toString());
        return names.join(",");
    };
    EXPECT_EQ(columns("tblCollection"), "cid,name,fldDate,fldTime,fldDateM,fldTimeM");
    EXPECT_EQ(columns("tblAlias"),
              "aid,cid,name,mappath,roothasfiles,icoidx,fldDate,fldTime,fldDateM,fldTimeM");
    EXPECT_EQ(columns("tblTree"), "id,aid,parentid,name,alias,hasfiles,haspicture");
    EXPECT_EQ(columns("tblDetail"),
              "id,pid,filename,artist,title,subtitle,album,remix,year,songlength,size,bpm,genre,"
              "tags,track,cd,vbr_cbr,bitrate,frequency,tempo,mood,rating,featured_artist,"
              "artistsortorder,titlesortorder,albumsortorder");
    EXPECT_EQ(columns("tblFavoriter"), "did");
    EXPECT_EQ(columns("tblBlob"), "id,treeid,picture,desc,x,y");
    EXPECT_EQ(columns("tblWordConvert"), "Original,Replace");
    // Fixes the number of tables first, since the loop below would pass over a missing one without
    // a word.
    ASSERT_EQ(catalogueschema::valueHistoryTables().size(), 13);
    for (const QString& t : catalogueschema::valueHistoryTables())
        EXPECT_EQ(columns(t), "content") << t.toStdString();
    EXPECT_EQ(f.scalar("PRAGMA user_version").toInt(), catalogueschema::kCurrentVersion);
}

TEST(DataModule, DeletingACollectionCascadesToEverythingBelow)
{
    CatalogueFixture f;
    // The rows go in from parent to child because foreign keys are checked at each INSERT. Each is
    // the first row of its table, so the ids written out below are all 1.
    f.exec("INSERT INTO tblCollection (name) VALUES ('c')");
    f.exec("INSERT INTO tblAlias (cid, name, mappath) VALUES (1, 'a', '/m/')");
    f.exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (1, -1, 'x', 'x', 1)");
    f.exec("INSERT INTO tblDetail (pid, filename) VALUES (1, 'f.mp3')");
    f.exec("INSERT INTO tblFavoriter (did) VALUES (1)");
    // desc is an SQL keyword and needs its quotes as a column name.
    f.exec("INSERT INTO tblBlob (treeid, \"desc\", x, y) VALUES (1, 'p', 1, 1)");
    f.exec("DELETE FROM tblCollection WHERE cid=1");
    for (const char* t : {"tblAlias", "tblTree", "tblDetail", "tblFavoriter", "tblBlob"})
        EXPECT_EQ(f.scalar(QString("SELECT COUNT(*) FROM ") + t).toInt(), 0) << t;
}

TEST(DataModule, ValueHistoryStoresAccentsAsApostrophesAndSkipsEmptyText)
{
    CatalogueFixture f;
    f.dm.AddValueHistory("tblArtists", "");
    f.dm.AddValueHistory("tblArtists", "Guns N' Roses");
    // Gives "Rock´n`Roll", with an acute accent and a backtick; both must be stored as
    // apostrophes.
    f.dm.AddValueHistory("tblArtists", QString("Rock%1n%2Roll").arg(QChar(0xB4)).arg('`'));
    f.dm.AddValueHistory("tblArtists", "Robert'); DROP TABLE tblArtists; --");
    // Not one of the history tables, so the call must do nothing; a table name cannot be bound as
    // a value and would otherwise become part of the SQL.
    f.dm.AddValueHistory("not a table; DROP TABLE tblAlbums", "x");
    QStringList values;
    f.dm.ReadValueHistory(values, "tblArtists");
    // The values come back in the order they were added: sorted by name, Robert would stand before
    // Rock.
    EXPECT_EQ(values, QStringList({"Guns N' Roses", "Rock'n'Roll",
                                   "Robert'); DROP TABLE tblArtists; --"}));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblAlbums").toInt(), 0);
}

TEST(DataModule, WordRulesReplaceTheTableAndStoreQuotesAsApostrophes)
{
    CatalogueFixture f;
    ASSERT_TRUE(f.dm.WriteWordRules({"old", "say \"hi\""}, {"x", "it`s"}).ok);
    // The second call repeats one rule and leaves out "old". Only its own two rules may remain,
    // which shows that the table is replaced and not added to.
    ASSERT_TRUE(f.dm.WriteWordRules({"dont", "say \"hi\""}, {"don't", "it`s"}).ok);
    QStringList originals, replacements;
    f.dm.ReadWordOriginals(originals);
    f.dm.ReadWordReplacements(replacements);
    // The two lists belong together by position: "dont" becomes "don't", and "say 'hi'" becomes
    // "it's".
    EXPECT_EQ(originals, QStringList({"dont", "say 'hi'"}));
    EXPECT_EQ(replacements, QStringList({"don't", "it's"}));
    // Empty lists are valid and clear the table.
    ASSERT_TRUE(f.dm.WriteWordRules({}, {}).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblWordConvert").toInt(), 0);
}

TEST(DataModule, ConnectChoosesTheSourceByEngineVersionAndLogsTheOutcome)
{
    struct Case {
        int major;
        const char* line;
        const char* file;
    };
    // Major version 3 selects Orvane97.sqlite and 4 selects Orvane.sqlite; default settings leave
    // the engine at a file.
    for (auto c : {Case{3, "Connecting to Access97 database.", "Orvane97.sqlite"},
                   Case{4, "Connecting to Access2k database.", "Orvane.sqlite"}}) {
        // Declared before dm, so the home is in place when the catalogue's path is worked out and
        // is still there when dm is destroyed.
        ScopedOrvaneHome home;
        TdmOrvane dm;
        QStringList log;
        auto s = dm.ConnectCatalogue(c.major, CatalogueSettings{},
                                     [&](const QString& src, const QString& m) {
                                         log.append(src + "|" + m);
                                     });
        ASSERT_TRUE(s.ok) << s.message.toStdString();
        EXPECT_EQ(log, QStringList({QString("Orvane-DB|") + c.line,
                                    "Orvane-DB|Connection passed.."}));
        EXPECT_TRUE(QFile::exists(home.path() + "data/Databases/" + c.file)) << c.file;
    }
}

// A catalogue that cannot be opened (a folder in its place, a damaged file) is named with the
// reason in the message and the log, and a damaged file is left byte for byte as it was.
TEST(DataModule, FailedConnectionNamesTheFileAndLeavesItAsItIs)
{
    // A real SQLite signature of 16 bytes followed by junk: the file looks like a database until
    // its header is read.
    const QByteArray damaged =
        QByteArray("SQLite format 3") + QByteArray(1, '\0') + QByteArray(4000, '\x5a');
    for (const bool folder : {true, false}) {
        ScopedOrvaneHome home;
        const QString file = home.path() + "data/Databases/Orvane.sqlite";
        if (folder) {
            // Makes a folder that bears the name of the catalogue file.
            QDir().mkpath(file);
        } else {
            QDir().mkpath(home.path() + "data/Databases");
            // The file is closed at the end of this block, so the bytes are on disk before the
            // connection is tried.
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(damaged);
        }
        TdmOrvane dm;
        QStringList log;
        auto s = dm.ConnectCatalogue(4, CatalogueSettings{},
                                     [&](const QString&, const QString& m) { log.append(m); });
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.message.startsWith(
            "Error connecting to the database. See orvane.log for details.\r\n\r\n" + file + ": "))
            << s.message.toStdString();
        // One line for the attempt and one for the failure, with no line that reports success.
        ASSERT_EQ(log.size(), 2);
        EXPECT_EQ(log[0], "Connecting to Access2k database.");
        EXPECT_TRUE(log[1].startsWith("Connection FAILED.. " + file + ": ")) << log[1].toStdString();
        if (!folder) {
            QFile in(file);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            EXPECT_EQ(in.readAll(), damaged);
            // A log file here would mean that the damaged file had been opened for writing.
            EXPECT_FALSE(QFile::exists(file + "-wal"));
        }
    }
}

TEST(DataModule, VocabulariesStartWithAnEmptyEntry)
{
    // No catalogue is opened: the lists do not depend on one.
    TdmOrvane dm;
    // The bar at the front comes from the empty first entry, which lets a user choose no value.
    EXPECT_EQ(dm.TempoValues().join("|"), "|Fast|Moderate|None|Pretty fast|Pretty slow|Slow");
    EXPECT_EQ(dm.MoodValues().size(), 8);
    EXPECT_EQ(dm.RatingValues().last(), "Very Good");
}

TEST(DataModule, CatalogueOfANewerSchemaIsRefusedAndLeftUntouched)
{
    ScopedOrvaneHome home;
    const QString path = home.path() + "newer.sqlite";
    {
        QSqlDatabase maker = QSqlDatabase::addDatabase("QSQLITE", "newer-maker");
        maker.setDatabaseName(path);
        ASSERT_TRUE(maker.open());
        QSqlQuery q(maker);
        ASSERT_TRUE(q.exec("CREATE TABLE tblFuture (x)"));
        // With the catalogue's own mark in place, the version is the only reason left to refuse
        // the file.
        ASSERT_TRUE(
            q.exec(QString("PRAGMA application_id = %1").arg(catalogueschema::kApplicationId)));
        ASSERT_TRUE(q.exec(QString("PRAGMA user_version = %1")
                               .arg(catalogueschema::kCurrentVersion + 1)));
        q.finish();
        maker.close();
    }
    QSqlDatabase::removeDatabase("newer-maker");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    TdmOrvane dm;
    auto s = dm.OpenFile(path);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.message.contains("newer version")) << s.message.toStdString();
    EXPECT_FALSE(dm.isOpen());
    // Opening the file again starts at its beginning, so this reads the whole of it.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before); // journal mode, tables and version as they were
    EXPECT_FALSE(QFile::exists(path + "-wal"));
}

TEST(DataModule, DatabasesOfOtherProgramsAreRefusedAndLeftByteForByte)
{
    ScopedOrvaneHome home;
    struct Case
    {
        const char* name;
        std::function<void(const QString&)> make;
    };
    // Each case fails a different check: foreign tables without a mark, a foreign mark on a file
    // that has a table name of ours, and bytes that are no database.
    const Case cases[] = {
        {"tables of another program",
         [](const QString& path) {
             withDatabase(path, [](QSqlQuery& q) {
                 ASSERT_TRUE(q.exec("CREATE TABLE accounts (id INTEGER, owner TEXT)"));
                 ASSERT_TRUE(q.exec("INSERT INTO accounts VALUES (1, 'me')"));
             });
         }},
        {"marked by another program, in WAL mode",
         [](const QString& path) {
             withDatabase(path, [](QSqlQuery& q) {
                 ASSERT_TRUE(q.exec("PRAGMA application_id = 1179406657"));
                 // The WAL mode is stored in the file, so even a careless read could leave a log
                 // and a shared memory file beside it.
                 ASSERT_TRUE(q.exec("PRAGMA journal_mode = WAL"));
                 ASSERT_TRUE(q.exec("CREATE TABLE tblCollection (name TEXT)"));
             });
         }},
        {"no database at all",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(4096, 'x'));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbered from 0 in the order of the cases; other0.db, the one with foreign tables, is
        // opened again at the end.
        const QString path = home.path() + QString("other%1.db").arg(n++);
        c.make(path);
        const QByteArray before = fileBytes(path);
        // Without this, two failed reads would compare as equal.
        ASSERT_FALSE(before.isEmpty());
        TdmOrvane dm;
        const SqlStatus s = dm.OpenFile(path);
        EXPECT_FALSE(s.ok);
        EXPECT_FALSE(dm.isOpen());
        EXPECT_EQ(fileBytes(path), before);
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(QFile::exists(path + suffix)) << suffix;
    }
    TdmOrvane dm;
    // Opened a second time to check the full message, which also shows that the refusal did not
    // change how the file is judged.
    const SqlStatus s = dm.OpenFile(home.path() + "other0.db");
    EXPECT_EQ(s.message, "The file is a database of another program, not an Orvane catalogue; it "
                         "was left as it is.");
}

TEST(DataModule, CatalogueOfAnEarlierVersionIsMarkedAndGetsUniqueNamesWhereItHasNoDuplicates)
{
    for (const bool duplicates : {false, true}) {
        SCOPED_TRACE(duplicates ? "with duplicates" : "without duplicates");
        ScopedOrvaneHome home;
        const QString path = home.path() + "old.sqlite";
        {
            // The maker is destroyed at the end of this block, so its connection is closed before
            // the file is altered.
            TdmOrvane maker;
            ASSERT_TRUE(maker.OpenFile(path).ok);
        }
        // As earlier versions left it: no mark, no unique names, maybe duplicates.
        withDatabase(path, [&](QSqlQuery& q) {
            // An id of 0 is what SQLite reports for a file without a mark.
            ASSERT_TRUE(q.exec("PRAGMA application_id = 0"));
            ASSERT_TRUE(q.exec("DROP INDEX idxCollectionName"));
            ASSERT_TRUE(q.exec("DROP INDEX idxAliasName"));
            ASSERT_TRUE(q.exec("INSERT INTO tblCollection (name) VALUES ('Rock')"));
            if (duplicates) {
                // Differs from 'Rock' only in case, which already counts as a duplicate, so the
                // unique index cannot be built.
                ASSERT_TRUE(q.exec("INSERT INTO tblCollection (name) VALUES ('rock')"));
            }
        });

        TdmOrvane dm;
        const SqlStatus opened = dm.OpenFile(path);
        ASSERT_TRUE(opened.ok) << opened.message.toStdString();
        QSqlQuery q(dm.database());
        ASSERT_TRUE(q.exec("PRAGMA application_id") && q.next());
        EXPECT_EQ(q.value(0).toInt(), catalogueschema::kApplicationId);
        ASSERT_TRUE(q.exec("SELECT name FROM sqlite_master WHERE name LIKE 'idx%Name'"));
        QStringList indexes;
        while (q.next())
            indexes.append(q.value(0).toString());
        // Ends the SELECT, which would otherwise hold a read on the catalogue while the scan
        // writes.
        q.finish();
        // Duplicates cost only the index they stand in the way of: the file still opens, and the
        // index on alias names is made in both runs.
        EXPECT_EQ(indexes.contains("idxCollectionName"), !duplicates);
        EXPECT_TRUE(indexes.contains("idxAliasName"));

        CatalogueScan scan(dm, noRecords());
        // Refused in both runs, also where no unique index could be made, so the rule does not
        // rest on the index alone.
        EXPECT_EQ(scan.AddCollection("ROCK").message,
                  "Collection \"ROCK\" already exists in the database");
        EXPECT_TRUE(scan.AddCollection("Jazz").ok);
    }
}

TEST(DataModule, BusyCatalogueIsWaitedForThenTheOtherWriterIsNamed)
{
    SKIP_ON_SERVER();
    CatalogueFixture f;
    const QString path = f.home.path() + "catalogue.sqlite";
    // Another program holds the write lock until its input ends.
    QProcess other;
    // Runs the sqlite3 command line tool, which must be installed; a separate process is needed
    // because the message names the process that holds the lock.
    other.start("sqlite3", {path});
    ASSERT_TRUE(other.waitForStarted());
    // BEGIN IMMEDIATE takes the write lock at once. The word "held" is printed after it, so
    // reading that word proves that the lock is in place.
    other.write(
        "BEGIN IMMEDIATE;\nINSERT INTO tblWordConvert VALUES ('a', 'b');\nSELECT 'held';\n");
    ASSERT_TRUE(other.waitForReadyRead(10000));
    ASSERT_TRUE(other.readAllStandardOutput().contains("held"));

    TdmOrvane dm;
    // Set before opening, so the connection starts with it, and short to keep the test quick.
    dm.SetBusyTimeout(600);
    ASSERT_TRUE(dm.OpenFile(path).ok); // reading needs no lock
    CatalogueScan scan(dm, noRecords());
    QElapsedTimer clock;
    clock.start();
    const SqlStatus busy = scan.AddCollection("Rock");
    // A little less than the 600 ms set above, to allow for coarse timers; an immediate refusal
    // would still fail.
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_FALSE(busy.ok);
    EXPECT_TRUE(busy.message.startsWith("The catalogue " + path +
                                        " is being changed by another program (sqlite3, process " +
                                        QString::number(other.processId()) + ")"))
        << busy.message.toStdString();

    other.closeWriteChannel(); // the other program ends, its transaction rolled back
    ASSERT_TRUE(other.waitForFinished(10000));
    // The same scan succeeds once the lock is gone, so a busy catalogue does no lasting harm to
    // the connection.
    EXPECT_TRUE(scan.AddCollection("Rock").ok);
}
