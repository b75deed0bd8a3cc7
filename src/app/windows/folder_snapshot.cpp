/*
 * Records a folder's entries by name with their device and inode, and compares two such records to
 * tell renames from deletions. DiffFolderSnapshots works on the two snapshots alone and never
 * reads the disk, using the folder name just to build full paths. Entries that are merely new are
 * not reported.
 */
#include "app/windows/folder_snapshot.h"

#include "base/files/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

bool isAudioName(const QString& name)
{
    // Compares the part after the last dot without regard to case, so "a.Mp3" counts.
    return QFileInfo(name).suffix().toUpper() == "MP3";
}

} // namespace

FolderSnapshot TakeFolderSnapshot(const QString& folder)
{
    FolderSnapshot snapshot;
    QDir dir(folder);
    snapshot.exists = dir.exists();
    if (!snapshot.exists)
        return snapshot;
    const QString base = AddTrailingBackslash(folder);
    for (const QString& name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st
        {
        };
        // lstat describes a link itself, so a link to a folder is recorded as a non-folder. An
        // entry that vanished since the listing is left out.
        if (::lstat(QFile::encodeName(base + name).constData(), &st) != 0)
            continue;
        snapshot.entries.insert(name,
                                {S_ISDIR(st.st_mode), quint64(st.st_dev), quint64(st.st_ino)});
    }
    return snapshot;
}

QList<ShellChange> DiffFolderSnapshots(const QString& folder, const FolderSnapshot& before,
                                       const FolderSnapshot& after)
{
    const QString base = AddTrailingBackslash(folder);
    QList<ShellChange> changes;
    // A vanished folder gives one change for itself, not one for each entry it held.
    if (before.exists && !after.exists) {
        changes.append({ShellChange::Kind::FolderRemoved, base, {}});
        return changes;
    }
    for (auto it = before.entries.cbegin(); it != before.entries.cend(); ++it) {
        const QString& name = it.key();
        const FolderSnapshotEntry& entry = it.value();
        // A name that still names an item of its kind is still there, even as a new file: a
        // save that writes a temporary file and renames it over the old one is no deletion.
        auto now = after.entries.constFind(name);
        if (now != after.entries.cend() && now->isFolder == entry.isFolder)
            continue;
        QString newName;
        // The new name must be absent from the old snapshot. If a.mp3 and b.mp3 are hard links to
        // one file and a.mp3 goes, b.mp3 was there before, so this is a deletion and not a rename.
        for (auto a = after.entries.cbegin(); a != after.entries.cend(); ++a)
            if (a.key() != name && a->inode == entry.inode && a->device == entry.device &&
                !before.entries.contains(a.key())) {
                newName = a.key();
                break;
            }
        if (entry.isFolder) {
            if (newName.isEmpty())
                changes.append({ShellChange::Kind::FolderRemoved, base + name + '/', {}});
            else
                changes.append(
                    {ShellChange::Kind::FolderRenamed, base + name + '/', base + newName + '/'});
        } else if (newName.isEmpty()) {
            if (isAudioName(name))
                changes.append({ShellChange::Kind::FileDeleted, base + name, {}});
        } else if (isAudioName(name) && isAudioName(newName)) {
            // A rename from "a.mp3" to "a.bak" reports nothing, neither a rename nor a deletion.
            changes.append({ShellChange::Kind::FileRenamed, base + name, base + newName});
        }
    }
    return changes;
}
