/*
 * Times the catalogue in two ways: building and syncing it from music files, and querying a large
 * generated one. The scan benchmark uses one record reader both on its own and inside the scan, so
 * the ratios show what the catalogue adds to plain reading. The records benchmark fills a database
 * with made-up rows, has the database gather its statistics, then times the tree, value view,
 * folder list, search and, for a catalogue in a file, the backup. That database is a temporary
 * SQLite file or, on request, a new PostgreSQL database dropped at the end.
 */
#include "bench_util.h"
#include "corpus.h"

#include "catalogue/catalogue_browse.h"
#include "catalogue/catalogue_copy.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/catalogue_search.h"
#include "catalogue/catalogue_tree_model.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"
#include "catalogue/scoped_transaction.h"

#include "explorer/mp3_list_model.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <functional>


int runScanBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(bench::option(argc, argv, "--files", "5000"));
    std::string dir = bench::makeTempFolder("scan");
    std::vector<std::string> files = makeCorpus(dir + "/music", options);
    warmCache(files);
    // The plain reading loop and CatalogueScan share this reader, so both do the same work per
    // file and differ only in what the catalogue adds.
    CatalogueRecordReader reader = makeFileRecordReader();

    // Alternate the two so that both see the same machine; keep the best of each.
    double readOnly = 1e100;
    // Larger than any real time, so the first run always replaces it.
    double scan = 1e100;
    double sync = 1e100;
    // Processor time of the whole process (the scan reads on worker threads), in seconds.
    auto processCpu = [] {
        // This clock adds up the processor time of all threads, so with several workers it can run
        // faster than the wall clock.
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec + t.tv_nsec / 1e9;
    };
    double readCpu = 1e100;
    double syncCpu = 1e100;
    for (int run = 0; run < 5; ++run) {
        const double readStart = processCpu();
        // bestSeconds runs the function once here; the best of five comes from the std::min around
        // it, as repeating inside would break the alternation.
        readOnly = std::min(readOnly, bench::bestSeconds(1, [&] {
            for (const auto& f : files) {
                // A fresh record for each file, so nothing carries over from the one before.
                // Errors are not looked at, since only the time counts.
                CatalogueRecord r;
                QString error;
                reader(QString::fromStdString(f), r, error);
            }
        }));
        readCpu = std::min(readCpu, processCpu() - readStart);
        // A new catalogue with its collection, made outside the timing: the scan is timed.
        TdmOrvane dm;
        // Each run has a file of its own, catalogue0.sqlite to catalogue4.sqlite, so AddAlias
        // never meets rows from an earlier run.
        dm.OpenFile(QString::fromStdString(dir + "/catalogue" + std::to_string(run) + ".sqlite"));
        CatalogueScan s(dm, reader);
        s.AddCollection("Bench");
        scan = std::min(scan, bench::bestSeconds(1, [&] {
            s.AddAlias(1, "Bench", QString::fromStdString(dir + "/music/"), "All", 1);
        }));
        // The files did not change since: a sync reads them all again and rewrites the alias.
        const int aid = s.lastAliasId();
        const double syncStart = processCpu();
        sync = std::min(sync, bench::bestSeconds(1, [&] { s.SyncAlias(aid); }));
        syncCpu = std::min(syncCpu, processCpu() - syncStart);
    }
    // The folder count is rounded up: at 100 files a folder, 250 files give (250 + 99) / 100 = 3.
    std::printf("scan: %zu files in %zu folders\n", files.size(),
                (files.size() + options.filesPerFolder - 1) / options.filesPerFolder);
    std::printf("  reading the records alone: %.2f s (%.0f files/s)\n", readOnly,
                files.size() / readOnly);
    std::printf("  scan into a new alias:     %.2f s (%.0f files/s)\n", scan, files.size() / scan);
    std::printf("  scan / read: %.2fx\n", scan / readOnly);
    std::printf("  sync of the unchanged alias: %.2f s; sync / read: %.2fx\n", sync,
                sync / readOnly);
    // Wall time can hide work spread over threads; this ratio compares the processor time spent,
    // wherever it ran.
    std::printf("  processor time, all threads: read %.3f s, sync %.3f s; sync / read: %.2fx\n",
                readCpu, syncCpu, syncCpu / readCpu);
    std::filesystem::remove_all(dir);
    return 0;
}

