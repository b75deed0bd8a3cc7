// Two benchmarks of features that read what older programs left behind:
//   sync      the incremental alias sync (only files whose size or time changed are read)
//             against the full sync of the same alias, in the same run;
//   encoding  the code-page guess over short tag texts.
#include "bench_util.h"
#include "corpus.h"

#include "catalogue/catalogue_scan.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"
#include "tools/encoding/codepage_detector.h"

#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace {

double secondsOf(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int runSyncBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(bench::option(argc, argv, "--files", "50000"));
    options.framesPerFile = std::stoul(bench::option(argc, argv, "--frames", "4"));
    const std::size_t changed = std::stoul(bench::option(argc, argv, "--changed", "100"));
    const int runs = std::stoi(bench::option(argc, argv, "--runs", "3"));
    const std::string dir = bench::makeTempFolder("sync");
    const std::vector<std::string> files = makeCorpus(dir + "/music", options);
    warmCache(files);

    TdmOrvane dm;
    dm.OpenFile(QString::fromStdString(dir + "/catalogue.sqlite"));
    CatalogueScan scan(dm, makeFileRecordReader());
    scan.AddCollection("Bench");
    scan.AddAlias(1, "Bench", QString::fromStdString(dir + "/music/"), "All", 1);
    const int aid = scan.lastAliasId();
    // The first incremental sync has no stamps yet: it reads every file once.
    const double first =
        secondsOf([&] { scan.SyncAlias(aid, CatalogueScan::SyncMode::Incremental); });

    double full = 1e100, incremental = 1e100;
    int read = 0;
    long stamp = 1700000000;
    for (int run = 0; run < runs; ++run) {
        full = std::min(full, secondsOf([&] { scan.SyncAlias(aid); }));
        // Files retagged in place: the same size, a new modification time, spread over the
        // alias.
        ++stamp;
        for (std::size_t i = 0; i < changed && i < files.size(); ++i) {
            const std::string& f = files[i * files.size() / changed];
            const struct utimbuf times
            {
                stamp, stamp
            };
            ::utime(f.c_str(), &times);
        }
        incremental =
            std::min(incremental,
                     secondsOf([&] { scan.SyncAlias(aid, CatalogueScan::SyncMode::Incremental); }));
        read = scan.lastSyncCounts().read;
    }
    std::printf("sync: %zu files in %zu folders, %zu changed\n", files.size(),
                (files.size() + options.filesPerFolder - 1) / options.filesPerFolder, changed);
    std::printf("  full sync:                    %.3f s\n", full);
    std::printf("  first incremental (no stamps): %.3f s\n", first);
    std::printf("  incremental sync:              %.3f s (%d files read)\n", incremental, read);
    std::printf("  incremental / full: %.2f%%\n", 100.0 * incremental / full);
    std::filesystem::remove_all(dir);
    return 0;
}

int runEncodingBench(int argc, char** argv)
{
    const int count = std::stoi(bench::option(argc, argv, "--texts", "100000"));
    const QStringList samples = {"Группа крови",           "Звезда по имени Солнце",
                                 "Dvořák Slovanské tance", "Μίκης Θεοδωράκης",
                                 "Crème brûlée",           "さくら",
                                 "月亮代表我的心"};
    const CodePage pages[] = {CodePage::Windows1251, CodePage::Koi8R,  CodePage::Windows1250,
                              CodePage::Windows1253, CodePage::Latin1, CodePage::ShiftJis,
                              CodePage::Gbk};
    QList<QByteArray> texts;
    for (int i = 0; i < samples.size(); ++i)
        texts.append(EncodeText(samples[i], pages[i]).value_or(QByteArray()));
    int guessed = 0;
    const double seconds = secondsOf([&] {
        for (int i = 0; i < count; ++i)
            guessed += DetectCodePage(texts[i % texts.size()]).page != CodePage::Latin1;
    });
    std::printf("encoding: %d texts guessed in %.3f s (%.0f texts/s, %d not Latin-1)\n", count,
                seconds, count / seconds, guessed);
    return 0;
}
