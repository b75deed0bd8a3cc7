#pragma once

#include <QString>

// How playlists name their files: relative to the playlist's folder when the file lies on the
// same file system, the full path otherwise; entries read back are resolved against that folder.

// The entry for fileName in a playlist kept in playlistFolder. With sameFileSystem the entry is
// relative: one "../" for every folder to go up from playlistFolder, then the folders below the
// common part and the file name. Both paths must be absolute; folder names compare exactly, as
// the file system does.
QString RelativePlaylistEntry(const QString& playlistFolder, const QString& fileName,
                              bool sameFileSystem);

// The entry for fileName in the playlist file playlistFile, deciding "same file system" by the
// devices of the existing folders; a folder that does not exist gives the full path.
QString PlaylistEntryFor(const QString& playlistFile, const QString& fileName);

// Whether two existing paths lie on the same mounted file system.
bool OnSameFileSystem(const QString& path1, const QString& path2);

// The full path an entry of a playlist in playlistFolder names: a "file://" URL gives its local
// file, a relative entry is taken below playlistFolder. An entry written with "\" separators is
// read with "/" when only that spelling names an existing file.
QString ResolvePlaylistEntry(const QString& playlistFolder, const QString& entry);
