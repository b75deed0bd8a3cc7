/*
 * Assembles tags, frames and ID3v1 records byte by byte, and reads whole files back for
 * comparison. Frame sizes are syncsafe in version 4 and plain big-endian otherwise, while the size
 * in the tag header is syncsafe in both.
 */
#include "tag_bytes.h"

#include "tags/file/file_access.h"
#include "tags/toolkit/syncsafe.h"

namespace tagbytes {

ByteVector makeTag(std::uint8_t major, std::size_t totalSize, const std::string& title)
{
    // The frame size counts the encoding byte before the title, so "new" is stored as 4.
    ByteVector body{'T', 'I', 'T', '2'};
    if (major == 4)
        syncsafe::append(body, static_cast<std::uint32_t>(title.size() + 1));
    else
        appendBE32(body, static_cast<std::uint32_t>(title.size() + 1));
    body.push_back(0);
    body.push_back(0);
    body.push_back(0);
    appendString(body, title);
    // The header's 10 bytes are not part of the body or of the stored size: a total of 300 stores
    // 290. The total must be at least 21 plus the title's length, or the frame is cut.
    body.resize(totalSize - 10, 0);
    ByteVector tag{'I', 'D', '3', major, 0, 0};
    syncsafe::append(tag, static_cast<std::uint32_t>(body.size()));
    appendBytes(tag, body);
    return tag;
}

ByteVector makeAudio(std::size_t n)
{
    ByteVector audio(n);
    std::uint32_t x = 12345;
    for (auto& b : audio) {
        // Unsigned overflow wraps, so the fixed seed gives the same bytes on every run.
        x = x * 1103515245 + 12345;
        b = static_cast<std::uint8_t>(x >> 16);
    }
    return audio;
}

ByteVector makeV1(const std::string& title)
{
    ByteVector r{'T', 'A', 'G'};
    appendString(r, title);
    r.resize(128, 0);
    return r;
}

ByteVector B(std::string_view text)
{
    return ByteVector(text.begin(), text.end());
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

ByteVector concat(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const auto& p : parts)
        appendBytes(out, p);
    return out;
}

ByteVector readAll(const std::string& path)
{
    FileReader r(path);
    // A negative length is read as 0 bytes instead of turning into a huge unsigned count.
    return r.read(0, static_cast<std::size_t>(std::max<std::int64_t>(r.length(), 0)));
}

} // namespace tagbytes
