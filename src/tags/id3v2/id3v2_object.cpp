/*
 * Reads an ID3v2 tag from a file or buffer into a list of owned frame objects and manages that
 * list. ReadFile loads the tag's bytes and hands them to Read, which validates the header, strips
 * tag-level encoding and the extended header, and passes the rest to parseFrames. That walks the
 * frames and gives each non-empty body to addReadFrame, which normalises it, chooses a frame class
 * and stores it through AddFrame. The version taken from the header steers these steps, so the
 * header must be read first.
 */
#include "tags/id3v2/id3v2_object.h"

#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/id3v2_frame_ids.h"
#include "tags/toolkit/syncsafe.h"

#include <cstdio>
#include <fstream>

namespace {

// A version 2 picture names its format in three letters; the later versions use a MIME type.
ByteVector pictureBodyFromVersion22(ByteView body)
{
    // Too short for encoding byte, three format letters and picture type, so the body is passed on
    // unchanged.
    if (body.size() < 5)
        return body.toVector();
    std::string format = body.mid(1, 3).toString();
    std::string mime;
    if (format == "JPG" || format == "jpg")
        mime = "image/jpeg";
    else if (format == "PNG" || format == "png")
        mime = "image/png";
    else if (format == "-->")
        mime = "-->";
    else {
        for (char& c : format)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        mime = "image/" + format;
    }
    // The format letters have a fixed length, but a MIME type needs a terminating zero: 00 "JPG"
    // 03 becomes 00 "image/jpeg" 00 03. Everything from the picture type on is copied as it was.
    ByteVector out{body[0]};
    appendString(out, mime);
    out.push_back(0);
    appendBytes(out, body.mid(4));
    return out;
}

// Does not check the length; the caller must supply at least count bytes.
bool allZero(ByteView bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Whether a frame may end at pos: the body ends there, padding starts, or another frame does.
bool frameBoundaryAt(ByteView body, std::size_t pos)
{
    // The two length tests must precede body[pos]. The id test assumes four characters, so this
    // does not suit version 2.
    if (pos == body.size())
        return true;
    if (pos > body.size())
        return false;
    return body[pos] == 0 || TID32FrameHeader::IsWellFormedID(body.mid(pos, 4), 4);
}

} // namespace

TID32Object::TID32Object() = default;
TID32Object::~TID32Object() = default;

bool TID32Object::Detect(ByteView start)
{
    return start.startsWith("ID3");
}

std::int64_t TID32Object::SizeOnDisk(ByteView start)
{
    TID32Header header;
    if (!header.Parse(start))
        return -1;
    return static_cast<std::int64_t>(header.SizeOnDisk());
}

std::int64_t TID32Object::SizeOnDisk(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    std::uint8_t bytes[TID32Header::kSize] = {};
    // A file shorter than a header fails here and gives -1, the same result as a missing tag.
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes))
        return -1;
    return SizeOnDisk(ByteView(bytes, sizeof bytes));
}

bool TID32Object::IsKnownID(std::string_view id)
{
    return id3v2ids::IsKnownID(id);
}

std::string TID32Object::VersionText() const
{
    char text[32];
    std::snprintf(text, sizeof text, "2.%d.%d", m_readVersion, m_readRevision);
    return text;
}

std::string TID32Object::TagSizeText() const
{
    return std::to_string(std::uint64_t(m_header.Size) + TID32Header::kSize);
}

// Leaves the parsed header, the version numbers and the error list alone; Read and ReadFile reset
// the errors themselves.
void TID32Object::Clear()
{
    m_frames.clear();
    m_declaredSize = -1;
    m_present = false;
}

bool TID32Object::ReadHeaderOnly(ByteView start)
{
    // Parsing into a local keeps the previous header and version intact when the bytes are not a
    // tag.
    TID32Header header;
    if (!header.Parse(start))
        return false;
    m_header = header;
    m_readVersion = header.MajorVersion;
    m_readRevision = header.Revision;
    m_declaredSize = header.Size;
    return true;
}

bool TID32Object::ReadFile(const std::string& fileName)
{
    // Opened at the end so that tellg gives the file size. Failures in this function return false
    // without a decode error.
    std::ifstream in(fileName, std::ios::binary | std::ios::ate);
    Clear();
    m_decodeErrors.clear();
    m_lastError = TID32ReadError::None;
    if (!in)
        return false;
    const auto fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);
    ByteVector start(TID32Header::kSize);
    if (fileSize < start.size() || !in.read(reinterpret_cast<char*>(start.data()), start.size()))
        return false;
    const std::int64_t onDisk = SizeOnDisk(start);
    if (onDisk < 0)
        return false;
    // The declared size may be anything; never reserve more than the file holds.
    ByteVector data(std::min<std::uint64_t>(std::uint64_t(onDisk), fileSize));
    // Both sizes are at least 10 here, so the copy fits and the subtraction below cannot wrap.
    std::copy(start.begin(), start.end(), data.begin());
    in.read(reinterpret_cast<char*>(data.data() + start.size()),
            static_cast<std::streamsize>(data.size() - start.size()));
    // Cut to what was really read, so that Read can notice a tag shorter than its header declares.
    data.resize(start.size() + static_cast<std::size_t>(in.gcount()));
    return Read(data, fileName);
}

