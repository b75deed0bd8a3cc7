#pragma once

#include <QString>
#include <QStringList>

class TRegObject;

// Folder scanning and working folders shared by every window.

// "*.mp3", or "*.mp?" when "Wild File Add" is on.
QString GetAudioFileMask(bool wildFileAdd);

// Adds to counter the number of files matching the mask (case-insensitively, hidden files
// included) in the folder and all its subfolders. A folder reached twice through links is
// counted once.
void CountAudioFiles(const QString& folder, const QString& mask, int& counter);

// Appends the names of the folder's entries, hidden ones included ("." and ".." left out).
void ListFolderEntries(QStringList& list, const QString& folder);

// Appends folder + name for each entry matching the pattern ("." and ".." left out).
void ListFolderMatches(QStringList& list, const QString& folder, const QString& pattern);

// "Temp" of the settings when that folder exists or can be made; else the system's temporary
// folder, which is then stored in "Temp". Always with a trailing "/".
QString GetTempFolder(TRegObject& settings);
