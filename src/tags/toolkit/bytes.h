#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Byte helpers shared by every tag parser. All reads are bounds-checked: a read past the end
// yields 0 / an empty view rather than touching memory outside the buffer.

using ByteVector = std::vector<std::uint8_t>;

class ByteView
{
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    ByteView(const ByteVector& v) : m_data(v.data()), m_size(v.size()) {}

    const std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    std::uint8_t operator[](std::size_t i) const { return i < m_size ? m_data[i] : 0; }

    // The part from offset, at most length bytes; empty when offset is past the end.
    ByteView mid(std::size_t offset, std::size_t length = SIZE_MAX) const;
    // Offset of the first occurrence of needle at or after from, or npos.
    std::size_t find(ByteView needle, std::size_t from = 0) const;
    std::size_t find(std::uint8_t byte, std::size_t from = 0) const;
    bool startsWith(std::string_view text) const;

    std::uint16_t be16(std::size_t offset) const;
    std::uint32_t be24(std::size_t offset) const;
    std::uint32_t be32(std::size_t offset) const;
    std::uint32_t le32(std::size_t offset) const;

    ByteVector toVector() const { return ByteVector(m_data, m_data + m_size); }
    std::string toString() const { return std::string(reinterpret_cast<const char*>(m_data), m_size); }

    static constexpr std::size_t npos = SIZE_MAX;

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

void appendBE16(ByteVector& out, std::uint16_t v);
void appendBE24(ByteVector& out, std::uint32_t v);
void appendBE32(ByteVector& out, std::uint32_t v);
void appendBytes(ByteVector& out, ByteView bytes);
void appendString(ByteVector& out, std::string_view text);
