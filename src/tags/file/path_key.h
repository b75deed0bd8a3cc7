#pragma once

#include <string>

// A short key for a file, the same for every spelling of its path: 16 hexadecimal digits of a
// 64-bit hash of the canonical path. Names side files (tag cache, save lock) so that files of
// the same name in different folders never share one, and so that long names still fit.
std::string PathKey(const std::string& path);
