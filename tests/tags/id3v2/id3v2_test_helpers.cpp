#include "id3v2_test_support.h"

#include "tags/toolkit/syncsafe.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace id3v2test {

ByteVector B(std::string_view text)
{
    return ByteVector(text.begin(), text.end());
}

ByteVector Cat(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

ByteVector Frame(int version, std::string_view id, const ByteVector& body, std::uint8_t status,
                 std::uint8_t format)
{
    ByteVector out = B(id);
    if (version == 4)
        syncsafe::append(out, static_cast<std::uint32_t>(body.size()));
    else
        appendBE32(out, static_cast<std::uint32_t>(body.size()));
    out.push_back(status);
    out.push_back(format);
    appendBytes(out, body);
    return out;
}

ByteVector Tag(int version, const ByteVector& body, std::uint8_t flags)
{
    ByteVector out{'I', 'D', '3', static_cast<std::uint8_t>(version), 0, flags};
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
    char b[4];
    for (auto v : bytes) {
        std::snprintf(b, sizeof b, "%02X ", v);
        out += b;
    }
    return out;
}

} // namespace id3v2test
