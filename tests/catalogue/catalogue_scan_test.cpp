/*
 * Runs the catalogue scan over real files in a temporary Orvane home and checks the rows it leaves
 * in tblAlias, tblTree and tblDetail. In most tests the fixture makes a music folder and a
 * collection, the test puts files there, a CatalogueScan adds or synchronises an alias through a
 * reader that supplies the tags, and SQL reads the result. RecordFilePath goes the other way, from
 * a record's id back to its file. With the fake reader the files' contents do not matter; one test
 * uses the real reader on MP3 data. BuildFolderTree is tested alone, without a catalogue.
 */
#include "base/files/local_path.h"
#include "support/removed_at_end.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/file_record_reader.h"
#include "catalogue/record_file_path.h"
#include "catalogue_helpers.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Records by file name; files not listed read as empty tags, names listed in unreadable fail.
struct FakeReader {
    // Keyed by the bare file name, so files of the same name in different folders share one
    // record.
    QMap<QString, CatalogueRecord> records;
    QStringList unreadable;

    bool operator()(const QString& path, CatalogueRecord& r, QString& error) const
    {
        QString name = QFileInfo(path).fileName();
        if (unreadable.contains(name)) {
            error = "broken";
            return false;
        }
        // QMap::value gives a default-built record for a name that is not listed and inserts
        // nothing, which the const operator needs.
        r = records.value(name);
        return true;
    }
};

// Each test gets its own home, database and reader, so ids start afresh and tests can rely on the
// first collection being 1.
class CatalogueScanTest : public ::testing::Test
{
protected:
    CatalogueScanTest() : music(f.home.path() + "music/")
    {
        // The path ends in a slash, so tests append relative names to it directly. The folder must
        // exist before a test makes links or calls mkdir in it.
        QDir().mkpath(music);
        // Takes id 1, the default cid of addAlias below.
        f.exec("INSERT INTO tblCollection (name) VALUES ('Main')");
    }

    // Runs one AddAlias over the whole music folder with the reader as it stands at the call. The
    // scan object dies on return, so its reports and alias id are copied into the fixture first,
    // also when the scan was refused.
    SqlStatus addAlias(const QString& name = "A", int cid = 1)
    {
        CatalogueScan scan(f.dm, reader);
        auto s = scan.AddAlias(cid, "Main", music, name, 1);
        reports = scan.reports();
        aid = scan.lastAliasId();
        return s;
    }

    // Must stay declared before music, which the constructor builds from f.home.path(); members
    // are initialised in order of declaration.
    CatalogueFixture f;
    QString music;
    FakeReader reader;
    QStringList reports;
    int aid = -1;
};

} // namespace

// A record needs a tree row as its pid, so files lying directly in the mapped folder get a pseudo
// folder. Of the three files two count as audio: the extension is matched without regard to case,
// and the text file is left out.
TEST_F(CatalogueScanTest, RootFilesOnlyGiveOnePseudoFolder)
{
    touchFile(music, "one.mp3");
    touchFile(music, "two.MP3");
    touchFile(music, "notes.txt");
    ASSERT_TRUE(addAlias().ok);
    EXPECT_EQ(f.scalar("SELECT roothasfiles FROM tblAlias").toInt(), 1);
    auto tree = f.rows("SELECT parentid, name, alias, hasfiles FROM tblTree");
    ASSERT_EQ(tree.size(), 1);
    // The parent -2 sets the pseudo folder apart from a real top folder, which has -1.
    EXPECT_EQ(tree[0], (QVariantList{-2, "<root>", "<root>", 1}));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 2);
    EXPECT_EQ(f.scalar("SELECT mappath FROM tblAlias").toString(), music);
}

