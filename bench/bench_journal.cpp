// The undo journal's cost: orvane-cli set (in-place tag writes) on N files and orvane-cli rename
// on M files, each with the journal off ("Undo Batches" 0) and on, on fresh copies of the same
// corpus; then orvane-cli undo of the recorded batch against the batch itself. Off and on
// alternate so that the disk's state treats both alike. The processor time of one run swings by
// a fifth on a virtual machine and drifts over a few runs, so the cost is also given as the
// median of each pair's own ratio (a run with the journal against the run just before it).
// The tag batch is measured twice: into an empty journal, and into one already holding as many
// batches as its cap (the default 50), where each batch's end trims the oldest one.
#include "bench_util.h"
#include "corpus.h"

#include "base/settings/reg_object.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>


namespace {

// A fresh Orvane home (for the child processes, through ORVANE_HOME) with the journal on or off.
void freshHome(const std::string& home, bool journal)
{
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    ::setenv("ORVANE_HOME", home.c_str(), 1);
    TRegObject().SetUndoJournalBatches(journal ? 50 : 0);
}

struct Figures {
    std::vector<double> off, on, undo;          // wall
    std::vector<double> offCpu, onCpu, undoCpu; // user + system
};

// Runs the command on fresh copies of the corpus, off and on, and undoes each recorded run.
// full: a home whose journal the runs with it start from (a copy each time); none: an empty one.
Figures measure(int runs, const std::string& corpus, const std::string& work,
                const std::string& home, const std::vector<std::string>& command,
                const std::string& full = {})
{
    Figures f;
    for (int run = 0; run < runs; ++run) {
        for (bool journal : {false, true}) {
            std::filesystem::remove_all(work);
            std::filesystem::copy(corpus, work, std::filesystem::copy_options::recursive);
            const std::vector<std::string> files = bench::filesBelow(work);
            warmCache(files);
            // The copy's writes reach the disk before the run, not during it.
            ::sync();
            freshHome(home, journal);
            if (journal && !full.empty())
                std::filesystem::copy(full, home,
                                      std::filesystem::copy_options::recursive |
                                          std::filesystem::copy_options::overwrite_existing);
            std::vector<std::string> args = command;
            args.insert(args.end(), files.begin(), files.end());
            const bench::ProcessTime took = bench::runProcess(args);
            // -1: the program did not exit with 0
            (journal ? f.on : f.off).push_back(took.ok ? took.wall : -1);
            (journal ? f.onCpu : f.offCpu).push_back(took.cpu);
            if (journal) {
                const bench::ProcessTime undo = bench::runProcess({ORVANE_CLI, "undo"});
                f.undo.push_back(undo.ok ? undo.wall : -1);
                f.undoCpu.push_back(undo.cpu);
            }
        }
    }
    return f;
}

void report(const char* what, const Figures& f)
{
    const double off = bench::median(f.off), on = bench::median(f.on),
                 undo = bench::median(f.undo);
    std::printf("%s\n  without the journal %.3f s, with it %.3f s: %+.1f%% (target under +10%%)\n"
                "  undo %.3f s: %.2fx the batch (target under 1.5x)\n",
                what, off, on, 100.0 * (on - off) / off, undo, undo / on);
    const double offCpu = bench::median(f.offCpu), onCpu = bench::median(f.onCpu),
                 undoCpu = bench::median(f.undoCpu);
    std::printf("  CPU (user + system): without %.3f s, with %.3f s: %+.1f%%; undo %.3f s: "
                "%.2fx\n",
                offCpu, onCpu, 100.0 * (onCpu - offCpu) / offCpu, undoCpu, undoCpu / onCpu);
    std::vector<double> wallRatios, cpuRatios;
    for (std::size_t i = 0; i < f.on.size() && i < f.off.size(); ++i) {
        wallRatios.push_back(f.on[i] / f.off[i]);
        cpuRatios.push_back(f.onCpu[i] / f.offCpu[i]);
    }
    std::printf("  each pair's own cost, median: wall %+.1f%%, CPU %+.1f%%\n",
                100.0 * (bench::median(wallRatios) - 1), 100.0 * (bench::median(cpuRatios) - 1));
}

} // namespace

int runJournalBench(int argc, char** argv)
{
    const std::size_t files = std::stoul(bench::option(argc, argv, "--files", "5000"));
    const std::size_t renames = std::stoul(bench::option(argc, argv, "--renames", "10000"));
    // Pairs of runs (off, then on) per command.
    const int runs = std::max(1, std::stoi(bench::option(argc, argv, "--runs", "9")));
    const std::string root = bench::makeTempFolder("journal");
    const std::string home = root + "/home", work = root + "/work";

    CorpusOptions options;
    options.files = files;
    makeCorpus(root + "/tags", options);
    // A comment that fits in every tag's padding: the writes are in place.
    report(("orvane-cli set --comment on " + std::to_string(files) + " files (in place)").c_str(),
           measure(runs, root + "/tags", work, home, {ORVANE_CLI, "set", "--comment", "journal"}));
    // A journal at its cap: as many batches of the same writes as it keeps.
    const std::string full = root + "/full";
    freshHome(full, true);
    const int cap = TRegObject().GetUndoJournalBatches();
    std::filesystem::remove_all(work);
    std::filesystem::copy(root + "/tags", work, std::filesystem::copy_options::recursive);
    std::vector<std::string> fill = {ORVANE_CLI, "set", "--comment", ""};
    for (const std::string& file : bench::filesBelow(work))
        fill.push_back(file);
    for (int batch = 0; batch < cap; ++batch) {
        fill[3] = "batch " + std::to_string(batch % 10);
        bench::runProcess(fill);
    }
    report(("the same into a journal holding " + std::to_string(cap) + " batches").c_str(),
           measure(runs, root + "/tags", work, home, {ORVANE_CLI, "set", "--comment", "journal"},
                   full));
    std::filesystem::remove_all(full);
    std::filesystem::remove_all(root + "/tags");

    options.files = renames;
    options.framesPerFile = 4;
    makeCorpus(root + "/names", options);
    report(("orvane-cli rename on " + std::to_string(renames) + " files").c_str(),
           measure(runs, root + "/names", work, home,
                   {ORVANE_CLI, "rename", "--pattern", "%Title% (renamed)"}));
    std::filesystem::remove_all(root);
    return 0;
}
