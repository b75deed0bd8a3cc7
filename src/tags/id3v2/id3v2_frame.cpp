#include "tags/id3v2/id3v2_frame.h"

TID32Frame::TID32Frame(std::string id)
{
    Header.ID = std::move(id);
}

TID32Frame::~TID32Frame() = default;

void TID32Frame::ReadFrom(const TID32FrameHeader& header, ByteView body, int majorVersion)
{
    const std::string id = Header.ID;
    Header = header;
    // A frame read under another name (TYER, or a version 2 id) keeps the name it serves.
    Header.ID = id;
    Header.FrameSize = static_cast<std::int64_t>(body.size());
    m_original = body.toVector();
    m_read = true;
    m_readVersion = majorVersion;
    m_present = true;
    ParseBody(body, majorVersion);
    m_modified = false;
}

bool TID32Frame::OriginalFitsVersion(int) const
{
    return true;
}

ByteVector TID32Frame::RenderBody(int majorVersion) const
{
    if (IsUnchangedFromRead() && OriginalFitsVersion(majorVersion))
        return m_original;
    return RenderFields(majorVersion);
}

TID32FrameHeader TID32Frame::HeaderForWriting(std::size_t bodySize, int) const
{
    TID32FrameHeader h;
    h.ID = Header.ID;
    h.FrameSize = static_cast<std::int64_t>(bodySize);
    // A frame written back as it was read keeps its status flags (a read-only mark among
    // them); a changed one is written without.
    if (IsUnchangedFromRead()) {
        h.TagAlterPreservation = Header.TagAlterPreservation;
        h.FileAlterPreservation = Header.FileAlterPreservation;
        h.ReadOnly = Header.ReadOnly;
    }
    return h;
}

void TID32Frame::WriteTo(ByteVector& out, int majorVersion) const
{
    if (!IsWritable())
        return;
    const ByteVector body = RenderBody(majorVersion);
    // A frame holds at least one byte; an empty one carries nothing and readers skip it.
    if (body.empty())
        return;
    appendBytes(out, HeaderForWriting(body.size(), majorVersion).Render(majorVersion));
    appendBytes(out, body);
}
