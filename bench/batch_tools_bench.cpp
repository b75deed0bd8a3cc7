// The batch tools as processes over the 5,000-file corpus, alternating runs:
//   check: `orvane-cli check -r DIR` against `mp3val` over the same files (both walk every
//          frame), median of five;
//   wipe and sync whose tags fit in place (COMM frames removed, ID3v1 tags removed, Lyrics3
//          blocks removed, the ID3v1 tag written from the ID3v2 tag) against `orvane-cli set
//          --comment X` on fresh copies of the same files, with the bytes each writes per file
//          (the same work run in this process), median of four runs, which of the two goes
//          first alternating; `--only NAME` runs the tools whose names start with NAME;
//   whole-ID3v2 removal, which rewrites every file, on its own.
#include "bench_util.h"
#include "corpus.h"

#include "base/journal/journal_recorder.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "tools/tag_sync.h"
#include "tools/tag_wipe.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>


namespace {

void copyTree(const std::string& from, const std::string& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
    warmCache(bench::filesBelow(to));
    ::sync();
}

// A Lyrics3 block put before each file's ID3v1 tag (or at its end).
void addLyrics3(const std::vector<std::string>& files)
{
    const std::string body = "LYRICSBEGININD00003100LYR00030" + std::string(30, 'l');
    char size[8];
    std::snprintf(size, sizeof size, "%06zu", body.size());
    const std::string block = body + size + "LYRICS200";
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        in.close();
        const bool v1 = bytes.size() >= 128 && bytes.compare(bytes.size() - 128, 3, "TAG") == 0;
        bytes.insert(v1 ? bytes.size() - 128 : bytes.size(), block);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    ::sync();
}

long long totalSize(const std::vector<std::string>& files)
{
    long long total = 0;
    for (const auto& f : files)
        total += static_cast<long long>(std::filesystem::file_size(f));
    return total;
}

constexpr int kRuns = 5;
// Each write run copies the corpus twice: fewer runs keep the benchmark to minutes.
constexpr int kWriteRuns = 4;

struct Op {
    const char* name;
    std::vector<std::string> args; // after "orvane-cli"
    bool lyrics3 = false;          // the corpus copies get Lyrics3 blocks first
    std::function<std::vector<FileResult>(const QStringList&)> inProcess;
};

} // namespace