namespace {

// Milliseconds of the best of runs of fn and of their median, on the wall clock and as this
// thread's processor time (which other programs on the machine do not lengthen).
struct Timing
{
    double best = 0;
    double median = 0;
    double cpuBest = 0;
    double cpuMedian = 0;
};

double threadCpuMs()
{
    // Counts the calling thread only, so work that fn gives to other threads does not show in the
    // cpu figures.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// runs must be at least 1, because the result reads the first and middle entries of the lists
// without a check.
Timing timeOf(int runs, const std::function<void()>& fn)
{
    std::vector<double> times, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        // The processor clock is read before the timer starts and again after it is read, so these
        // calls are not part of the wall time.
        const double cpuStart = threadCpuMs();
        timer.start();
        fn();
        times.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(threadCpuMs() - cpuStart);
    }
    // The two lists are sorted apart, so the best wall time and the best processor time may come
    // from different runs. Seven runs give index 3 as the median.
    std::sort(times.begin(), times.end());
    std::sort(cpu.begin(), cpu.end());
    return {times.front(), times[times.size() / 2], cpu.front(), cpu[cpu.size() / 2]};
}

// A catalogue of count records in folders of 100, in 10 aliases of two collections; artists
// repeat every `artists` records, each with a word of 50 in its name; years 1970 to 2019.
void fillCatalogue(QSqlDatabase& db, int count, int artists)
{
    // Entry 25 is "Zephyr", the word the search benchmark looks for, so changing or moving it
    // alters the search's row count. The accented names go through fromUtf8 when used.
    static const char* const words[50] = {
        "Amber",  "Basalt", "Cedar",  "Delta",  "Ember",  "Fjord",  "Garnet", "Harbor", "Indigo",
        "Jasper", "Kestrel", "Lumen", "Marlin", "Nectar", "Onyx",   "Pebble", "Quartz", "Raven",
        "Sable",  "Tundra", "Umber",  "Vesper", "Willow", "Xylem",  "Yarrow", "Zephyr", "Äther",
        "Birke",  "Côte",   "Dämmer", "Élan",   "Fähre",  "Glück",  "Hölle",  "Île",    "Jäger",
        "Kühl",   "Lärche", "Möwe",   "Nöd",    "Öde",    "Père",   "Quäl",   "Rücken", "Süd",
        "Tür",    "Über",   "Vögel",  "Wüste",  "Ýmir"};
    // One transaction around all inserts: without it SQLite would commit each row on its own, and
    // filling 100,000 records would take far longer.
    ScopedTransaction t(db);
    QSqlQuery q(db);
    // The ids are given outright because the aliases below refer to collections 1 and 2 by number.
    q.exec("INSERT INTO tblCollection (cid, name) VALUES (1, 'Bench A')");
    q.exec("INSERT INTO tblCollection (cid, name) VALUES (2, 'Bench B')");
    QSqlQuery alias(db), folder(db), record(db);
    // Prepared once and run again with new values. How a new row's id comes back depends on the
    // database, so the clause for it is taken from the dialect and the id is read with InsertedId.
    alias.prepare("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx) "
                  "VALUES (?, ?, ?, 0, 1)" +
                  DialectOf(db).ReturningId("aid"));
    folder.prepare("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) "
                   "VALUES (?, ?, ?, ?, ?)" +
                   DialectOf(db).ReturningId("id"));
    // Values are bound by position, so the ten addBindValue calls below must keep the order of the
    // question marks: folder id, file name, artist, title, album, year, bitrate, then the three
    // sort orders.
    record.prepare("INSERT INTO tblDetail (pid, filename, artist, title, album, year, songlength, "
                   "size, bitrate, frequency, tags, vbr_cbr, genre, track, artistsortorder, "
                   "titlesortorder, albumsortorder) VALUES (?, ?, ?, ?, ?, ?, '03:30', 4000000, "
                   "?, 44100, 3, 0, 'Rock', '01', ?, ?, ?)");
    // Rounded up twice, so no record is left without a folder: 100,000 records give 1000 folders
    // and 100 per alias, while 250 give 3 folders and 1 per alias.
    const int folders = (count + 99) / 100;
    const int aliases = 10;
    const int perAlias = (folders + aliases - 1) / aliases;
    int made = 0;
    // Each of the three loops also stops at count, so a small catalogue ends up with fewer than
    // ten aliases and a last folder that isn't full.
    for (int a = 0; a < aliases && made < count; ++a) {
        // The first five aliases go into collection 1, the other five into collection 2.
        alias.addBindValue(a < aliases / 2 ? 1 : 2);
        alias.addBindValue(QString("Disc %1").arg(a + 1));
        alias.addBindValue(QString("/music/disc%1/").arg(a + 1));
        alias.exec();
        const int aid = int(InsertedId(db, alias));
        // Stands for no parent. Folder 0 is a top folder and sets this before any subfolder reads
        // it; folders 1 to 9 then hang below it, and folder 10 starts the next group.
        int top = -1;
        for (int f = 0; f < perAlias && made < count; ++f) {
            // Ten top folders, each with nine subfolders holding files.
            const bool isTop = f % 10 == 0;
            const QString name = QString("Folder %1").arg(f);
            folder.addBindValue(aid);
            folder.addBindValue(isTop ? -1 : top);
            folder.addBindValue(name);
            folder.addBindValue(name);
            folder.addBindValue(1);
            folder.exec();
            // Needed at once: the records below store it as their pid, and a top folder's id
            // becomes the parent of the nine after it.
            const int id = int(InsertedId(db, folder));
            if (isTop)
                top = id;
            for (int r = 0; r < 100 && made < count; ++r, ++made) {
                // artists must not be 0. With 5000 artists, record 5025 gets artist 25 again,
                // "Artist 25 Zephyr", since the word follows from the artist's number.
                const int artist = made % artists;
                const QString artistName =
                    QString("Artist %1 %2").arg(artist).arg(QString::fromUtf8(words[artist % 50]));
                const QString title = QString("Title %1").arg(made);
                const QString album = QString("Album %1").arg(made / 12);
                record.addBindValue(id);
                record.addBindValue(QString("track%1.mp3").arg(made));
                record.addBindValue(artistName);
                record.addBindValue(title);
                record.addBindValue(album);
                // Seven records in a row share a year: record 182 gives 182 / 7 = 26 and so 1996,
                // and record 350 starts again at 1970.
                record.addBindValue(QString::number(1970 + (made / 7) % 50));
                record.addBindValue(made % 3 == 0 ? 192 : 128);
                record.addBindValue(artistName);
                record.addBindValue(title);
                record.addBindValue(album);
                record.exec();
            }
        }
    }
    t.commit();
}

ListLayout resultLayout()
{
    ListLayout layout;
    for (const char* caption : {"Tags", "Artist", "Title", "Album", "Track", "Length", "Bitrate",
                                "Year", "Genre", "Size", "Filename", "Alias"})
        layout.columns.push_back({caption});
    return layout;
}

} // namespace

