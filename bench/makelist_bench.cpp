/*
 * Times the writing of plain text and HTML lists, once from records in a catalogue database and
 * once from MP3 files on disk. Two kinds of source feed the same two writers: the record bench
 * fills a new catalogue and lists its rows, while the file bench generates a corpus and compares
 * each list with merely loading the files. Output goes to a temporary folder, which is removed
 * after the results are printed.
 */
#include "bench_util.h"
#include "corpus.h"

#include "catalogue/dm_orvane.h"
#include "catalogue/scoped_transaction.h"
#include "listmaking/catalogue_list_source.h"
#include "listmaking/list_fields.h"
#include "listmaking/list_source.h"
#include "listmaking/list_writers.h"
#include "tags/mp3/mp3_object.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <QVariant>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ctime>

namespace {

// The best of runs of fn in this thread's processor time, which other programs on the machine
// do not lengthen (the wall clock of a busy machine does).
double bestProcessorSeconds(int runs, const std::function<void()>& fn)
{
    // Larger than any real time, so the first run replaces it; with no runs it is returned as it
    // stands.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        timespec start{}, end{};
        // This clock counts only the calling thread, so work fn hands to other threads does not
        // show.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
        fn();
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
        // The nanosecond part may be negative and still adds up: from 1.9 s to 2.1 s is 1 - 0.8 =
        // 0.2 s.
        best = std::min(best, double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9);
    }
    return best;
}

PlainTemplate plainTemplate()
{
    // The captions here are spelled differently from those in the record bench, which has "Track"
    // and "Song length" for "Current Track" and "Song Length".
    PlainTemplate plain;
    plain.header = {"Songs"};
    plain.rows = {{"Current Track", "", ". "}, {"Artist", ". ", ""}, {"Title", " - ", ""},
                  {"Album", " [", "]"}, {"Song Length", " (", ")"}, {"Bitrate (incl. kBPS)", ", ", ""}};
    return plain;
}

HtmlTemplate htmlTemplate()
{
    HtmlTemplate html;
    html.classes = DefaultCssClasses();
    for (const char* field : {"Current Track", "Artist", "Title", "Album", "Song Length", "Genre"})
        html.rows.append({field, "Default", "", "", field});
    return html;
}

// count records in one folder of one alias: the ids, files and alias names of the list.
QList<CatalogueListRecord> fillRecords(QSqlDatabase& db, int count)
{
    // One transaction spans all the inserts, so the database need not commit each record by
    // itself.
    ScopedTransaction t(db);
    QSqlQuery q(db);
    q.exec("INSERT INTO tblCollection (name) VALUES ('Bench')");
    // The literal ids 1 here and in the next insert rely on a new catalogue, where the first
    // collection and the first alias get id 1. The folder id is read back instead.
    q.exec("INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx) "
           "VALUES (1, 'Disk', '/music/', 0, 1)");
    q.exec("INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) "
           "VALUES (1, -1, 'All', 'All', 1)");
    const int folder = q.lastInsertId().toInt();
    QSqlQuery record(db);
    // Prepared once and run for each record. The seven bound values must follow the order of the
    // question marks; track comes last, after the fixed values.
    record.prepare("INSERT INTO tblDetail (pid, filename, artist, title, album, year, songlength, "
                   "bitrate, frequency, vbr_cbr, genre, track, cd) VALUES (?, ?, ?, ?, ?, ?, "
                   "'03:30', 192, 44100, 0, 'Rock', ?, '1')");
    QList<CatalogueListRecord> records;
    for (int i = 0; i < count; ++i) {
        const QString name = QString("track%1.mp3").arg(i);
        record.addBindValue(folder);
        record.addBindValue(name);
        // The ampersand here and the angle brackets in the title are characters that HTML has to
        // escape, so the page writer meets them in each record. Artists repeat after 5000 records,
        // titles do not.
        record.addBindValue(QString("Artist %1 & Co").arg(i % 5000));
        record.addBindValue(QString("Title <%1>").arg(i));
        record.addBindValue(QString("Album %1").arg(i / 12));
        record.addBindValue(QString::number(1970 + i % 50));
        record.addBindValue(QString::number(i % 12 + 1));
        record.exec();
        // The path joins the alias's mappath, the folder name and the file name as inserted above.
        // The id must be read before the next insert changes it.
        records.append({"/music/All/" + name, "Disk", record.lastInsertId().toInt()});
    }
    t.commit();
    return records;
}

} // namespace

