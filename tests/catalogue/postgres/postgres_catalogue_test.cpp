// The catalogue's data module on a PostgreSQL server: the schema with its keys and cascades, the
// shared statements, Unicode comparisons, the schema-version guard, scans (also two at once and
// one whose connection drops) and the messages of a server that cannot be used.
#include "catalogue/catalogue_browse.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_edits.h"
#include "catalogue/catalogue_properties.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/folder_pictures.h"
#include "postgres_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

// QFile does not create missing folders, so the path is made first. A failed ASSERT here leaves
// only this helper; the calling test goes on.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Every file reads as a record titled by its name.
bool titledByName(const QString& path, CatalogueRecord& record, QString&)
{
    // The files hold a single byte and no tags, so the title comes from the path: album1/1-2.mp3
    // reads as "1-2". Returning true each time means that no scan here fails because of an
    // unreadable file.
    record = CatalogueRecord();
    record.title = QFileInfo(path).completeBaseName();
    return true;
}

// A folder of albums: albums folders with files each.
QString makeMusic(const QString& root, int albums, int files)
{
    // The root must end in a slash, as it is joined to the folder name directly. With 2 albums of
    // 3 files the names run from album0/0-0.mp3 to album1/1-2.mp3. The album number is repeated in
    // the file name so that a test can tell from a record alone which folder it belongs to.
    for (int a = 0; a < albums; ++a)
        for (int f = 0; f < files; ++f)
            touch(QString("%1album%2/%3-%4.mp3").arg(root).arg(a).arg(a).arg(f));
    return root;
}

} // namespace

TEST(PostgresCatalogue, SchemaKeysCascadesHistoriesAndWordRules)
{
    ServerCatalogue c;
    ASSERT_TRUE(c.ready);
    EXPECT_TRUE(c.dm.isServer());
    const QStringList tables = [&] {
        QStringList t;
        for (const QVariantList& r : c.rows("SELECT table_name FROM information_schema.tables "
                                            "WHERE table_schema = current_schema()"))
            t.append(r[0].toString());
        return t;
    }();
    // PostgreSQL folds unquoted names to lower case, so a table written as tblCollection in the
    // statements is listed as tblcollection.
    for (const char* table : {"tblcollection", "tblalias", "tbltree", "tbldetail", "tblfavoriter",
                              "tblblob", "tblwordconvert", "tblartists", "tblinterneturl"})
        EXPECT_TRUE(tables.contains(table)) << table;

    CatalogueScan scan(c.dm, titledByName);
    ASSERT_TRUE(scan.AddCollection("Vinyl").ok);
    const QString music = makeMusic(c.home.path() + "music/", 2, 3);
    const int cid = c.scalar("SELECT cid FROM tblCollection").toInt();
    const SqlStatus added = scan.AddAlias(cid, "Vinyl", music, "Shelf", 1);
    ASSERT_TRUE(added.ok) << added.message.toStdString();
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 6);
    // Only the two album folders get a row; the music folder itself holds no files of its own.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblTree").toInt(), 2);
    c.exec("INSERT INTO tblFavoriter (did) SELECT id FROM tblDetail ORDER BY id DESC LIMIT 2");
    // The bytes start with a zero and include 0xff, which a text column or a C string would cut
    // short or refuse. The length 7 has to be given, since QByteArray would otherwise stop at the
    // first zero.
    ASSERT_TRUE(folderpictures::AttachPicture(c.dm.database(),
                                              c.scalar("SELECT MIN(id) FROM tblTree").toInt(),
                                              QByteArray("\0\xff\x01jpeg", 7), "Front", 3, 4)
                    .ok);
    folderpictures::FolderPicture picture;
    ASSERT_TRUE(folderpictures::ReadFolderPicture(
                    c.dm.database(), c.scalar("SELECT MIN(id) FROM tblTree").toInt(), picture)
                    .ok);
    EXPECT_EQ(picture.picture, QByteArray("\0\xff\x01jpeg", 7));

    catalogueproperties::CollectionInfo info;
    ASSERT_TRUE(catalogueproperties::ReadCollection(c.dm.database(), cid, info).ok);
    EXPECT_EQ(info.aliases, 1);
    EXPECT_EQ(info.folders, 2);
    EXPECT_EQ(info.files, 6);

    cataloguebrowse::NormalTree tree;
    ASSERT_TRUE(cataloguebrowse::ReadNormalTree(c.dm.database(), tree).ok);
    EXPECT_EQ(tree.folders.size(), 2);
    EXPECT_TRUE(tree.hasFavorites);

    // Deleting the collection takes everything below it.
    ASSERT_TRUE(catalogueedits::DeleteCollection(c.dm.database(), cid).ok);
    // Favourites and pictures hang below records and folders, so they go only if the cascade
    // reaches every level. That is why one of each was put in first.
    for (const char* table : {"tblAlias", "tblTree", "tblDetail", "tblFavoriter", "tblBlob"})
        EXPECT_EQ(c.scalar(QString("SELECT COUNT(*) FROM ") + table).toInt(), 0) << table;
    // Identity keys go on growing.
    ASSERT_TRUE(scan.AddCollection("Tape").ok);
    // The first collection is gone, so the query finds just the new row. Its id must be higher
    // than the old one: a reused id could make something that still remembers the old collection
    // point at the new one.
    EXPECT_GT(c.scalar("SELECT cid FROM tblCollection").toInt(), cid);

    c.dm.AddValueHistory("tblArtists", QString::fromUtf8("Caf\u00e9 Ti\u00b4to"));
    QStringList history;
    c.dm.ReadValueHistory(history, "tblArtists");
    // The acute accent typed as an apostrophe (U+00B4) comes back as a plain one, while the
    // accented letter stays as it was.
    EXPECT_EQ(history, QStringList{QString::fromUtf8("Caf\u00e9 Ti'to")});
    ASSERT_TRUE(c.dm.WriteWordRules({"b", "a", "c"}, {"2", "1", "3"}).ok);
    QStringList originals;
    c.dm.ReadWordOriginals(originals);
    // The rules come back in the order they were written, neither sorted nor in whatever order the
    // server happens to return rows.
    EXPECT_EQ(originals, (QStringList{"b", "a", "c"}));
}

