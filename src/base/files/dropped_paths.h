#pragma once

#include <QString>
#include <QStringList>

class QMimeData;

// Files and folders dropped on the main window.
enum class DroppedPathKind { Folder, AudioFile, Playlist, Other };

// A folder; a file ending in ".mp3"; one ending in ".m3u" or ".pls"; anything else (case does
// not matter).
DroppedPathKind ClassifyDroppedPath(const QString& path);

// Every folder adds the files matching the mask in it and its subfolders; anything else adds 1.
// Zero means nothing is to be done.
int CountDroppedFiles(const QStringList& paths, const QString& mask);

// The local files and folders a drag carries, in its order; other addresses are left out.
QStringList DroppedLocalPaths(const QMimeData& data);
