/*
 * Answers whether a name may be in a folder from a listing kept per folder. On a miss MayExist has
 * listExactly read the folder, unless foldsCase or the folder's flags rule that out. A listing
 * stays for the life of the object, so names added or removed later are not noticed.
 */
#include "base/files/folder_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// File systems whose names match without regard to letter case, or may (shares).
bool foldsCase(long type)
{
    // Unsigned, so that a magic number with its top bit set still matches where long has 32 bits.
    switch (static_cast<unsigned long>(type)) {
    case MSDOS_SUPER_MAGIC:
    case 0x2011BAB0UL: // exFAT
    case 0x5346544EUL: // NTFS
    case 0x7366746EUL: // ntfs3
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
    case SMB_SUPER_MAGIC:
    case 0x482B:       // HFS+
    case 0x4244:       // HFS
    case 0x65735546UL: // FUSE: whatever lies behind it
        return true;
    default:
        return false;
    }
}

#ifndef FS_CASEFOLD_FL
#define FS_CASEFOLD_FL 0x40000000
#endif

// Lists the folder when its names are compared byte for byte.
bool listExactly(const std::string& folder, std::unordered_set<std::string>& names)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct statfs fs {};
    int flags = 0;
    // A file system that does not know the flags call fails it, and its names count as exact.
    if (::fstatfs(fd, &fs) != 0 || foldsCase(long(fs.f_type)) ||
        (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_CASEFOLD_FL))) {
        ::close(fd);
        return false;
    }
    // On success the stream owns fd and closedir closes it; after a failure it must be closed
    // here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir))
        names.emplace(entry->d_name);
    ::closedir(dir);
    return true;
}

} // namespace

bool FolderNames::MayExist(const std::string& folder, const std::string& name)
{
    std::string key = folder;
    // "/music/" and "/music" share one listing; "/" itself is kept.
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    auto found = m_folders.find(key);
    if (found == m_folders.end()) {
        Listing listing;
        listing.exact = listExactly(key, listing.names);
        found = m_folders.emplace(std::move(key), std::move(listing)).first;
    }
    return !found->second.exact || found->second.names.count(name) > 0;
}
