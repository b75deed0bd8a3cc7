// Reads any bytes as a CDDB query reply and as a read reply; whatever reads must give a disc
// whose track list agrees with itself.
#include "wizards/album/cddb_reply.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const cddb::QueryReply query = cddb::ParseQueryReply(bytes);
    if (query.kind == cddb::QueryReply::Kind::Error && query.error.isEmpty())
        std::abort();
    DiscInfo disc;
    QString error;
    if (cddb::ParseReadReply(bytes, disc, error)) {
        if (disc.TrackCount() < 1 || disc.TrackCount() > 100)
            std::abort();
        for (int i = 0; i < disc.TrackCount(); ++i)
            (void)disc.TrackArtist(i);
    } else if (error.isEmpty()) {
        std::abort();
    }
    return 0;
}
