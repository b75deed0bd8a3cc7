/*
 * Reads and writes the purchase fields in their stored order: encoding byte, terminated price,
 * eight-byte date, seller. The setters change one field and mark the frame as touched.
 */
#include "tags/id3v2/frames/ownership_frame.h"

#include "tags/id3v2/id3v2_fields.h"

void TOWNEFrame::SetPrice(std::string price)
{
    m_price = std::move(price);
    Touch();
}

void TOWNEFrame::SetPurchaseDate(std::string_view date)
{
    m_purchaseDate = textcodec::leftCharacters(date, 8);
    Touch();
}

void TOWNEFrame::SetSeller(std::string seller)
{
    m_seller = std::move(seller);
    Touch();
}

void TOWNEFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    m_price = r.Latin1Terminated();
    m_purchaseDate = r.Latin1(8);
    m_seller = r.RestText(id3v2fields::EncodingOf(m_encoding));
}

ByteVector TOWNEFrame::RenderFields(int majorVersion) const
{
    // Only the seller depends on the encoding byte; price and date are written as Latin-1.
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_seller});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendLatin1(out, m_price, true);
    // The date field is always eight bytes.
    ByteVector date = textcodec::utf8ToLatin1(m_purchaseDate);
    // Pads with '0' or cuts: "2001" becomes "20010000". ParseBody takes the seller from right
    // behind these eight bytes, so another length would shift it.
    date.resize(8, '0');
    appendBytes(out, date);
    id3v2fields::AppendText(out, m_seller, enc, false);
    return out;
}

bool TOWNEFrame::OriginalFitsVersion(int majorVersion) const
{
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
