// The incremental alias sync (only files whose size or modification time changed are read)
// against the full sync of the same alias, in the same run, on two corpora:
//   synthetic  the benchmarks' small corpus (corpus.h): tiny files, a tag of a few hundred
//              bytes, 4 audio frames by default;
//   music      files shaped like a real library's: an ID3v2.3 tag of a few KB (text frames,
//              comment, replay-gain texts, padding), a cover picture in one file of three,
//              lyrics in one of ten, 3 to 7 minutes of 128-320 kbit/s MPEG audio, an ID3v1
//              tag on most. The audio between its first 32 KB and its last 8 KB is a hole
//              (a sparse file): a sync reads the tag, the first frames (the frame search and
//              the Xing/VBRI header) and the end (ID3v1, Lyrics3 footer), never the middle, so
//              it reads the same bytes as on a real file while the corpus stays small on disc.
// Warm: the files were read just before (by adding the alias). Cold: before each timed sync the
// pages of every corpus file and of the catalogue are dropped (posix_fadvise DONTNEED, these
// files only, not the machine's cache); folder and inode metadata stay cached, as after any
// recent listing.
#include "bench_util.h"
#include "corpus.h"

#include "catalogue/catalogue_scan.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/file_record_reader.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace {

using namespace corpus_bytes;

double secondsOf(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return timer.nsecsElapsed() / 1e9;
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

std::string words(std::mt19937& rng, std::size_t count)
{
    static const char* const pool[] = {"night", "river", "golden", "heart", "city", "blue",
                                       "summer", "light", "dance", "road", "fire", "dream",
                                       "love", "stone", "morning", "rain"};
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += pool[rng() % std::size(pool)];
    }
    return out;
}