TEST(PostgresCatalogue, TextsCompareWithoutRegardToCaseInEveryScript)
{
    ServerCatalogue c;
    ASSERT_TRUE(c.ready);
    CatalogueScan scan(c.dm, titledByName);
    ASSERT_TRUE(scan.AddCollection(QString::fromUtf8("bj\u00f6rk")).ok);
    // Names are unique whatever their case.
    EXPECT_FALSE(scan.AddCollection(QString::fromUtf8("BJ\u00d6RK")).ok);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblCollection").toInt(), 1);

    const CatalogueDialect& sql = DialectOf(c.dm.database());
    // Each case stores one name and asks for it with a condition built by the dialect, whose
    // single placeholder takes the bound text. The pairs show that % and _ in the user's text are
    // literal: "0% P" finds "100% pure" but not "100 pure", and "A_*" finds "a_b" but not "axb",
    // with * alone standing for any text.
    const struct
    {
        QString stored;
        QString where;
        QString bound;
        bool found;
    } cases[] = {
        {QString::fromUtf8("\u00e9t\u00e9"), sql.CompareText("name", "="),
         QString::fromUtf8("\u00c9T\u00c9"), true},
        {QString::fromUtf8("\u0391\u03b8\u03ae\u03bd\u03b1"), sql.MatchText("name"),
         sql.ContainsPattern(QString::fromUtf8("\u0398\u0389\u039d")), true},
        {"100% pure", sql.MatchText("name"), sql.ContainsPattern("0% P"), true},
        {"100 pure", sql.MatchText("name"), sql.ContainsPattern("0% P"), false},
        {"a_b", sql.MatchText("name"), sql.UserPattern("A_*"), true},
        {"axb", sql.MatchText("name"), sql.UserPattern("A_*"), false},
        {"Zebra", sql.MatchText("name"), sql.StartsWithPattern("ze"), true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.stored.toStdString() + " / " + test.bound.toStdString());
        // Emptying the table leaves the case's own row as the only candidate, so the count can
        // only be 1 or 0.
        c.exec("DELETE FROM tblCollection");
        c.exec("INSERT INTO tblCollection (name) VALUES (?)", {test.stored});
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblCollection WHERE " + test.where, {test.bound})
                      .toInt(),
                  test.found ? 1 : 0);
    }
}

