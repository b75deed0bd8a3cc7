#include "tags/mpeg/mpeg_frame_search.h"

std::optional<MpegFrameSearch::Found> MpegFrameSearch::find(ReadWindow& window)
{
    const std::uint64_t end = window.end();
    std::uint64_t pos = window.begin();
    while (pos + 4 <= end) {
        const ByteView chunk = window.viewFrom(pos);
        if (chunk.empty())
            break; // short read: the data is not there
        const std::size_t hit = chunk.find(std::uint8_t(0xFF));
        if (hit == ByteView::npos) {
            pos += chunk.size();
            continue;
        }
        const std::uint64_t candidate = pos + hit;
        pos = candidate + 1;
        if (candidate + 4 > end)
            break;
        const auto header = MpegHeader::parse(window.view(candidate, 4));
        if (!header)
            continue;
        const std::uint64_t next = candidate + static_cast<std::uint64_t>(header->frameLength());
        if (next > end)
            continue; // a frame cut short by the end of the data
        if (next + 4 > end)
            return Found{candidate, *header}; // the data ends behind this frame
        const auto following = MpegHeader::parse(window.view(next, 4));
        if (following && following->sameStreamAs(*header))
            return Found{candidate, *header};
    }
    return std::nullopt;
}
