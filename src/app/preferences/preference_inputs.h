#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The replacement of characters that file names cannot hold: the message for an unusable
// replacement (empty box, or itself one of \ / : * ? < > |), or empty when it can be used.
QString IllegalCharReplacementProblem(const QString& text);

// The folders where removable media (optical discs, sticks) are mounted now or are set up to be
// mounted, each with a trailing "/", sorted and without repeats.
QStringList RemovableMediaFolders();
// The same from the lines of a mount table (fstab or /proc/mounts format).
QStringList RemovableMediaFoldersFromMountTable(const QString& table);

// An installed skin: its file name and the name it carries.
struct SkinEntry
{
    QString fileName;
    QString name;
};
// "<DEFAULT>" for "default.skn", then each other ".skn" file of the folder (any case of the
// extension) by file name, shown by the name in its header. Unreadable files are left out.
std::vector<SkinEntry> InstalledSkins(const QString& folder);
