/*
 * Reads and writes the comment frame body in a fixed order: encoding byte, three-byte language,
 * terminated description, then the text up to the end. The setters change one field and call
 * Touch.
 */
#include "tags/id3v2/frames/comment_frame.h"

#include "tags/id3v2/id3v2_fields.h"

void TCOMMFrame::SetLanguage(std::string_view language)
{
    m_language = id3v2fields::ThreeLetterLanguage(language);
    Touch();
}

void TCOMMFrame::SetDescription(std::string description)
{
    m_description = std::move(description);
    Touch();
}

void TCOMMFrame::SetText(std::string text)
{
    m_text = std::move(text);
    Touch();
}

void TCOMMFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    const auto enc = id3v2fields::EncodingOf(m_encoding);
    m_language = r.Latin1(3);
    m_description = r.Terminated(enc);
    m_text = r.RestText(enc);
}

ByteVector TCOMMFrame::RenderFields(int majorVersion) const
{
    // One encoding is chosen for both texts together, because the single leading byte has to
    // describe them both.
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_description, m_text});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendLatin1(out, id3v2fields::ThreeLetterLanguage(m_language), false);
    id3v2fields::AppendText(out, m_description, enc, true);
    id3v2fields::AppendText(out, m_text, enc, false);
    return out;
}

bool TCOMMFrame::OriginalFitsVersion(int majorVersion) const
{
    // Tests the encoding byte that was parsed, not the one RenderFields would choose.
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
