/*
 * Keeps one snapshot per watched folder and, on a notice from QFileSystemWatcher, compares it with
 * the folder's present state and emits the differences. m_snapshots also serves as the list of
 * watched folders, so its keys must have the form withoutSlash gives.
 */
#include "app/windows/shell_watcher.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withoutSlash(const QString& folder)
{
    QString cleaned = QDir::cleanPath(folder);
    return cleaned.isEmpty() ? QString("/") : cleaned;
}

} // namespace

ShellWatcher::ShellWatcher(QObject* parent) : QObject(parent)
{
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ShellWatcher::CheckFolder);
}

void ShellWatcher::SetFolders(const QStringList& folders)
{
    QSet<QString> wanted;
    for (const QString& folder : folders) {
        const QString f = withoutSlash(folder);
        wanted.insert(f);
        const QString parent = QFileInfo(f).absolutePath();
        // The root is its own parent.
        if (parent != f)
            wanted.insert(parent);
    }
    // keys() returns a copy, so removing entries inside the loop is fine.
    for (const QString& old : m_snapshots.keys())
        if (!wanted.contains(old)) {
            m_watcher.removePath(old);
            m_snapshots.remove(old);
        }
    // Folders already followed keep their old snapshot, so a change not yet reported is still
    // found later.
    for (const QString& folder : wanted)
        if (!m_snapshots.contains(folder) && QFileInfo(folder).isDir()) {
            // Taken before watching starts, so a change in between shows up at the next
            // comparison.
            m_snapshots.insert(folder, TakeFolderSnapshot(folder));
            m_watcher.addPath(folder);
        }
}

void ShellWatcher::CheckFolder(const QString& path)
{
    const QString folder = withoutSlash(path);
    auto it = m_snapshots.find(folder);
    if (it == m_snapshots.end())
        return;
    const FolderSnapshot now = TakeFolderSnapshot(folder);
    if (!now.exists) {
        // The parent tells a removed folder from a renamed one; ask it first.
        m_watcher.removePath(folder);
        // Copied because erase destroys the stored snapshot.
        const FolderSnapshot before = *it;
        m_snapshots.erase(it);
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent != folder && m_snapshots.contains(parent)) {
            // The parent's comparison reports the removal or rename. If the parent is gone too,
            // the call climbs further, erasing one snapshot per step.
            CheckFolder(parent);
            return;
        }
        emit changesFound(DiffFolderSnapshots(folder, before, now));
        return;
    }
    const QList<ShellChange> changes = DiffFolderSnapshots(folder, *it, now);
    *it = now;
    // The new snapshot is already stored, so a slot that calls CheckFolder again does not get the
    // same changes twice.
    if (!changes.isEmpty())
        emit changesFound(changes);
}