// A tag as taggers and rippers leave it: the usual texts, a comment, replay gain, an encoder,
// a picture in one file of three, lyrics in one of ten, 1 to 4 KB of padding.
Bytes musicTag(std::size_t index, std::mt19937& rng)
{
    Bytes frames;
    const std::size_t album = index / 12;
    textFrame(frames, "TIT2", words(rng, 1 + rng() % 4));
    textFrame(frames, "TPE1", "Artist " + std::to_string(album % 700));
    textFrame(frames, "TPE2", "Artist " + std::to_string(album % 700));
    textFrame(frames, "TALB", "Album " + std::to_string(album) + " " + words(rng, 2));
    textFrame(frames, "TRCK", std::to_string(index % 12 + 1) + "/12");
    textFrame(frames, "TPOS", "1/1");
    textFrame(frames, "TYER", std::to_string(1960 + album % 60));
    textFrame(frames, "TCON", "(" + std::to_string(album % 148) + ")");
    textFrame(frames, "TCOM", "Composer " + std::to_string(album % 300));
    textFrame(frames, "TENC", "encoder 3.100");
    textFrame(frames, "TSSE", "LAME 3.100 -V2");
    textFrame(frames, "TLEN", std::to_string(180000 + rng() % 240000));
    for (const char* gain : {"replaygain_track_gain", "replaygain_album_gain"}) {
        Bytes txxx{0};
        const std::string text = std::string(gain) + '\0' + "-7.12 dB";
        txxx.insert(txxx.end(), text.begin(), text.end());
        frame(frames, "TXXX", txxx);
    }
    Bytes comm{0, 'e', 'n', 'g', 0};
    const std::string comment = words(rng, 3 + rng() % 30);
    comm.insert(comm.end(), comment.begin(), comment.end());
    frame(frames, "COMM", comm);
    if (index % 10 == 4) {
        Bytes uslt{0, 'e', 'n', 'g', 0};
        const std::string lyrics = words(rng, 200 + rng() % 400);
        uslt.insert(uslt.end(), lyrics.begin(), lyrics.end());
        frame(frames, "USLT", uslt);
    }
    if (index % 3 == 0) {
        Bytes apic{0};
        const std::string mime = "image/jpeg";
        apic.insert(apic.end(), mime.begin(), mime.end());
        apic.push_back(0);
        apic.push_back(3); // front cover
        apic.push_back(0);
        apic.push_back(0xFF);
        apic.push_back(0xD8);
        const std::size_t pictureSize = 20000 + rng() % 100000;
        for (std::size_t i = 0; i < pictureSize; ++i)
            apic.push_back(static_cast<std::uint8_t>(rng()));
        frame(frames, "APIC", apic);
    }
    frames.resize(frames.size() + 1024 * (1 + rng() % 4), 0);
    Bytes tag{'I', 'D', '3', 3, 0, 0};
    const auto size = static_cast<std::uint32_t>(frames.size());
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.push_back(static_cast<std::uint8_t>((size >> shift) & 0x7f));
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

// MPEG-1 Layer III frames at 44100 Hz, joint stereo, of the given bitrate index, for about
// bytes bytes.
Bytes audioFrames(int bitrateIndex, std::size_t bytes, std::mt19937& rng)
{
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    Bytes out;
    out.reserve(bytes + 1500);
    std::size_t n = 0;
    double rest = 0;
    while (out.size() < bytes) {
        // Padding keeps the average frame length exact, as encoders do.
        const double exact = 144.0 * kbps[bitrateIndex] * 1000 / 44100;
        rest += exact - static_cast<int>(exact);
        const bool padded = rest >= 1;
        if (padded)
            rest -= 1;
        const std::size_t length = static_cast<std::size_t>(exact) + (padded ? 1 : 0);
        const std::size_t at = out.size();
        out.resize(at + length);
        out[at] = 0xff;
        out[at + 1] = 0xfb;
        out[at + 2] = static_cast<std::uint8_t>((bitrateIndex << 4) | (padded ? 0x02 : 0));
        out[at + 3] = 0x64;
        for (std::size_t k = 4; k < length; ++k)
            out[at + k] = static_cast<std::uint8_t>(rng() & 0x7f);
        ++n;
    }
    return out;
}

Bytes id3v1(std::size_t index)
{
    Bytes r(128, 0);
    const std::string head = "TAGTitle " + std::to_string(index);
    std::copy(head.begin(), head.end(), r.begin());
    r[126] = static_cast<std::uint8_t>(index % 12 + 1);
    r[127] = static_cast<std::uint8_t>(index % 148);
    return r;
}

std::vector<std::string> makeMusicCorpus(const std::string& root, std::size_t count,
                                         std::size_t perFolder)
{
    std::mt19937 rng(1234);
    static const int bitrates[] = {9, 11, 13, 14}; // 128, 192, 256, 320 kbit/s
    static const int kbps[] = {128, 192, 256, 320};
    std::vector<std::string> files;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string folder = root + "/artist" + std::to_string(i / perFolder / 10) +
                                   "/album" + std::to_string(i / perFolder);
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + std::to_string(i % perFolder + 1) + " - track " +
                                 std::to_string(i) + ".mp3";
        const int which = static_cast<int>(rng() % 4);
        const std::size_t seconds = 180 + rng() % 240;
        const std::size_t audioSize = seconds * static_cast<std::size_t>(kbps[which]) * 125;
        const Bytes tag = musicTag(i, rng);
        const Bytes head = audioFrames(bitrates[which], 32 * 1024, rng);
        const Bytes tail = audioFrames(bitrates[which], 8 * 1024, rng);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            continue;
        bool ok = ::write(fd, tag.data(), tag.size()) == static_cast<ssize_t>(tag.size()) &&
                  ::write(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size());
        // The middle of the audio is never read by a sync: leave it a hole.
        const auto hole = static_cast<off_t>(audioSize - std::min(audioSize, head.size() + tail.size()));
        ok = ok && ::lseek(fd, hole, SEEK_CUR) >= 0 &&
             ::write(fd, tail.data(), tail.size()) == static_cast<ssize_t>(tail.size());
        if (i % 4 != 3) {
            const Bytes v1 = id3v1(i);
            ok = ok && ::write(fd, v1.data(), v1.size()) == 128;
        }
        ::close(fd);
        if (ok)
            files.push_back(path);
    }
    ::sync();
    return files;
}

// Drops the cached pages of these files (theirs only); dirty pages are written first.
void dropPages(const std::vector<std::string>& files)
{
    for (const std::string& path : files) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0)
            continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

struct Figures
{
    std::vector<double> full, incremental;
    double first = 0;
    int read = 0, kept = 0;
};

