/*
 * Translates between file paths and the entries a playlist stores for them. When writing,
 * PlaylistEntryFor makes both paths absolute, compares the devices of their folders and has
 * RelativePlaylistEntry build the text from the strings alone. When reading, ResolvePlaylistEntry
 * turns an entry back into a cleaned full path.
 */
#include "player/playlists/playlist_paths.h"

#include "base/files/local_file_checks.h"
#include "base/files/local_path.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <sys/stat.h>

namespace {

QStringList folderParts(const QString& folder)
{
    // The leading "/" would otherwise add an empty part; the root folder gives an empty list.
    return QDir::cleanPath(folder).split('/', Qt::SkipEmptyParts);
}

bool deviceOf(const QString& path, dev_t& device)
{
    struct stat st
    {
    };
    // stat follows symbolic links, so a linked folder counts as lying on its target's device.
    if (::stat(LocalPath(path).c_str(), &st) != 0)
        return false;
    device = st.st_dev;
    return true;
}

} // namespace

QString RelativePlaylistEntry(const QString& playlistFolder, const QString& fileName,
                              bool sameFileSystem)
{
    const QString file = QDir::cleanPath(fileName);
    if (!sameFileSystem)
        return file;
    const QStringList base = folderParts(playlistFolder);
    QStringList target = folderParts(QFileInfo(file).path());
    qsizetype common = 0;
    // From "/music/lists" to "/music/rock/a.mp3" one folder is common, which gives
    // "../rock/a.mp3".
    while (common < base.size() && common < target.size() && base[common] == target[common])
        ++common;
    QString entry;
    for (qsizetype i = common; i < base.size(); ++i)
        entry += "../";
    for (qsizetype i = common; i < target.size(); ++i)
        entry += target[i] + '/';
    return entry + QFileInfo(file).fileName();
}

bool OnSameFileSystem(const QString& path1, const QString& path2)
{
    dev_t d1 = 0;
    dev_t d2 = 0;
    return deviceOf(path1, d1) && deviceOf(path2, d2) && d1 == d2;
}

QString PlaylistEntryFor(const QString& playlistFile, const QString& fileName)
{
    const QString folder = QFileInfo(AbsolutePath(playlistFile)).path();
    const QString file = AbsolutePath(fileName);
    return RelativePlaylistEntry(folder, file, OnSameFileSystem(folder, QFileInfo(file).path()));
}

QString ResolvePlaylistEntry(const QString& playlistFolder, const QString& entry)
{
    if (entry.startsWith("file://", Qt::CaseInsensitive)) {
        const QUrl url(entry);
        if (url.isLocalFile())
            return QDir::cleanPath(url.toLocalFile());
    }
    auto resolve = [&](const QString& e) {
        return QDir::cleanPath(QDir::isAbsolutePath(e) ? e : playlistFolder + '/' + e);
    };
    const QString path = resolve(entry);
    // A backslash is a legal character in a Linux file name, so the entry is tried as written
    // first, and that spelling is also returned when neither exists.
    if (entry.contains('\\') && !PathExists(path)) {
        const QString slashed = resolve(QString(entry).replace('\\', '/'));
        if (PathExists(slashed))
            return slashed;
    }
    return path;
}
