#include "tags/id3v2/frames/play_counter_frame.h"

void TPCNTFrame::SetCounter(std::uint64_t counter)
{
    m_counter = counter;
    Touch();
}

void TPCNTFrame::ParseBody(ByteView body, int)
{
    // Counters longer than eight bytes keep their last eight (they are written back unchanged).
    m_counter = 0;
    const std::size_t from = body.size() > 8 ? body.size() - 8 : 0;
    for (std::size_t i = from; i < body.size(); ++i)
        m_counter = (m_counter << 8) | body[i];
}

ByteVector TPCNTFrame::RenderFields(int) const
{
    ByteVector out;
    if (m_counter > 0xffffffffull)
        appendBE32(out, static_cast<std::uint32_t>(m_counter >> 32));
    appendBE32(out, static_cast<std::uint32_t>(m_counter));
    return out;
}
