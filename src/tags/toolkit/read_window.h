#pragma once

#include "tags/toolkit/byte_source.h"
#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <memory>

// A forward-moving window over [begin, end) of a ByteSource, read in large blocks so that
// scanning parsers neither read a few bytes per call nor hold the whole range in memory.
// Nothing outside [begin, end) is ever read.
class ReadWindow
{
public:
    static constexpr std::size_t kDefaultCapacity = 64 * 1024;
    // The first block is small: a frame search almost always ends in it. Later blocks double up
    // to the capacity, so long junk is still crossed in few reads.
    static constexpr std::size_t kFirstBlock = 4 * 1024;

    ReadWindow(ByteSource& source, std::uint64_t begin, std::uint64_t end,
               std::size_t capacity = kDefaultCapacity);

    std::uint64_t begin() const { return m_begin; }
    std::uint64_t end() const { return m_end; }

    // Up to count bytes at offset (fewer at the end of the range or on a short read). count must
    // not exceed the capacity.
    ByteView view(std::uint64_t offset, std::size_t count);
    // The bytes from offset to the end of what is loaded (at least one block is loaded).
    ByteView viewFrom(std::uint64_t offset);

private:
    void load(std::uint64_t offset, std::size_t minimum);

    ByteSource& m_source;
    std::uint64_t m_begin;
    std::uint64_t m_end;
    std::size_t m_capacity;
    std::size_t m_nextBlock;
    std::unique_ptr<std::uint8_t[]> m_buffer; // uninitialised: every byte used is read first
    std::size_t m_bufferSize = 0;
    std::uint64_t m_bufferOffset = 0;
    std::size_t m_bufferFill = 0;
};
