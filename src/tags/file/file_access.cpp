#include "tags/file/file_access.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

FileReader::FileReader(const std::string& path) : m_file(std::fopen(path.c_str(), "rb"))
{
    if (!m_file) {
        m_error = systemErrorText();
        return;
    }
    struct stat st {};
    if (fstat(fileno(m_file.get()), &st) == 0)
        m_size = st.st_size;
}

ByteVector FileReader::read(std::int64_t offset, std::size_t length)
{
    ByteVector out;
    if (!m_file || offset < 0 || offset >= m_size)
        return out;
    auto available = static_cast<std::uint64_t>(m_size - offset);
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(length, available)));
    if (fseeko(m_file.get(), offset, SEEK_SET) != 0) {
        out.clear();
        return out;
    }
    out.resize(std::fread(out.data(), 1, out.size(), m_file.get()));
    return out;
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t fileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

std::string systemErrorText()
{
    return std::strerror(errno);
}

namespace {

Status writeWithMode(const std::string& path, const char* mode, std::int64_t offset,
                     ByteView bytes)
{
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f)
        return Status::failure(systemErrorText());
    bool ok = offset < 0 || fseeko(f, offset, SEEK_SET) == 0;
    ok = ok && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    std::string error = ok ? std::string() : systemErrorText();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok)
        return Status::failure(error.empty() ? systemErrorText() : error);
    return {};
}

} // namespace

Status writeInPlace(const std::string& path, std::int64_t offset, ByteView bytes)
{
    return writeWithMode(path, "r+b", offset, bytes);
}

Status appendToFile(const std::string& path, ByteView bytes)
{
    return writeWithMode(path, "ab", -1, bytes);
}

Status writeWholeFile(const std::string& path, ByteView bytes)
{
    return writeWithMode(path, "wb", -1, bytes);
}

bool isReadOnly(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool clearReadOnly(const std::string& path, unsigned& previousMode)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    previousMode = st.st_mode & 07777;
    return chmod(path.c_str(), static_cast<mode_t>(previousMode | S_IWUSR)) == 0;
}

bool restoreMode(const std::string& path, unsigned mode)
{
    return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}