// D is created after C although it belongs under A, so the order in which the files were made does
// not hand the test its expected tree.
TEST_F(CatalogueScanTest, ChainBelowTheMappedFolderKeepsParentsAndPreOrder)
{
    touchFile(music, "A/B/deep.mp3");
    touchFile(music, "C/x.mp3");
    touchFile(music, "A/D/y.mp3");
    touchFile(music, ".hidden/secret.mp3");
    ASSERT_TRUE(addAlias().ok);
    EXPECT_EQ(f.scalar("SELECT roothasfiles FROM tblAlias").toInt(), 0);
    auto tree = f.rows("SELECT id, parentid, name, hasfiles FROM tblTree ORDER BY id");
    QMap<QString, QVariantList> byName;
    for (const auto& row : tree)
        byName[row[2].toString()] = row;
    ASSERT_EQ(tree.size(), 4); // A, B, D, C in some walk order; never .hidden
    EXPECT_FALSE(byName.contains(".hidden"));
    EXPECT_EQ(byName["A"][1].toInt(), -1);
    // A holds only subfolders. It still gets a row, because B and D need a parent, but is marked
    // as having no files of its own.
    EXPECT_EQ(byName["A"][3].toInt(), 0);
    EXPECT_EQ(byName["B"][1], byName["A"][0]);
    EXPECT_EQ(byName["B"][3].toInt(), 1);
    EXPECT_EQ(byName["D"][1], byName["A"][0]);
    EXPECT_EQ(byName["C"][1].toInt(), -1);
    // Pre-order: every parent precedes its children, and a subtree is contiguous.
    for (const auto& row : tree) {
        // Negative parents are markers and not row ids, so only real parents are compared. A
        // parent inserted before its children has the smaller id.
        if (row[1].toInt() >= 0) {
            EXPECT_LT(row[1].toInt(), row[0].toInt());
        }
    }
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail WHERE filename='secret.mp3'").toInt(), 0);
    EXPECT_EQ(f.scalar("SELECT pid FROM tblDetail WHERE filename='deep.mp3'"), byName["B"][0]);

    int deepId = f.scalar("SELECT id FROM tblDetail WHERE filename='deep.mp3'").toInt();
    // The path is put together from the alias's mapped folder, the names up the folder chain and
    // the file name: music, then A/, B/ and deep.mp3.
    auto where = RecordFilePath(f.dm.database(), deepId);
    EXPECT_TRUE(where.found);
    EXPECT_EQ(where.filePath, music + "A/B/deep.mp3");
    EXPECT_EQ(where.aliasName, "A");
    int cId = f.scalar("SELECT id FROM tblDetail WHERE filename='x.mp3'").toInt();
    EXPECT_EQ(RecordFilePath(f.dm.database(), cId).filePath, music + "C/x.mp3");
    // An id with no record gives found == false.
    EXPECT_FALSE(RecordFilePath(f.dm.database(), 9999).found);
}

// Covers three things: what stands in for a missing tag, which characters are replaced in stored
// texts, and which columns become NULL instead of an empty text.
TEST_F(CatalogueScanTest, RecordValuesFollowFallbacksQuotingAndNulls)
{
    touchFile(music, "noartist.mp3");
    touchFile(music, "sorted.mp3");
    touchFile(music, "Say \"Hi\".mp3");
    CatalogueRecord sorted;
    sorted.artist = "Artist";
    sorted.title = "He said \"go\" `now`";
    sorted.tags = 5;
    sorted.vbr = true;
    reader.records["sorted.mp3"] = sorted;
    ASSERT_TRUE(addAlias().ok);

    auto none = f.rows("SELECT artist, artistsortorder, titlesortorder, tempo FROM tblDetail "
                       "WHERE filename='noartist.mp3'");
    ASSERT_EQ(none.size(), 1);
    // Without an artist tag the file name is stored as the artist, but it is not carried over into
    // the sort key, which stays NULL.
    EXPECT_EQ(none[0][0].toString(), "noartist.mp3");
    EXPECT_TRUE(none[0][1].isNull());
    EXPECT_TRUE(none[0][2].isNull());
    EXPECT_TRUE(none[0][3].isNull());

    auto s = f.rows("SELECT artistsortorder, title, tags, vbr_cbr FROM tblDetail "
                    "WHERE filename='sorted.mp3'");
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0][0].toString(), "Artist"); // empty TSOP: the artist is the sort key
    // Each double quote becomes two apostrophes and each backtick becomes one, so "go" is stored
    // as ''go'' and `now` as 'now'.
    EXPECT_EQ(s[0][1].toString(), "He said ''go'' 'now'");
    EXPECT_EQ(s[0][2].toInt(), 5);
    EXPECT_EQ(s[0][3].toInt(), 1);

    // The file name is the exception to that replacement: it keeps its double quotes, since the
    // path built from it must match the name on disk.
    int quoted = f.scalar("SELECT id FROM tblDetail WHERE filename='Say \"Hi\".mp3'").toInt();
    EXPECT_TRUE(QFileInfo::exists(RecordFilePath(f.dm.database(), quoted).filePath));
}

