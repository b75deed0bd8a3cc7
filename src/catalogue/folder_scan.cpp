#include "catalogue/folder_scan.h"

#include "base/files/program_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <memory>

namespace folderscan {
namespace {

void walk(const QString& folder, QStringList& found, QSet<QString>& visited,
          QStringList* unreadable)
{
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);

    QDir dir(folder);
    const QFileInfo self(folder);
    if (!self.isReadable() || !self.isExecutable()) {
        if (unreadable)
            unreadable->append(folder);
        return;
    }
    bool hasAudio = false;
    QStringList subfolders;
    const auto entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                               QDir::Hidden | QDir::System,
                                           QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            if (!entry.fileName().startsWith('.'))
                subfolders.append(entry.fileName());
        } else if (isAudioFileName(entry.fileName())) {
            hasAudio = true;
        }
    }
    if (hasAudio && !found.contains(folder))
        found.append(folder);
    for (const QString& name : subfolders)
        walk(folder + name + "/", found, visited, unreadable);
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

QStringList FindAudioFolders(const QString& folder, QStringList* unreadable)
{
    QStringList found;
    QSet<QString> visited;
    walk(AddTrailingBackslash(folder), found, visited, unreadable);
    return found;
}

QStringList ListAudioFiles(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        if (isAudioFileName(it.fileName()))
            names.append(it.fileName());
    }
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
