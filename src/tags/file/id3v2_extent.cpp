#include "tags/file/id3v2_extent.h"

#include "tags/file/file_access.h"
#include "tags/id3v2/id3v2_extended_header.h"
#include "tags/id3v2/id3v2_header.h"
#include "tags/toolkit/syncsafe.h"

#include "tags/mpeg/mpeg_frame_search.h"
#include "tags/toolkit/read_window.h"

#include <algorithm>

namespace {

// An extended header is a few bytes; this much of the body always holds it.
constexpr std::size_t kExtendedHeaderWindow = 4096;

bool isFrameIDByte(std::uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Where the frames of the tag end, by their headers alone; -1 when that cannot be told
// (unsynchronised version 2.3 tags, whose sizes count the bytes after resynchronisation).
std::int64_t endOfFrames(FileReader& file, const TID32Header& header)
{
    if (header.Unsynchronisation && header.MajorVersion < 4)
        return -1;
    const std::int64_t end = static_cast<std::int64_t>(TID32Header::kSize + header.Size);
    const int idSize = header.MajorVersion == 2 ? 3 : 4;
    const int headerSize = header.MajorVersion == 2 ? 6 : 10;
    std::int64_t pos = TID32Header::kSize;
    while (pos + headerSize <= end) {
        const ByteVector at = file.read(pos, static_cast<std::size_t>(headerSize));
        const ByteView view(at);
        bool wellFormed = at.size() == static_cast<std::size_t>(headerSize);
        for (int i = 0; i < idSize && wellFormed; ++i)
            wellFormed = isFrameIDByte(view[static_cast<std::size_t>(i)]);
        if (!wellFormed)
            return pos;
        const std::uint64_t size = header.MajorVersion == 2   ? view.be24(3)
                                   : header.MajorVersion == 4 ? syncsafe::decode(view, 4)
                                                              : view.be32(4);
        if (pos + headerSize + static_cast<std::int64_t>(size) > end)
            return pos;
        pos += headerSize + static_cast<std::int64_t>(size);
    }
    return pos;
}

// Whether the space the header declares behind the frames holds MPEG audio rather than
// padding: a size byte damaged upwards makes the tag take in the start of the audio, which a
// save in place would overwrite.
bool swallowsAudio(FileReader& file, const TID32Header& header)
{
    const std::int64_t framesEnd = endOfFrames(file, header);
    const std::int64_t end = static_cast<std::int64_t>(TID32Header::kSize + header.Size);
    if (framesEnd < 0 || framesEnd >= end)
        return false;
    const ByteVector rest = file.read(framesEnd, static_cast<std::size_t>(end - framesEnd));
    if (std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0; }))
        return false;
    ReadWindow window(file, static_cast<std::uint64_t>(framesEnd),
                      static_cast<std::uint64_t>(file.length()));
    const auto found = MpegFrameSearch::find(window);
    return found && static_cast<std::int64_t>(found->offset) < end;
}

} // namespace

ID3v2Extent InspectID3v2(FileReader& file)
{
    ID3v2Extent extent;
    TID32Header header;
    if (!header.Parse(file.read(0, TID32Header::kSize)))
        return extent;
    extent.present = true;
    extent.size = static_cast<std::int64_t>(header.SizeOnDisk());
    const int version = header.MajorVersion;
    if (version < 2 || version > 4)
        extent.broken = "unknown version 2." + std::to_string(version);
    else if (header.OtherFlags)
        extent.broken = "undefined header flags";
    else if (header.SizeNotSyncsafe)
        extent.broken = "its size is not a syncsafe number";
    else if (version == 2 && header.ExtendedHeader)
        extent.broken = "a compressed version 2.2 tag";
    else if (extent.size > file.length())
        extent.broken = "it declares " + std::to_string(extent.size) + " bytes, the file has " +
                        std::to_string(file.length());
    if (extent.isBroken())
        return extent;
    if (!header.ExtendedHeader) {
        if (swallowsAudio(file, header))
            extent.broken = "its declared size takes in MPEG audio";
        return extent;
    }

    ByteVector body = file.read(TID32Header::kSize,
                                std::min<std::size_t>(header.Size, kExtendedHeaderWindow));
    if (header.Unsynchronisation && version < 4)
        body = syncsafe::undoUnsynchronisation(body);
    TID32ExtendedHeader extended;
    if (!extended.Parse(body, version))
        extent.broken = "its extended header does not fit in the tag";
    return extent;
}