// On a first scan an unreadable file gets a report and no record. A sync treats a file it already
// knows differently and keeps the old record.
TEST_F(CatalogueScanTest, UnreadableFileIsReportedAndTheScanGoesOn)
{
    touchFile(music, "good.mp3");
    touchFile(music, "bad.mp3");
    reader.unreadable = {"bad.mp3"};
    ASSERT_TRUE(addAlias().ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 1);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains("bad.mp3"));
}

TEST_F(CatalogueScanTest, AliasNamesAreUniquePerCollectionAndNeverEmpty)
{
    touchFile(music, "a.mp3");
    f.exec("INSERT INTO tblCollection (name) VALUES ('Other')");
    ASSERT_TRUE(addAlias("Disc").ok);
    // Names are compared without regard to case, so "disc" collides with "Disc"; the message
    // quotes the name as it was given.
    auto dup = addAlias("disc");
    EXPECT_FALSE(dup.ok);
    EXPECT_EQ(dup.message, "Alias \"disc\" already exists in collection \"Main\"");
    // The same name is free in another collection. 2 is the id of 'Other', the second collection
    // inserted.
    EXPECT_TRUE(addAlias("Disc", 2).ok);
    EXPECT_EQ(addAlias("").message, "An alias cannot have a zero-length string as a name.");
    // The two refused calls left no row behind: the count is one "Disc" in each collection.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 2);

    CatalogueScan scan(f.dm, reader);
    EXPECT_TRUE(scan.AddCollection("New").ok);
    EXPECT_EQ(scan.AddCollection("NEW").message,
              "Collection \"NEW\" already exists in the database");
}

// Finding no audio counts as success, so a caller has to look at lastAliasId() to learn that no
// alias was made.
TEST_F(CatalogueScanTest, FolderWithoutAudioMakesNoAlias)
{
    touchFile(music, "sub/readme.txt");
    ASSERT_TRUE(addAlias().ok);
    // addAlias overwrites aid with the scan's lastAliasId(), so this -1 comes from the scan and
    // not from the field's initial value.
    EXPECT_EQ(aid, -1);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 0);
}

// A new folder changes the tree, and the sync then replaces the alias under a new aid. Name,
// mapped folder, icon and creation date are carried over; record ids are not, so favourites
// pointing at them go too.
TEST_F(CatalogueScanTest, SyncKeepsIdentityAndCreationDateAndPicksUpNewFiles)
{
    touchFile(music, "a.mp3");
    ASSERT_TRUE(addAlias("Keep").ok);
    // Dates that a scan run now would not write, so a kept value can be told from a fresh one.
    f.exec("UPDATE tblAlias SET fldDate='19990101', fldTime='010203', fldDateM='19990101'");
    f.exec("INSERT INTO tblFavoriter (did) VALUES (1)");
    touchFile(music, "new/b.mp3");

    CatalogueScan scan(f.dm, reader);
    ASSERT_TRUE(scan.SyncAlias(aid).ok);
    auto alias = f.rows("SELECT aid, name, mappath, icoidx, fldDate, fldTime, fldDateM FROM tblAlias");
    ASSERT_EQ(alias.size(), 1);
    // The new id shows that the alias was replaced and not updated in place.
    EXPECT_NE(alias[0][0].toInt(), aid);
    EXPECT_EQ(alias[0][1].toString(), "Keep");
    EXPECT_EQ(alias[0][2].toString(), music);
    EXPECT_EQ(alias[0][3].toInt(), 1);
    EXPECT_EQ(alias[0][4].toString(), "19990101");
    EXPECT_EQ(alias[0][5].toString(), "010203");
    EXPECT_NE(alias[0][6].toString(), "19990101");
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 2);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 0);
}

