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

ByteVector TTXXXFrame::RenderFields(int majorVersion) const
{
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_description, m_value});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendText(out, m_description, enc, true);
    id3v2fields::AppendText(out, m_value, enc, false);
    return out;
}

bool TTXXXFrame::OriginalFitsVersion(int majorVersion) const
{
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
