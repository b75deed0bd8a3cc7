#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The "Recent Windows" setting: one entry per child window, concatenated without separators.
//   file list window:  "{wnd%.2d.m3u,width,height,left,top,state}"
//   catalogue window:  "{DBE,width,height,left,top,state,tab}"
// State: 0 normal, 1 maximised, 2 minimised.
struct SavedWindowEntry
{
    enum class Kind { FileList, DatabaseExplorer };
    enum State { Normal = 0, Maximized = 1, Minimized = 2 };

    Kind kind = Kind::FileList;
    QString listFileName; // "wnd00.m3u" for a file list window
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int state = Normal;
    int viewTab = 0; // catalogue windows only

    bool operator==(const SavedWindowEntry&) const = default;
};

// The list file name of the file list window at the 0-based child index: "wnd%.2d.m3u".
QString SavedListFileName(int windowIndex);

QString FormatSavedWindowEntry(int windowIndex, const SavedWindowEntry& entry);
QString FormatSavedWindows(const QList<SavedWindowEntry>& entries);

// The entries of the setting text. Reading stops at text that does not start with "{" or at an
// entry without "}"; an entry with a name but missing or non-numeric sizes is skipped; a list
// file name that would leave the saved-windows folder is skipped too.
QList<SavedWindowEntry> ParseSavedWindows(const QString& text);

// The number of "{" in the text: the splash's progress range while restoring.
int CountSavedWindowEntries(const QString& text);

// Makes the folder when missing and deletes every file in it. False when the folder cannot be
// made.
bool ClearSavedWindowFolder(const QString& folder);
// Writes one full path per line, in list order, no header. A path that is not UTF-8 is written
// as its own bytes (see local_path.h).
bool WriteSavedListFile(const QString& path, const QStringList& files);
// The paths of a list file, skipping empty lines; empty when the file cannot be read (not a
// regular file, or larger than a list can be), with the reason in error when given.
QStringList ReadSavedListFile(const QString& path, QString* error = nullptr);