Figures measure(const std::string& dir, const std::vector<std::string>& files,
                std::size_t changed, int runs, bool cold, int profileRuns)
{
    Figures figures;
    const std::string catalogue = dir + (cold ? "/cold.sqlite" : "/warm.sqlite");
    std::vector<std::string> dropped = files;
    for (const char* suffix : {"", "-wal", "-shm"})
        dropped.push_back(catalogue + suffix);
    TdmOrvane dm;
    dm.OpenFile(QString::fromStdString(catalogue));
    CatalogueScan scan(dm, makeFileRecordReader());
    scan.AddCollection("Bench");
    scan.AddAlias(1, "Bench", QString::fromStdString(dir + "/music/"), "All", 1);
    const int aid = scan.lastAliasId();
    // The first incremental sync has no stamps yet: it reads every file once.
    if (cold)
        dropPages(dropped);
    figures.first = secondsOf([&] { scan.SyncAlias(aid, CatalogueScan::SyncMode::Incremental); });
    if (profileRuns > 0) {
        // For a profiler: only unchanged incremental syncs.
        for (int i = 0; i < profileRuns; ++i)
            figures.incremental.push_back(
                secondsOf([&] { scan.SyncAlias(aid, CatalogueScan::SyncMode::Incremental); }));
        return figures;
    }
    static long stamp = 1700000000;
    for (int run = 0; run < runs; ++run) {
        if (cold)
            dropPages(dropped);
        figures.full.push_back(secondsOf([&] { scan.SyncAlias(aid); }));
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
        if (cold)
            dropPages(dropped);
        figures.incremental.push_back(
            secondsOf([&] { scan.SyncAlias(aid, CatalogueScan::SyncMode::Incremental); }));
        figures.read = scan.lastSyncCounts().read;
        figures.kept = scan.lastSyncCounts().kept;
    }
    return figures;
}

void report(const char* corpus, const char* cache, std::size_t files, const Figures& f)
{
    const double fullBest = *std::min_element(f.full.begin(), f.full.end());
    const double incBest = *std::min_element(f.incremental.begin(), f.incremental.end());
    const double fullMedian = bench::median(f.full);
    const double incMedian = bench::median(f.incremental);
    std::printf("  %-9s %-4s full %7.3f s (median %7.3f, %6.1f us/file)  incremental %6.3f s "
                "(median %6.3f, %5.2f us/file; %d read, %d kept)  ratio %5.2f%% (medians "
                "%5.2f%%)  first incremental %6.3f s\n",
                corpus, cache, fullBest, fullMedian, 1e6 * fullBest / files, incBest, incMedian,
                1e6 * incBest / files, f.read, f.kept, 100 * incBest / fullBest,
                100 * incMedian / fullMedian, f.first);
    std::fflush(stdout);
}

} // namespace

int runSyncBench(int argc, char** argv)
{
    const std::size_t count = std::stoul(bench::option(argc, argv, "--files", "50000"));
    const std::size_t changed = std::stoul(bench::option(argc, argv, "--changed", "100"));
    const int runs = std::max(1, std::stoi(bench::option(argc, argv, "--runs", "3")));
    const std::string corpusOption = bench::option(argc, argv, "--corpus", "both");
    const std::string cacheOption = bench::option(argc, argv, "--cache", "warm");
    const int profileRuns = std::stoi(bench::option(argc, argv, "--profile", "0"));
    std::printf("sync: %zu files, %zu changed between the syncs, best of %d runs; load average "
                "%s\n",
                count, changed, runs, loadAverage().c_str());
    for (const std::string corpus : {"synthetic", "music"}) {
        if (corpusOption != "both" && corpusOption != corpus)
            continue;
        const std::string dir = bench::makeTempFolder("sync");
        std::vector<std::string> files;
        if (corpus == "synthetic") {
            CorpusOptions options;
            options.files = count;
            options.framesPerFile = std::stoul(bench::option(argc, argv, "--frames", "4"));
            files = makeCorpus(dir + "/music", options);
        } else {
            files = makeMusicCorpus(dir + "/music", count, 12);
        }
        for (const std::string cache : {"warm", "cold"}) {
            if (cacheOption != "both" && cacheOption != cache)
                continue;
            // Adding the alias reads what every sync reads, warming the cache for the runs; the
            // small synthetic files are read whole besides, as the other benchmarks do.
            if (cache == "warm" && corpus == "synthetic")
                warmCache(files);
            const Figures f = measure(dir, files, changed, runs, cache == "cold", profileRuns);
            if (profileRuns > 0) {
                std::printf("  %s %s: %d unchanged incremental syncs, best %.3f s\n",
                            corpus.c_str(), cache.c_str(), profileRuns,
                            *std::min_element(f.incremental.begin(), f.incremental.end()));
                continue;
            }
            report(corpus.c_str(), cache.c_str(), files.size(), f);
        }
        std::filesystem::remove_all(dir);
    }
    std::printf("  load average after: %s\n", loadAverage().c_str());
    return 0;
}
