#pragma once

#include "tags/mpeg/mpeg_header.h"
#include "tags/toolkit/read_window.h"

#include <cstdint>
#include <optional>

// Finds the first MPEG audio frame in a range: a valid header whose frame is followed, where its
// own length says, by a header of the same stream, or by the end of the range (a frame cut
// short by the end of the range does not count). Junk before the
// frame is skipped; the range is read through the window in blocks.
class MpegFrameSearch
{
public:
    struct Found
    {
        std::uint64_t offset;
        MpegHeader header;
    };

    static std::optional<Found> find(ReadWindow& window);
};
