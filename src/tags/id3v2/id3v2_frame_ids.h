#pragma once

#include <string>
#include <string_view>
#include <vector>

// The frame ids the tag knows, the order in which frames are written, and the names that
// version 2 and version 3 tags use for them.
namespace id3v2ids {

// The 86 ids the tag reads into frame objects of their own kind.
const std::vector<std::string>& KnownIDs();
bool IsKnownID(std::string_view id);
// Kinds of which a tag may hold several frames; of the others the last one read wins.
bool IsListKind(std::string_view id);
// Ids outside KnownIDs whose body is a text frame's: every other "T" id (TCMP, TSO2, and the
// version 3 TDAT, TIME, TORY...) and the iTunes GRP1, MVNM and MVIN.
bool IsTextFrameID(std::string_view id);
// Position of the id in the write order; ids outside the order come after all of them.
int WriteOrderOf(std::string_view id);
// The four-character name of a version 2 id, empty when it has none.
std::string FromVersion22(std::string_view id);

} // namespace id3v2ids
