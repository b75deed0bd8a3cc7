#include "tags/toolkit/read_window.h"

#include <algorithm>

ReadWindow::ReadWindow(ByteSource& source, std::uint64_t begin, std::uint64_t end,
                       std::size_t capacity)
    : m_source(source), m_begin(begin), m_end(std::max(begin, end)), m_buffer(capacity)
{
}

void ReadWindow::load(std::uint64_t offset)
{
    m_bufferOffset = offset;
    m_bufferFill = 0;
    if (offset >= m_end)
        return;
    const std::size_t want = std::min<std::uint64_t>(m_buffer.size(), m_end - offset);
    m_bufferFill = m_source.readAt(offset, m_buffer.data(), want);
}

ByteView ReadWindow::view(std::uint64_t offset, std::size_t count)
{
    if (offset < m_begin || offset >= m_end)
        return {};
    count = std::min<std::uint64_t>({count, m_buffer.size(), m_end - offset});
    const bool covered =
        offset >= m_bufferOffset && offset + count <= m_bufferOffset + m_bufferFill;
    if (!covered)
        load(offset);
    const std::size_t at = offset - m_bufferOffset;
    if (at >= m_bufferFill)
        return {};
    return ByteView(m_buffer.data() + at, std::min(count, m_bufferFill - at));
}

ByteView ReadWindow::viewFrom(std::uint64_t offset)
{
    if (offset < m_begin || offset >= m_end)
        return {};
    if (offset < m_bufferOffset || offset >= m_bufferOffset + m_bufferFill)
        load(offset);
    const std::size_t at = offset - m_bufferOffset;
    if (at >= m_bufferFill)
        return {};
    return ByteView(m_buffer.data() + at, m_bufferFill - at);
}
