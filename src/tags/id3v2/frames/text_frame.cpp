#include "tags/id3v2/frames/text_frame.h"

#include "tags/id3v2/id3v2_fields.h"

TTxtFrame::TTxtFrame(std::string id) : TID32Frame(std::move(id)) {}

void TTxtFrame::SetText(std::string text)
{
    StoreText(std::move(text));
    ParseText();
}

void TTxtFrame::StoreText(std::string text)
{
    m_text = std::move(text);
    Touch();
}

void TTxtFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    m_text = r.RestText(id3v2fields::EncodingOf(m_encoding));
    ParseText();
}

std::string TTxtFrame::TextForVersion(int majorVersion) const
{
    if (majorVersion >= 4 || ID() == "IPLS")
        return m_text;
    return id3v2fields::JoinValues(m_text);
}

ByteVector TTxtFrame::RenderFields(int majorVersion) const
{
    const std::string text = TextForVersion(majorVersion);
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {text});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendText(out, text, enc, false);
    return out;
}

bool TTxtFrame::OriginalFitsVersion(int majorVersion) const
{
    if (!id3v2fields::EncodingValidFor(m_encoding, majorVersion))
        return false;
    // A frame goes unchanged into a tag of its own version; into the other one only when that
    // version writes its values the same way.
    return majorVersion == ReadVersion() || TextForVersion(majorVersion) == m_text;
}
