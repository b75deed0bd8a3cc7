/*
 * Decodes and encodes the tag header and derives the tag's full extent from it. Parse records odd
 * flags and sizes instead of rejecting them, leaving that decision to the caller.
 */
#include "tags/id3v2/id3v2_header.h"

#include "tags/toolkit/syncsafe.h"

bool TID32Header::Parse(ByteView bytes)
{
    if (bytes.size() < kSize || !bytes.startsWith("ID3"))
        return false;
    MajorVersion = bytes[3];
    Revision = bytes[4];
    const std::uint8_t flags = bytes[5];
    Unsynchronisation = flags & 0x80;
    ExtendedHeader = flags & 0x40;
    Experimental = flags & 0x20;
    Footer = MajorVersion == 4 && (flags & 0x10);
    // The mask holds the flag bits each version defines. Flags 0x50 in version 3 leave 0x10
    // outside 0xe0, so OtherFlags is set while Footer stays false.
    const std::uint8_t defined = MajorVersion == 4 ? 0xf0 : MajorVersion == 2 ? 0xc0 : 0xe0;
    OtherFlags = (flags & ~defined) != 0;
    SizeNotSyncsafe = !syncsafe::isValid(bytes, 6);
    Size = syncsafe::decode(bytes, 6);
    return true;
}

ByteVector TID32Header::Render() const
{
    ByteVector out{'I', 'D', '3', MajorVersion, Revision, 0};
    out[5] = std::uint8_t((Unsynchronisation ? 0x80 : 0) | (ExtendedHeader ? 0x40 : 0) |
                          (Experimental ? 0x20 : 0) | (Footer && MajorVersion == 4 ? 0x10 : 0));
    syncsafe::append(out, Size);
    return out;
}

std::uint64_t TID32Header::SizeOnDisk() const
{
    return std::uint64_t(Size) + kSize + (Footer ? kSize : 0);
}
