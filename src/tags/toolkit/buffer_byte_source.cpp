/*
 * Serves reads by copying from a memory view, cut off at its end.
 */
#include "tags/toolkit/buffer_byte_source.h"

#include <algorithm>
#include <cstring>

std::size_t BufferByteSource::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    // Must come first, or the subtraction below could wrap.
    if (offset >= m_bytes.size())
        return 0;
    std::size_t n = std::min<std::uint64_t>(count, m_bytes.size() - offset);
    std::memcpy(out, m_bytes.data() + offset, n);
    return n;
}
