#pragma once

#include <cstdint>
#include <string>

class FileReader;

// Where the ID3v2 tag at the start of a file ends, and whether that can be trusted. A tag is
// broken when its header cannot be understood: a declared size beyond the end of the file, a
// size that is not a syncsafe number, an unknown major version, undefined header flags or an
// extended header that does not fit. Writing through such a tag would lose what it holds, or
// the audio behind it.
struct ID3v2Extent {
    bool present = false;
    // Header, body and footer; for a broken tag what the header declares.
    std::int64_t size = 0;
    // Why the tag is broken; empty when it is not.
    std::string broken;

    bool isBroken() const { return !broken.empty(); }
    // Where the bytes after a sound tag begin (0 without a tag); -1 for a broken one.
    std::int64_t end() const { return !present ? 0 : isBroken() ? -1 : size; }
};

ID3v2Extent InspectID3v2(FileReader& file);