// As long as the set of folders stays the same, a sync keeps the alias and record ids, and with
// them the favourites that refer to them.
TEST_F(CatalogueScanTest, SyncOfUnchangedFoldersUpdatesRecordsInPlace)
{
    // A server catalogue has no row fingerprints: its sync rewrites every record in place.
    SKIP_ON_SERVER();
    touchFile(music, "a.mp3");
    touchFile(music, "sub/b.mp3");
    touchFile(music, "sub/c.mp3");
    touchFile(music, "sub/d.mp3");
    reader.records["a.mp3"].artist = "Old";
    reader.records["b.mp3"].artist = "Same";
    ASSERT_TRUE(addAlias("Keep").ok);
    f.exec("UPDATE tblAlias SET fldDateM='19990101'");
    // Looks a record up by file name, which works here because no two files in this test share
    // one.
    const auto idOf = [&](const char* file) {
        return f.scalar("SELECT id FROM tblDetail WHERE filename = ?", {QString(file)}).toInt();
    };
    const int a = idOf("a.mp3"), b = idOf("b.mp3"), d = idOf("d.mp3");
    f.exec(QString("INSERT INTO tblFavoriter (did) VALUES (%1)").arg(b));
    // SQLite's total_changes() counts the rows inserted, updated or deleted through this
    // connection since it was opened, so the difference across the sync is the number of rows it
    // wrote.
    const QVariant changesBefore = f.scalar("SELECT total_changes()");

    // Nothing changed: nothing but the change dates is written.
    CatalogueScan scan(f.dm, reader);
    ASSERT_TRUE(scan.SyncAlias(aid).ok);
    EXPECT_EQ(scan.lastAliasId(), aid);
    // Rewriting the four unchanged records would alone add at least four to the count.
    EXPECT_EQ(f.scalar("SELECT total_changes()").toInt() - changesBefore.toInt(), 2);
    EXPECT_NE(f.scalar("SELECT fldDateM FROM tblAlias").toString(), "19990101");

    // A changed tag, a file gone, a file added, a file that cannot be read now.
    reader.records["a.mp3"].artist = "New";
    // The sub folder still holds b.mp3 and d.mp3, so the folder set is unchanged and the sync
    // stays on the in-place path.
    QFile::remove(music + "sub/c.mp3");
    touchFile(music, "sub/e.mp3");
    reader.unreadable = QStringList{"d.mp3"};
    CatalogueScan again(f.dm, reader);
    ASSERT_TRUE(again.SyncAlias(aid).ok);
    EXPECT_EQ(again.lastAliasId(), aid);
    EXPECT_EQ(f.scalar("SELECT artist FROM tblDetail WHERE id = ?", {a}).toString(), "New");
    EXPECT_EQ(idOf("b.mp3"), b);
    EXPECT_EQ(idOf("d.mp3"), d); // kept: it is there, only unreadable now
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail WHERE filename = 'c.mp3'").toInt(), 0);
    // The added file gets a new id of its own and does not take over the record of the file that
    // went.
    EXPECT_GT(idOf("e.mp3"), d);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblFavoriter WHERE did = ?", {b}).toInt(), 1);
    // Only the unreadable d.mp3 is reported; a file that has been removed is no error.
    EXPECT_EQ(again.reports().size(), 1);
}

// BuildFolderTree takes the folders that hold files and adds the folders between them and the
// mapped one. "/m/A/B/" alone gives two nodes, A without files and B below it; the mapped folder
// itself becomes a flag and never a node.
TEST(FolderTree, MappedFolderAloneGivesRootFlagAndNoNodes)
{
    auto tree = folderscan::BuildFolderTree({"/m/"}, "/m/");
    EXPECT_TRUE(tree.rootHasFiles);
    EXPECT_TRUE(tree.nodes.empty());
    auto chain = folderscan::BuildFolderTree({"/m/A/B/"}, "/m/");
    EXPECT_FALSE(chain.rootHasFiles);
    ASSERT_EQ(chain.nodes.size(), 2u);
    EXPECT_EQ(chain.nodes[0].name, "A");
    EXPECT_FALSE(chain.nodes[0].hasFiles);
    // The parent is a position in nodes, not a database id: 0 is A, the first node.
    EXPECT_EQ(chain.nodes[1].parentPosition, 0);
    EXPECT_EQ(chain.nodes[1].relativePath, "A/B/");
}

