#pragma once

#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <string>

// The header in front of every frame: 10 bytes in versions 3 and 4 (id, size, two flag
// bytes), 6 bytes in version 2 (three-character id, 24-bit size, no flags). The flags are kept
// by meaning so that a frame read from one version can be written in the other.
class TID32FrameHeader
{
public:
    std::string ID;
    std::int64_t FrameSize = 0;
    bool TagAlterPreservation = false;
    bool FileAlterPreservation = false;
    bool ReadOnly = false;
    bool Compression = false;
    bool Encryption = false;
    bool GroupingIdentity = false;
    // Version 4 only.
    bool Unsynchronisation = false;
    bool DataLengthIndicator = false;

    static std::size_t SizeFor(int majorVersion) { return majorVersion == 2 ? 6 : 10; }

    // Reads the header at the start of bytes. Version 4 sizes are syncsafe; a size whose bytes
    // are not syncsafe is read as a plain number (some writers get this wrong).
    bool Parse(ByteView bytes, int majorVersion);
    // Whether the id is made of capital letters and digits only (three or four of them).
    static bool IsWellFormedID(ByteView id, std::size_t length);
    // The frame's body needs bytes it does not carry itself (compressed, encrypted, grouped).
    bool HasOpaqueBody() const { return Compression || Encryption || GroupingIdentity; }
    void ClearFlags();
    // The 10-byte header for version 3 or 4, with FrameSize as the body size.
    ByteVector Render(int majorVersion) const;
};
