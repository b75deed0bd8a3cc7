#pragma once

#include <string>

// Why a tag could not be read, and the text shown for it.
enum class TID32ReadError {
    None,
    IllegalSize,          // "ILLEGAL_SIZE"
    HeaderOtherFlagFound, // "HEADER_OTHERFLAG_FOUND"
    IllegalVersion,       // "ILLEGAL_VERSION": a version 2 tag that cannot be read
    UnknownVersion,       // "UNKNOWN_VERSION"
    TagBuffer,            // "TAG_BUFFER" and any other fault of the tag body
};

namespace id3v2errors {

// The decode error text for the file; empty for None and IllegalVersion, which record none.
std::string DecodeErrorText(TID32ReadError error, const std::string& fileName);
// The code name ("ILLEGAL_SIZE"...).
std::string CodeOf(TID32ReadError error);

} // namespace id3v2errors
