/*
 * Reads a stdio stream at absolute offsets, seeking before each read. A missing stream or failed
 * seek gives 0.
 */
#include "tags/toolkit/file_byte_source.h"

#include <sys/types.h>

// If opening fails, m_file is null and isOpen() reports it.
FileByteSource::FileByteSource(const std::string& path)
    : m_file(std::fopen(path.c_str(), "rb")), m_owned(true)
{
}

FileByteSource::~FileByteSource()
{
    if (m_owned && m_file)
        std::fclose(m_file);
}

std::size_t FileByteSource::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    if (!m_file || count == 0)
        return 0;
    if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
        return 0;
    std::size_t n = std::fread(out, 1, count, m_file);
    // Clears the end-of-file and error marks, which would otherwise stay set on a borrowed stream.
    if (n < count)
        std::clearerr(m_file);
    return n;
}

std::uint64_t FileByteSource::size()
{
    if (!m_file)
        return 0;
    // Remembered so that measuring leaves the position unchanged.
    off_t here = ftello(m_file);
    if (fseeko(m_file, 0, SEEK_END) != 0)
        return 0;
    off_t end = ftello(m_file);
    fseeko(m_file, here < 0 ? 0 : here, SEEK_SET);
    return end < 0 ? 0 : static_cast<std::uint64_t>(end);
}
