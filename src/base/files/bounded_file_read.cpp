#include "base/files/bounded_file_read.h"

#include "base/files/local_path.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

BoundedFileRead failed(QString reason)
{
    BoundedFileRead result;
    result.error = std::move(reason);
    return result;
}

QString tooLarge(qint64 size, qint64 maxBytes)
{
    return QString("it is larger than %1 (%2 bytes)").arg(SizeText(maxBytes)).arg(size);
}

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

QString SizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QString("%1 bytes").arg(bytes);
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    const bool whole = value == double(qint64(value));
    return QString::number(value, 'f', whole ? 0 : 1) + ' ' + kUnits[unit];
}

BoundedFileRead ReadRegularFile(const QString& path, qint64 maxBytes)
{
    // Non-blocking, so that opening a named pipe nobody writes to returns at once; the kind of
    // file is then checked on what was opened, not on the name, which may change in between.
    const std::string name = LocalPath(path);
    FileDescriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return failed(systemError(errno));
    struct stat st
    {
    };
    if (::fstat(fd.get(), &st) != 0)
        return failed(systemError(errno));
    if (!S_ISREG(st.st_mode))
        return failed("it is not a regular file but " + kindOf(st.st_mode));
    if (st.st_size > maxBytes)
        return failed(tooLarge(st.st_size, maxBytes));

    BoundedFileRead result;
    // One byte more than allowed tells a file that grew past the cap while it was read.
    result.bytes.resize(qsizetype(st.st_size) + 1);
    qint64 total = 0;
    for (;;) {
        if (total == result.bytes.size()) {
            if (total > maxBytes)
                return failed(tooLarge(total, maxBytes));
            result.bytes.resize(qsizetype(std::min<qint64>(maxBytes + 1, total * 2 + 4096)));
        }
        const ssize_t got =
            ::read(fd.get(), result.bytes.data() + total, std::size_t(result.bytes.size() - total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return failed(systemError(errno));
        }
        if (got == 0)
            break;
        total += got;
    }
    if (total > maxBytes)
        return failed(tooLarge(total, maxBytes));
    result.bytes.resize(qsizetype(total));
    result.ok = true;
    return result;
}
