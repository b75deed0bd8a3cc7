#include "tags/file/save_lock.h"

#include "tags/file/file_access.h"
#include "tags/file/path_key.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kLockSuffix = ".lock";

struct HeldLock {
    int fd = -1;
    int count = 0;
};

// flock conflicts between two descriptors of one process as well: nested locks share one.
std::mutex& heldMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, HeldLock>& heldLocks()
{
    static std::map<std::string, HeldLock> locks;
    return locks;
}

bool sameFile(int fd, const std::string& path)
{
    struct stat open {}, named {};
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 &&
           open.st_ino == named.st_ino && open.st_dev == named.st_dev;
}

// Locks the file at path, retrying when the name was removed or replaced while waiting (its
// holder released it): only a lock on the file the name now holds counts.
int lockFile(const std::string& path, bool wait, bool& existed, std::string& error)
{
    for (;;) {
        existed = ::access(path.c_str(), F_OK) == 0;
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            error = systemErrorText();
            return -1;
        }
        int locked;
        do
            locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            error = systemErrorText();
            ::close(fd);
            return -1;
        }
        if (sameFile(fd, path))
            return fd;
        ::close(fd);
    }
}

} // namespace

SaveLock::SaveLock(const std::string& lockFolder, const std::string& audioFile)
    : m_key(PathKey(audioFile)),
      m_lockFile((lockFolder.empty() ? std::string(".") : lockFolder) + "/" + m_key + kLockSuffix)
{
    std::lock_guard guard(heldMutex());
    HeldLock& held = heldLocks()[m_lockFile];
    if (held.count > 0) {
        ++held.count;
        return;
    }
    bool existed = false;
    std::string error;
    // The folder may have been removed since the program started: it is made again.
    if (!lockFolder.empty())
        ::mkdir(lockFolder.c_str(), 0700);
    held.fd = lockFile(m_lockFile, true, existed, error);
    if (held.fd < 0) {
        heldLocks().erase(m_lockFile);
        m_status = Status::failure("Cannot lock " + audioFile + " for saving (" + m_lockFile +
                                   "): " + error);
        return;
    }
    held.count = 1;
    m_foundStale = existed;
}

SaveLock::~SaveLock()
{
    if (!m_status.ok())
        return;
    std::lock_guard guard(heldMutex());
    auto it = heldLocks().find(m_lockFile);
    if (it == heldLocks().end() || --it->second.count > 0)
        return;
    // Removed before it is unlocked: a waiter then finds its file gone and locks a new one.
    ::unlink(m_lockFile.c_str());
    ::close(it->second.fd);
    heldLocks().erase(it);
}

void RemoveStaleSaveLocks(const std::string& lockFolder,
                          const std::function<void(const std::string& key)>& onStale)
{
    DIR* dir = ::opendir(lockFolder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name.size() == 16 + std::char_traits<char>::length(kLockSuffix) &&
            name.ends_with(kLockSuffix))
            names.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = lockFolder + "/" + name;
        {
            std::lock_guard guard(heldMutex());
            if (heldLocks().count(path))
                continue;
        }
        bool existed = false;
        std::string error;
        int fd = lockFile(path, false, existed, error);
        if (fd < 0)
            continue; // held by a running save
        if (existed && onStale)
            onStale(name.substr(0, 16));
        ::unlink(path.c_str());
        ::close(fd);
    }
}
