/*
 * Turns a drag's addresses into local paths, tells what kind a path is, and counts the files that
 * paths stand for, leaving folders to CountAudioFiles.
 */
#include "base/files/dropped_paths.h"

#include "base/files/folder_services.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

DroppedPathKind ClassifyDroppedPath(const QString& path)
{
    const QFileInfo info(path);
    // Asked before the extension, so a folder named "live.mp3" is still a Folder.
    if (info.isDir())
        return DroppedPathKind::Folder;
    const QString extension = info.suffix().toUpper();
    if (extension == "MP3")
        return DroppedPathKind::AudioFile;
    if (extension == "M3U" || extension == "PLS")
        return DroppedPathKind::Playlist;
    return DroppedPathKind::Other;
}

int CountDroppedFiles(const QStringList& paths, const QString& mask)
{
    int count = 0;
    for (const QString& path : paths) {
        // A path that does not exist is no folder either and counts as 1.
        if (QFileInfo(path).isDir())
            CountAudioFiles(path, mask, count);
        else
            ++count;
    }
    return count;
}

QStringList DroppedLocalPaths(const QMimeData& data)
{
    QStringList paths;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}
