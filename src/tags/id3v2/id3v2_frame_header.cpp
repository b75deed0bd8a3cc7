/*
 * Converts frame headers between their bytes and TID32FrameHeader. Parse picks the layout by major
 * version and turns flag bits into named booleans; Render turns the booleans back into bits for
 * the target version, so the two bit tables must stay in step. Parse does not judge the id, so
 * callers test it with IsWellFormedID first.
 */
#include "tags/id3v2/id3v2_frame_header.h"

#include "tags/toolkit/syncsafe.h"

bool TID32FrameHeader::IsWellFormedID(ByteView id, std::size_t length)
{
    if (id.size() < length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t c = id[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

bool TID32FrameHeader::Parse(ByteView bytes, int majorVersion)
{
    const std::size_t headerSize = SizeFor(majorVersion);
    if (bytes.size() < headerSize)
        return false;
    // A reused object must not keep old flags: the version 2 path returns without setting any, and
    // the version 3 path never touches Unsynchronisation or DataLengthIndicator.
    ClearFlags();
    if (majorVersion == 2) {
        ID = bytes.mid(0, 3).toString();
        FrameSize = bytes.be24(3);
        return true;
    }
    ID = bytes.mid(0, 4).toString();
    // Size bytes 00 00 02 01 give 2 * 128 + 1 = 257 when syncsafe, but 513 in version 3. 00 00 00
    // C8 has a high bit set, so even version 4 reads it as plain 200.
    if (majorVersion == 4 && syncsafe::isValid(bytes, 4))
        FrameSize = syncsafe::decode(bytes, 4);
    else
        FrameSize = bytes.be32(4);
    const std::uint8_t status = bytes[8];
    const std::uint8_t format = bytes[9];
    if (majorVersion == 4) {
        TagAlterPreservation = status & 0x40;
        FileAlterPreservation = status & 0x20;
        ReadOnly = status & 0x10;
        GroupingIdentity = format & 0x40;
        Compression = format & 0x08;
        Encryption = format & 0x04;
        Unsynchronisation = format & 0x02;
        DataLengthIndicator = format & 0x01;
    } else {
        TagAlterPreservation = status & 0x80;
        FileAlterPreservation = status & 0x40;
        ReadOnly = status & 0x20;
        Compression = format & 0x80;
        Encryption = format & 0x40;
        GroupingIdentity = format & 0x20;
    }
    return true;
}

void TID32FrameHeader::ClearFlags()
{
    TagAlterPreservation = FileAlterPreservation = ReadOnly = false;
    Compression = Encryption = GroupingIdentity = false;
    Unsynchronisation = DataLengthIndicator = false;
}

ByteVector TID32FrameHeader::Render(int majorVersion) const
{
    ByteVector out;
    appendString(out, ID.substr(0, 4));
    // Pads a short id with spaces so that the size always starts at offset 4.
    out.resize(4, ' ');
    const auto size = static_cast<std::uint32_t>(FrameSize);
    std::uint8_t status = 0;
    std::uint8_t format = 0;
    if (majorVersion == 4) {
        syncsafe::append(out, size);
        status = std::uint8_t((TagAlterPreservation ? 0x40 : 0) |
                              (FileAlterPreservation ? 0x20 : 0) | (ReadOnly ? 0x10 : 0));
        format = std::uint8_t((GroupingIdentity ? 0x40 : 0) | (Compression ? 0x08 : 0) |
                              (Encryption ? 0x04 : 0) | (DataLengthIndicator ? 0x01 : 0));
    } else {
        appendBE32(out, size);
        status = std::uint8_t((TagAlterPreservation ? 0x80 : 0) |
                              (FileAlterPreservation ? 0x40 : 0) | (ReadOnly ? 0x20 : 0));
        format = std::uint8_t((Compression ? 0x80 : 0) | (Encryption ? 0x40 : 0) |
                              (GroupingIdentity ? 0x20 : 0));
    }
    out.push_back(status);
    out.push_back(format);
    return out;
}
