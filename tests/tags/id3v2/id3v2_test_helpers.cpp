/*
 * Builds the byte strings that the ID3v2 tests feed to a tag, and turns results into text for
 * comparison.
 */
#include "id3v2_test_support.h"

#include "tags/toolkit/syncsafe.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace id3v2test {

ByteVector Tag(int version, const ByteVector& body, std::uint8_t flags)
{
    ByteVector out{'I', 'D', '3', static_cast<std::uint8_t>(version), 0, flags};
    // The size leaves out the ten header bytes and stores seven bits to a byte: 257 becomes 00 00
    // 02 01.
    syncsafe::append(out, static_cast<std::uint32_t>(body.size()));
    appendBytes(out, body);
    return out;
}

ByteVector Reread(const ByteVector& tag, TID32WriteVersion version)
{
    TID32Object object;
    object.Read(tag, "reread.mp3");
    return object.Render(version).Bytes;
}

ByteVector ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(ORVANE_TEST_DATA) + "/id3v2/" + name, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), {});
}

std::string Hex(const ByteVector& bytes)
{
    std::string out;
    // Two digits, a space and the closing zero fill it exactly.
    char b[4];
    for (auto v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        out += b;
    }
    return out;
}

} // namespace id3v2test
