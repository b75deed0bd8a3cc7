#pragma once

#include "tags/mpeg/mpeg_header.h"
#include "tags/toolkit/byte_source.h"
#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <string>

// Synthesised MPEG frames and streams for the analysis tests. Frame bodies are zero bytes, so
// the only sync patterns in a stream are the headers placed on purpose.
struct HeaderSpec
{
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 3;
    int bitrateIndex = 9;  // 128 kbit/s in MPEG-1 Layer III
    int samplingIndex = 0; // 44100 Hz in MPEG-1
    bool padding = false;
    MpegChannelMode mode = MpegChannelMode::JointStereo;
};

ByteVector headerBytes(const HeaderSpec& spec);
int frameLengthOf(const HeaderSpec& spec);
// One frame: header followed by zero bytes up to its length.
ByteVector frameBytes(const HeaderSpec& spec);
// Frames of spec (the first one with spec's padding, the others without) up to exactly
// totalBytes; the last frame is cut where the total ends.
ByteVector cbrStream(HeaderSpec spec, std::size_t totalBytes);
// A first frame carrying a "Xing" or "Info" header with the given counts (0 leaves a count out).
ByteVector xingFrame(const HeaderSpec& spec, const std::string& tag, std::uint32_t frames,
                     std::uint32_t bytes);
ByteVector vbriFrame(const HeaderSpec& spec, std::uint32_t frames, std::uint32_t bytes);

// A buffer source that records which bytes were asked for.
class RecordingSource : public ByteSource
{
public:
    explicit RecordingSource(ByteView bytes) : m_bytes(bytes) {}
    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;
    std::uint64_t size() override { return m_bytes.size(); }

    std::uint64_t lowestOffset = UINT64_MAX;
    std::uint64_t highestEnd = 0; // one past the last byte asked for
    std::size_t largestRead = 0;
    int reads = 0;

private:
    ByteView m_bytes;
};
