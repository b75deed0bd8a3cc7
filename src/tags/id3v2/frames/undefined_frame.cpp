/*
 * Keeps a frame body as raw bytes and writes it back into a version 3 or version 4 tag. ParseBody
 * moves the extra header fields of an opaque frame into members and leaves the remaining bytes in
 * m_data; RenderFields puts them in front again in the order of the target version.
 * OriginalFitsVersion tells the base class when the body as read can be reused, so RenderFields
 * runs only for a changed frame or one whose layout or encoding has to change. HeaderForWriting
 * must announce the same extra fields that RenderFields emits.
 */
#include "tags/id3v2/frames/undefined_frame.h"

#include "tags/id3v2/id3v2_fields.h"
#include "tags/toolkit/syncsafe.h"

namespace {

// GEOB and SYLT carry texts in the encoding their first byte names; a version 3 tag has neither
// UTF-8 nor UTF-16BE, so there they are written as UTF-16 with byte order marks. The object or
// the lyric timings between the texts stay as they are.
ByteVector withVersion3Encoding(const std::string& id, const ByteVector& body)
{
    using id3v2fields::Encoding;
    id3v2fields::Reader r(body);
    // The source encoding is taken from the first byte before anything else is read, because each
    // later text is decoded with it.
    const Encoding from = id3v2fields::EncodingOf(r.Byte());
    ByteVector out{static_cast<std::uint8_t>(Encoding::Utf16)};
    if (id == "GEOB") {
        id3v2fields::AppendLatin1(out, r.Latin1Terminated(), true);              // MIME type
        id3v2fields::AppendText(out, r.Terminated(from), Encoding::Utf16, true); // file name
        id3v2fields::AppendText(out, r.Terminated(from), Encoding::Utf16, true); // description
        appendBytes(out, r.RestBytes());
        return out;
    }
    appendBytes(out, r.Bytes(5)); // language, timestamp format, content type
    id3v2fields::AppendText(out, r.Terminated(from), Encoding::Utf16, true);
    // Each round takes one text and its four bytes of timing. Terminated moves the cursor forward
    // whenever bytes are left, so the loop ends even on a body that is cut short.
    while (!r.AtEnd()) {
        id3v2fields::AppendText(out, r.Terminated(from), Encoding::Utf16, true);
        appendBytes(out, r.Bytes(4));
    }
    return out;
}

} // namespace

void TUndefinedFrame::SetData(ByteVector data)
{
    m_data = std::move(data);
    Touch();
}

void TUndefinedFrame::ParseBody(ByteView body, int majorVersion)
{
    m_readVersion = majorVersion;
    if (!IsOpaque()) {
        m_data = body.toVector();
        return;
    }
    // The two versions store the extra fields in different orders. A version 3 frame that is
    // compressed and grouped has four size bytes and then the group byte, so its data starts at
    // offset 5.
    std::size_t pos = 0;
    if (majorVersion == 4) {
        if (Header.GroupingIdentity)
            m_groupID = body[pos++];
        if (Header.Encryption)
            m_encryptionMethod = body[pos++];
        m_hasDataLength = Header.DataLengthIndicator;
        if (m_hasDataLength) {
            m_dataLength = syncsafe::decode(body, pos);
            pos += 4;
        }
    } else {
        if (Header.Compression) {
            m_hasDataLength = true;
            m_dataLength = body.be32(pos);
            pos += 4;
        }
        if (Header.Encryption)
            m_encryptionMethod = body[pos++];
        if (Header.GroupingIdentity)
            m_groupID = body[pos++];
    }
    m_data = body.mid(pos).toVector();
}

bool TUndefinedFrame::needsVersion3Encoding(int majorVersion) const
{
    // The first byte of m_data is the encoding byte. With version 3 as the target, 0 and 1 pass
    // and the bytes stay untouched, while 3 leads to a re-encoding.
    return majorVersion < 4 && !IsOpaque() && (ID() == "GEOB" || ID() == "SYLT") &&
           !m_data.empty() && !id3v2fields::EncodingValidFor(m_data[0], majorVersion);
}

ByteVector TUndefinedFrame::RenderFields(int majorVersion) const
{
    if (needsVersion3Encoding(majorVersion))
        return withVersion3Encoding(ID(), m_data);
    ByteVector out;
    if (IsOpaque()) {
        if (majorVersion == 4) {
            if (Header.GroupingIdentity)
                out.push_back(m_groupID);
            if (Header.Encryption)
                out.push_back(m_encryptionMethod);
            // HeaderForWriting sets DataLengthIndicator under this same condition. If the two
            // differed, a reader would take the four length bytes for data or the reverse.
            if (m_hasDataLength || Header.Compression)
                syncsafe::append(out, m_dataLength);
        } else {
            // Version 3 has this field only for compressed frames, so a length read from an
            // uncompressed version 4 frame is left out.
            if (Header.Compression)
                appendBE32(out, m_dataLength);
            if (Header.Encryption)
                out.push_back(m_encryptionMethod);
            if (Header.GroupingIdentity)
                out.push_back(m_groupID);
        }
    }
    appendBytes(out, m_data);
    return out;
}

bool TUndefinedFrame::OriginalFitsVersion(int majorVersion) const
{
    if (needsVersion3Encoding(majorVersion))
        return false;
    // An opaque body as read still begins with the extra fields in the layout of its own version,
    // so it can be reused only there.
    return !IsOpaque() || majorVersion == m_readVersion;
}

TID32FrameHeader TUndefinedFrame::HeaderForWriting(std::size_t bodySize, int majorVersion) const
{
    // The copy keeps the compression, encryption and grouping flags even after SetData, since the
    // rendered body depends on them.
    TID32FrameHeader h = Header;
    h.FrameSize = static_cast<std::int64_t>(bodySize);
    h.Unsynchronisation = false;
    h.DataLengthIndicator =
        majorVersion == 4 && IsOpaque() && (m_hasDataLength || Header.Compression);
    return h;
}
