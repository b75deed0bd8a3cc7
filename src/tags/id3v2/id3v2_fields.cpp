/*
 * Converts between the bytes of frame bodies and UTF-8 texts in memory. The free functions choose
 * encodings and append fields to a body, while Reader walks a body from front to back. Its methods
 * share one cursor, so fields have to be read in the order in which they are stored.
 */
#include "tags/id3v2/id3v2_fields.h"

namespace id3v2fields {

std::string JoinValues(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            out += kValueSeparator;
        else
            out += c;
    }
    return out;
}

Encoding EncodingOf(std::uint8_t byte)
{
    return byte <= 3 ? static_cast<Encoding>(byte) : Encoding::Latin1;
}

bool EncodingValidFor(std::uint8_t byte, int majorVersion)
{
    return majorVersion >= 4 ? byte <= 3 : byte <= 1;
}

Encoding ChooseEncoding(int majorVersion, std::initializer_list<std::string_view> texts)
{
    // A single text outside Latin-1 decides for all, as a frame has one encoding byte for its
    // texts.
    for (auto t : texts)
        if (!textcodec::fitsLatin1(t))
            return majorVersion >= 4 ? Encoding::Utf8 : Encoding::Utf16;
    return Encoding::Latin1;
}

void AppendText(ByteVector& out, std::string_view utf8, Encoding enc, bool terminated)
{
    const std::size_t termSize = textcodec::terminatorSize(enc);
    std::size_t from = 0;
    while (true) {
        const std::size_t sep = utf8.find('\0', from);
        // Values are encoded one by one so that the separator gets the width of the encoding. For
        // the last value sep is npos, and substr cuts the oversized count to what is left.
        appendBytes(out, textcodec::encode(utf8.substr(from, sep - from), enc));
        if (sep == std::string_view::npos)
            break;
        out.insert(out.end(), termSize, 0);
        from = sep + 1;
    }
    if (terminated)
        out.insert(out.end(), termSize, 0);
}

void AppendLatin1(ByteVector& out, std::string_view utf8, bool terminated)
{
    AppendText(out, utf8, Encoding::Latin1, terminated);
}

std::uint8_t Reader::Byte()
{
    return m_pos < m_body.size() ? m_body[m_pos++] : 0;
}

ByteVector Reader::Bytes(std::size_t count)
{
    ByteVector out = m_body.mid(m_pos, count).toVector();
    // The cursor moves by the bytes obtained, not by those asked for, so a short body leaves it at
    // the end.
    m_pos += out.size();
    return out;
}

std::string Reader::Latin1(std::size_t count)
{
    return textcodec::latin1ToUtf8(Bytes(count));
}

std::string Reader::Latin1Terminated()
{
    return Terminated(Encoding::Latin1);
}

std::string Reader::Terminated(Encoding enc)
{
    if (AtEnd())
        return {};
    std::size_t end = textcodec::findTerminator(m_body, enc, m_pos);
    std::size_t next = 0;
    // A text without a terminator runs to the end of the body.
    if (end == ByteView::npos) {
        end = m_body.size();
        next = end;
    } else {
        next = end + textcodec::terminatorSize(enc);
    }
    std::string text = textcodec::decode(m_body.mid(m_pos, end - m_pos), enc);
    m_pos = next;
    return text;
}

std::string Reader::RestText(Encoding enc)
{
    std::string out;
    // Values after the first of a UTF-16 list may lack their own byte order mark.
    bool bigEndian = enc == Encoding::Utf16BE;
    // Without a little-endian mark (ff fe) at the start the list is read as big-endian. The order
    // is settled once here and holds for each later value.
    if (enc == Encoding::Utf16 && m_pos + 1 < m_body.size())
        bigEndian = !(m_body[m_pos] == 0xff && m_body[m_pos + 1] == 0xfe);
    bool first = true;
    while (!AtEnd()) {
        std::size_t end = textcodec::findTerminator(m_body, enc, m_pos);
        std::size_t next = 0;
        if (end == ByteView::npos) {
            end = m_body.size();
            next = end;
        } else {
            next = end + textcodec::terminatorSize(enc);
        }
        ByteView piece = m_body.mid(m_pos, end - m_pos);
        if (!first)
            out.push_back('\0');
        if (enc == Encoding::Utf16 || enc == Encoding::Utf16BE)
            out += textcodec::utf16ToUtf8(piece, bigEndian);
        else
            out += textcodec::decode(piece, enc);
        first = false;
        m_pos = next;
    }
    // Latin-1 bytes "a", 0, "b", 0, 0 give "a\0b\0" in the loop, and this trims it to "a\0b".
    // Empty values between others stay.
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    return out;
}

ByteVector Reader::RestBytes()
{
    // The min keeps the unsigned subtraction from wrapping if the cursor is beyond the end.
    return Bytes(m_body.size() - std::min(m_pos, m_body.size()));
}

} // namespace id3v2fields

namespace id3v2fields {

std::string ThreeLetterLanguage(std::string_view language)
{
    // Lengths are counted in characters, not UTF-8 bytes; "en" becomes "en" and one blank.
    std::string code = textcodec::leftCharacters(language, 3);
    while (textcodec::characterCount(code) < 3)
        code.push_back(' ');
    return code;
}

} // namespace id3v2fields
