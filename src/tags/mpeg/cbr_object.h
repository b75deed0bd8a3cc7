#pragma once

#include "tags/mpeg/mpeg_header.h"
#include "tags/mpeg/mpeg_stream_facts.h"

#include <cstdint>

// Analysis of a constant-bitrate stream: frame count from the audio size and the frame size,
// duration from the audio size over the bitrate, unless an "Info" header gives the exact count.
class TCBRObject
{
public:
    // header is the first frame's, or null when no frame was found; audioBytes counts from that
    // frame to the end of the audio; exactFrames is an "Info" header's count (0 when none).
    void Analyse(const MpegHeader* header, std::int64_t audioBytes, std::uint32_t exactFrames = 0);

    const MpegStreamFacts& Facts() const { return m_facts; }
    std::int64_t AudioBytes() const { return m_audioBytes; }

private:
    MpegStreamFacts m_facts;
    std::int64_t m_audioBytes = 0;
};