TEST(PostgresCatalogue, NewerSchemaAndOtherProgramsDatabasesAreRefusedAndLeftAsTheyAre)
{
    ServerCatalogue c;
    ASSERT_TRUE(c.ready);
    // A version far above the program's own stands for a catalogue written by a later release.
    c.exec("UPDATE orvane_catalogue SET version = 99");
    c.exec("INSERT INTO tblCollection (name) VALUES ('Kept')");
    TdmOrvane second;
    const SqlStatus refused = second.OpenServer(c.server);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.message.contains("newer version")) << refused.message.toStdString();
    // The message has to name the server as well as the reason.
    EXPECT_TRUE(refused.message.contains(c.server.Describe())) << refused.message.toStdString();
    // The refusal must come before any schema work: neither the version nor the rows may have
    // changed.
    EXPECT_EQ(c.scalar("SELECT version FROM orvane_catalogue").toInt(), 99);
    EXPECT_EQ(c.scalar("SELECT name FROM tblCollection").toString(), "Kept");

    // With the version table gone and a table called accounts present, the database no longer
    // passes for a catalogue, even though most catalogue tables are still there.
    c.exec("DROP TABLE orvane_catalogue");
    c.exec("DROP TABLE tblWordConvert");
    c.exec("CREATE TABLE accounts (id INTEGER)");
    const SqlStatus foreign = second.OpenServer(c.server);
    EXPECT_FALSE(foreign.ok);
    EXPECT_TRUE(foreign.message.contains("another program")) << foreign.message.toStdString();
    // Opening must not create the version table before it has decided whose database this is;
    // otherwise the next attempt would take it for a catalogue.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM information_schema.tables WHERE table_name = "
                       "'orvane_catalogue'")
                  .toInt(),
              0);
}

// Every way a server cannot be used says which server, and the data module can connect to a
// good one afterwards.
TEST(PostgresCatalogue, ServersThatCannotBeUsedAreNamedAndTheModuleStaysUsable)
{
    ServerCatalogue c;
    ASSERT_TRUE(c.ready);
    // Listening without a port number lets the system pick a free one. Once the server is closed
    // nothing answers there, so a connection is refused at once instead of timing out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 unusedPort = closed.serverPort();
    closed.close();

    // Each copy differs from the working server in one field, so the error can only come from that
    // field. Names ending in .invalid are reserved and never resolve.
    CatalogueServer wrongHost = c.server;
    wrongHost.host = "no-such-host.invalid";
    CatalogueServer refused = c.server;
    refused.port = unusedPort;
    CatalogueServer wrongPassword = c.server;
    wrongPassword.password = "not-the-password";
    CatalogueServer missing = c.server;
    missing.database = "no_such_catalogue";
    const struct
    {
        const char* name;
        CatalogueServer server;
        const char* says;
    } cases[] = {
        {"wrong host", wrongHost, "no-such-host.invalid"},
        {"refused connection", refused, "refused"},
        {"wrong password", wrongPassword, "password authentication failed"},
        {"missing database", missing, "no_such_catalogue"},
    };
    // One module goes through all the failures in turn and then opens the good server, so anything
    // left over from a failed attempt would show up in the next.
    TdmOrvane dm;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const SqlStatus s = dm.OpenServer(test.server);
        EXPECT_FALSE(s.ok);
        EXPECT_TRUE(s.message.contains("Cannot connect to the catalogue server " +
                                       test.server.Describe()))
            << s.message.toStdString();
        EXPECT_TRUE(s.message.contains(test.says, Qt::CaseInsensitive))
            << s.message.toStdString();
        // The server's description and the driver's text both end up in the message, which may be
        // shown or logged, so the password must not be in it.
        EXPECT_FALSE(s.message.contains(c.server.password));
        EXPECT_FALSE(dm.isOpen());
    }
    const SqlStatus good = dm.OpenServer(c.server);
    EXPECT_TRUE(good.ok) << good.message.toStdString();
}

