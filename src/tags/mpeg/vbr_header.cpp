/*
 * Looks in a Layer III frame for a Xing or Info mark at the offset the frame header gives, then
 * for a VBRI mark at its fixed offset. The first match decides the kind and where the counts are
 * read.
 */
#include "tags/mpeg/vbr_header.h"

namespace {

constexpr std::uint32_t kFramesFlag = 0x01;
constexpr std::uint32_t kBytesFlag = 0x02;

} // namespace

std::optional<VbrHeader> VbrHeader::parse(ByteView frame, const MpegHeader& header)
{
    // Encoders write these headers into Layer III frames only.
    if (header.layer() != 3)
        return std::nullopt;
    // Only the bytes of this frame can hold its header.
    frame = frame.mid(0, static_cast<std::size_t>(header.frameLength()));

    const ByteView xing = frame.mid(static_cast<std::size_t>(header.xingOffset()));
    if (xing.size() >= 8 && (xing.startsWith("Xing") || xing.startsWith("Info"))) {
        VbrHeader v;
        v.m_kind = xing.startsWith("Xing") ? Kind::Xing : Kind::Info;
        const std::uint32_t flags = xing.be32(4);
        // Optional fields start behind the 4-byte mark and the 4-byte flags.
        std::size_t at = 8;
        if (flags & kFramesFlag) {
            if (xing.size() >= at + 4)
                v.m_frames = xing.be32(at);
            // The position moves on whenever the flag is set, so the byte count is read at 12 with
            // both flags and at 8 with the bytes flag alone.
            at += 4;
        }
        if ((flags & kBytesFlag) && xing.size() >= at + 4)
            v.m_bytes = xing.be32(at);
        return v;
    }

    const ByteView vbri = frame.mid(kVbriOffset);
    if (vbri.size() >= 18 && vbri.startsWith("VBRI")) {
        VbrHeader v;
        v.m_kind = Kind::Vbri;
        v.m_bytes = vbri.be32(10);
        v.m_frames = vbri.be32(14);
        return v;
    }
    return std::nullopt;
}

std::string VbrHeader::kindText() const
{
    switch (m_kind) {
    case Kind::Xing:
        return "Xing";
    case Kind::Info:
        return "Info";
    case Kind::Vbri:
        return "VBRI";
    }
    return {};
}
