#pragma once

#include "tags/toolkit/status.h"

#include <string>

// Putting a file under a new name without ever replacing one that is there, and without ever
// leaving the only copy of a file half written: a copy is written whole to an unnamed (or
// hidden) file in the target's folder, synced, and only then given its name, which fails when
// the name is taken. Paths are bytes in the file system's encoding.
namespace placement {

// The copy keeps the source's permission bits and modification time.
Status CopyNoReplace(const std::string& source, const std::string& target);

// A move within one file system is a rename that fails when the target exists. Across file
// systems the file is copied whole and synced first, and the source removed only after that;
// when the source cannot be removed then, the copy stays and the failure says so.
enum class MoveKind { Renamed, CopiedAndRemoved };
Status MoveNoReplace(const std::string& source, const std::string& target,
                     MoveKind* kind = nullptr);

} // namespace placement
