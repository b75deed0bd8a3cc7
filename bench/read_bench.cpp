/*
 * Measures reading speed, peak memory and saving cost of TMP3Object, with TagLib as the peer for
 * reading and saving. Each run function is a separate benchmark that works in its own temporary
 * folder, prints its figures and removes the folder at the end; only the read benchmark can be
 * pointed at an existing folder, which it leaves in place. The save benchmark passes each new tag
 * through a cache file beside the MP3, which has to be written before the commit that takes it.
 */
#include "bench_util.h"
#include "corpus.h"

#include "tagging/tag_commit.h"
#include "tags/mp3/mp3_object.h"

#include <QString>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

namespace {

// The extension must match in lower case, so "a.MP3" is passed over. The order is whatever the
// directory iteration gives.
std::vector<std::string> listMp3(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().extension() == ".mp3")
            files.push_back(e.path().string());
    return files;
}

} // namespace

int runReadBench(int argc, char** argv)
{
    std::string dir = bench::option(argc, argv, "--dir", "");
    std::vector<std::string> files;
    if (dir.empty()) {
        CorpusOptions options;
        options.files = std::stoul(bench::option(argc, argv, "--files", "5000"));
        dir = bench::makeTempFolder("read");
        files = makeCorpus(dir, options);
    } else {
        files = listMp3(dir);
    }
    warmCache(files);

    // Both readers add to this sum in every repeat, so the titles and bitrates are really used and
    // the compiler can't drop the work. It is not the sum of a single pass.
    std::size_t checksum = 0;
    double ours = bench::bestSeconds(3, [&] {
        for (const auto& f : files) {
            TMP3Object mp3;
            mp3.LoadParts(f, true, true, true);
            checksum += mp3.GetTitle().size() + static_cast<std::size_t>(mp3.MPEG().Bitrate());
        }
    });
    double taglib = bench::bestSeconds(3, [&] {
        for (const auto& f : files) {
            // The second argument asks for the audio properties, so TagLib too has to deliver both
            // tags and a bitrate.
            TagLib::MPEG::File file(f.c_str(), true, TagLib::AudioProperties::Average);
            checksum += file.tag()->title().size() +
                        static_cast<std::size_t>(file.audioProperties()->bitrate());
        }
    });
    double oursRate = files.size() / ours;
    double taglibRate = files.size() / taglib;
    std::printf("read: %zu files in %s (checksum %zu)\n", files.size(), dir.c_str(), checksum);
    std::printf("  orvane LoadParts (all tags + MPEG facts): %.0f files/s\n", oursRate);
    std::printf("  TagLib MPEG::File (tags + audio properties): %.0f files/s\n", taglibRate);
    // Above 1 means LoadParts is the faster: 3000 against 2000 files/s prints 1.50x.
    std::printf("  ratio orvane/TagLib: %.2fx\n", oursRate / taglibRate);
    // The option is asked again because dir has held the temporary folder's path since the corpus
    // was made. Testing dir itself would never find it empty.
    if (bench::option(argc, argv, "--dir", "").empty())
        std::filesystem::remove_all(dir);
    return 0;
}

int runMemoryBench(int argc, char** argv)
{
    // The size is in units of 1024 * 1024 bytes, so the default 200 makes 209715200 bytes.
    std::size_t mb = std::stoul(bench::option(argc, argv, "--mb", "200"));
    std::string dir = bench::makeTempFolder("memory");
    std::string path = makeLargeFile(dir + "/large.mp3", mb * 1024 * 1024);
    // Taken once the file exists, so memory used to make it is already in the first figure. A peak
    // never falls, so the difference shows only growth beyond what the process had reached before.
    long before = bench::peakRssKb();
    TMP3Object mp3;
    Status s = mp3.LoadParts(path, true, true, true);
    long after = bench::peakRssKb();
    std::printf("memory: LoadParts of a %zu MB file: %s, %s, peak RSS %ld kB before, %ld kB "
                "after (+%ld kB)\n",
                mb, s.ok() ? "ok" : s.message().c_str(), mp3.LengthValue().c_str(), before, after,
                after - before);
    std::filesystem::remove_all(dir);
    return 0;
}

int runSaveBench(int, char**)
{
    std::string dir = bench::makeTempFolder("save");
    CorpusOptions options;
    options.files = 1;
    options.framesPerFile = 20000; // about 8 MB of audio
    std::string path = makeCorpus(dir, options).at(0);
    const std::string cache = path + ".ID32";
    // Loads the current tag from the MP3, changes the title and writes the result to the cache
    // file. The MP3 itself changes only in the commit that follows.
    auto cacheTitle = [&](const char* title) {
        TMP3Object mp3;
        mp3.LoadFromFile(path, false);
        mp3.SetFrameText("TIT2", title);
        mp3.SaveID3v2ToFile(cache);
    };
    // The first commit may rewrite the file to make room (with padding); the second fits.
    cacheTitle("A first new title");
    CommitCachedTags(QString::fromStdString(path), QString::fromStdString(cache), QString(),
                     TagCommitOptions{}, [](const QString&) { return true; });
    cacheTitle("A second title that fits the padding");
    // Read after the cache file is written, so that only the commit's own bytes are counted.
    long long before = bench::bytesWritten();
    TagCommitResult r = CommitCachedTags(QString::fromStdString(path), QString::fromStdString(cache),
                                         QString(), TagCommitOptions{},
                                         [](const QString&) { return true; });
    long long written = bench::bytesWritten() - before;
    std::printf("save: in-place commit %s; file %lld bytes, tag %lld bytes, bytes written %lld "
                "(the tag, and its old bytes in the save record)\n",
                r.ok ? "ok" : "FAILED", static_cast<long long>(std::filesystem::file_size(path)),
                static_cast<long long>(TMP3Object::ID3v2SizeOnDisk(path)), written);
    // Each in-place save syncs its record, the record's folder and the file (three fsyncs); a
    // rewrite syncs the new file and the folder (two).
    constexpr int kSaves = 40;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i) {
        // Alternating titles make each save a real change. The file holds the "second" title
        // before the loop and i = 0 writes the other one; i = 39 ends on the "second" again, so
        // TagLib's loop starts from the same state.
        cacheTitle(i % 2 ? "A second title that fits the padding" : "Another fitting title");
        CommitCachedTags(QString::fromStdString(path), QString::fromStdString(cache), QString(),
                         TagCommitOptions{}, [](const QString&) { return true; });
    }
    const double ms = std::chrono::duration<double, std::milli>(
                          std::chrono::steady_clock::now() - start).count() / kSaves;
    // TagLib, the peer, saves in place too, without syncing anything.
    const auto peerStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kSaves; ++i) {
        // Opening the file anew in each pass puts the load into TagLib's time, as cacheTitle does
        // on the other side.
        TagLib::MPEG::File peer(path.c_str());
        // With true, TagLib creates the tag if there is none, so the pointer can be used
        // unchecked.
        peer.ID3v2Tag(true)->setTitle(i % 2 ? "A second title that fits the padding"
                                             : "Another fitting title");
        // Only the ID3v2 tag is written, and StripNone keeps the file's other tags.
        peer.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripNone);
    }
    const double peerMs = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - peerStart).count() / kSaves;
    std::printf("save: %.2f ms per in-place save (load, cache, commit) over %d saves; TagLib "
                "%.2f ms (ratio %.2f)\n",
                ms, kSaves, peerMs, ms / peerMs);
    std::filesystem::remove_all(dir);
    return 0;
}
