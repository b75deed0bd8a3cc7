#include "tags/id3v2/frames/undefined_frame.h"

#include "tags/toolkit/syncsafe.h"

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

ByteVector TUndefinedFrame::RenderFields(int majorVersion) const
{
    ByteVector out;
    if (IsOpaque()) {
        if (majorVersion == 4) {
            if (Header.GroupingIdentity)
                out.push_back(m_groupID);
            if (Header.Encryption)
                out.push_back(m_encryptionMethod);
            if (m_hasDataLength || Header.Compression)
                syncsafe::append(out, m_dataLength);
        } else {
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
    return !IsOpaque() || majorVersion == m_readVersion;
}

TID32FrameHeader TUndefinedFrame::HeaderForWriting(std::size_t bodySize, int majorVersion) const
{
    TID32FrameHeader h = Header;
    h.FrameSize = static_cast<std::int64_t>(bodySize);
    h.Unsynchronisation = false;
    h.DataLengthIndicator =
        majorVersion == 4 && IsOpaque() && (m_hasDataLength || Header.Compression);
    return h;
}