int runBatchBench(int argc, char** argv)
{
    const std::size_t count = std::stoul(bench::option(argc, argv, "--files", "5000"));
    const std::string only = bench::option(argc, argv, "--only", "all");
    const std::string dir = bench::makeTempFolder("batch");
    setenv("ORVANE_HOME", (dir + "/home").c_str(), 1);
    CorpusOptions options;
    options.files = count;
    const std::string corpus = dir + "/corpus";
    const std::vector<std::string> files = makeCorpus(corpus, options);
    warmCache(files);

    if (only == "all" || only == "check") {
        std::vector<double> ours, peer, oursCpu, peerCpu;
        std::vector<std::string> peerArgs{"mp3val"};
        peerArgs.insert(peerArgs.end(), files.begin(), files.end());
        for (int i = 0; i < kRuns; ++i) {
            const bench::ProcessTime a = bench::runProcess({ORVANE_CLI, "check", "-r", corpus});
            const bench::ProcessTime b = bench::runProcess(peerArgs);
            ours.push_back(a.wall);
            peer.push_back(b.wall);
            oursCpu.push_back(a.cpu);
            peerCpu.push_back(b.cpu);
        }
        std::printf("check: %zu files, orvane-cli check %.3f s (%.0f files/s), mp3val %.3f s "
                    "(%.0f files/s): %.2fx; processor time %.3f s against %.3f s: %.2fx\n",
                    count, bench::median(ours), count / bench::median(ours), bench::median(peer),
                    count / bench::median(peer), bench::median(peer) / bench::median(ours), bench::median(oursCpu),
                    bench::median(peerCpu), bench::median(peerCpu) / bench::median(oursCpu));
        std::fflush(stdout);
    }

    const TRegObject settings;
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    auto wipe = [&](TagWipeOptions o) {
        return [&write, o](const QStringList& list) {
            SilentProgress progress;
            return TagWipe(list, o).Perform(write, nullptr, progress);
        };
    };
    TagWipeOptions comments;
    comments.id3v2 = TagWipeOptions::Mode::RemoveFields;
    comments.id3v2Fields = {47};
    TagWipeOptions v1;
    v1.id3v1 = TagWipeOptions::Mode::RemoveTag;
    TagWipeOptions lyrics3;
    lyrics3.lyrics3 = TagWipeOptions::Mode::RemoveTag;
    TagWipeOptions v2;
    v2.id3v2 = TagWipeOptions::Mode::RemoveTag;
    TagSyncOptions toV1;
    toV1.direction = TagSyncOptions::Direction::ID3v2ToID3v1;
    toV1.existing = TagSyncOptions::Existing::Overwrite;
    const std::vector<Op> ops = {
        {"wipe of the COMM frames", {"wipe", "--v2", "--field", "comments"}, false,
         wipe(comments)},
        {"ID3v1 removal", {"wipe", "--v1"}, false, wipe(v1)},
        {"Lyrics3 removal", {"wipe", "--lyrics3"}, true, wipe(lyrics3)},
        {"sync into ID3v1", {"sync", "--to-v1", "--existing", "overwrite"}, false,
         [&](const QStringList& list) {
             SilentProgress progress;
             return TagSync(list, toV1).Perform(write, nullptr, progress);
         }},
        {"whole-ID3v2 removal (rewrites each file)", {"wipe", "--v2"}, false, wipe(v2)},
    };
    const std::string work = dir + "/work";
    for (const Op& op : ops) {
        // --only write runs every writing tool; --only NAME the one whose name starts so.
        if (only != "all" && only != "write" && std::string(op.name).rfind(only, 0) != 0)
            continue;
        std::vector<double> ours, peer, oursCpu, peerCpu;
        // The two alternate which goes first, so that neither always meets the disk's
        // write-back of the fresh copy.
        const auto runOurs = [&] {
            copyTree(corpus, work);
            std::vector<std::string> wf = bench::filesBelow(work);
            if (op.lyrics3)
                addLyrics3(wf);
            std::vector<std::string> args{ORVANE_CLI};
            args.insert(args.end(), op.args.begin(), op.args.end());
            args.insert(args.end(), wf.begin(), wf.end());
            const bench::ProcessTime a = bench::runProcess(args);
            ours.push_back(a.wall);
            oursCpu.push_back(a.cpu);
        };
        const auto runSet = [&] {
            copyTree(corpus, work);
            const std::vector<std::string> wf = bench::filesBelow(work);
            std::vector<std::string> setArgs{ORVANE_CLI, "set", "--no-v1", "--comment", "X"};
            setArgs.insert(setArgs.end(), wf.begin(), wf.end());
            const bench::ProcessTime b = bench::runProcess(setArgs);
            peer.push_back(b.wall);
            peerCpu.push_back(b.cpu);
        };
        for (int i = 0; i < kWriteRuns; ++i) {
            if (i % 2 == 0) {
                runOurs();
                runSet();
            } else {
                runSet();
                runOurs();
            }
        }
        // The same work in this process, for the bytes it writes.
        copyTree(corpus, work);
        const std::vector<std::string> wf = bench::filesBelow(work);
        if (op.lyrics3)
            addLyrics3(wf);
        QStringList list;
        for (const auto& f : wf)
            list.append(QString::fromStdString(f));
        const long long sizes = totalSize(wf);
        const long long before = bench::bytesWritten();
        // One batch of the undo journal, as a progress window or a command makes it.
        std::optional<journal::BatchScope> batch(std::in_place, "bench");
        const auto results = op.inProcess(list);
        batch.reset();
        const long long written = bench::bytesWritten() - before;
        const long failed = std::count_if(results.begin(), results.end(),
                                          [](const FileResult& r) { return !r.result.ok(); });
        std::printf("%s: %zu files, orvane-cli %.3f s (%.0f files/s), set --comment %.3f s "
                    "(%.0f files/s): %.2fx; processor time %.3f s against %.3f s: %.2fx; %.0f "
                    "bytes written per file of %.0f bytes%s\n",
                    op.name, count, bench::median(ours), count / bench::median(ours), bench::median(peer),
                    count / bench::median(peer), bench::median(peer) / bench::median(ours), bench::median(oursCpu),
                    bench::median(peerCpu), bench::median(peerCpu) / bench::median(oursCpu),
                    double(written) / double(wf.size()), double(sizes) / double(wf.size()),
                    failed ? " (some files failed)" : "");
        std::fflush(stdout);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