// The names hold characters that have a meaning in SQL texts or LIKE patterns (quotes, % and _),
// letters outside ASCII and a backslash. The path of each record must still lead to its file.
TEST_F(CatalogueScanTest, OddFolderNamesAndLinkLoopsResolveToTheirFiles)
{
    const QStringList folders = {"It's \"Live\"", "100% _pure_", "Sigur Rós ÆØÅ", "a\\b"};
    for (const QString& folder : folders)
        touchFile(music, folder + "/sub/t.mp3");
    // A link back up the tree and a link to a sibling: each real folder is walked once.
    ASSERT_TRUE(QFile::link(music, music + "100% _pure_/loop"));
    // This link gives the first folder a second name, and following both would store its file
    // twice.
    ASSERT_TRUE(QFile::link(music + "It's \"Live\"", music + "again"));
    ASSERT_TRUE(addAlias().ok);

    auto ids = f.rows("SELECT id FROM tblDetail");
    EXPECT_EQ(ids.size(), folders.size());
    QStringList resolved;
    for (const auto& row : ids) {
        auto where = RecordFilePath(f.dm.database(), row[0].toInt());
        ASSERT_TRUE(where.found);
        EXPECT_TRUE(QFileInfo::exists(where.filePath)) << where.filePath.toStdString();
        // The canonical path has its links resolved, so two records that reach one file by
        // different routes become equal here. If four still remain after removing duplicates, each
        // real file was recorded once.
        resolved.append(QFileInfo(where.filePath).canonicalFilePath());
    }
    resolved.removeDuplicates();
    EXPECT_EQ(resolved.size(), folders.size());
}

// A folder that is missing and one that is empty must not be confused: the first leaves alias,
// records and favourites alone, the second removes the alias.
TEST_F(CatalogueScanTest, SyncOfAFolderThatCannotBeReachedKeepsTheAlias)
{
    touchFile(music, "disc/a.mp3");
    const QString disc = music + "disc/";
    CatalogueScan add(f.dm, reader);
    ASSERT_TRUE(add.AddAlias(1, "Main", disc, "CD", 0).ok);
    // Hides the fixture's aid, which only the addAlias helper sets.
    const int aid = add.lastAliasId();
    f.exec("INSERT INTO tblFavoriter (did) VALUES (1)");
    // The disc is not inserted: its mount folder is gone.
    ASSERT_TRUE(QDir(disc).removeRecursively());

    CatalogueScan scan(f.dm, reader);
    auto s = scan.SyncAlias(aid);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, "The folder " + disc + " of alias \"CD\" cannot be read; the alias was "
                         "left as it is.");
    EXPECT_EQ(f.scalar("SELECT aid FROM tblAlias").toInt(), aid);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 1);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 1);

    // An existing folder without audio files still removes the alias.
    QDir().mkpath(disc);
    // The same scan object as before, now with the folder back but empty, so the earlier failure
    // does not stick to it.
    ASSERT_TRUE(scan.SyncAlias(aid).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 0);
}

// An exception from the reader must not end the scan. It costs only the file being read, which is
// reported by name, while the other file still gets its record.
TEST_F(CatalogueScanTest, ReaderExceptionIsReportedAsThatFilesError)
{
    touchFile(music, "good.mp3");
    touchFile(music, "throws.mp3");
    CatalogueScan scan(f.dm, [](const QString& path, CatalogueRecord& r, QString&) {
        if (path.endsWith("throws.mp3"))
            throw std::bad_alloc();
        r = CatalogueRecord{};
        return true;
    });
    ASSERT_TRUE(scan.AddAlias(1, "Main", music, "A", 1).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 1);
    ASSERT_EQ(scan.reports().size(), 1);
    EXPECT_TRUE(scan.reports()[0].contains("throws.mp3"));
}

// Rows are written by hand, because a scan gives parents smaller ids than their children and so
// makes no loop. Folders 10 and 11 are each other's parent, so a walk up from record 1 never
// reaches a top folder and must end by itself.
TEST_F(CatalogueScanTest, RecordPathOfADamagedFolderChainIsNotFound)
{
    f.exec("INSERT INTO tblAlias (aid, cid, name, mappath) VALUES (7, 1, 'A', '/m/')");
    f.exec("INSERT INTO tblTree (id, aid, parentid, name, alias) VALUES (10, 7, 11, 'x', 'x')");
    f.exec("INSERT INTO tblTree (id, aid, parentid, name, alias) VALUES (11, 7, 10, 'y', 'y')");
    f.exec("INSERT INTO tblTree (id, aid, parentid, name, alias) VALUES (12, 7, -1, 'top', 't')");
    f.exec("INSERT INTO tblDetail (id, pid, filename) VALUES (1, 10, 'a.mp3')");
    f.exec("INSERT INTO tblDetail (id, pid, filename) VALUES (2, 12, 'b.mp3')");
    EXPECT_FALSE(RecordFilePath(f.dm.database(), 1).found);
    auto good = RecordFilePath(f.dm.database(), 2);
    EXPECT_TRUE(good.found);
    // The chain uses the folder's name 'top', not its alias 't', because the name is what exists
    // on disk.
    EXPECT_EQ(good.filePath, "/m/top/b.mp3");
}

