// Reads any bytes as a reply of the MusicBrainz discid lookup, for any track count; every disc
// read must hold the track count asked for.
#include "wizards/album/musicbrainz_reply.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (int tracks : {0, 3}) {
        std::vector<DiscInfo> discs;
        QString error;
        if (!musicbrainz::ReadDiscReply(bytes, tracks, discs, error)) {
            if (error.isEmpty() || !discs.empty())
                std::abort();
            continue;
        }
        for (const DiscInfo& disc : discs) {
            if (disc.TrackCount() == 0 || (tracks > 0 && disc.TrackCount() != tracks))
                std::abort();
            for (int i = 0; i < disc.TrackCount(); ++i)
                (void)disc.TrackArtist(i);
        }
    }
    return 0;
}
