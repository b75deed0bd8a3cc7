#pragma once

#include "tags/toolkit/bytes.h"

#include <cstdint>

// The optional extended header behind the tag header. Its contents are not used; what matters
// is how many bytes it takes so that the frames are found behind it. It is never written.
class TID32ExtendedHeader
{
public:
    // Bytes the extended header occupies at the start of the (resynchronised) body.
    std::uint32_t Size = 0;
    bool FlagsSet = false;
    std::uint32_t PaddingSize = 0;

    // Reads the extended header of a tag of the given major version at the start of body;
    // false when it does not fit in the body.
    bool Parse(ByteView body, int majorVersion);
};