void TID32Object::fail(TID32ReadError error, const std::string& fileName)
{
    // Only the latest error code is kept, while the texts accumulate over one read.
    m_lastError = error;
    const std::string text = id3v2errors::DecodeErrorText(error, fileName);
    if (!text.empty())
        m_decodeErrors.push_back(text);
}

bool TID32Object::Read(ByteView data, const std::string& fileName)
{
    m_decodeErrors.clear();
    m_lastError = TID32ReadError::None;
    Clear();
    if (!Detect(data))
        return false;
    m_present = true;
    // Reached with fewer than 10 bytes that do begin with "ID3".
    if (!ReadHeaderOnly(data)) {
        fail(TID32ReadError::TagBuffer, fileName);
        m_present = false;
        return false;
    }
    TID32ReadError headerError = TID32ReadError::None;
    // The first match wins, so a bad size hides odd flags, and odd flags hide an unknown version.
    if (m_header.Size == 0 || m_header.SizeNotSyncsafe)
        headerError = TID32ReadError::IllegalSize;
    else if (m_header.OtherFlags)
        headerError = TID32ReadError::HeaderOtherFlagFound;
    else if (m_readVersion < 2 || m_readVersion > 4)
        headerError = TID32ReadError::UnknownVersion;
    // Version 2 compression was never defined, so such a tag cannot be read.
    else if (m_readVersion == 2 && (data[5] & 0x40))
        headerError = TID32ReadError::IllegalVersion;
    if (headerError != TID32ReadError::None) {
        fail(headerError, fileName);
        m_present = false;
        return false;
    }

    ByteView body = data.mid(TID32Header::kSize, m_header.Size);
    // Measured before unsynchronisation is undone, since that removes bytes and would make a
    // complete tag look short.
    const bool truncated = body.size() < m_header.Size;
    ByteVector resynchronised;
    // Before version 4 the scheme covers the whole body, extended header included, so it is undone
    // before anything is parsed. Version 4 is handled frame by frame in addReadFrame. The vector
    // is declared outside the block because body goes on viewing it.
    if (m_header.Unsynchronisation && m_readVersion < 4) {
        resynchronised = syncsafe::undoUnsynchronisation(body);
        body = resynchronised;
    }
    // In version 2 the same flag bit means compression and was refused above.
    if (m_header.ExtendedHeader && m_readVersion >= 3) {
        if (!m_extHeader.Parse(body, m_readVersion)) {
            fail(TID32ReadError::TagBuffer, fileName);
            m_present = false;
            return false;
        }
        body = body.mid(m_extHeader.Size);
    }
    parseFrames(body, fileName);
    // Frames that fit are kept and the read still succeeds. The check avoids a second report when
    // parseFrames has already failed at the cut.
    if (truncated && m_lastError == TID32ReadError::None)
        fail(TID32ReadError::TagBuffer, fileName);
    return m_present;
}

void TID32Object::parseFrames(ByteView body, const std::string& fileName)
{
    const int version = m_readVersion;
    const std::size_t headerSize = TID32FrameHeader::SizeFor(version);
    const std::size_t idSize = version == 2 ? 3 : 4;
    std::size_t pos = 0;
    while (pos + headerSize <= body.size()) {
        const ByteView at = body.mid(pos);
        // A zeroed id marks the start of padding, so nothing after it is examined.
        if (allZero(at, idSize))
            break;
        // Bytes that do not form a frame header are passed over one at a time.
        if (!TID32FrameHeader::IsWellFormedID(at, idSize)) {
            ++pos;
            continue;
        }
        TID32FrameHeader header;
        header.Parse(at, version);
        // Below 0x80 both readings agree. Size bytes 00 00 01 00 mean 128 syncsafe or 256 plain;
        // 256 is taken only if a boundary lies there and none lies at 128. If both or neither fit,
        // the first reading stays.
        if (version == 4 && header.FrameSize >= 0x80) {
            // Some writers put plain sizes into version 4 tags; take the size that lands on
            // a frame boundary.
            const std::uint64_t plain = at.be32(4);
            if (!frameBoundaryAt(body, pos + headerSize + header.FrameSize) &&
                frameBoundaryAt(body, pos + headerSize + plain))
                header.FrameSize = static_cast<std::int64_t>(plain);
        }
        const std::uint64_t end = pos + headerSize + std::uint64_t(header.FrameSize);
        // Frames stored so far remain in the tag, and m_present is untouched, so Read still
        // returns true.
        if (end > body.size()) {
            fail(TID32ReadError::TagBuffer, fileName);
            return;
        }
        const ByteView frameBody = body.mid(pos + headerSize, header.FrameSize);
        pos = static_cast<std::size_t>(end);
        // A frame without a body is dropped silently; pos has already moved past it.
        if (!frameBody.empty())
            addReadFrame(std::move(header), frameBody);
    }
}

