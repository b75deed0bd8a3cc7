#pragma once

#include "explorer/ate_values.h"

// Copying between the ID3v2 fields and the ID3v1 fields of the advanced tag editor.

// "Copy ID3v2.4->ID3v1.1": title, lead artist, album, the release year and track when marked,
// the genre, and as comment the remix or the first comment row.
void CopyID3v2ToID3v1(AteValues& v, bool remixAsComment);
// The copy when loading with "Auto convert ID3v2->ID3v1": only texts that are not empty, the
// recording year, the first comment row.
void AutoCopyID3v2ToID3v1(AteValues& v);
// "Copy ID3v1.1->ID3v2.4": title, artist and album, the year as release year, the track, the
// genre, and a comment that is not empty as a new comment row.
void CopyID3v1ToID3v2(AteValues& v);