TEST_F(CatalogueScanTest, NewAliasIsDatedAfterItsWalkAndSyncShowsItsOwnCommand)
{
    touchFile(music, "root.mp3");
    touchFile(music, "A/x.mp3");
    QStringList commands;
    ScanProgress progress;
    // Called by the scan while it runs, so the sleep below really lengthens the walk.
    progress.setCommand = [&](const QString& command) {
        commands.append(command);
        // A long walk: the alias must still be created and changed at the same moment.
        if (command == "Building tree...")
            QThread::msleep(1100);
    };
    CatalogueScan scan(f.dm, reader, progress);
    ASSERT_TRUE(scan.AddAlias(1, "Main", music, "A", 1).ok);
    // A "Processing" line comes for the subfolder A/ only; the file directly in the mapped folder
    // brings none.
    EXPECT_EQ(commands.join("|").toStdString(),
              ("Building tree...|Adding files...|Processing: " + music + "A/").toStdString());
    auto dates = f.rows("SELECT fldDate, fldTime, fldDateM, fldTimeM FROM tblAlias");
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(dates[0][0].toString().toStdString(), dates[0][2].toString().toStdString());
    EXPECT_EQ(dates[0][1].toString().toStdString(), dates[0][3].toString().toStdString());
    // Eight digits for the date and six for the time, as in 19990101 and 010203.
    EXPECT_EQ(dates[0][0].toString().size(), 8);
    EXPECT_EQ(dates[0][1].toString().size(), 6);

    commands.clear();
    ASSERT_TRUE(scan.SyncAlias(scan.lastAliasId()).ok);
    EXPECT_EQ(commands.join("|").toStdString(),
              ("Synchronizing Alias \"A\"|Processing: " + music + "A/").toStdString());
}

// The scan with the real reader: each column takes the audio file object's value for it.
TEST_F(CatalogueScanTest, RealFilesFillEveryColumnFromTheirTagsAndStream)
{
    const QString audio = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";
    // ID3v1 (title "Title", year 2001, genre 12) behind a Lyrics3 block, no ID3v2 tag.
    QFile v1(music + "v1lyr.mp3");
    QFile source(audio), block(ORVANE_TEST_DATA "/lyrics3/lyrics_before_id3v1.bin");
    ASSERT_TRUE(v1.open(QIODevice::WriteOnly) && source.open(QIODevice::ReadOnly) &&
                block.open(QIODevice::ReadOnly));
    // The tag block has to follow the audio, since ID3v1 and Lyrics3 are read from the end of a
    // file.
    v1.write(source.readAll() + block.readAll());
    // Closing writes out what is still buffered, so the scan finds the complete file.
    v1.close();

    const QString v2Path = music + "v2.mp3";
    ASSERT_TRUE(QFile::copy(audio, v2Path));
    {
        // The inner block ends this object's life before the scan opens the same file.
        TMP3Object mp3;
        ASSERT_TRUE(mp3.LoadFromFile(v2Path.toStdString(), true).ok());
        mp3.SetFrameText("TPE1", "Say \"Hi\"");
        mp3.SetFrameText("TIT2", "Song");
        mp3.SetFrameText("TIT3", "Sub");
        mp3.SetFrameText("TALB", "Album");
        mp3.SetFrameText("TPE4", "Mix");
        mp3.SetFrameText("TFEA", "Guest");
        mp3.SetFrameText("TSOA", "Album, The");
        // Track and disc come back as padded pairs: 3 of 12 as "03/12" and 1 of 2 as "01/02".
        mp3.SetTrackNo(3);
        mp3.SetTrackOf(12);
        mp3.SetDiscNo(1);
        mp3.SetDiscOf(2);
        mp3.SetCommentCount(1);
        // The tempo column is filled from the comment with this description, not from a frame of
        // its own.
        mp3.SetComment(0, "eng", "Fast", "MusicMatch_Tempo");
        ASSERT_TRUE(mp3.SaveFile(v2Path.toStdString(), true, false, false).ok());
    }

    CatalogueScan scan(f.dm, makeFileRecordReader());
    ASSERT_TRUE(scan.AddAlias(1, "Main", music, "Real", 1).ok);
    EXPECT_TRUE(scan.reports().isEmpty()) << scan.reports().join("\n").toStdString();

    const QString columns =
        "artist, title, subtitle, album, remix, year, genre, tags, track, cd, vbr_cbr, bitrate, "
        "frequency, tempo, featured_artist, artistsortorder, titlesortorder, albumsortorder";
    // Makes NULL visible, so the expected rows tell it from an empty text.
    auto text = [](const QVariant& v) { return v.isNull() ? QString("NULL") : v.toString(); };
    // Joins the columns in the order listed above. The file name goes into the SQL as it is, so it
    // must not contain an apostrophe.
    auto row = [&](const QString& file) {
        QStringList out;
        for (const auto& r : f.rows("SELECT " + columns + " FROM tblDetail WHERE filename='" +
                                    file + "'"))
            for (const QVariant& v : r)
                out.append(text(v));
        return out.join("|").toStdString();
    };
    // No artist tag: the file name stands in and its sort key is NULL, while the title serves as
    // its own sort key. Genre 12 reads as "Other", and tags is 5 for ID3v1 with Lyrics3.
    EXPECT_EQ(row("v1lyr.mp3"),
              "v1lyr.mp3|Title||||2001|Other|5|||0|128|44100|NULL|NULL|NULL|Title|NULL");
    // No TSOP or TSOT was set, so artist and title double as sort keys, the artist with its quotes
    // already replaced. Only the album has a sort text of its own, from TSOA.
    EXPECT_EQ(row("v2.mp3"), "Say ''Hi''|Song|Sub|Album|Mix|||2|03/12|01/02|0|128|44100|Fast|"
                             "Guest|Say ''Hi''|Song|Album, The");

    auto sizes = f.rows("SELECT size, songlength FROM tblDetail WHERE filename='v2.mp3'");
    ASSERT_EQ(sizes.size(), 1);
    EXPECT_EQ(sizes[0][0].toLongLong(), QFileInfo(v2Path).size());
    EXPECT_FALSE(sizes[0][1].toString().isEmpty());
}

