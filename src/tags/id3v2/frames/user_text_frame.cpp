/*
 * Reads and writes a user-defined text as an encoding byte, a terminated description and a value
 * that fills the rest of the body. Both texts share the one encoding.
 */
#include "tags/id3v2/frames/user_text_frame.h"

#include "tags/id3v2/id3v2_fields.h"

void TTXXXFrame::SetDescription(std::string description)
{
    m_description = std::move(description);
    Touch();
}

void TTXXXFrame::SetValue(std::string value)
{
    m_value = std::move(value);
    Touch();
}

void TTXXXFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    const auto enc = id3v2fields::EncodingOf(m_encoding);
    m_description = r.Terminated(enc);
    m_value = r.RestText(enc);
}

// A version 3 tag has no separator between values: they are joined with "/" there.
std::string TTXXXFrame::ValueForVersion(int majorVersion) const
{
    return majorVersion >= 4 ? m_value : id3v2fields::JoinValues(m_value);
}

ByteVector TTXXXFrame::RenderFields(int majorVersion) const
{
    // The value is converted before the encoding is chosen, so the choice is made on the text that
    // is really written.
    const std::string value = ValueForVersion(majorVersion);
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_description, value});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendText(out, m_description, enc, true);
    id3v2fields::AppendText(out, value, enc, false);
    return out;
}

bool TTXXXFrame::OriginalFitsVersion(int majorVersion) const
{
    if (!id3v2fields::EncodingValidFor(m_encoding, majorVersion))
        return false;
    // A value "a\0b" read from version 4 becomes "a/b" for version 3, so the original body cannot
    // be reused there; a single value is the same in both.
    return majorVersion == ReadVersion() || ValueForVersion(majorVersion) == m_value;
}
