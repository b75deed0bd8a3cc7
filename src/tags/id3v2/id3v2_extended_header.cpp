#include "tags/id3v2/id3v2_extended_header.h"

#include "tags/toolkit/syncsafe.h"

bool TID32ExtendedHeader::Parse(ByteView body, int majorVersion)
{
    if (body.size() < 6)
        return false;
    std::uint64_t total = 0;
    if (majorVersion == 3) {
        // Version 3: the size field excludes itself (6 or 10 more bytes follow it).
        total = std::uint64_t(body.be32(0)) + 4;
        FlagsSet = body[4] != 0 || body[5] != 0;
        PaddingSize = body.be32(6);
    } else {
        // Version 4: a syncsafe size that includes the size field itself.
        total = syncsafe::decode(body, 0);
        FlagsSet = body[5] != 0;
        PaddingSize = 0;
    }
    if (total < 6 || total > body.size())
        return false;
    Size = static_cast<std::uint32_t>(total);
    return true;
}
