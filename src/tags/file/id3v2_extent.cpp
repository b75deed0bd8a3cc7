#include "tags/file/id3v2_extent.h"

#include "tags/file/file_access.h"
#include "tags/id3v2/id3v2_extended_header.h"
#include "tags/id3v2/id3v2_header.h"
#include "tags/toolkit/syncsafe.h"

#include <algorithm>

namespace {

// An extended header is a few bytes; this much of the body always holds it.
constexpr std::size_t kExtendedHeaderWindow = 4096;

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
    if (extent.isBroken() || !header.ExtendedHeader)
        return extent;

    ByteVector body = file.read(TID32Header::kSize,
                                std::min<std::size_t>(header.Size, kExtendedHeaderWindow));
    if (header.Unsynchronisation && version < 4)
        body = syncsafe::undoUnsynchronisation(body);
    TID32ExtendedHeader extended;
    if (!extended.Parse(body, version))
        extent.broken = "its extended header does not fit in the tag";
    return extent;
}
