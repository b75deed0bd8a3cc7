/*
 * Runs the benchmark named by the first argument and supplies the helpers the benchmarks share for
 * options, process counters, child processes and temporary folders. main makes sure ORVANE_HOME is
 * set before it hands over, because runProcess passes the environment on to each program it
 * starts. The chosen function gets the arguments from its own name onwards, and its result becomes
 * the exit status. A missing or unknown name prints the usage text and gives 2.
 */
#include "bench_util.h"
#include "corpus.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program. Passing it to posix_spawnp is what lets a child
// see an ORVANE_HOME set here or by a benchmark.
extern char** environ;

namespace bench {

std::string option(int argc, char** argv, const char* name, const char* fallback)
{
    // Stops one short of the end, so argv[i + 1] exists: a name given last without a value is
    // passed over and the fallback applies. If a name is given twice, the first one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux already counts ru_maxrss in kilobytes. It is a high-water mark, so it does not fall
    // when memory is freed.
    return usage.ru_maxrss;
}

long long bytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    // Each line of the file is a name with a colon and a number, so the colon stays part of key.
    // wchar counts what was passed to write calls, whether or not it has reached the disk. If the
    // file can't be read the result is -1.
    while (io >> key >> value)
        if (key == "wchar:")
            return value;
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Four values give index 2, the third smallest; nine give index 4.
    return values.empty() ? 0 : values[values.size() / 2];
}

std::vector<std::string> filesBelow(const std::string& root)
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".mp3")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

// Starts the program, waits for it and takes its figures from that one child. args must hold at
// least the program's name, which is looked up in PATH when it has no slash.
ProcessTime runProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // The pointers refer to the strings in args, which outlive the call. The cast is there because
    // posix_spawnp asks for char*; the list must end with the null pointer added below.
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Stays -1 if the program can't be started. WIFEXITED is false for that value, so ok comes out
    // false and the processor time and memory stay 0.
    int status = -1;
    rusage usage{};
    // wait4 reports the usage of this child alone, whereas getrusage for children would add up all
    // those already waited for.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0)
        ::wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    ProcessTime took;
    took.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Adds user and system time, seconds and microseconds apart: 1.6 s and 0.5 s give 1 + 1100000
    // / 1e6 = 2.1.
    took.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    took.maxRssKb = usage.ru_maxrss;
    took.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return took;
}

std::string makeTempFolder(const char* tag)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "orvane-bench-").string() +
                          tag + "-XXXXXX";
    // mkdtemp replaces the six X's in pattern itself and returns a pointer into it, so the name is
    // copied before pattern goes. An empty string means that no folder was made.
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

} // namespace bench

int runListBench(int argc, char** argv); // list_bench.cpp
int runCliBench(int argc, char** argv);  // cli_bench.cpp
int runBatchBench(int argc, char** argv); // batch_tools_bench.cpp
int runMakelistBench(int argc, char** argv); // makelist_bench.cpp
int runRecordListBench(int argc, char** argv); // makelist_bench.cpp
int runAteBench(int argc, char** argv);      // ate_bench.cpp
int runNamingBench(int argc, char** argv);   // naming_bench.cpp
int runJournalBench(int argc, char** argv);  // bench_journal.cpp
int runSyncBench(int argc, char** argv);     // sync_bench.cpp
int runEncodingBench(int argc, char** argv); // bench_encoding.cpp

int main(int argc, char** argv)
{
    const char* usage =
        "Usage: orvane_bench read|memory|save|scan|records|list [options]\n"
        "  read    [--files N] [--dir FOLDER]   tag reading, files/s against TagLib\n"
        "  memory  [--mb N]                     peak memory while reading one large file\n"
        "  save                                 bytes written by a save that fits in place\n"
        "  scan    [--files N]                  catalogue scan against reading alone\n"
        "  records [--count N]                  catalogue statements at N records\n"
        "  list    [--files N] [--rows N]       list add against reading alone; sorting\n"
        "  corpus  FOLDER [--files N]           write the synthetic corpus and keep it\n"
        "  cli     [--files N] [--only info|set] orvane-cli as a process against peers\n"
        "  batch   [--files N] [--only check|write] the batch tools against mp3val and set\n"
        "  makelist [--files N]                 text and HTML lists of files against reading\n"
        "  recordlist [--records N]             text and HTML lists of catalogue records\n"
        "  ate     [--files N]                  the advanced tag editor: per file shown, \"&All\"\n"
        "  naming  [--files N]                  rename preview and renames, filename-to-tag preview\n"
        "  journal [--files N] [--renames N]    the undo journal's cost on tag writes and renames\n"
        "  sync [--files N] [--changed N] [--corpus synthetic|music|both] [--cache warm|cold|both]\n"
        "                                       incremental alias sync against the full sync\n"
        "  encoding [--texts N]                 the code-page guess over short texts\n";
    if (argc < 2) {
        std::fputs(usage, stderr);
        return 2;
    }
    // The programs timed keep their settings, cache and undo journal in a home of their own,
    // never in the user's.
    if (std::getenv("ORVANE_HOME") == nullptr) {
        const std::string home = bench::makeTempFolder("home");
        ::setenv("ORVANE_HOME", home.c_str(), 1);
    }
    std::string which = argv[1];
    // Moving on by one puts the benchmark's name where the program's name was, so bench::option,
    // which starts at index 1, meets the options first.
    if (which == "read")
        return runReadBench(argc - 1, argv + 1);
    if (which == "memory")
        return runMemoryBench(argc - 1, argv + 1);
    if (which == "save")
        return runSaveBench(argc - 1, argv + 1);
    if (which == "scan")
        return runScanBench(argc - 1, argv + 1);
    // Without a folder no branch matches, and the call ends at the usage text below.
    if (which == "corpus" && argc >= 3) {
        CorpusOptions options;
        // Starts after the folder name. Unlike bench::option this loop runs to the end, so the
        // last "--files" counts.
        for (int i = 3; i + 1 < argc; ++i)
            if (std::strcmp(argv[i], "--files") == 0)
                options.files = std::stoul(argv[i + 1]);
        std::printf("%zu files written\n", makeCorpus(argv[2], options).size());
        return 0;
    }
    if (which == "list")
        return runListBench(argc - 1, argv + 1);
    if (which == "records")
        return runRecordsBench(argc - 1, argv + 1);
    if (which == "cli")
        return runCliBench(argc - 1, argv + 1);
    if (which == "batch")
        return runBatchBench(argc - 1, argv + 1);
    if (which == "makelist")
        return runMakelistBench(argc - 1, argv + 1);
    if (which == "recordlist")
        return runRecordListBench(argc - 1, argv + 1);
    if (which == "ate")
        return runAteBench(argc - 1, argv + 1);
    if (which == "naming")
        return runNamingBench(argc - 1, argv + 1);
    if (which == "journal")
        return runJournalBench(argc - 1, argv + 1);
    if (which == "sync")
        return runSyncBench(argc - 1, argv + 1);
    if (which == "encoding")
        return runEncodingBench(argc - 1, argv + 1);
    std::fputs(usage, stderr);
    return 2;
}
