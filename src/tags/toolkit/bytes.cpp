/*
 * Slices, searches and decodes bytes through a view that owns nothing, and appends values to a
 * growing vector. A slice points into the same memory as its parent, so both depend on the buffer
 * staying in place.
 */
#include "tags/toolkit/bytes.h"

#include <algorithm>
#include <cstring>

ByteView ByteView::mid(std::size_t offset, std::size_t length) const
{
    if (offset >= m_size)
        return {};
    // Comparing with the remaining size avoids computing offset + length, which would overflow for
    // the default length.
    return {m_data + offset, std::min(length, m_size - offset)};
}

std::size_t ByteView::find(ByteView needle, std::size_t from) const
{
    if (needle.empty() || needle.size() > m_size)
        return npos;
    const auto* end = m_data + m_size;
    for (std::size_t i = from; i + needle.size() <= m_size;) {
        // Searches for the first needle byte only where the whole needle still fits: with 10 bytes
        // and a needle of 3, at offsets 0 to 7.
        const auto* hit = static_cast<const std::uint8_t*>(
            std::memchr(m_data + i, needle[0], (end - needle.size() + 1) - (m_data + i)));
        if (!hit)
            return npos;
        std::size_t pos = static_cast<std::size_t>(hit - m_data);
        if (std::memcmp(hit, needle.data(), needle.size()) == 0)
            return pos;
        // Moves one byte past the failed hit, so overlapping starts are tried: "aab" in "aaab"
        // fails at 0 and is found at 1.
        i = pos + 1;
    }
    return npos;
}

std::size_t ByteView::find(std::uint8_t byte, std::size_t from) const
{
    if (from >= m_size)
        return npos;
    const void* hit = std::memchr(m_data + from, byte, m_size - from);
    return hit ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - m_data) : npos;
}

bool ByteView::startsWith(std::string_view text) const
{
    return text.size() <= m_size && std::memcmp(m_data, text.data(), text.size()) == 0;
}

std::uint16_t ByteView::be16(std::size_t o) const
{
    // Missing bytes count as 0, so a lone 0x12 reads as 0x1200; check the size first where that
    // matters.
    return static_cast<std::uint16_t>((*this)[o] << 8 | (*this)[o + 1]);
}

std::uint32_t ByteView::be24(std::size_t o) const
{
    return std::uint32_t((*this)[o]) << 16 | std::uint32_t((*this)[o + 1]) << 8 | (*this)[o + 2];
}

std::uint32_t ByteView::be32(std::size_t o) const
{
    // Widening comes before the shift because a byte of 0x80 or more shifted by 24 doesn't fit a
    // signed int.
    return std::uint32_t((*this)[o]) << 24 | std::uint32_t((*this)[o + 1]) << 16 |
           std::uint32_t((*this)[o + 2]) << 8 | (*this)[o + 3];
}

std::uint32_t ByteView::le32(std::size_t o) const
{
    return std::uint32_t((*this)[o + 3]) << 24 | std::uint32_t((*this)[o + 2]) << 16 |
           std::uint32_t((*this)[o + 1]) << 8 | (*this)[o];
}

void appendBE16(ByteVector& out, std::uint16_t v)
{
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void appendBE24(ByteVector& out, std::uint32_t v)
{
    // Bits above the low 24 are dropped: 0x01020304 appends 02 03 04.
    out.push_back(static_cast<std::uint8_t>(v >> 16));
    appendBE16(out, static_cast<std::uint16_t>(v));
}

void appendBE32(ByteVector& out, std::uint32_t v)
{
    appendBE16(out, static_cast<std::uint16_t>(v >> 16));
    appendBE16(out, static_cast<std::uint16_t>(v));
}

void appendBytes(ByteVector& out, ByteView bytes)
{
    // The view must not point into out itself, as vector insert forbids a range from the same
    // vector.
    out.insert(out.end(), bytes.data(), bytes.data() + bytes.size());
}

void appendString(ByteVector& out, std::string_view text)
{
    out.insert(out.end(), text.begin(), text.end());
}
