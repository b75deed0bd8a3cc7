// The advanced tag editor over a series of files: the logic time to show each file when
// stepping through 1,000 of them ("&Next" with and without an edit), and what "&All" writes
// when every tag fits in place.
#include "bench_util.h"
#include "corpus.h"

#include "explorer/ate_session.h"
#include "tagging/tag_commit.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <sys/stat.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The cast to a floating-point count keeps the fraction, so a step of 250 microseconds comes out
// as 0.25 and not as 0.
double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Figures
{
    double mean = 0, p95 = 0, max = 0;
};

// Takes its values by copy, so the sort leaves the caller's list in the order the files were
// shown. An empty list gives zeros, which also keeps the division and back() below from running on
// nothing.
Figures figures(std::vector<double> v)
{
    Figures f;
    if (v.empty())
        return f;
    std::sort(v.begin(), v.end());
    f.mean = std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
    // The index is rounded down: 1000 values give 950, and 20 values give 19, the largest one.
    f.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    f.max = v.back();
    return f;
}

void print(const char* what, const Figures& f)
{
    std::printf("  %-34s mean %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", what, f.mean, f.p95, f.max);
}

// Tells an in-place write from a replacement: a file written in place keeps its inode, while a new
// file moved over the old name brings another. A failed stat gives 0.
std::uint64_t inodeOf(const std::string& file)
{
    struct stat st
    {
    };
    return ::stat(file.c_str(), &st) == 0 ? std::uint64_t(st.st_ino) : 0;
}

} // namespace

int runAteBench(int argc, char** argv)
{
    CorpusOptions options;
    options.files = std::stoul(bench::option(argc, argv, "--files", "1000"));
    const std::string dir = bench::makeTempFolder("ate");
    const std::vector<std::string> files = makeCorpus(dir + "/music", options);
    warmCache(files);

    AteOptions ate;
    // The corpus is version 3: written as version 3, an edit of the same length fits in place.
    ate.mp3.WriteVersion3 = true;
    ate.cacheFolder = QString::fromStdString(dir + "/cache/");
    std::filesystem::create_directories(dir + "/cache");

    // Stepping through without an edit: what "&Next" costs per file shown.
    std::vector<double> shown;
    {
        AteSession session(ate);
        for (const auto& f : files)
            session.AddFile(QString::fromStdString(f));
        AteCarry carry;
        for (int i = 0; i < session.Count(); ++i) {
            const auto start = Clock::now();
            bool wrote = false;
            // The cache step comes before the load, as it handles the file still on show.
            // carry.shown goes in just as the last Load left it, so the session must find no
            // change and leave wrote false; a true value ends the benchmark with status 1.
            session.CacheCurrent(carry.shown, true, true, wrote);
            session.Load(i, carry, i == 0, carry.shown);
            shown.push_back(ms(Clock::now() - start));
            if (wrote) {
                std::fprintf(stderr, "file %d was cached without an edit\n", i);
                return 1;
            }
        }
    }
    // Stepping with an edit on every file: the edit is cached when moving on.
    std::vector<double> edited;
    // A second session over the same files, so that the edits below don't start from what the
    // first one had loaded.
    AteSession session(ate);
    for (const auto& f : files)
        session.AddFile(QString::fromStdString(f));
    AteValues form;
    // Goes one step past the last file, because an edit is cached only when moving on. With 1000
    // files there are 1001 timings: the first only loads, the last only caches.
    for (int i = 0; i <= session.Count(); ++i) {
        const auto start = Clock::now();
        if (i > 0) {
            // Overwriting one character leaves the title's length as it was, which the in-place
            // figures of "&All" rely on. The edit must also be noticed: a call that succeeds
            // without setting wrote counts as a failure.
            form[AteField::Title].text[0] = QChar('t');
            bool wrote = false;
            if (!session.CacheCurrent(form, true, true, wrote).ok() || !wrote) {
                std::fprintf(stderr, "caching file %d failed\n", i);
                return 1;
            }
        }
        if (i < session.Count())
            session.Load(i, {}, i == 0, form);
        edited.push_back(ms(Clock::now() - start));
    }

    // "&All": every cached file written.
    std::vector<std::uint64_t> inodes;
    std::uint64_t tagBytes = 0, fileBytes = 0;
    // Inodes and sizes are taken before anything is written and outside the timed part. A negative
    // tag size is raised to 0, as it would otherwise wrap to a huge number in the unsigned sum.
    for (const auto& f : files) {
        inodes.push_back(inodeOf(f));
        tagBytes += std::uint64_t(std::max<std::int64_t>(tagcache::ID3v2SizeOnDisk(f), 0));
        fileBytes += std::uint64_t(std::filesystem::file_size(f));
    }
    TagCommitOptions commit;
    commit.version = tagcache::WriteVersion::V3;
    commit.cacheFolder = ate.cacheFolder;
    // The counter runs from the start of the process, so only the difference across the loop
    // belongs to "&All".
    const long long writtenBefore = bench::bytesWritten();
    const auto allStart = Clock::now();
    int failed = 0;
    for (int i : session.CachedBySeries()) {
        const AteCacheFiles caches = session.CacheFilesOf(i);
        // The path of the ID3v1 cache is handed over only when that file exists; otherwise an
        // empty string goes in. The callback returns true whatever text it gets, so nothing waits
        // for an answer while the clock runs.
        const TagCommitResult r =
            CommitCachedTags(session.Files()[i], caches.id3v2,
                             QFileInfo(caches.id3v1).isFile() ? caches.id3v1 : QString(), commit,
                             [](const QString&) { return true; });
        failed += r.ok ? 0 : 1;
    }
    const double allMs = ms(Clock::now() - allStart);
    const long long written = bench::bytesWritten() - writtenBefore;
    int moved = 0;
    // inodes was filled in the order of files, so the same index means the same file in both.
    for (std::size_t i = 0; i < files.size(); ++i)
        moved += inodeOf(files[i]) == inodes[i] ? 0 : 1;

    std::printf("advanced tag editor: %zu files in %s\n", files.size(), dir.c_str());
    print("show a file (\"&Next\", no edit)", figures(shown));
    print("cache an edit and show the next", figures(edited));
    std::printf("  \"&All\" writing %zu files: %.0f ms, %d failed\n", files.size(), allMs, failed);
    std::printf("  bytes written %lld (tags %llu bytes, files %llu bytes); files rewritten: %d\n",
                written, static_cast<unsigned long long>(tagBytes),
                static_cast<unsigned long long>(fileBytes), moved);
    std::filesystem::remove_all(dir);
    // The status is 0 only if no commit failed and no file changed its inode, so a tag write that
    // replaces a file fails the benchmark even when its result is right.
    return failed == 0 && moved == 0 ? 0 : 1;
}
