#pragma once

#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <optional>
#include <string>

enum class MpegVersion : std::uint8_t { Mpeg1, Mpeg2, Mpeg25 };
enum class MpegChannelMode : std::uint8_t { Stereo, JointStereo, DualChannel, Mono };

// One MPEG audio frame header (four bytes), decoded with the real bitrate and sampling tables of
// its version and layer. Only headers that describe a frame of computable length are valid:
// reserved version, layer 0, free-format and bad bitrate indexes and the reserved sampling index
// are rejected.
class MpegHeader
{
public:
    static std::optional<MpegHeader> parse(ByteView bytes);

    MpegVersion version() const { return m_version; }
    int layer() const { return m_layer; } // 1, 2 or 3
    bool hasCrc() const { return !(m_b1 & 0x01); }
    int bitrateIndex() const { return m_b2 >> 4; }
    int samplingIndex() const { return (m_b2 >> 2) & 0x03; }
    int bitrateKbps() const { return m_bitrateKbps; }
    int sampleRate() const { return m_sampleRate; }
    bool padding() const { return m_b2 & 0x02; }
    bool privateBit() const { return m_b2 & 0x01; }
    MpegChannelMode channelMode() const { return static_cast<MpegChannelMode>(m_b3 >> 6); }
    int modeExtension() const { return (m_b3 >> 4) & 0x03; }
    bool copyrighted() const { return m_b3 & 0x08; }
    bool original() const { return m_b3 & 0x04; }
    int emphasisIndex() const { return m_b3 & 0x03; }

    // Frame length in bytes, header and padding slot included (Layer I slots are 4 bytes).
    int frameLength() const;
    // Frame length without the padding slot: the size every frame of a constant-bitrate stream
    // would have at this bitrate.
    int unpaddedFrameLength() const;
    int samplesPerFrame() const;
    // Offset of a Xing/"Info" header from the frame start: header plus side information.
    int xingOffset() const;

    // Whether another header can belong to the same stream (same version, layer and rate).
    bool sameStreamAs(const MpegHeader& other) const;

    std::string versionText() const;
    std::string layerText() const;
    std::string modeText() const;
    std::string emphasisText() const;

private:
    MpegVersion m_version = MpegVersion::Mpeg1;
    int m_layer = 3;
    int m_bitrateKbps = 0;
    int m_sampleRate = 0;
    std::uint8_t m_b1 = 0;
    std::uint8_t m_b2 = 0;
    std::uint8_t m_b3 = 0;
};
