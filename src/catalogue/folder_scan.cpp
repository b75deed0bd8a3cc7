#include "catalogue/folder_scan.h"

#include "base/files/program_folder.h"
#include "base/files/local_path.h"

#include <QSet>
#include <memory>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace folderscan {
namespace {

// A folder's entries straight from the file system, so that names that are not UTF-8 are seen
// (Qt's folder listing leaves them out); each name as PathFromLocal gives it.
struct Entry
{
    QString name;
    bool isFolder = false;
};

bool listEntries(const QString& folder, std::vector<Entry>& entries)
{
    const std::string path = LocalPath(folder);
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return false;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        // Links are followed, as to any folder or file the user put there; the entry's own type
        // saves asking the file system again where it is known.
        bool folderEntry = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat st
            {
            };
            folderEntry = ::stat((path + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        entries.push_back({PathFromLocal(name), folderEntry});
    }
    ::closedir(dir);
    return true;
}

using FolderId = std::pair<dev_t, ino_t>;

void walk(const QString& folder, QStringList& found, std::set<FolderId>& visited,
          QStringList* unreadable, QHash<QString, QStringList>* filesOf)
{
    struct stat st
    {
    };
    const std::string path = LocalPath(folder);
    if (::stat(path.c_str(), &st) != 0 || !visited.insert({st.st_dev, st.st_ino}).second)
        return;
    std::vector<Entry> entries;
    if (::access(path.c_str(), R_OK | X_OK) != 0 || !listEntries(folder, entries)) {
        if (unreadable)
            unreadable->append(folder);
        return;
    }
    QStringList audio;
    QStringList subfolders;
    for (const Entry& entry : entries) {
        if (entry.isFolder) {
            if (!entry.name.startsWith('.'))
                subfolders.append(entry.name);
        } else if (isAudioFileName(entry.name)) {
            audio.append(entry.name);
        }
    }
    if (!audio.isEmpty() && !found.contains(folder)) {
        found.append(folder);
        if (filesOf)
            filesOf->insert(folder, audio);
    }
    for (const QString& name : subfolders)
        walk(folder + name + "/", found, visited, unreadable, filesOf);
}

struct PathNode {
    QString name;
    QString fullPath;
    bool hasFiles = false;
    std::vector<std::unique_ptr<PathNode>> children;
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

QStringList FindAudioFolders(const QString& folder, QStringList* unreadable,
                             QHash<QString, QStringList>* filesOf)
{
    QStringList found;
    std::set<FolderId> visited;
    walk(AddTrailingBackslash(folder), found, visited, unreadable, filesOf);
    return found;
}

QStringList ListAudioFiles(const QString& folder)
{
    QStringList names;
    std::vector<Entry> entries;
    listEntries(AddTrailingBackslash(folder), entries);
    for (const Entry& entry : entries)
        if (!entry.isFolder && isAudioFileName(entry.name))
            names.append(entry.name);
    return names;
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
            PathNode* next = nullptr;
            for (auto& child : node->children)
                if (child->name == part) {
                    next = child.get();
                    break;
                }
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
        const PathNode* next = nullptr;
        for (const auto& child : mapped->children)
            if (child->name == part)
                next = child.get();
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
