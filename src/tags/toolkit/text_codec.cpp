/*
 * Converts tag text by way of code points. nextCodePoint is the single reader of UTF-8, and
 * appendUtf8 and appendUtf16 write the code points out again; decode and encode pick the
 * conversion for an Encoding. Counting and cutting step through the text with the same reader, so
 * they agree on what one character is even in malformed input. The functions share no state.
 */
#include "tags/toolkit/text_codec.h"

namespace textcodec {
namespace {

// Writes whatever it is given, so callers must replace surrogates first. U+00E9 takes the two-byte
// branch and becomes C3 A9.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xc0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xe0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    } else {
        out.push_back(static_cast<char>(0xf0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3f)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3f)));
    }
}

// Decodes one character at i and advances i; invalid input yields U+FFFD and moves one byte.
char32_t nextCodePoint(std::string_view s, std::size_t& i)
{
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // The leading one bits of b0 tell how many continuation bytes follow. Zero marks a byte that
    // cannot start a sequence, such as a stray continuation byte.
    int extra = (b0 >> 5) == 6 ? 1 : (b0 >> 4) == 14 ? 2 : (b0 >> 3) == 30 ? 3 : 0;
    // i + extra is the index of the last byte needed, so a sequence cut off by the end of the text
    // stops here, before anything past the end is read.
    if (extra == 0 || i + extra >= s.size()) {
        ++i;
        return 0xfffd;
    }
    // The shift leaves just the payload bits of the lead byte: masks 0x1f, 0x0f and 0x07 for one,
    // two and three continuation bytes.
    char32_t c = b0 & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xc0) != 0x80) {
            // Moving one byte rather than the whole sequence keeps the valid character behind a
            // broken one: C3 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xfffd;
        }
        c = (c << 6) | (b & 0x3f);
    }
    // Indexed by extra, this rejects overlong forms: C0 80 would decode to 0, which is below 0x80.
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (c < minimum[extra] || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
        ++i;
        return 0xfffd;
    }
    i += extra + 1;
    return c;
}

template <typename Fn> void forEachCodePoint(std::string_view s, Fn fn)
{
    // The loop has no step of its own; it ends because nextCodePoint moves i forward by at least
    // one byte on every path.
    for (std::size_t i = 0; i < s.size();)
        fn(nextCodePoint(s, i));
}

void appendUtf16(ByteVector& out, char32_t c, bool bigEndian)
{
    auto unit = [&](char16_t u) {
        if (bigEndian) {
            out.push_back(static_cast<std::uint8_t>(u >> 8));
            out.push_back(static_cast<std::uint8_t>(u));
        } else {
            out.push_back(static_cast<std::uint8_t>(u));
            out.push_back(static_cast<std::uint8_t>(u >> 8));
        }
    };
    if (c >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair D83D
        // DE00.
        c -= 0x10000;
        unit(static_cast<char16_t>(0xd800 + (c >> 10)));
        unit(static_cast<char16_t>(0xdc00 + (c & 0x3ff)));
    } else {
        unit(static_cast<char16_t>(c));
    }
}

} // namespace

std::string latin1ToUtf8(ByteView bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        appendUtf8(out, bytes[i]);
    return out;
}

ByteVector utf8ToLatin1(std::string_view utf8)
{
    ByteVector out;
    out.reserve(utf8.size());
    forEachCodePoint(utf8, [&](char32_t c) { out.push_back(c < 0x100 ? std::uint8_t(c) : '?'); });
    return out;
}

bool fitsLatin1(std::string_view utf8)
{
    bool fits = true;
    // Malformed UTF-8 arrives as U+FFFD and therefore counts as not fitting.
    forEachCodePoint(utf8, [&](char32_t c) { fits = fits && c < 0x100; });
    return fits;
}