// The lone byte E9 is not valid UTF-8. The names must survive the trip through QString and the
// database and come back as the same bytes.
TEST_F(CatalogueScanTest, NamesThatAreNotUtf8AreStoredAndFoundByteForByte)
{
    touchFile(music, "ok.mp3");
    touchFile(music, "sub/y.mp3");
    const std::string root = music.toStdString();
    const RemovedAtEnd cleanup{root};
    // Made with POSIX calls, which take the bytes as they are. The folder comes first, because
    // O_CREAT creates the file but not its folder. A hex escape runs on over every hex digit after
    // it, so the next character in such a name must not be one.
    ASSERT_EQ(::mkdir((root + "d\xE9r").c_str(), 0755), 0);
    for (const char* name : {"caf\xE9.mp3", "d\xE9r/x.mp3"})
        ::close(::open((root + name).c_str(), O_WRONLY | O_CREAT, 0644));

    ASSERT_TRUE(addAlias().ok);
    EXPECT_TRUE(reports.isEmpty()) << reports.join("\n").toStdString();
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 4);
    std::vector<std::string> paths;
    for (const auto& row : f.rows("SELECT id FROM tblDetail"))
        paths.push_back(LocalPath(RecordFilePath(f.dm.database(), row[0].toInt()).filePath));
    // The query sets no order, so the paths are sorted to match the list below, which is in byte
    // order.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{root + "caf\xE9.mp3", root + "d\xE9r/x.mp3",
                                               root + "ok.mp3", root + "sub/y.mp3"}));

    // A folder whose own name is not UTF-8 can be mapped and synchronised too.
    CatalogueScan scan(f.dm, reader);
    ASSERT_TRUE(scan.AddAlias(1, "Main", PathFromLocal(root + "d\xE9r"), "B", 1).ok);
    ASSERT_TRUE(scan.SyncAlias(scan.lastAliasId()).ok);
    // x.mp3 now has a record under both aliases, so the lookup is limited to the alias just
    // synchronised.
    const int id = f.scalar("SELECT tblDetail.id FROM tblDetail INNER JOIN tblTree ON "
                            "tblTree.id = tblDetail.pid WHERE tblTree.aid = ?",
                            {scan.lastAliasId()})
                       .toInt();
    EXPECT_EQ(LocalPath(RecordFilePath(f.dm.database(), id).filePath), root + "d\xE9r/x.mp3");
}
