#include "bench_util.h"
#include "corpus.h"

#include "catalogue/catalogue_scan.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"
#include "catalogue/scoped_transaction.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QVariant>
#include <cstring>
#include <filesystem>

namespace {

double millisecondsOf(QSqlDatabase& db, const QString& sql, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    rows = 0;
    while (q.next())
        ++rows;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int runScanBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(bench::option(argc, argv, "--files", "5000"));
    std::string dir = bench::makeTempFolder("scan");
    std::vector<std::string> files = makeCorpus(dir + "/music", options);
    warmCache(files);
    CatalogueRecordReader reader = makeFileRecordReader();

    // Alternate the two so that both see the same machine; keep the best of each.
    double readOnly = 1e100;
    double scan = 1e100;
    for (int run = 0; run < 5; ++run) {
        readOnly = std::min(readOnly, bench::bestSeconds(1, [&] {
            for (const auto& f : files) {
                CatalogueRecord r;
                QString error;
                reader(QString::fromStdString(f), r, error);
            }
        }));
        // A new catalogue with its collection, made outside the timing: the scan is timed.
        TdmOrvane dm;
        dm.OpenFile(QString::fromStdString(dir + "/catalogue" + std::to_string(run) + ".sqlite"));
        CatalogueScan s(dm, reader);
        s.AddCollection("Bench");
        scan = std::min(scan, bench::bestSeconds(1, [&] {
            s.AddAlias(1, "Bench", QString::fromStdString(dir + "/music/"), "All", 1);
        }));
    }
    std::printf("scan: %zu files in %zu folders\n", files.size(),
                (files.size() + options.filesPerFolder - 1) / options.filesPerFolder);
    std::printf("  reading the records alone: %.2f s (%.0f files/s)\n", readOnly,
                files.size() / readOnly);
    std::printf("  scan into a new alias:     %.2f s (%.0f files/s)\n", scan, files.size() / scan);
    std::printf("  scan / read: %.2fx\n", scan / readOnly);
    std::filesystem::remove_all(dir);
    return 0;
}

int runRecordsBench(int argc, char** argv)
{
    const int count = std::stoi(bench::option(argc, argv, "--count", "100000"));
    const int perFolder = 100;
    std::string dir = bench::makeTempFolder("records");
    TdmOrvane dm;
    dm.OpenFile(QString::fromStdString(dir + "/catalogue.sqlite"));
    QSqlDatabase& db = dm.database();
    {
        ScopedTransaction t(db);
        QSqlQuery q(db);
        q.exec("INSERT INTO tblCollection (name) VALUES ('Bench')");
        q.exec("INSERT INTO tblAlias (cid, name, mappath) VALUES (1, 'All', '/music/')");
        QSqlQuery folder(db), record(db);
        folder.prepare("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) "
                       "VALUES (1, ?, ?, ?, 1)");
        record.prepare("INSERT INTO tblDetail (pid, filename, artist, title, album, tags, "
                       "albumsortorder, bitrate) VALUES (?, ?, ?, ?, ?, 3, ?, 128)");
        int folderId = 0;
        for (int i = 0; i < count; ++i) {
            if (i % perFolder == 0) {
                QString name = QString("folder%1").arg(i / perFolder);
                folder.addBindValue(folderId == 0 ? -1 : (i / perFolder % 10 == 0 ? -1 : folderId));
                folder.addBindValue(name);
                folder.addBindValue(name);
                folder.exec();
                folderId = folder.lastInsertId().toInt();
            }
            QString album = QString("Album %1").arg(i / 12);
            record.addBindValue(folderId);
            record.addBindValue(QString("track%1.mp3").arg(i));
            record.addBindValue(QString("Artist %1").arg(i % 997));
            record.addBindValue(QString("Title %1").arg(i));
            record.addBindValue(album);
            record.addBindValue(album);
            record.exec();
        }
        t.commit();
    }
    int rows = 0;
    double tree = millisecondsOf(db, "SELECT * FROM tblTree WHERE parentid<>-2 ORDER BY id", rows);
    int treeRows = rows;
    int middle = count / perFolder / 2;
    double folder = millisecondsOf(
        db,
        QString("SELECT tblAlias.name, tblDetail.* FROM tblAlias INNER JOIN (tblTree INNER JOIN "
                "tblDetail ON tblTree.id = tblDetail.pid) ON tblAlias.aid = tblTree.aid WHERE "
                "(((tblTree.id)=%1));")
            .arg(middle),
        rows);
    std::printf("records: %d records in %d folders\n", count, treeRows);
    std::printf("  Normal View tree statement: %.1f ms (%d rows)\n", tree, treeRows);
    std::printf("  one folder's records:       %.1f ms (%d rows)\n", folder, rows);
    std::filesystem::remove_all(dir);
    return 0;
}
