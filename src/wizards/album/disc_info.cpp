/*
 * Picks a track's own text when perTrack is set and that text is not empty, else the disc's. The
 * index is not checked and must lie from 0 to TrackCount() - 1.
 */
#include "disc_info.h"

QString DiscInfo::TrackArtist(int i) const
{
    const QString& own = tracks[size_t(i)].artist;
    return perTrack && !own.isEmpty() ? own : artist;
}

QString DiscInfo::TrackYear(int i) const
{
    const QString& own = tracks[size_t(i)].year;
    return perTrack && !own.isEmpty() ? own : year;
}

QString DiscInfo::TrackCopyright(int i) const
{
    const QString& own = tracks[size_t(i)].copyright;
    return perTrack && !own.isEmpty() ? own : copyright;
}