namespace {

// Runs one statement in the server's own database "postgres".
bool onServer(const CatalogueServer& server, const QString& sql)
{
    // Declared outside the inner block, whose end destroys the QSqlDatabase object. Qt wants no
    // such object left when removeDatabase is called, or it warns that the connection is still in
    // use.
    bool ok = false;
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase("QPSQL", "bench-admin");
        admin.setHostName(server.host);
        admin.setPort(server.port);
        // PostgreSQL can't drop the database a session is connected to, and the one to be created
        // doesn't exist yet, so the statements run from this one.
        admin.setDatabaseName("postgres");
        admin.setUserName(server.user);
        admin.setPassword(server.password);
        ok = admin.open() && QSqlQuery(admin).exec(sql);
        admin.close();
    }
    QSqlDatabase::removeDatabase("bench-admin");
    return ok;
}

} // namespace

// The Database Explorer's work on a large catalogue, through the code the window calls: each
// figure is the statement and the filling of the model the window shows. With --server the
// catalogue is a new database on that PostgreSQL server (made and dropped by the benchmark).
int runRecordsBench(int argc, char** argv)
{
    const int count = std::stoi(bench::option(argc, argv, "--count", "100000"));
    const int artists = std::stoi(bench::option(argc, argv, "--artists", "5000"));
    const QString connection = QString::fromStdString(bench::option(argc, argv, "--server", ""));
    const int runs = 7;
    std::string dir = bench::makeTempFolder("records");
    TdmOrvane dm;
    CatalogueServer server;
    if (!connection.isEmpty()) {
        QString error;
        // The database name added here is only for parsing; the benchmark's own name replaces it
        // below, so the user's catalogue is not the one filled.
        if (!CatalogueServer::Parse(connection + " dbname=postgres", server, error)) {
            std::fprintf(stderr, "--server: %s\n", qPrintable(error));
            return 2;
        }
        // The process id keeps two benchmarks running at once on one machine apart. A leftover
        // from an earlier process with the same id is dropped first; IF EXISTS makes the usual
        // case, where there is none, no error.
        server.database = QString("orvane_bench_%1").arg(QCoreApplication::applicationPid());
        onServer(server, "DROP DATABASE IF EXISTS " + server.database);
        if (!onServer(server, "CREATE DATABASE " + server.database + " ENCODING 'UTF8'")) {
            std::fprintf(stderr, "cannot make a database on %s\n", qPrintable(server.Describe()));
            return 1;
        }
        if (auto s = dm.OpenServer(server); !s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.message));
            return 1;
        }
    } else {
        dm.OpenFile(QString::fromStdString(dir + "/catalogue.sqlite"));
    }
    QSqlDatabase& db = dm.database();
    fillCatalogue(db, count, artists);
    QSqlQuery analyse(db);
    // Gathers the statistics the query planner uses to choose its indexes. It has to follow the
    // filling, as it looks at the rows present, and precede the timings, which would otherwise
    // measure plans made without them.
    analyse.exec("ANALYZE");
    analyse.finish();

    CatalogueTreeModel tree;
    int nodes = 0;
    const Timing open = timeOf(runs, [&] {
        // Made anew in each run, so each one pays for reading the whole tree as well as for
        // filling the model.
        cataloguebrowse::NormalTree read;
        cataloguebrowse::ReadNormalTree(db, read);
        tree.FillNormal(read);
        nodes = tree.NodeCount();
    });
    int values = 0;
    const Timing view = timeOf(runs, [&] {
        QStringList read;
        // All artist names that fillCatalogue makes begin with "Artist", so there are names under
        // the letter asked for.
        cataloguebrowse::ReadViewValues(db, *cataloguebrowse::FindValueView("Artist"),
                                        cataloguebrowse::ValueFilter::Letter, 'A', read);
        tree.FillValues(read, 11);
        values = tree.rowCount();
    });
    TMP3ListModel list(TLvMode::lmDBE);
    list.SetLayout(resultLayout());
    // Half the number of full folders, used as a folder id: 100,000 records give 1000 / 2 = 500.
    const int middleFolder = count / 100 / 2;
    int folderRows = 0;
    const Timing folder = timeOf(runs, [&] {
        // The records are appended, so without this each run would add its rows to those of the
        // run before and the list would keep growing. Clearing is part of the time measured.
        list.Clear();
        cataloguerecords::AppendRecords(db, cataloguerecords::FolderRecords(db, middleFolder),
                                        list, folderRows);
    });
    int found = 0;
    const Timing search = timeOf(runs, [&] {
        cataloguerecords::RecordQuery query;
        // With the default counts 2000 records have "Zephyr" in their artist, and 1142 of those
        // have a year from 1995 on, so both conditions cut the result down.
        cataloguesearch::BuildAdvancedSearch(
            db, {{"Artist", "=", "*zephyr*", "AND"}, {"Year", ">=", "1995"}}, query);
        list.Clear();
        cataloguerecords::AppendRecords(db, query, list, found);
    });
    std::printf("Database Explorer on %d records in %d folders, %d artists; statement and model "
                "fill, ms, best / median of %d, wall clock and processor time:\n",
                count, (count + 99) / 100, artists, runs);
    auto line = [](const char* what, const Timing& t) {
        std::printf("  %-52s %6.1f / %6.1f   cpu %6.1f / %6.1f\n", what, t.best, t.median,
                    t.cpuBest, t.cpuMedian);
    };
    line(qPrintable(QString("open, Normal View tree filled (%1 nodes)").arg(nodes)), open);
    line(qPrintable(QString("Artist View, filter \"A\" (%1 groups)").arg(values)), view);
    line(qPrintable(QString("one folder's records (%1 rows)").arg(folderRows)), folder);
    line(qPrintable(QString("search artist contains X AND year >= Y (%1 rows)").arg(found)),
         search);
    if (connection.isEmpty()) {
        // The catalogue file copied whole by the online backup, as "Backup Data..." does.
        const QString file = QString::fromStdString(dir + "/catalogue.sqlite");
        // Three runs, each to the same target path, while dm still has the source open.
        const Timing backup = timeOf(3, [&] {
            cataloguecopy::CopyCatalogueFile(file, QString::fromStdString(dir + "/backup.sqlite"));
        });
        line("backup of the catalogue file", backup);
    } else {
        std::printf("  (on the PostgreSQL server %s)\n", qPrintable(server.Describe()));
        // PostgreSQL refuses a plain drop while a session is connected, so the catalogue's own
        // connection is closed first; FORCE ends any other session still on that database.
        dm.Close();
        onServer(server, "DROP DATABASE IF EXISTS " + server.database + " WITH (FORCE)");
    }
    // With a file catalogue dm is still open at this point; Linux lets an open file be removed and
    // frees its space once it is closed.
    std::filesystem::remove_all(dir);
    return 0;
}
