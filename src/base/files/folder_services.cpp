/*
 * Counts and lists folder entries and settles the temporary folder. CountAudioFiles starts a
 * recursive walk in countIn, which adds to the caller's counter and shares one set of visited
 * folders per call. The listing functions append to the caller's list, sorted by name within each
 * call.
 */
#include "base/files/folder_services.h"

#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

namespace {

constexpr QDir::Filters kAllEntries =
    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

void countIn(const QString& folder, const QString& mask, int& counter, QSet<QString>& visited)
{
    // The canonical path is the same by whichever link a folder is reached, which also ends link
    // loops; it is empty for a folder that does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    QDir dir(folder);
    dir.setNameFilters({mask});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    counter += int(dir.count());
    // A fresh QDir without the mask, since "*.mp3" would hide a subfolder such as "Album".
    const QStringList subfolders =
        QDir(folder).entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& sub : subfolders)
        countIn(AddTrailingBackslash(folder) + sub, mask, counter, visited);
}

} // namespace

QString GetAudioFileMask(bool wildFileAdd)
{
    return wildFileAdd ? "*.mp?" : "*.mp3";
}

void CountAudioFiles(const QString& folder, const QString& mask, int& counter)
{
    QSet<QString> visited;
    countIn(AddTrailingBackslash(folder), mask, counter, visited);
}

void ListFolderEntries(QStringList& list, const QString& folder)
{
    list += QDir(folder).entryList(kAllEntries, QDir::Name);
}

void ListFolderMatches(QStringList& list, const QString& folder, const QString& pattern)
{
    const QString base = AddTrailingBackslash(folder);
    QDir dir(base);
    dir.setNameFilters({pattern});
    dir.setFilter(kAllEntries);
    dir.setSorting(QDir::Name);
    for (const QString& name : dir.entryList())
        list.append(base + name);
}

QString GetTempFolder(TRegObject& settings)
{
    const QString stored = settings.GetTempFolder();
    if (!stored.isEmpty() && QDir().mkpath(stored))
        return AddTrailingBackslash(stored);
    const QString system = AddTrailingBackslash(QDir::tempPath());
    QDir().mkpath(system);
    // Stored, so the next call finds it as the setting.
    settings.SetTempFolder(system);
    return system;
}
