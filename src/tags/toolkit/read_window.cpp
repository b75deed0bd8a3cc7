/*
 * Keeps one loaded block of the range and serves views straight out of it, loading another when a
 * request falls outside. Each load overwrites or replaces the buffer, so a view is valid only
 * until the next call that loads.
 */
#include "tags/toolkit/read_window.h"

#include <algorithm>

ReadWindow::ReadWindow(ByteSource& source, std::uint64_t begin, std::uint64_t end,
                       std::size_t capacity)
    : m_source(source), m_begin(begin), m_end(std::max(begin, end)), m_capacity(capacity),
      m_nextBlock(std::min(kFirstBlock, capacity))
{
}

void ReadWindow::load(std::uint64_t offset, std::size_t minimum)
{
    m_bufferOffset = offset;
    m_bufferFill = 0;
    if (offset >= m_end)
        return;
    const std::size_t block = std::max(m_nextBlock, minimum);
    // With the default capacity the blocks run 4096, 8192, 16384, 32768 and then 65536 bytes.
    m_nextBlock = std::min(m_nextBlock * 2, m_capacity);
    const std::size_t want = std::min<std::uint64_t>(block, m_end - offset);
    // The buffer only grows; its old bytes are dropped because the read below refills it from the
    // start.
    if (want > m_bufferSize) {
        m_buffer.reset(new std::uint8_t[want]);
        m_bufferSize = want;
    }
    m_bufferFill = m_source.readAt(offset, m_buffer.get(), want);
}

ByteView ReadWindow::view(std::uint64_t offset, std::size_t count)
{
    if (offset < m_begin || offset >= m_end)
        return {};
    count = std::min<std::uint64_t>({count, m_capacity, m_end - offset});
    const bool covered =
        offset >= m_bufferOffset && offset + count <= m_bufferOffset + m_bufferFill;
    // The new block starts at offset itself, so going back to earlier bytes means another read.
    if (!covered)
        load(offset, count);
    const std::size_t at = offset - m_bufferOffset;
    if (at >= m_bufferFill)
        return {};
    return ByteView(m_buffer.get() + at, std::min(count, m_bufferFill - at));
}

ByteView ReadWindow::viewFrom(std::uint64_t offset)
{
    if (offset < m_begin || offset >= m_end)
        return {};
    // One loaded byte at offset is enough here, so the view may be short.
    if (offset < m_bufferOffset || offset >= m_bufferOffset + m_bufferFill)
        load(offset, 0);
    const std::size_t at = offset - m_bufferOffset;
    if (at >= m_bufferFill)
        return {};
    return ByteView(m_buffer.get() + at, m_bufferFill - at);
}
