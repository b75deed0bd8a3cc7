#pragma once

#include "tags/mpeg/mpeg_header.h"
#include "tags/mpeg/mpeg_stream_facts.h"
#include "tags/mpeg/vbr_header.h"

#include <cstdint>

// Analysis of a variable-bitrate stream from its Xing or VBRI header: duration from the frame
// count and the samples per frame, average bitrate from the byte count over that duration.
class TVBRObject
{
public:
    void Analyse(const MpegHeader& header, const VbrHeader& vbr, std::int64_t audioBytes);

    const MpegStreamFacts& Facts() const { return m_facts; }
    bool IsMPEG1() const { return m_isMpeg1; }
    std::uint32_t HeaderFrames() const { return m_headerFrames; }
    std::uint32_t HeaderBytes() const { return m_headerBytes; }

private:
    MpegStreamFacts m_facts;
    bool m_isMpeg1 = false;
    std::uint32_t m_headerFrames = 0;
    std::uint32_t m_headerBytes = 0;
};
