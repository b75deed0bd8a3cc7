#pragma once

#include <cstddef>
#include <cstdint>

// Random-access reading of a file or a buffer. Parsers read through this so the same code works
// on an open file and on bytes in memory, and never needs a whole file in memory.
class ByteSource
{
public:
    virtual ~ByteSource() = default;

    // Copies up to count bytes from offset into out; returns how many were copied (fewer at the
    // end of the data or on a read error, 0 past the end).
    virtual std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) = 0;
    // Total length of the data in bytes.
    virtual std::uint64_t size() = 0;
};
