#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The folder walk of a catalogue scan: which folders hold audio files, and the tree they form
// below the mapped folder.
namespace folderscan {

// "*.mp3" in any letter case.
bool isAudioFileName(const QString& name);

// Depth first from folder (ending in "/"): every folder that directly holds an audio file, in
// the order found, without duplicates. Hidden folders (name starting with ".") are not walked,
// and a folder reached twice through links is walked once. Folders that cannot be listed are
// added to unreadable when given. Names that are not UTF-8 are found too, carried as
// PathFromLocal gives them (local_path.h).
// When filesOf is given, it receives each found folder's audio file names in listing order (as
// ListAudioFiles gives them), from the same listing.
QStringList FindAudioFolders(const QString& folder, QStringList* unreadable = nullptr,
                             QHash<QString, QStringList>* filesOf = nullptr);

// The audio file names directly in a folder, in the file system's order, UTF-8 or not.
QStringList ListAudioFiles(const QString& folder);

struct FolderNode {
    QString name;
    bool hasFiles = false;
    int level = 0;           // 0 for a direct subfolder of the mapped folder
    int parentPosition = -1; // pre-order position of the parent, -1 for a top-level node
    QString relativePath;    // from the mapped folder, ending in "/"
};

struct FolderTree {
    bool rootHasFiles = false;     // the mapped folder itself holds audio files
    std::vector<FolderNode> nodes; // pre-order; a node's position is its index
};

// The part of the tree of audioFolders strictly below mappedFolder (both ending in "/").
FolderTree BuildFolderTree(const QStringList& audioFolders, const QString& mappedFolder);

} // namespace folderscan