// Lists of catalogue records: a text and an HTML list of many records, timed and with the peak
// memory they add beyond the record list itself.
int runRecordListBench(int argc, char** argv)
{
    const int count = std::stoi(bench::option(argc, argv, "--records", "100000"));
    const std::string dir = bench::makeTempFolder("recordlist");
    TdmOrvane dm;
    if (!dm.OpenFile(QString::fromStdString(dir) + "/bench.sqlite")) {
        std::fprintf(stderr, "cannot make the catalogue\n");
        return 1;
    }
    // Built before the first memory reading, so the record list and the inserts are not counted as
    // growth.
    const QList<CatalogueListRecord> records = fillRecords(dm.database(), count);
    PlainTemplate plain;
    plain.rows = {{"Track", "", ". "}, {"Artist", "", " - "}, {"Title", "", ""},
                  {"Album", " [", "]"}, {"Song length", " (", ")"}};
    HtmlTemplate html;
    html.classes = DefaultCssClasses();
    for (const char* field : {"Track", "Artist", "Title", "Album", "Song length", "Year"})
        html.rows.append({field, "Default", "", "", field});
    SilentProgress progress;
    const QString out = QString::fromStdString(dir) + "/list";
    const long before = bench::peakRssKb();
    QElapsedTimer timer;
    timer.start();
    bool plainOk = false, htmlOk = false;
    const double plainCpu = bestProcessorSeconds(1, [&] {
        // The source is made inside the timed function, so setting it up and reading from it count
        // towards the list's time. The HTML run makes its own and starts from the first record
        // again.
        CatalogueListSource source(dm.database(), records);
        plainOk = WritePlainList(out + ".txt", source, plain, progress).ok();
    });
    // Wall time is read outside the processor measurement, so it also includes waiting, for
    // instance for the disk.
    const double plainSeconds = timer.nsecsElapsed() / 1e9;
    timer.restart();
    const double htmlCpu = bestProcessorSeconds(1, [&] {
        CatalogueListSource source(dm.database(), records);
        htmlOk = WriteHtmlPage(out + ".html", source, html, progress, PageHead::WithoutGenerator)
                     .ok();
    });
    const double htmlSeconds = timer.nsecsElapsed() / 1e9;
    // Read once after both lists, so the growth is that of the two together.
    const long after = bench::peakRssKb();
    std::printf("record lists: %d records, plain list %.3f s (processor %.3f s)%s, HTML page %.3f "
                "s (processor %.3f s)%s (target < 2 s each); peak memory grew by %ld kB while "
                "writing\n",
                count, plainSeconds, plainCpu, plainOk ? "" : " (failed)", htmlSeconds, htmlCpu,
                htmlOk ? "" : " (failed)", after - before);
    std::filesystem::remove_all(dir);
    // A list that fails still has its time printed, marked as failed, and makes the result 1.
    return plainOk && htmlOk ? 0 : 1;
}

// A text and an HTML list of files from disk against reading the same files alone.
int runMakelistBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(bench::option(argc, argv, "--files", "10000"));
    const std::string dir = bench::makeTempFolder("makelist");
    const std::vector<std::string> files = makeCorpus(dir, options);
    QStringList names;
    for (const auto& f : files)
        names.append(QString::fromStdString(f));
    warmCache(files);

    std::size_t checksum = 0;
    SilentProgress progress;
    const QString out = QString::fromStdString(dir) + "/list";
    // The order matters: entry 0 is the reading alone that the ratios divide by, 1 the plain list
    // and 2 the HTML page.
    const std::function<void()> work[] = {
        [&] {
            for (const auto& f : files) {
                TMP3Object mp3;
                mp3.LoadFromFile(f, true);
                checksum += mp3.GetArtist().size();
            }
        },
        [&] {
            FileListSource source(names, TMP3Options{});
            // Adds 1 when the list was written and 0 when not, so a failure shows only in the
            // checksum.
            checksum += WritePlainList(out + ".txt", source, plainTemplate(), progress).ok();
        },
        [&] {
            FileListSource source(names, TMP3Options{});
            checksum += WriteHtmlPage(out + ".html", source, htmlTemplate(), progress).ok();
        },
    };
    // The three take turns, so that each meets the same state of the machine; the best of five
    // turns counts, in wall clock and in this thread's processor time.
    double wall[3] = {1e300, 1e300, 1e300};
    // Indexed like work, as is wall.
    double cpu[3] = {1e300, 1e300, 1e300};
    for (int turn = 0; turn < 5; ++turn)
        for (int k = 0; k < 3; ++k) {
            QElapsedTimer timer;
            timer.start();
            // One run per call, since the best is kept here across the turns. The two minimums are
            // independent, so wall and processor time may come from different turns.
            cpu[k] = std::min(cpu[k], bestProcessorSeconds(1, work[k]));
            wall[k] = std::min(wall[k], timer.nsecsElapsed() / 1e9);
        }
    // With 2.0 s for reading alone and 2.5 s for a list the ratio is 1.25, within the target.
    std::printf("makelist: %zu files, wall clock: reading alone %.3f s, plain list %.3f s (ratio "
                "%.2f), HTML page %.3f s (ratio %.2f) (target <= 1.30)\n",
                files.size(), wall[0], wall[1], wall[1] / wall[0], wall[2], wall[2] / wall[0]);
    std::printf("makelist: processor time: reading alone %.3f s, plain list %.3f s (ratio %.2f), "
                "HTML page %.3f s (ratio %.2f)\n",
                cpu[0], cpu[1], cpu[1] / cpu[0], cpu[2], cpu[2] / cpu[0]);
    // Printing the sum keeps the loaded artists and write results in use.
    std::printf("(checksum %zu)\n", checksum);
    std::filesystem::remove_all(dir);
    return 0;
}
