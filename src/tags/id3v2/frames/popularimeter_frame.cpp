/*
 * Reads and writes an e-mail address, a rating and the counter bytes behind them; there is no
 * encoding byte, as the address is Latin-1.
 */
#include "tags/id3v2/frames/popularimeter_frame.h"

#include "tags/id3v2/id3v2_fields.h"

void TPOPMFrame::SetEmail(std::string email)
{
    m_email = std::move(email);
    Touch();
}

void TPOPMFrame::SetRating(std::uint8_t rating)
{
    m_rating = rating;
    Touch();
}

void TPOPMFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_email = r.Latin1Terminated();
    m_rating = r.Byte();
    // May be empty; the bytes are not turned into a number.
    m_counter = r.RestBytes();
}

ByteVector TPOPMFrame::RenderFields(int) const
{
    ByteVector out;
    id3v2fields::AppendLatin1(out, m_email, true);
    out.push_back(m_rating);
    appendBytes(out, m_counter);
    return out;
}
