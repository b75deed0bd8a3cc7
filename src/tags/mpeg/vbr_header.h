#pragma once

#include "tags/mpeg/mpeg_header.h"
#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <optional>
#include <string>

// The frame-count header an encoder puts in the first frame of a stream: "Xing" (variable
// bitrate), "Info" (the same layout, written for a constant-bitrate stream) or "VBRI".
class VbrHeader
{
public:
    enum class Kind : std::uint8_t { Xing, Info, Vbri };

    // frame holds the bytes of the first frame from its header on; header is that frame's.
    static std::optional<VbrHeader> parse(ByteView frame, const MpegHeader& header);

    Kind kind() const { return m_kind; }
    std::string kindText() const;
    // 0 when the header carries no frame or byte count.
    std::uint32_t frames() const { return m_frames; }
    std::uint32_t bytes() const { return m_bytes; }
    // Whether the stream is of variable bitrate ("Info" marks a constant one).
    bool isVariable() const { return m_kind != Kind::Info; }

    // Where a "VBRI" header stands, whatever the version and mode.
    static constexpr int kVbriOffset = 36;

private:
    Kind m_kind = Kind::Xing;
    std::uint32_t m_frames = 0;
    std::uint32_t m_bytes = 0;
};