// Brings a body to one common form before a frame object sees it. The order matters: rename the
// id, undo unsynchronisation, drop the length prefix, then choose the class by id.
void TID32Object::addReadFrame(TID32FrameHeader header, ByteView body)
{
    const int version = m_readVersion;
    ByteVector owned;
    if (version == 2) {
        header.ID = id3v2ids::FromVersion22(header.ID);
        // Frames of version 2 with no later name cannot be carried into a version 3 or 4 tag.
        if (header.ID.empty())
            return;
        if (header.ID == "APIC") {
            owned = pictureBodyFromVersion22(body);
            body = owned;
        }
    }
    // The tag flag counts as well as the frame's own. This must happen before the length prefix is
    // cut off, because the prefix is part of the encoded bytes. The frame flag is then cleared, as
    // the body is now plain.
    if (version == 4 && (header.Unsynchronisation || m_header.Unsynchronisation)) {
        owned = syncsafe::undoUnsynchronisation(body);
        body = owned;
    }
    header.Unsynchronisation = false;

    std::unique_ptr<TID32Frame> frame;
    // Such a body cannot be interpreted here, so it stays raw, with any length prefix and its flag
    // left in place.
    if (header.HasOpaqueBody()) {
        frame = std::make_unique<TUndefinedFrame>(header.ID);
    } else {
        // The four length bytes and their flag go together; a flag left set would announce a
        // prefix that the body no longer has.
        if (header.DataLengthIndicator) {
            body = body.mid(4);
            header.DataLengthIndicator = false;
        }
        // Tested first because TYER is not a known id and would otherwise be treated as an
        // ordinary text frame. Unknown text ids must start with an encoding byte from 0 to 3;
        // other bodies are kept raw.
        if (header.ID == "TYER")
            frame = std::make_unique<TTxtDateFrame2>("TDRC");
        else if (id3v2ids::IsKnownID(header.ID))
            frame = id3v2factory::CreateFrame(header.ID);
        else if (id3v2ids::IsTextFrameID(header.ID) && !body.empty() && body[0] <= 3)
            frame = std::make_unique<TTxtFrame>(header.ID);
        else
            frame = std::make_unique<TUndefinedFrame>(header.ID);
    }
    frame->ReadFrom(header, body, version);
    AddFrame(std::move(frame));
}

TID32Frame* TID32Object::FindFrame(std::string_view id) const
{
    // Returns the first match in list order. The tag keeps ownership, so the pointer dies when
    // that frame is removed or replaced.
    for (const auto& f : m_frames)
        if (f->ID() == id)
            return f.get();
    return nullptr;
}

TID32Frame& TID32Object::AddFrame(std::unique_ptr<TID32Frame> frame)
{
    const std::string& id = frame->ID();
    // WCOM and WOAR may stand several times in a tag, each with another URL.
    const bool repeatable = id3v2ids::IsListKind(id) || id == "WCOM" || id == "WOAR";
    const bool single = id3v2ids::IsKnownID(id) && !repeatable;
    // The replacement takes the old frame's position: a second TIT2 destroys the first and fills
    // its slot, while a second COMM is appended. Unknown ids are appended too, even when repeated.
    if (single) {
        for (auto& existing : m_frames) {
            if (existing->ID() == id) {
                existing = std::move(frame);
                return *existing;
            }
        }
    }
    m_frames.push_back(std::move(frame));
    return *m_frames.back();
}

void TID32Object::RemoveFrames(std::string_view id)
{
    // The id must not view text inside a frame being removed, since frames are destroyed while the
    // comparison is still running.
    std::erase_if(m_frames, [&](const auto& f) { return f->ID() == id; });
}

void TID32Object::RemoveFrame(const TID32Frame* frame)
{
    // Compares addresses, not contents, so a pointer that is not in the list removes nothing.
    // After a match the caller's pointer is dangling.
    std::erase_if(m_frames, [&](const auto& f) { return f.get() == frame; });
}
