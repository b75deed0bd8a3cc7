#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A synthetic music folder for the benchmarks: valid MPEG-1 Layer III frames with ID3v2.3 tags
// of varied sizes (some with pictures), ID3v1 records on most files, about 100 files per folder.
struct CorpusOptions {
    std::size_t files = 5000;
    std::size_t filesPerFolder = 100;
    std::size_t framesPerFile = 60;
};

// Writes the corpus below root (created when missing) and returns the file paths in order.
std::vector<std::string> makeCorpus(const std::string& root, const CorpusOptions& options);

// Writes one file of about sizeBytes of audio with a small tag (memory benchmark).
std::string makeLargeFile(const std::string& path, std::size_t sizeBytes);

// Reads every file once so the timed runs see a warm cache.
void warmCache(const std::vector<std::string>& files);

// The pieces of an ID3v2.3 tag the corpora are made of.
namespace corpus_bytes {
using Bytes = std::vector<std::uint8_t>;
void be32(Bytes& out, std::uint32_t v);
void syncsafe(Bytes& out, std::uint32_t v);
// A frame with a header for the body; a text frame in Latin-1.
void frame(Bytes& tag, const char* id, const Bytes& body);
void textFrame(Bytes& tag, const char* id, const std::string& text);
} // namespace corpus_bytes
