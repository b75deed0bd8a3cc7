/*
 * Reads and writes an attached picture and names its type. ParseBody and RenderFields go through
 * the fields in the same order, ending with the picture bytes. Setters mark the frame as touched,
 * and IsWritable uses that state to decide whether a picture without real data may still be
 * written.
 */
#include "tags/id3v2/frames/picture_frame.h"

#include "tags/id3v2/id3v2_fields.h"

#include <array>

namespace {

// The position in this table is the picture type stored in the tag, 0 to 20, so entries must not
// be moved or removed.
constexpr std::array<const char*, 21> kPictureTypeNames = {"Other",
                                                           "32*32 pixels file icon",
                                                           "Other file icon",
                                                           "Cover (front)",
                                                           "Cover (back)",
                                                           "Leaflet page",
                                                           "Media (e.g. lable side of CD)",
                                                           "Lead artist/lead performer/soloist",
                                                           "Artist/performer",
                                                           "Conductor",
                                                           "Band/Orchestra",
                                                           "Composer",
                                                           "Lyricist/text writer",
                                                           "Recording Location",
                                                           "During recording",
                                                           "During performance",
                                                           "Movie/video screen capture",
                                                           "A bright coloured fish",
                                                           "Illustration",
                                                           "Band/artist logotype",
                                                           "Publisher/Studio logotype"};

} // namespace

std::string TAPICFrame::PictureTypeName(std::uint8_t pictureType)
{
    // The type is a raw byte from the tag and can be up to 255; the check keeps it inside the
    // table, so 21 gives an empty name.
    return pictureType < kPictureTypeNames.size() ? kPictureTypeNames[pictureType] : "";
}

std::string TAPICFrame::PictureTypeName() const
{
    return PictureTypeName(m_pictureType);
}

void TAPICFrame::SetMIMEType(std::string mimeType)
{
    m_mimeType = std::move(mimeType);
    Touch();
}

void TAPICFrame::SetPictureType(std::uint8_t pictureType)
{
    m_pictureType = pictureType;
    Touch();
}

void TAPICFrame::SetDescription(std::string_view description)
{
    // Applies the same limit as ParseBody, so a description has at most 64 characters whether it
    // was set or read.
    m_description = textcodec::leftCharacters(description, kMaxDescription);
    Touch();
}

void TAPICFrame::SetPictureData(ByteVector data)
{
    m_pictureData = std::move(data);
    Touch();
}

bool TAPICFrame::IsWritable() const
{
    // A present frame that is unmodified passes whatever its picture size. Once modified it needs
    // at least two bytes, so the single 0 byte a new frame starts with does not count as a
    // picture.
    return IsPresent() && (!IsModified() || m_pictureData.size() > 1);
}

void TAPICFrame::ParseBody(ByteView body, int)
{
    id3v2fields::Reader r(body);
    m_encoding = r.Byte();
    m_mimeType = r.Latin1Terminated();
    m_pictureType = r.Byte();
    // The field is read up to its terminator and only then shortened, so a long description does
    // not shift the start of the picture data.
    m_description = textcodec::leftCharacters(r.Terminated(id3v2fields::EncodingOf(m_encoding)),
                                              kMaxDescription);
    // The picture has no length of its own: it is all that remains, and so has to be read last.
    m_pictureData = r.RestBytes();
}

ByteVector TAPICFrame::RenderFields(int majorVersion) const
{
    // Only the description takes part in the choice, since the MIME type is written as Latin-1 in
    // any case.
    const auto enc = id3v2fields::ChooseEncoding(majorVersion, {m_description});
    ByteVector out{static_cast<std::uint8_t>(enc)};
    id3v2fields::AppendLatin1(out, m_mimeType, true);
    out.push_back(m_pictureType);
    id3v2fields::AppendText(out, m_description, enc, true);
    appendBytes(out, m_pictureData);
    return out;
}

bool TAPICFrame::OriginalFitsVersion(int majorVersion) const
{
    // Judges the encoding byte as read, not the one RenderFields would choose now.
    return id3v2fields::EncodingValidFor(m_encoding, majorVersion);
}
