/*
 * Builds MP3 files on disk from made-up tags and random audio bytes. The byte helpers append to a
 * growing vector: a body goes into a frame, the frames into one buffer, and that buffer's final
 * size into the tag header. Each file is then written as tag, audio and, where present, ID3v1
 * record. The random generators have fixed seeds, so equal options give equal files, but one more
 * or one fewer draw changes everything generated after it.
 */
#include "corpus.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace corpus_bytes {

void be32(Bytes& out, std::uint32_t v)
{
    // Highest byte first: 417 (0x1A1) becomes 00 00 01 A1.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void syncsafe(Bytes& out, std::uint32_t v)
{
    // Seven bits go in each byte and the top bit stays clear, so 1000 becomes 00 00 07 68. Only 28
    // bits fit; higher ones are dropped.
    for (int shift = 21; shift >= 0; shift -= 7)
        out.push_back(static_cast<std::uint8_t>((v >> shift) & 0x7f));
}

void frame(Bytes& tag, const char* id, const Bytes& body)
{
    // Exactly four characters are read from id. The size that follows is plain big-endian in
    // ID3v2.3, unlike the tag header's, and leaves out the ten header bytes.
    tag.insert(tag.end(), id, id + 4);
    be32(tag, static_cast<std::uint32_t>(body.size()));
    tag.push_back(0);
    tag.push_back(0);
    tag.insert(tag.end(), body.begin(), body.end());
}

void textFrame(Bytes& tag, const char* id, const std::string& text)
{
    // The leading zero is the encoding byte for Latin-1.
    Bytes body{0};
    body.insert(body.end(), text.begin(), text.end());
    frame(tag, id, body);
}

} // namespace corpus_bytes

namespace {

using namespace corpus_bytes;

Bytes id3v2Tag(std::size_t index, std::mt19937& rng)
{
    Bytes frames;
    std::string n = std::to_string(index);
    textFrame(frames, "TIT2", "Title number " + n);
    textFrame(frames, "TPE1", "Artist " + std::to_string(index % 97));
    textFrame(frames, "TALB", "Album " + std::to_string(index / 12));
    // Index 25 gives track 2/12 on album 2.
    textFrame(frames, "TRCK", std::to_string(index % 12 + 1) + "/12");
    textFrame(frames, "TYER", std::to_string(1970 + index % 50));
    textFrame(frames, "TCON", "(" + std::to_string(index % 148) + ")");
    // Encoding, language and an empty description ended by its zero come before the comment text.
    Bytes comm{0, 'e', 'n', 'g', 0};
    std::string text(20 + rng() % 400, 'c');
    comm.insert(comm.end(), text.begin(), text.end());
    frame(frames, "COMM", comm);
    if (index % 10 == 0) {
        Bytes apic{0};
        std::string mime = "image/jpeg";
        apic.insert(apic.end(), mime.begin(), mime.end());
        apic.push_back(0);
        // Picture type 3 is the front cover; the zero after it ends an empty description.
        apic.push_back(3);
        apic.push_back(0);
        std::size_t pictureSize = 5000 + rng() % 60000;
        for (std::size_t i = 0; i < pictureSize; ++i)
            apic.push_back(static_cast<std::uint8_t>(rng()));
        frame(frames, "APIC", apic);
    }
    // Between 0 and 1536 zero bytes of padding, which the tag size must include.
    std::size_t padding = (rng() % 4) * 512;
    frames.resize(frames.size() + padding, 0);
    Bytes tag{'I', 'D', '3', 3, 0, 0};
    syncsafe(tag, static_cast<std::uint32_t>(frames.size()));
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, joint stereo: 417 bytes, 418 with padding.
void appendFrames(std::FILE* f, std::size_t count, std::mt19937& rng)
{
    Bytes frameBytes(418);
    for (std::size_t i = 0; i < count; ++i) {
        // Frames 2, 5, 8 and so on are one byte longer. The padding bit must agree with the
        // length, or a reader misses the next header.
        bool padded = i % 3 == 2;
        std::size_t length = padded ? 418 : 417;
        frameBytes[0] = 0xff;
        frameBytes[1] = 0xfb;
        frameBytes[2] = static_cast<std::uint8_t>(0x90 | (padded ? 0x02 : 0));
        frameBytes[3] = 0x64;
        // Masking to seven bits keeps 0xff out of the payload, so no false frame sync can appear
        // there.
        for (std::size_t k = 4; k < length; ++k)
            frameBytes[k] = static_cast<std::uint8_t>(rng() & 0x7f);
        std::fwrite(frameBytes.data(), 1, length, f);
    }
}

Bytes id3v1(std::size_t index)
{
    Bytes r(128, 0);
    r[0] = 'T';
    r[1] = 'A';
    r[2] = 'G';
    std::string title = "V1 title " + std::to_string(index);
    std::copy(title.begin(), title.end(), r.begin() + 3);
    // Byte 125 stays zero, which marks byte 126 as an ID3v1.1 track number.
    r[126] = static_cast<std::uint8_t>(index % 12 + 1);
    r[127] = static_cast<std::uint8_t>(index % 148);
    return r;
}

} // namespace

std::vector<std::string> makeCorpus(const std::string& root, const CorpusOptions& options)
{
    std::mt19937 rng(42);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < options.files; ++i) {
        std::string folder = root + "/folder" + std::to_string(i / options.filesPerFolder);
        std::filesystem::create_directories(folder);
        std::string path = folder + "/track" + std::to_string(i) + ".mp3";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            continue;
        Bytes tag = id3v2Tag(i, rng);
        std::fwrite(tag.data(), 1, tag.size(), f);
        appendFrames(f, options.framesPerFile, rng);
        if (i % 4 != 3) {
            Bytes v1 = id3v1(i);
            std::fwrite(v1.data(), 1, v1.size(), f);
        }
        std::fclose(f);
        files.push_back(path);
    }
    // Write-back of the new files must not run during the timed reads.
    ::sync();
    return files;
}

std::string makeLargeFile(const std::string& path, std::size_t sizeBytes)
{
    std::mt19937 rng(7);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return {};
    Bytes tag = id3v2Tag(1, rng);
    std::fwrite(tag.data(), 1, tag.size(), f);
    // For 1000000 bytes this writes 2398 frames, 1000765 bytes with the padding, plus the tags.
    appendFrames(f, sizeBytes / 417, rng);
    Bytes v1 = id3v1(1);
    std::fwrite(v1.data(), 1, v1.size(), f);
    std::fclose(f);
    return path;
}

void warmCache(const std::vector<std::string>& files)
{
    std::vector<char> buffer(1 << 16);
    for (const auto& path : files) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f)
            continue;
        while (std::fread(buffer.data(), 1, buffer.size(), f) > 0) {
        }
        std::fclose(f);
    }
}
