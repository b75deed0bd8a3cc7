#include "catalogue/folder_scan.h"

#include "base/files/program_folder.h"
#include "base/files/local_path.h"

#include <QHash>

#include <memory>
#include <set>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folderscan {
namespace {

using FolderId = std::pair<dev_t, ino_t>;

FileStamp stampOf(const struct stat& st)
{
    return {static_cast<qint64>(st.st_size),
            static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// A folder's entries straight from the file system (Qt's listing leaves out names that are not
// UTF-8). Entries are examined relative to the open folder: one look-up of one name, not of a
// whole path.
class Walker
{
public:
    Walker(bool stampFiles, AudioWalk& out) : m_stampFiles(stampFiles), m_out(out) {}

    // folder as the caller sees it and as the file system's bytes, both ending in "/".
    void walk(const QString& folder, const std::string& local)
    {
        const int fd = ::open(local.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st
        {
        };
        if (fd < 0) {
            // Gone (or no folder): nothing to report; there but closed to us: unreadable.
            if (::stat(local.c_str(), &st) == 0 && m_visited.insert({st.st_dev, st.st_ino}).second)
                m_out.unreadable.append(folder);
            return;
        }
        if (::fstat(fd, &st) != 0 || !m_visited.insert({st.st_dev, st.st_ino}).second) {
            ::close(fd);
            return;
        }
        // Its files must be reachable too, not only its names listed.
        if (::faccessat(fd, ".", R_OK | X_OK, 0) != 0) {
            ::close(fd);
            m_out.unreadable.append(folder);
            return;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            m_out.unreadable.append(folder);
            return;
        }
        AudioFolder audio(folder);
        // Subfolder names one after another, each ended by a zero byte.
        std::string subfolders;
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..")
                continue;
            // Links are followed, as to any folder or file the user put there; the entry's own
            // type saves asking the file system again where it is known.
            bool folderEntry = e->d_type == DT_DIR;
            bool examined = false;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                examined = ::fstatat(fd, e->d_name, &st, 0) == 0;
                folderEntry = examined && S_ISDIR(st.st_mode);
            }
            if (folderEntry) {
                if (name.front() != '.') {
                    subfolders.append(name);
                    subfolders.push_back('\0');
                }
                continue;
            }
            if (!isAudioFileName(name))
                continue;
            if (!m_stampFiles) {
                audio.add(name, nullptr);
                continue;
            }
            if (!examined)
                examined = ::fstatat(fd, e->d_name, &st, 0) == 0;
            const FileStamp stamp = examined ? stampOf(st) : FileStamp{};
            audio.add(name, examined ? &stamp : nullptr);
        }
        ::closedir(dir);
        if (!audio.empty())
            m_out.folders.push_back(std::move(audio));
        std::string childLocal;
        for (std::size_t at = 0; at < subfolders.size();) {
            const std::string_view name(subfolders.data() + at);
            at += name.size() + 1;
            childLocal.assign(local).append(name).push_back('/');
            walk(folder + NameFromLocal(name) + '/', childLocal);
        }
    }

private:
    bool m_stampFiles;
    AudioWalk& m_out;
    std::set<FolderId> m_visited;
};

struct PathNode {
    QString name;
    QString fullPath;
    bool hasFiles = false;
    std::vector<std::unique_ptr<PathNode>> children; // in the order first met
    QHash<QString, PathNode*> byName;                // the same, found by name
};

void collect(const PathNode& node, int level, int parentPosition, const QString& relative,
             std::vector<FolderNode>& out)
{
    for (const auto& child : node.children) {
        int position = static_cast<int>(out.size());
        QString path = relative + child->name + "/";
        out.push_back({child->name, child->hasFiles, level, parentPosition, path});
        collect(*child, level + 1, position, path, out);
    }
}

} // namespace

bool isAudioFileName(const QString& name)
{
    return name.endsWith(".mp3", Qt::CaseInsensitive);
}

bool isAudioFileName(std::string_view name)
{
    // No character outside ASCII folds to one of ".mp3": the bytes decide alone.
    if (name.size() < 4)
        return false;
    const char* end = name.data() + name.size() - 4;
    return end[0] == '.' && (end[1] | 0x20) == 'm' && (end[2] | 0x20) == 'p' && end[3] == '3';
}

QString NameFromLocal(std::string_view bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return PathFromLocal(std::string(bytes));
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

void AudioFolder::add(std::string_view name, const FileStamp* stamp)
{
    File file;
    file.offset = static_cast<std::uint32_t>(m_names.size());
    file.length = static_cast<std::uint32_t>(name.size());
    if (stamp) {
        file.stamped = true;
        file.stamp = *stamp;
    }
    m_names.append(name);
    m_files.push_back(file);
}

QStringList AudioFolder::names() const
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(m_files.size()));
    for (std::size_t i = 0; i < m_files.size(); ++i)
        out.append(NameFromLocal(name(i)));
    return out;
}

AudioWalk WalkAudioFolders(const QString& folder, bool stampFiles)
{
    AudioWalk out;
    const QString start = AddTrailingBackslash(folder);
    Walker(stampFiles, out).walk(start, LocalPath(start));
    return out;
}

FolderTree BuildFolderTree(const QStringList& audioFolders, const QString& mappedFolder)
{
    PathNode top;
    for (const QString& path : audioFolders) {
        PathNode* node = &top;
        QString full;
        const QStringList parts = path.split('/', Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            full += (full.isEmpty() && path.startsWith('/') ? "/" : "") + part + "/";
            PathNode*& next = node->byName[part];
            if (!next) {
                node->children.push_back(std::make_unique<PathNode>());
                next = node->children.back().get();
                next->name = part;
                next->fullPath = full;
            }
            node = next;
        }
        node->hasFiles = true;
    }

    const QStringList mappedParts = mappedFolder.split('/', Qt::SkipEmptyParts);
    const PathNode* mapped = &top;
    for (const QString& part : mappedParts) {
        const PathNode* next = mapped->byName.value(part);
        if (!next)
            return {};
        mapped = next;
    }
    FolderTree tree;
    tree.rootHasFiles = mapped->hasFiles;
    collect(*mapped, 0, -1, QString(), tree.nodes);
    return tree;
}

} // namespace folderscan
