/*
 * Reads and writes link frames, whose URL is Latin-1 and runs to the end of the body. The
 * user-defined kind puts an encoding byte and a terminated description before it. Setters call
 * Touch, after which the base class renders the body from the fields.
 */
#include "tags/id3v2/frames/url_frames.h"

#include "tags/id3v2/id3v2_fields.h"

void TWebFrame::SetText(std::string url)
{
    m_url = std::move(url);
    Touch();
}

void TWebFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_url = r.RestLatin1();
}

ByteVector TWebFrame::RenderFields(int) const
{
    ByteVector out;
    id3v2fields::AppendLatin1(out, m_url, false);
    return out;
}

void TWXXXFrame::SetDescription(std::string description)
{
    m_description = std::move(description);
    Touch();
}

void TWXXXFrame::SetURL(std::string url)
{
    m_url = std::move(url);
    Touch();
}

void TWXXXFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    m_description = r.Terminated(id3v2fields::EncodingOf(m_encoding));
    m_url = r.RestLatin1();
}

ByteVector TWXXXFrame::RenderFields(int majorVersion) const
{
    // Only the description takes part in the choice, because the URL is written as Latin-1
    // whatever the encoding byte says.
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_description});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendText(out, m_description, enc, true);
    id3v2fields::AppendLatin1(out, m_url, false);
    return out;
}

bool TWXXXFrame::OriginalFitsVersion(int majorVersion) const
{
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
