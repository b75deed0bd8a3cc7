#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// Timing helpers of the benchmark program.
namespace bench {

// Best of runs wall-clock seconds of fn.
inline double bestSeconds(int runs, const std::function<void()>& fn)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        auto start = std::chrono::steady_clock::now();
        fn();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

// The value after "--name" in argv, or fallback.
std::string option(int argc, char** argv, const char* name, const char* fallback);
// Peak resident memory of this process so far, in kB.
long peakRssKb();
// Bytes this process has written through write calls so far (/proc/self/io wchar).
long long bytesWritten();
// A fresh temporary folder for one benchmark.
std::string makeTempFolder(const char* tag);
// The middle value (the upper one of an even count); 0 for none.
double median(std::vector<double> values);
// The .mp3 files below root, sorted by path.
std::vector<std::string> filesBelow(const std::string& root);

// One run of a program, its output to /dev/null.
struct ProcessTime {
    bool ok = false; // it started and exited with 0
    double wall = 0;
    double cpu = 0; // user and system time of the child: the work, without waits for the disk
    long maxRssKb = 0; // the child's peak resident memory
};
ProcessTime runProcess(const std::vector<std::string>& args);

} // namespace bench

// The benchmarks; each prints its figures and returns the exit status.
int runReadBench(int argc, char** argv);
int runMemoryBench(int argc, char** argv);
int runSaveBench(int argc, char** argv);
int runScanBench(int argc, char** argv);
int runRecordsBench(int argc, char** argv);
