#include "base/files/atomic_file_write.h"

#include "base/files/local_path.h"
#include "tags/file/file_access.h"
#include "tags/file/save_intent.h"


#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a write to path reaches: the target of a link, else path itself.
std::string resolvedTarget(const std::string& path)
{
    struct stat st
    {
    };
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString WriteFileReplacing(const QString& path, const QByteArray& bytes)
{
    const std::string target = resolvedTarget(LocalPath(path));
    const std::string folder = folderOf(target);
    struct stat old
    {
    };
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && !S_ISREG(old.st_mode))
        return "it is not a regular file";

    // Written unnamed and locked, named only when complete: a kill leaves nothing, or a file the
    // next save in the folder recognises as left over and removes.
    std::string error;
    std::string temporary; // empty while unnamed
    const int fd = createLockedFile(folder, kSaveTempPrefix, error, temporary, 0666);
    if (fd < 0)
        return QString::fromStdString(error);
    int failed = 0;
    if (!writeAll(fd, bytes) || (replacing && ::fchmod(fd, old.st_mode & 07777) != 0) ||
        ::fsync(fd) != 0)
        failed = errno;
    if (failed == 0) {
        if (Status named = nameLockedFile(fd, folder, kSaveTempPrefix, "", "", temporary); !named) {
            if (!temporary.empty())
                ::unlink(temporary.c_str());
            ::close(fd);
            return QString::fromStdString(named.message());
        }
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            failed = errno;
    }
    if (failed != 0) {
        if (!temporary.empty())
            ::unlink(temporary.c_str());
        ::close(fd);
        return systemError(failed);
    }
    ::close(fd);
    // The rename itself is durable once the folder is synced.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}
