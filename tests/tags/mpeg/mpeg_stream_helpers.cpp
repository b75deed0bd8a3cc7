/*
 * Builds MPEG frames in memory and serves a buffer while logging what is read from it. A spec is
 * packed into four header bytes, MpegHeader::parse turns those into a frame length, and the
 * zero-filled frame of that length is what the stream, Xing and VBRI builders start from. Lengths
 * and the Xing position thus come from MpegHeader itself, so an error there shifts the fixtures
 * too.
 */
#include "mpeg_stream_helpers.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

ByteVector headerBytes(const HeaderSpec& spec)
{
    const int versionBits = spec.version == MpegVersion::Mpeg1   ? 3
                            : spec.version == MpegVersion::Mpeg2 ? 2
                                                                 : 0;
    const int layerBits = 4 - spec.layer;
    // For the default spec the second byte is 0xE0 | 3 << 3 | 1 << 1 | 1 = 0xFB and the third is 9
    // << 4 = 0x90. The lowest bit set in the second byte means that no CRC follows the header.
    return {0xFF, static_cast<std::uint8_t>(0xE0 | versionBits << 3 | layerBits << 1 | 1),
            static_cast<std::uint8_t>(spec.bitrateIndex << 4 | spec.samplingIndex << 2 |
                                      (spec.padding ? 2 : 0)),
            static_cast<std::uint8_t>(static_cast<int>(spec.mode) << 6)};
}

int frameLengthOf(const HeaderSpec& spec)
{
    const auto header = MpegHeader::parse(headerBytes(spec));
    if (!header)
        throw std::logic_error("invalid header spec");
    return header->frameLength();
}

ByteVector frameBytes(const HeaderSpec& spec)
{
    ByteVector frame = headerBytes(spec);
    frame.resize(static_cast<std::size_t>(frameLengthOf(spec)), 0);
    return frame;
}

ByteVector cbrStream(HeaderSpec spec, std::size_t totalBytes)
{
    ByteVector out;
    out.reserve(totalBytes);
    while (out.size() < totalBytes) {
        const ByteVector frame = frameBytes(spec);
        // With 417-byte frames and a total of 1000 the pieces are 417, 417 and 166.
        const std::size_t take = std::min(frame.size(), totalBytes - out.size());
        out.insert(out.end(), frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(take));
        spec.padding = false;
    }
    return out;
}

ByteVector xingFrame(const HeaderSpec& spec, const std::string& tag, std::uint32_t frames,
                     std::uint32_t bytes)
{
    ByteVector frame = frameBytes(spec);
    const auto header = MpegHeader::parse(frame);
    ByteVector body;
    appendString(body, tag);
    // Bit 0 announces the frame count and bit 1 the byte count; a count left out takes no space,
    // so the next one moves up.
    appendBE32(body, (frames ? 1u : 0u) | (bytes ? 2u : 0u));
    if (frames)
        appendBE32(body, frames);
    if (bytes)
        appendBE32(body, bytes);
    std::copy(body.begin(), body.end(), frame.begin() + header->xingOffset());
    return frame;
}

ByteVector vbriFrame(const HeaderSpec& spec, std::uint32_t frames, std::uint32_t bytes)
{
    ByteVector frame = frameBytes(spec);
    ByteVector body;
    appendString(body, "VBRI");
    appendBE16(body, 1);  // version
    appendBE16(body, 0);  // delay
    appendBE16(body, 75); // quality
    appendBE32(body, bytes);
    appendBE32(body, frames);
    std::copy(body.begin(), body.end(), frame.begin() + 36);
    return frame;
}

std::size_t RecordingSource::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    // Logged before the range check, so a request past the end shows up in the counters as well.
    ++reads;
    lowestOffset = std::min(lowestOffset, offset);
    highestEnd = std::max(highestEnd, offset + count);
    largestRead = std::max(largestRead, count);
    if (offset >= m_bytes.size())
        return 0;
    // The offset is below the size here, so the subtraction cannot wrap.
    const std::size_t n = std::min<std::uint64_t>(count, m_bytes.size() - offset);
    std::memcpy(out, m_bytes.data() + offset, n);
    return n;
}
