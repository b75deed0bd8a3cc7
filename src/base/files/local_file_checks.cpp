/*
 * Answers what a path names through one stat call on its local bytes, and makes paths absolute
 * from the current folder's bytes.
 */
#include "base/files/local_file_checks.h"

#include "base/files/local_path.h"

#include <QDir>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool statOf(const QString& path, struct stat& st)
{
    // A link whose target is missing fails here, so it counts as not existing.
    return !path.isEmpty() && ::stat(LocalPath(path).c_str(), &st) == 0;
}

QString currentFolder()
{
    // getcwd gives the bytes of the folder, whatever they are; QDir::currentPath would not.
    std::string buffer(4096, '\0');
    // ERANGE means the buffer is too small: 4096 grows to 8192, 16384 and so on.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return QDir::currentPath();
        buffer.resize(buffer.size() * 2);
    }
    // c_str() ends at the terminator and leaves out the rest of the buffer.
    return PathFromLocal(buffer.c_str());
}

} // namespace

bool PathExists(const QString& path)
{
    struct stat st
    {
    };
    return statOf(path, st);
}

bool IsRegularFile(const QString& path)
{
    struct stat st
    {
    };
    return statOf(path, st) && S_ISREG(st.st_mode);
}

bool IsFolder(const QString& path)
{
    struct stat st
    {
    };
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

QString AbsolutePath(const QString& path)
{
    if (path.startsWith('/'))
        return QDir::cleanPath(path);
    return QDir::cleanPath(currentFolder() + '/' + path);
}
