#pragma once

#include "app/windows/folder_snapshot.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QStringList>

// Follows the folders of the rows of open file lists and reports the changes the lists follow.
// Each row folder and its parent are watched: the parent sees a subfolder vanish or get renamed.
class ShellWatcher : public QObject
{
    Q_OBJECT
public:
    explicit ShellWatcher(QObject* parent = nullptr);

    // Watches exactly these folders (and their parents) from now on.
    void SetFolders(const QStringList& folders);
    QStringList WatchedFolders() const { return m_snapshots.keys(); }

    // Compares a folder with its snapshot now (what the watcher's notice triggers).
    void CheckFolder(const QString& folder);

signals:
    void changesFound(const QList<ShellChange>& changes);

private:
    QFileSystemWatcher m_watcher;
    QHash<QString, FolderSnapshot> m_snapshots; // by folder without trailing "/"
};
