#pragma once

#include "tags/id3v2/id3v2_frame_header.h"
#include "tags/toolkit/bytes.h"

#include <string>

// One frame of an ID3v2 tag. A frame read from a tag keeps its body as read: as long as none of
// its fields is changed it is written back with exactly that body (when the target version
// allows its text encoding), so no text is ever lost to a re-encoding. Changing a field makes
// the frame render its body from the fields.
class TID32Frame
{
public:
    explicit TID32Frame(std::string id);
    virtual ~TID32Frame();
    TID32Frame(const TID32Frame&) = default;
    TID32Frame& operator=(const TID32Frame&) = default;

    TID32FrameHeader Header;

    const std::string& ID() const { return Header.ID; }
    bool IsPresent() const { return m_present; }
    void SetPresent(bool present) { m_present = present; }
    // Whether a field was changed since the frame was read (always true for a new frame).
    bool IsModified() const { return m_modified; }
    const ByteVector& OriginalBody() const { return m_original; }
    // The major version of the tag the frame was read from; 0 for a frame made in memory.
    int ReadVersion() const { return m_readVersion; }

    // Takes over the header and reads the fields from body, the frame body with
    // unsynchronisation and a data length indicator already removed. Makes the frame present.
    void ReadFrom(const TID32FrameHeader& header, ByteView body, int majorVersion);
    // The body as written into a tag of major version 3 or 4.
    ByteVector RenderBody(int majorVersion) const;
    // Appends the header (id, body size, flags) and the body; nothing when not writable or
    // when the body is empty.
    void WriteTo(ByteVector& out, int majorVersion) const;
    // Present and holding what the frame kind needs to be written.
    virtual bool IsWritable() const { return m_present; }

protected:
    virtual void ParseBody(ByteView body, int majorVersion) = 0;
    virtual ByteVector RenderFields(int majorVersion) const = 0;
    // Whether the body as read may go unchanged into a tag of this version.
    virtual bool OriginalFitsVersion(int majorVersion) const;
    // The flags written with the frame; known frames are written without any, unless they go
    // back unchanged, which keeps their status flags.
    virtual TID32FrameHeader HeaderForWriting(std::size_t bodySize, int majorVersion) const;
    // Called by every setter: from now on the body is rendered from the fields.
    void Touch() { m_modified = true; }
    // Whether the frame came from a tag and was not changed since.
    bool IsUnchangedFromRead() const { return m_read && !m_modified; }

private:
    bool m_present = false;
    bool m_modified = true;
    bool m_read = false;
    int m_readVersion = 0;
    ByteVector m_original;
};
