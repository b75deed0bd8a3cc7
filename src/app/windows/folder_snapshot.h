#pragma once

#include <QList>
#include <QMap>
#include <QString>

// What a watched folder held, so that a change notice (which names only the folder) can be
// turned into the deletions and renames the file lists follow.
struct FolderSnapshotEntry
{
    bool isFolder = false;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderSnapshotEntry&) const = default;
};

struct FolderSnapshot
{
    bool exists = false;
    QMap<QString, FolderSnapshotEntry> entries; // by name
};

FolderSnapshot TakeFolderSnapshot(const QString& folder);

struct ShellChange
{
    enum class Kind { FileDeleted, FolderRemoved, FileRenamed, FolderRenamed };
    Kind kind;
    QString oldPath; // full path; folders with a trailing "/"
    QString newPath; // renames only

    bool operator==(const ShellChange&) const = default;
};

// The changes between two snapshots of one folder: an entry gone whose file (same device and
// inode) now has another name is a rename, else a deletion; a folder that no longer exists is
// removed itself. Only files ending in ".mp3" are reported as deleted or renamed files (both
// names for a rename).
QList<ShellChange> DiffFolderSnapshots(const QString& folder, const FolderSnapshot& before,
                                       const FolderSnapshot& after);
