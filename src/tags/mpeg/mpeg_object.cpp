/*
 * Finds the first MPEG frame in a byte range and has either the variable or the constant bitrate
 * analysis describe the stream. The overloads for an open file and for a memory buffer wrap their
 * input in a ByteSource and share the same path. The chosen result is copied into m_facts as a
 * whole, so fields set here have to be written after that copy.
 */
#include "tags/mpeg/mpeg_object.h"

#include "tags/mpeg/mpeg_frame_search.h"
#include "tags/mpeg/vbr_header.h"
#include "tags/toolkit/buffer_byte_source.h"
#include "tags/toolkit/file_byte_source.h"
#include "tags/toolkit/read_window.h"

#include <algorithm>

namespace {

// Enough of the first frame to reach a Xing/"Info" or VBRI header and its counts.
constexpr std::size_t kVbrHeaderReach = 64;

} // namespace

std::int64_t TMPEGObject::Analyse(ByteSource& source, std::int64_t start, std::int64_t size)
{
    start = std::max<std::int64_t>(start, 0);
    size = std::max<std::int64_t>(size, 0);
    // The range is cut at the end of the source, so end can lie before start when start is beyond
    // it.
    const std::uint64_t end = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(start) + static_cast<std::uint64_t>(size), source.size());

    ReadWindow window(source, static_cast<std::uint64_t>(start), end);
    const auto found = MpegFrameSearch::find(window);

    if (!found) {
        m_cbr.Analyse(nullptr, 0);
        m_facts = m_cbr.Facts();
    } else {
        const std::int64_t audioBytes = static_cast<std::int64_t>(end - found->offset);
        const auto vbr =
            VbrHeader::parse(window.view(found->offset, kVbrHeaderReach), found->header);
        if (vbr && vbr->isVariable()) {
            m_vbr.Analyse(found->header, *vbr, audioBytes);
            m_facts = m_vbr.Facts();
        } else {
            // A header that is not variable still supplies its exact frame count; without one, 0
            // requests the estimate.
            m_cbr.Analyse(&found->header, audioBytes, vbr ? vbr->frames() : 0);
            m_facts = m_cbr.Facts();
            if (vbr)
                m_facts.VbrHeaderKind = vbr->kindText();
        }
        m_facts.FirstFrameOffset = static_cast<std::int64_t>(found->offset);
    }
    m_facts.Size = size;
    // With start 5000 in a source of 3000 bytes, end is 3000 and AudioEnd stays at 5000.
    m_facts.AudioEnd = static_cast<std::int64_t>(std::max<std::uint64_t>(end, start));
    return m_facts.FirstFrameOffset;
}

std::int64_t TMPEGObject::Analyse(std::FILE* file, std::int64_t start, std::int64_t size)
{
    FileByteSource source(file);
    return Analyse(source, start, size);
}

std::int64_t TMPEGObject::Analyse(ByteView bytes)
{
    BufferByteSource source(bytes);
    return Analyse(source, 0, static_cast<std::int64_t>(bytes.size()));
}
