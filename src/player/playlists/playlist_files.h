#pragma once

#include <QString>
#include <QStringList>

// M3U and PLS playlists. Files are UTF-8 text (a file that is not valid UTF-8 is read as
// Latin-1), written with CR LF line ends and read with any line ends. Entries are written
// relative to the playlist's folder on the same file system (PlaylistEntryFor) and come back as
// full paths.

enum class PlaylistKind { Unknown, M3U, PLS };

// By the extension, without regard to case: ".m3u" and ".m3u8" are M3U, ".pls" is PLS.
PlaylistKind PlaylistKindOf(const QString& fileName);

struct PlaylistStatus
{
    bool ok = true;
    QString error; // the text for the user when !ok
};

// Append the entries of the playlist to list as full paths, in file order, whether or not the
// files exist. M3U: every line that is neither empty nor starts with "#" (so "#EXTM3U" and
// "#EXTINF" lines are skipped). PLS: every line starting with "File" in any case, the text after
// its first "=".
PlaylistStatus ReadM3U(const QString& fileName, QStringList& list);
PlaylistStatus ReadPLS(const QString& fileName, QStringList& list);
// By PlaylistKindOf; another extension appends nothing and succeeds.
PlaylistStatus ReadPlaylist(const QString& fileName, QStringList& list);
// ReadPlaylist keeping only the entries whose files exist; the missing ones go to skipped when
// given.
PlaylistStatus ReadExistingPlaylistFiles(const QString& fileName, QStringList& files,
                                         QStringList* skipped = nullptr);

// Write the playlist, replacing an existing file only once the new one is complete. M3U has one
// path line per entry; PLS has "[playlist]", "File1=..." onwards, "NumberOfEntries=n" and
// "Version=2".
PlaylistStatus SaveM3U(const QString& fileName, const QStringList& files);
PlaylistStatus SavePLS(const QString& fileName, const QStringList& files);
// By PlaylistKindOf; another extension writes nothing and fails with a message.
PlaylistStatus SavePlaylist(const QString& fileName, const QStringList& files);
