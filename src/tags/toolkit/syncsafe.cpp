/*
 * Packs and unpacks integers of up to 28 bits as four bytes of seven bits each, highest bits
 * first, and takes out the byte stuffing after 0xFF.
 */
#include "tags/toolkit/syncsafe.h"

namespace syncsafe {

// Does no range check of its own; isValid makes that check. The bytes 00 00 02 01 give 2 * 128 + 1
// = 257.
std::uint32_t decode(ByteView b, std::size_t o)
{
    return std::uint32_t(b[o] & 0x7f) << 21 | std::uint32_t(b[o + 1] & 0x7f) << 14 |
           std::uint32_t(b[o + 2] & 0x7f) << 7 | std::uint32_t(b[o + 3] & 0x7f);
}

bool isValid(ByteView b, std::size_t o)
{
    return o + 4 <= b.size() && ((b[o] | b[o + 1] | b[o + 2] | b[o + 3]) & 0x80) == 0;
}

// Bits above the lowest 28 are dropped without notice.
void append(ByteVector& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>((v >> 21) & 0x7f));
    out.push_back(static_cast<std::uint8_t>((v >> 14) & 0x7f));
    out.push_back(static_cast<std::uint8_t>((v >> 7) & 0x7f));
    out.push_back(static_cast<std::uint8_t>(v & 0x7f));
}

ByteVector undoUnsynchronisation(ByteView data)
{
    ByteVector out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        out.push_back(data[i]);
        // Skips a single zero, so FF 00 00 becomes FF 00.
        if (data[i] == 0xff && i + 1 < data.size() && data[i + 1] == 0x00)
            ++i;
    }
    return out;
}

} // namespace syncsafe
