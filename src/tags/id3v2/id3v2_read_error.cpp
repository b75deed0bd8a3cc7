/*
 * Turns a read error into the message shown to the user or into its short code name. A message is
 * put together from the cause, the file name and one of two pieces of advice, followed by a common
 * closing note. Both functions are plain lookups without state, and they answer with an empty
 * string where there is nothing to tell.
 */
#include "tags/id3v2/id3v2_read_error.h"

namespace id3v2errors {
namespace {

const std::string kTail = "\r\rNOTE: You can turn of these error messages from the registry";
// Advice for a tag whose size or body cannot be used: remove it. The texts here break their lines
// with a bare CR.
const std::string kWipe =
    "Run the tag wiper on this file,\rand select to remove the eintire\rID3 v2.x.0 tag.";
// Advice for a header with unknown flags or an unsupported version: save the tag anew first, and
// remove it only if that does not help.
const std::string kResave = "Open the Advanced Tag Editor\rwith this file. Press the save button\r"
                            "to save the tag with correct flags.\r\rIf the error still remains,\r"
                            "run the tag wiper on this file,\rand select to remove the eintire\r"
                            "ID3 v2.x.0 tag.";

} // namespace

std::string DecodeErrorText(TID32ReadError error, const std::string& fileName)
{
    // Sits between cause and advice, so the cause texts need no line break of their own at the
    // end.
    const std::string file = "\rFile:\r\r" + fileName + "\r\rPossible error solution:\r";
    switch (error) {
    case TID32ReadError::IllegalSize:
        return "Header size is below or equal zero, tag is not valid." + file + kWipe + kTail;
    case TID32ReadError::HeaderOtherFlagFound:
        return "Unrecognized header flag, tag is not valid." + file + kResave + kTail;
    case TID32ReadError::UnknownVersion:
        return "Unsupported ID3v2 version, tag is not valid." + file + kResave + kTail;
    case TID32ReadError::TagBuffer:
        return "Error allocating memory for ID3v2 tag." + file +
               "This error might occur when a file\rcontains a ID3v2 with an invalid internal\r"
               "size block (e.g. NULL).\r\r" +
               kWipe + kTail;
    // These two record no message and leave the switch for the empty return below. They are listed
    // by name, without a default, so a compiler that checks enum switches can point out a new
    // error left without a text.
    case TID32ReadError::None:
    case TID32ReadError::IllegalVersion:
        break;
    }
    return {};
}

std::string CodeOf(TID32ReadError error)
{
    switch (error) {
    case TID32ReadError::None:
        return "";
    case TID32ReadError::IllegalSize:
        return "ILLEGAL_SIZE";
    case TID32ReadError::HeaderOtherFlagFound:
        return "HEADER_OTHERFLAG_FOUND";
    case TID32ReadError::IllegalVersion:
        return "ILLEGAL_VERSION";
    case TID32ReadError::UnknownVersion:
        return "UNKNOWN_VERSION";
    case TID32ReadError::TagBuffer:
        return "TAG_BUFFER";
    }
    return "";
}

} // namespace id3v2errors
