/*
 * Converts a commercial offer between its frame body and separate fields. ParseBody and
 * RenderFields must go through the fields in the same order, since the body has no field table:
 * strings end at a terminator, the date takes eight bytes and the logo is whatever remains. The
 * setters replace one field and call Touch.
 */
#include "tags/id3v2/frames/commercial_frame.h"

#include "tags/id3v2/id3v2_fields.h"
#include "tags/toolkit/text_slices.h"

#include <array>

namespace {

// Indexed directly by the received-as byte, so the order of the entries matters.
constexpr std::array<const char*, 9> kReceivedAsNames = {
    "Other",
    "Standard CD album with other songs",
    "Compressed audio on CD",
    "File over the Internet",
    "Stream over the Internet",
    "As note sheets",
    "As note sheets in a book with other sheets",
    "Music on other media",
    "Non-musical merchandise"};

} // namespace

std::string TCOMRFrame::ValidYear() const
{
    // The date is sliced by position as YYYYMMDD: "20240517" gives year "2024", month "05" and day
    // "17".
    return textslices::midCharacters(m_validUntil, 0, 4);
}

std::string TCOMRFrame::ValidMonth() const
{
    return textslices::midCharacters(m_validUntil, 4, 2);
}

std::string TCOMRFrame::ValidDay() const
{
    return textslices::midCharacters(m_validUntil, 6, 2);
}

std::string TCOMRFrame::ReceivedAsName() const
{
    // The byte comes from the file and may exceed the table, so it is checked before indexing; the
    // value itself is kept and written back unchanged.
    return m_receivedAs < kReceivedAsNames.size() ? kReceivedAsNames[m_receivedAs] : "";
}

void TCOMRFrame::SetPrice(std::string price)
{
    m_price = std::move(price);
    Touch();
}

void TCOMRFrame::SetValidUntil(std::string_view date)
{
    m_validUntil = textcodec::leftCharacters(date, 8);
    Touch();
}

void TCOMRFrame::SetContactURL(std::string url)
{
    m_contactURL = std::move(url);
    Touch();
}

void TCOMRFrame::SetReceivedAs(std::uint8_t receivedAs)
{
    m_receivedAs = receivedAs;
    Touch();
}

void TCOMRFrame::SetSeller(std::string seller)
{
    m_seller = std::move(seller);
    Touch();
}

void TCOMRFrame::SetDescription(std::string description)
{
    m_description = std::move(description);
    Touch();
}

void TCOMRFrame::SetMIMEType(std::string mimeType)
{
    m_mimeType = std::move(mimeType);
    Touch();
}

void TCOMRFrame::SetLogo(ByteVector logo)
{
    m_logo = std::move(logo);
    Touch();
}

void TCOMRFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    const auto enc = id3v2fields::EncodingOf(m_encoding);
    m_price = r.Latin1Terminated();
    m_validUntil = r.Latin1(8);
    m_contactURL = r.Latin1Terminated();
    m_receivedAs = r.Byte();
    m_seller = r.Terminated(enc);
    m_description = r.Terminated(enc);
    m_mimeType = r.Latin1Terminated();
    m_logo = r.RestBytes();
}

ByteVector TCOMRFrame::RenderFields(int majorVersion) const
{
    // Only the seller and description depend on the chosen encoding; the other strings are written
    // as Latin-1.
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_seller, m_description});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendLatin1(out, m_price, true);
    ByteVector date =
        textcodec::utf8ToLatin1(m_validUntil.empty() ? kDefaultValidUntil : m_validUntil);
    // The date has no terminator, so it must fill exactly eight bytes or the contact URL would be
    // read from the wrong place. "2024" becomes "20240000".
    date.resize(8, '0');
    appendBytes(out, date);
    id3v2fields::AppendLatin1(out, m_contactURL, true);
    out.push_back(m_receivedAs);
    id3v2fields::AppendText(out, m_seller, enc, true);
    id3v2fields::AppendText(out, m_description, enc, true);
    id3v2fields::AppendLatin1(out, m_mimeType, true);
    appendBytes(out, m_logo);
    return out;
}

bool TCOMRFrame::OriginalFitsVersion(int majorVersion) const
{
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