// A BOM overrides the bigEndian argument and is left out of the result.
std::string utf16ToUtf8(ByteView bytes, bool bigEndian)
{
    std::size_t i = 0;
    if (bytes.size() >= 2) {
        if (bytes[0] == 0xff && bytes[1] == 0xfe) {
            bigEndian = false;
            i = 2;
        } else if (bytes[0] == 0xfe && bytes[1] == 0xff) {
            bigEndian = true;
            i = 2;
        }
    }
    auto unitAt = [&](std::size_t k) -> char16_t {
        return bigEndian ? char16_t(bytes[k] << 8 | bytes[k + 1])
                         : char16_t(bytes[k + 1] << 8 | bytes[k]);
    };
    std::string out;
    // An odd byte at the end is ignored.
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        if (c >= 0xd800 && c < 0xdc00 && i + 3 < bytes.size()) {
            char32_t low = unitAt(i + 2);
            if (low >= 0xdc00 && low < 0xe000) {
                c = 0x10000 + ((c - 0xd800) << 10) + (low - 0xdc00);
                i += 2;
            } else {
                // Only the high surrogate is replaced; i stays put, so the next unit is read again
                // as a character of its own.
                c = 0xfffd;
            }
        } else if (c >= 0xd800 && c < 0xe000) {
            c = 0xfffd;
        }
        appendUtf8(out, c);
    }
    return out;
}

ByteVector utf8ToUtf16WithBom(std::string_view utf8)
{
    ByteVector out{0xff, 0xfe};
    forEachCodePoint(utf8, [&](char32_t c) { appendUtf16(out, c, false); });
    return out;
}

ByteVector utf8ToUtf16BE(std::string_view utf8)
{
    ByteVector out;
    forEachCodePoint(utf8, [&](char32_t c) { appendUtf16(out, c, true); });
    return out;
}

std::string sanitizeUtf8(ByteView bytes)
{
    std::string_view s(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    out.reserve(s.size());
    forEachCodePoint(s, [&](char32_t c) { appendUtf8(out, c); });
    return out;
}

std::string decode(ByteView bytes, Encoding enc)
{
    switch (enc) {
    case Encoding::Latin1:
        return latin1ToUtf8(bytes);
    case Encoding::Utf16:
        // Text without a BOM is read as little-endian here, unlike the default argument of
        // utf16ToUtf8.
        return utf16ToUtf8(bytes, false);
    case Encoding::Utf16BE:
        return utf16ToUtf8(bytes, true);
    case Encoding::Utf8:
        return sanitizeUtf8(bytes);
    }
    return {};
}

ByteVector encode(std::string_view utf8, Encoding enc)
{
    switch (enc) {
    case Encoding::Latin1:
        return utf8ToLatin1(utf8);
    case Encoding::Utf16:
        return utf8ToUtf16WithBom(utf8);
    case Encoding::Utf16BE:
        return utf8ToUtf16BE(utf8);
    case Encoding::Utf8:
        // The bytes are copied unchecked, so malformed UTF-8 passes through here, while the other
        // encodings replace it.
        return ByteVector(utf8.begin(), utf8.end());
    }
    return {};
}

std::size_t terminatorSize(Encoding enc)
{
    return enc == Encoding::Utf16 || enc == Encoding::Utf16BE ? 2 : 1;
}

std::size_t findTerminator(ByteView bytes, Encoding enc, std::size_t from)
{
    if (terminatorSize(enc) == 1)
        return bytes.find(std::uint8_t(0), from);
    // Steps by whole units, so from must lie on a unit boundary. In 41 00 00 01 the two zeros
    // belong to different units and are no terminator.
    for (std::size_t i = from; i + 1 < bytes.size(); i += 2)
        if (bytes[i] == 0 && bytes[i + 1] == 0)
            return i;
    return ByteView::npos;
}

std::size_t characterCount(std::string_view utf8)
{
    std::size_t n = 0;
    forEachCodePoint(utf8, [&](char32_t) { ++n; });
    return n;
}

std::string leftCharacters(std::string_view utf8, std::size_t count)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < count && i < utf8.size(); ++n)
        nextCodePoint(utf8, i);
    // Returns the original bytes, so malformed ones are kept rather than replaced; each step over
    // one counts as a character.
    return std::string(utf8.substr(0, i));
}

std::string truncateToLatin1Bytes(std::string_view utf8, std::size_t maxBytes)
{
    // Every character is one Latin-1 byte on disk ("?" when it does not fit).
    return leftCharacters(utf8, maxBytes);
}

} // namespace textcodec
