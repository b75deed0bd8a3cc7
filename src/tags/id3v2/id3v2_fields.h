#pragma once

#include "tags/toolkit/bytes.h"
#include "tags/toolkit/text_codec.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Reading and writing the fields that frame bodies are made of. Texts in memory are UTF-8; a
// text holding several values (version 4) keeps them separated by '\0'.
namespace id3v2fields {

using textcodec::Encoding;

// What a version 3 tag puts between the values of a text frame (it has no zero-byte separator);
// several values are shown joined by it as well.
inline constexpr std::string_view kValueSeparator = "/";
// The values of a text ('\0'-separated) joined with kValueSeparator.
std::string JoinValues(std::string_view text);

// The encoding a byte names; bytes above 3 are read as Latin-1.
Encoding EncodingOf(std::uint8_t byte);
// Whether a tag of this major version may carry the encoding byte.
bool EncodingValidFor(std::uint8_t byte, int majorVersion);
// Latin-1 when every text fits it, else UTF-16 with BOM (version 3) or UTF-8 (version 4).
Encoding ChooseEncoding(int majorVersion, std::initializer_list<std::string_view> texts);

void AppendText(ByteVector& out, std::string_view utf8, Encoding enc, bool terminated);
void AppendLatin1(ByteVector& out, std::string_view utf8, bool terminated);

// A cursor over a frame body; reads past the end give empty fields, never out-of-range reads.
class Reader
{
public:
    explicit Reader(ByteView body) : m_body(body) {}

    std::uint8_t Byte();
    ByteVector Bytes(std::size_t count);
    std::string Latin1(std::size_t count);
    std::string Latin1Terminated();
    std::string Terminated(Encoding enc);
    // The rest of the body as text; terminators at the end are dropped, inner ones separate
    // values.
    std::string RestText(Encoding enc);
    std::string RestLatin1() { return RestText(Encoding::Latin1); }
    ByteVector RestBytes();

    std::size_t Position() const { return m_pos; }
    bool AtEnd() const { return m_pos >= m_body.size(); }

private:
    ByteView m_body;
    std::size_t m_pos = 0;
};

} // namespace id3v2fields

namespace id3v2fields {

// A language code as stored: its first three characters, padded with blanks when shorter.
std::string ThreeLetterLanguage(std::string_view language);

} // namespace id3v2fields
