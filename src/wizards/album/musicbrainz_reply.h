#pragma once

#include "disc_info.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace musicbrainz {

// Reads the JSON reply of the web service's discid lookup (by disc id or by TOC): one disc per
// release medium whose track count is trackCount (every medium with tracks when trackCount is
// 0). False with the reason when the reply is no such JSON document.
bool ReadDiscReply(const QByteArray& bytes, int trackCount, std::vector<DiscInfo>& discs,
                   QString& error);

} // namespace musicbrainz
