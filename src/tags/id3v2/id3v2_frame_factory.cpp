#include "tags/id3v2/id3v2_frame_factory.h"

#include "tags/id3v2/id3v2_frame_description.h"
#include "tags/id3v2/id3v2_frame_ids.h"

namespace id3v2factory {

std::unique_ptr<TID32Frame> CreateFrame(std::string_view id)
{
    // Ids the tag does not know are kept as raw bytes (the reader makes text frames of the
    // unknown text ids itself); TORY is the version 3 original year, a text.
    if (!id3v2ids::IsKnownID(id) && id != "TORY")
        return id3v2desc::RawDescription().create(id);
    return id3v2desc::DescriptionOf(id).create(id);
}

} // namespace id3v2factory