// Two programs scan different aliases into one server catalogue at the same moment: each alias
// is written whole, every file has its one record under the right folder.
TEST(PostgresCatalogue, TwoScansAtOnceLoseNothing)
{
    ServerCatalogue c;
    ASSERT_TRUE(c.ready);
    {
        CatalogueScan scan(c.dm, titledByName);
        ASSERT_TRUE(scan.AddCollection("Shared").ok);
    }
    const int cid = c.scalar("SELECT cid FROM tblCollection").toInt();
    // 12 folders of 25 files and 15 of 20 both make 300 records, but the folder counts differ, so
    // aliases that were mixed up would be noticed.
    const QString first = makeMusic(c.home.path() + "one/", 12, 25);
    const QString second = makeMusic(c.home.path() + "two/", 15, 20);
    std::atomic<int> started{0};
    auto scanInto = [&](const QString& folder, const QString& alias, SqlStatus& result) {
        // Each thread opens its own module, because a Qt database connection may only be used from
        // the thread that made it.
        TdmOrvane dm;
        result = dm.OpenServer(c.server);
        if (!result)
            return;
        CatalogueScan scan(dm, [&](const QString& path, CatalogueRecord& r, QString& e) {
            // The counter goes up for every file read by either scan. The wait has a limit of 2000
            // sleeps of a millisecond, so a scan whose partner could not open the server goes on
            // after a few seconds instead of hanging.
            ++started;
            // Both scans are under way before either writes.
            for (int wait = 0; started < 2 && wait < 2000; ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return titledByName(path, r, e);
        });
        result = scan.AddAlias(cid, "Shared", folder, alias, 1);
    };
    SqlStatus a, b;
    std::thread one([&] { scanInto(first, "One", a); });
    std::thread two([&] { scanInto(second, "Two", b); });
    // Each thread writes only its own status, and both are read only after the joins, so they need
    // no lock.
    one.join();
    two.join();
    ASSERT_TRUE(a.ok) << a.message.toStdString();
    ASSERT_TRUE(b.ok) << b.message.toStdString();

    const struct
    {
        const char* alias;
        int folders;
        int files;
    } expected[] = {{"One", 12, 300}, {"Two", 15, 300}};
    // Both aliases have folders named album0, album1 and so on, so every query is narrowed by aid.
    // The check on file names takes the folder's number from its sixth character on: "album7"
    // gives "7", and a record in it must be named like "7-3.mp3".
    for (const auto& e : expected) {
        SCOPED_TRACE(e.alias);
        const int aid = c.scalar("SELECT aid FROM tblAlias WHERE name = ?", {e.alias}).toInt();
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblTree WHERE aid = ?", {aid}).toInt(),
                  e.folders);
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblDetail d JOIN tblTree t ON d.pid = t.id "
                           "WHERE t.aid = ?",
                           {aid})
                      .toInt(),
                  e.files);
        // Each record sits in the folder its file is in, once.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblDetail d JOIN tblTree t ON d.pid = t.id "
                           "WHERE t.aid = ? AND d.filename NOT LIKE "
                           "substr(t.name, 6) || '-%'",
                           {aid})
                      .toInt(),
                  0);
        // All rows minus the distinct folder and file pairs: 300 - 300 is 0, and a file recorded
        // twice would give 1.
        EXPECT_EQ(c.scalar("SELECT COUNT(*) - COUNT(DISTINCT t.name || '/' || d.filename) FROM "
                           "tblDetail d JOIN tblTree t ON d.pid = t.id WHERE t.aid = ?",
                           {aid})
                      .toInt(),
                  0);
    }
}

// The server drops the connection in the middle of a scan: the scan fails naming the server,
// no part of the alias is left, and the catalogue can be used again after reconnecting.
TEST(PostgresCatalogue, ADroppedConnectionMidScanLeavesNoPartialAlias)
{
    ServerCatalogue c;
    ASSERT_TRUE(c.ready);
    CatalogueScan setup(c.dm, titledByName);
    ASSERT_TRUE(setup.AddCollection("Main").ok);
    const int cid = c.scalar("SELECT cid FROM tblCollection").toInt();
    const QString music = makeMusic(c.home.path() + "music/", 6, 10);

    TdmOrvane dm;
    // The scan runs on a connection of its own, apart from the one that set up the collection and
    // later checks the tables.
    ASSERT_TRUE(dm.OpenServer(c.server).ok);
    std::atomic<int> read{0};
    CatalogueScan scan(dm, [&](const QString& path, CatalogueRecord& r, QString& e) {
        // The increment is atomic, so exactly one call sees 25 even if files are read on several
        // threads. With 60 files in all, the connection goes while others are still unread. The
        // statement ends every connection of the program to this database and spares only the one
        // it runs on.
        if (++read == 25)
            c.admin("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" +
                    c.server.database +
                    "' AND application_name = 'orvane' AND pid <> pg_backend_pid()");
        return titledByName(path, r, e);
    });
    // The helper's own connection goes too; it reconnects for the checks.
    const SqlStatus s = scan.AddAlias(cid, "Main", music, "Dropped", 1);
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.message.contains(c.server.host)) << s.message.toStdString();
    // Without this the counts below would be asked on a dead connection and say nothing about what
    // the scan left behind.
    ASSERT_TRUE(c.dm.Reopen().ok);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblTree").toInt(), 0);
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 0);

    // The program stays usable: the connection is made again.
    EXPECT_TRUE(dm.KeepConnected());
    CatalogueScan again(dm, titledByName);
    const SqlStatus retried = again.AddAlias(cid, "Main", music, "Dropped", 1);
    EXPECT_TRUE(retried.ok) << retried.message.toStdString();
    // 6 albums of 10 files give 60, so the second try under the same alias name found no leftovers
    // in its way and added none twice.
    EXPECT_EQ(c.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 60);
}
