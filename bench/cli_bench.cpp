// The command line as a whole process against peers, alternating runs, median of five:
//   info: `orvane-cli info --json -r DIR` against a TagLib program doing the same; peak memory
//         of orvane-cli at N files and at ten times N;
//   set:  `orvane-cli set --comment X` against mutagen's `mid3v2 --comment X`, each on fresh
//         copies of the same files.
#include "bench_util.h"
#include "corpus.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>


namespace {

void copyTree(const std::string& from, const std::string& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

constexpr int kRuns = 5;

} // namespace

int runCliBench(int argc, char** argv)
{
    const std::size_t count = std::stoul(bench::option(argc, argv, "--files", "5000"));
    const std::string what = bench::option(argc, argv, "--only", "all");
    const std::string dir = bench::makeTempFolder("cli");
    setenv("ORVANE_HOME", (dir + "/home").c_str(), 1);
    CorpusOptions options;
    options.files = count;
    const std::string corpus = dir + "/corpus";
    warmCache(makeCorpus(corpus, options));

    if (what == "all" || what == "info") {
        std::vector<double> ours, peer;
        long rss = 0;
        for (int i = 0; i < kRuns; ++i) {
            const bench::ProcessTime a = bench::runProcess({ORVANE_CLI, "info", "--json", "-r", corpus});
            const bench::ProcessTime b = bench::runProcess({ORVANE_TAGLIB_INFO, corpus});
            ours.push_back(a.wall);
            peer.push_back(b.wall);
            rss = std::max(rss, a.maxRssKb);
        }
        std::printf("info: %zu files, orvane-cli %.3f s, TagLib program %.3f s: %.2fx; "
                    "orvane-cli peak memory %.1f MB\n",
                    count, bench::median(ours), bench::median(peer), bench::median(peer) / bench::median(ours), rss / 1024.0);
        // Memory with ten times the files: copies of the corpus folders side by side.
        const std::string large = dir + "/large";
        std::filesystem::create_directories(large);
        for (int k = 0; k < 10; ++k)
            std::filesystem::copy(corpus, large + "/" + std::to_string(k),
                                  std::filesystem::copy_options::recursive);
        const bench::ProcessTime big = bench::runProcess({ORVANE_CLI, "info", "--json", "-r", large});
        std::printf("info: %zu files, orvane-cli peak memory %.1f MB (%+.1f%% against %zu)\n",
                    count * 10, big.maxRssKb / 1024.0,
                    100.0 * (big.maxRssKb - rss) / static_cast<double>(rss), count);
        std::filesystem::remove_all(large);
    }
    if (what == "all" || what == "set") {
        std::vector<double> ours, peer;
        const std::string work = dir + "/work";
        for (int i = 0; i < kRuns; ++i) {
            copyTree(corpus, work);
            std::vector<std::string> args{ORVANE_CLI, "set", "--no-v1", "--comment", "X"};
            for (const auto& f : bench::filesBelow(work))
                args.push_back(f);
            const bench::ProcessTime a = bench::runProcess(args);
            copyTree(corpus, work);
            std::vector<std::string> peerArgs{"mid3v2", "--comment", "X"};
            for (const auto& f : bench::filesBelow(work))
                peerArgs.push_back(f);
            const bench::ProcessTime b = bench::runProcess(peerArgs);
            ours.push_back(a.wall);
            peer.push_back(b.wall);
        }
        std::printf("set: %zu files, orvane-cli set --comment %.3f s (%.0f files/s), mid3v2 "
                    "%.3f s (%.0f files/s): %.2fx\n",
                    count, bench::median(ours), count / bench::median(ours), bench::median(peer),
                    count / bench::median(peer), bench::median(peer) / bench::median(ours));
    }
    std::filesystem::remove_all(dir);
    return 0;
}
