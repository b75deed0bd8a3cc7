#pragma once

#include "tags/toolkit/byte_source.h"
#include "tags/toolkit/bytes.h"

// A ByteSource over bytes in memory; the bytes must outlive it.
class BufferByteSource : public ByteSource
{
public:
    explicit BufferByteSource(ByteView bytes) : m_bytes(bytes) {}

    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;
    std::uint64_t size() override { return m_bytes.size(); }

private:
    ByteView m_bytes;
};
