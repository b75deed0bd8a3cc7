#pragma once

#include "tags/toolkit/bytes.h"

#include <cstdint>

// The 10-byte ID3v2 tag header: "ID3", version, revision, flags, syncsafe size.
class TID32Header
{
public:
    static constexpr std::size_t kSize = 10;

    std::uint8_t MajorVersion = 4;
    std::uint8_t Revision = 0;
    bool Unsynchronisation = false;
    bool ExtendedHeader = false;
    bool Experimental = false;
    // Version 4 only: a 10-byte footer follows the tag body.
    bool Footer = false;
    // Flag bits that no supported version defines.
    bool OtherFlags = false;
    // Size of the tag without the header (and without a footer).
    std::uint32_t Size = 0;
    // The size bytes had a high bit set, which a syncsafe number never has.
    bool SizeNotSyncsafe = false;

    // Reads the header from the first 10 bytes; false when they do not start with "ID3".
    bool Parse(ByteView bytes);
    // Header bytes with the three named flags (and the footer flag in version 4).
    ByteVector Render() const;
    // Header + body + footer.
    std::uint64_t SizeOnDisk() const;
};
