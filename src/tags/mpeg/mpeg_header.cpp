/*
 * Decodes the four bytes of an MPEG audio frame header and derives frame size, sample count and
 * display texts from them. parse is the gate: it looks up bitrate and sampling rate once and keeps
 * the raw bytes, from which the accessors take the remaining flags. The other methods rely on the
 * values it has checked.
 */
#include "tags/mpeg/mpeg_header.h"

namespace {

// Kilobits per second by bitrate index 0 to 14 (index 0 is free format, 15 is invalid).
constexpr int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG-1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG-1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG-1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG-2/2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG-2/2.5 II, III
};

// The rows follow the order of MpegVersion, whose value is used as the index.
constexpr int kSampleRates[3][3] = {
    {44100, 48000, 32000}, // MPEG-1
    {22050, 24000, 16000}, // MPEG-2
    {11025, 12000, 8000},  // MPEG-2.5
};

int bitrateRow(MpegVersion version, int layer)
{
    if (version == MpegVersion::Mpeg1)
        return layer - 1;
    return layer == 1 ? 3 : 4;
}

} // namespace

// For the bytes FF FB 90 00 the version bits are 3 (MPEG-1) and the layer bits 1 (Layer III).
// Bitrate index 9 in row 2 gives 128 kbit/s, and sampling index 0 gives 44100 Hz.
std::optional<MpegHeader> MpegHeader::parse(ByteView bytes)
{
    if (bytes.size() < 4)
        return std::nullopt;
    const std::uint8_t b0 = bytes[0], b1 = bytes[1], b2 = bytes[2], b3 = bytes[3];
    // The frame sync is eleven set bits: the whole first byte and the top three bits of the
    // second.
    if (b0 != 0xFF || (b1 & 0xE0) != 0xE0)
        return std::nullopt;

    MpegHeader h;
    switch ((b1 >> 3) & 0x03) {
    case 0:
        h.m_version = MpegVersion::Mpeg25;
        break;
    case 2:
        h.m_version = MpegVersion::Mpeg2;
        break;
    case 3:
        h.m_version = MpegVersion::Mpeg1;
        break;
    default:
        return std::nullopt; // reserved
    }
    const int layerBits = (b1 >> 1) & 0x03;
    if (layerBits == 0)
        return std::nullopt;
    h.m_layer = 4 - layerBits;

    const int bitrateIndex = b2 >> 4;
    const int samplingIndex = (b2 >> 2) & 0x03;
    // Besides being unusable, these indexes would read past the tables or give a bitrate of zero,
    // by which callers divide.
    if (bitrateIndex == 0 || bitrateIndex == 15 || samplingIndex == 3)
        return std::nullopt;
    h.m_bitrateKbps = kBitrates[bitrateRow(h.m_version, h.m_layer)][bitrateIndex];
    h.m_sampleRate = kSampleRates[static_cast<int>(h.m_version)][samplingIndex];
    h.m_b1 = b1;
    h.m_b2 = b2;
    h.m_b3 = b3;
    return h;
}

int MpegHeader::unpaddedFrameLength() const
{
    const int bitsPerSecond = m_bitrateKbps * 1000;
    if (m_layer == 1)
        return 12 * bitsPerSecond / m_sampleRate * 4;
    // Layer III of the lower sampling rates carries half the samples per frame.
    const int factor = (m_layer == 3 && m_version != MpegVersion::Mpeg1) ? 72 : 144;
    // MPEG-1 Layer III at 128 kbit/s and 44100 Hz gives 417 bytes, and 418 with padding.
    return factor * bitsPerSecond / m_sampleRate;
}

int MpegHeader::frameLength() const
{
    return unpaddedFrameLength() + (padding() ? (m_layer == 1 ? 4 : 1) : 0);
}

int MpegHeader::samplesPerFrame() const
{
    if (m_layer == 1)
        return 384;
    if (m_layer == 3 && m_version != MpegVersion::Mpeg1)
        return 576;
    return 1152;
}

// Gives 36 for MPEG-1 stereo, 21 for MPEG-1 mono or lower-rate stereo, and 13 for lower-rate mono.
int MpegHeader::xingOffset() const
{
    const bool mono = channelMode() == MpegChannelMode::Mono;
    if (m_version == MpegVersion::Mpeg1)
        return 4 + (mono ? 17 : 32);
    return 4 + (mono ? 9 : 17);
}

// Bitrate is left out because it may change from frame to frame in a variable-bitrate stream.
bool MpegHeader::sameStreamAs(const MpegHeader& other) const
{
    return m_version == other.m_version && m_layer == other.m_layer &&
           m_sampleRate == other.m_sampleRate;
}

std::string MpegHeader::versionText() const
{
    switch (m_version) {
    case MpegVersion::Mpeg1:
        return "MPEG-1";
    case MpegVersion::Mpeg2:
        return "MPEG-2";
    case MpegVersion::Mpeg25:
        return "MPEG-2.5";
    }
    return {};
}

std::string MpegHeader::layerText() const
{
    static const char* const names[] = {"Unknown", "Layer I", "Layer II", "Layer III"};
    return names[m_layer];
}

std::string MpegHeader::modeText() const
{
    static const char* const names[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono"};
    return names[static_cast<int>(channelMode())];
}

std::string MpegHeader::emphasisText() const
{
    static const char* const names[] = {"None", "50/15ms", "Unknown", "CCITT j.17"};
    return names[emphasisIndex()];
}
