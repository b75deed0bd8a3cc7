#pragma once

#include "tags/toolkit/bytes.h"

#include <string>
#include <string_view>

// Conversions between the on-disk text encodings of the tags and the UTF-8 used in memory.
namespace textcodec {

// ID3v2 text encodings (the byte before a frame's text).
enum class Encoding : std::uint8_t { Latin1 = 0, Utf16 = 1, Utf16BE = 2, Utf8 = 3 };

std::string latin1ToUtf8(ByteView bytes);
// Characters outside Latin-1 become '?'.
ByteVector utf8ToLatin1(std::string_view utf8);
bool fitsLatin1(std::string_view utf8);

// UTF-16 with an optional BOM (little endian when the BOM says so, else big endian).
std::string utf16ToUtf8(ByteView bytes, bool bigEndianDefault = true);
// UTF-16 with a little-endian BOM, as most peers write encoding 1.
ByteVector utf8ToUtf16WithBom(std::string_view utf8);
ByteVector utf8ToUtf16BE(std::string_view utf8);
// Invalid sequences become U+FFFD.
std::string sanitizeUtf8(ByteView bytes);

std::string decode(ByteView bytes, Encoding enc);
ByteVector encode(std::string_view utf8, Encoding enc);
// Width of the terminator of the encoding: 1 for Latin-1/UTF-8, 2 for the UTF-16 forms.
std::size_t terminatorSize(Encoding enc);
// Offset of the terminator of a string starting at from (aligned for UTF-16), or npos.
std::size_t findTerminator(ByteView bytes, Encoding enc, std::size_t from = 0);

// Number of Unicode characters of a UTF-8 text.
std::size_t characterCount(std::string_view utf8);
// The first count characters of a UTF-8 text.
std::string leftCharacters(std::string_view utf8, std::size_t count);
// The longest prefix whose Latin-1 form has at most maxBytes bytes (ID3v1/Lyrics3 widths).
std::string truncateToLatin1Bytes(std::string_view utf8, std::size_t maxBytes);

} // namespace textcodec
