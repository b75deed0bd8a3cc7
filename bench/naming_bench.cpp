// The naming wizards' logic at scale: the preview of a rename (every file's tags read and its
// name checked), the renames themselves against bare rename() calls plus reading the tags, and
// the filename-to-tag preview.
#include "bench_util.h"
#include "corpus.h"

#include "base/batch/batch_progress.h"
#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"
#include "wizards/naming/filename_tag_plan.h"
#include "wizards/naming/rename_plan.h"

#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <cstdlib>

namespace {

// Both figures are in seconds. A result that is to hold a minimum has to start high rather than at
// these zeros, or no measured time could ever replace it.
struct Timing
{
    double wall = 0;
    double cpu = 0;
};

// The CPU clock is read outside the wall clock readings, and it counts the time of every thread in
// the process, so cpu can exceed wall when fn works in parallel.
Timing timed(const std::function<void()>& fn)
{
    timespec cpu0{}, cpu1{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu0);
    const auto wall0 = std::chrono::steady_clock::now();
    fn();
    const auto wall1 = std::chrono::steady_clock::now();
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu1);
    // The nanosecond part may be negative and still adds up right: from 1 s 900000000 ns to 3 s
    // 100000000 ns gives 2 - 0.8 = 1.2 s.
    return {std::chrono::duration<double>(wall1 - wall0).count(),
            double(cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9};
}

void print(const char* what, const Timing& t, int files)
{
    std::printf("%-44s wall %7.3f s  cpu %7.3f s  (%6.1f us/file wall)\n", what, t.wall, t.cpu,
                t.wall * 1e6 / files);
}

// getloadavg returns how many samples it filled in, so anything but 1 means there is no figure,
// and -1 is printed in its place.
double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

} // namespace

int runNamingBench(int argc, char** argv)
{
    int files = 10000;
    // Stopping one short of the end keeps argv[i + 1] a real argument. If --files is given twice,
    // the last one counts.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--files") == 0)
            files = std::atoi(argv[i + 1]);
    const std::string root = bench::makeTempFolder("naming");
    CorpusOptions corpus;
    corpus.files = std::size_t(files);
    // All in one folder, as an album folder is renamed.
    corpus.filesPerFolder = std::size_t(files);
    const std::vector<std::string> paths = makeCorpus(root, corpus);
    warmCache(paths);
    QStringList list;
    for (const std::string& p : paths)
        list.append(PathFromLocal(p));
    std::printf("naming benchmark: %d files, load average %.2f\n", files, loadAverage());

    // Best of three rounds: each reads, plans, renames and renames back with bare calls, so the
    // next round starts from the same names.
    constexpr int kRounds = 3;
    // Starting at 1e9 seconds lets the first round replace every value.
    Timing read{1e9, 1e9}, preview{1e9, 1e9}, perform{1e9, 1e9}, bare{1e9, 1e9};
    // Wall and CPU minima are kept separately, so the two figures printed for a phase may come
    // from different rounds.
    const auto best = [](Timing& into, const Timing& t) {
        into.wall = std::min(into.wall, t.wall);
        into.cpu = std::min(into.cpu, t.cpu);
    };
    RenameOptions options;
    options.format.rows = {{"Current Track", "", ""}, {"Artist", " - ", ""}, {"Title", " - ", ""}};
    options.format.padding = true;
    // Failures add up over the rounds, while moving is overwritten and ends as the last round's
    // count.
    int failed = 0, moving = 0;
    for (int round = 0; round < kRounds; ++round) {
        best(read, timed([&] {
            for (const QString& f : list) {
                // A new object for each file makes its setup part of the reading cost and carries
                // no tags over from the file before.
                TMP3Object m{TMP3Options{}};
                m.LoadFromFile(LocalPath(f), false);
            }
        }));
        // The plan is built inside a timed lambda but used by the two phases after it, so it lives
        // out here in an optional.
        std::optional<RenamePlan> plan;
        best(preview, timed([&] { plan = RenamePlan::Plan(list, {}, options); }));
        moving = plan->MovingCount();
        SilentProgress progress;
        std::vector<FileResult> results;
        best(perform, timed([&] { results = plan->Perform(progress); }));
        for (const FileResult& r : results)
            failed += r.result.ok() ? 0 : 1;
        // The same number of bare rename() calls: every file back to its old name.
        best(bare, timed([&] {
            // Source and target are swapped to undo Perform, so this must run after it. The path
            // conversions fall inside the timing as well.
            for (const RenamePlan::Step& step : plan->steps())
                if (step.moves())
                    std::rename(LocalPath(step.target()).c_str(), LocalPath(step.file).c_str());
        }));
    }
    std::printf("  best of %d rounds\n", kRounds);
    print("reading the tags alone", read, files);
    print("rename preview (plan and checks)", preview, files);
    std::printf("  %d of %d files move\n", moving, files);
    print("renames performed", perform, files);
    print("bare rename() calls", bare, files);
    // The cost of the rename code relative to the least work it needs: a preview of 0.5 s and
    // renames of 0.3 s against 0.4 s of reading and 0.1 s of bare renames print 1.60.
    std::printf("  rename: (preview + perform) / (reading + bare renames) = %.2f (wall), %.2f "
                "(cpu); %d failed\n",
                (preview.wall + perform.wall) / (read.wall + bare.wall),
                (preview.cpu + perform.cpu) / (read.cpu + bare.cpu), failed);

    // Timed once, not as a best of rounds. The list still holds the original names, which the last
    // round's bare renames put back.
    const Timing fn2t = timed([&] {
        const FilenameTagPlan p = FilenameTagPlan::Plan(list, {}, {"track%09"}, false);
        if (p.MatchedCount() != files)
            std::printf("  only %d names matched\n", p.MatchedCount());
    });
    print("filename-to-tag preview", fn2t, files);
    std::printf("load average after: %.2f\n", loadAverage());
    std::filesystem::remove_all(root);
    // A failed rename in any round sets the exit status; a short match count above is only
    // printed.
    return failed == 0 ? 0 : 1;
}
