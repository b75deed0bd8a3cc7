#include "file_walk.h"

#include "base/files/local_path.h"

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {

bool isMp3Name(const std::string& name)
{
    if (name.size() < 4)
        return false;
    const char* ext = name.c_str() + name.size() - 4;
    return ext[0] == '.' && (ext[1] | 0x20) == 'm' && (ext[2] | 0x20) == 'p' && ext[3] == '3';
}

} // namespace

FileWalk::FileWalk(QStringList paths, bool recursive)
    : m_paths(std::move(paths)), m_recursive(recursive)
{
}

FileWalk::~FileWalk() = default;

bool FileWalk::enter(const std::string& folder, QStringList& errors)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        errors.append(PathFromLocal(folder) + ": " + QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    Level level;
    level.folder = folder.ends_with('/') ? folder : folder + "/";
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = level.folder + name;
        // The entry's type comes with it on most file systems; only links and unknown types
        // need a look at the file.
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        // Links to folders are not followed (a link may lead back up). Any other "*.mp3" entry
        // is a file to read, so that one that cannot be read (a dangling link, a pipe) is
        // reported in its place rather than passed over.
        const bool isFolder = type == DT_DIR;
        if (type == DT_LNK) {
            struct stat target {};
            if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
                continue;
        }
        if (isFolder || isMp3Name(name))
            level.entries.emplace_back(name, isFolder);
    }
    ::closedir(dir);
    // Full paths sort a folder as its name followed by "/".
    std::sort(level.entries.begin(), level.entries.end(), [](const auto& a, const auto& b) {
        return (a.second ? a.first + "/" : a.first) < (b.second ? b.first + "/" : b.first);
    });
    m_stack.push_back(std::move(level));
    return true;
}

std::optional<QString> FileWalk::Next(QStringList& errors)
{
    for (;;) {
        while (!m_stack.empty()) {
            Level& level = m_stack.back();
            if (level.next >= level.entries.size()) {
                m_stack.pop_back();
                continue;
            }
            const auto& [name, isFolder] = level.entries[level.next++];
            const std::string path = level.folder + name;
            if (!isFolder)
                return PathFromLocal(path);
            enter(path, errors);
        }
        if (m_nextPath >= m_paths.size())
            return std::nullopt;
        const QString path = m_paths[m_nextPath++];
        struct stat st {};
        const std::string local = LocalPath(path);
        if (::stat(local.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return path; // a file, or a name whose reading reports what is wrong with it
        if (!m_recursive) {
            errors.append(path + " is a folder (use -r)");
            continue;
        }
        enter(local, errors);
    }
}
