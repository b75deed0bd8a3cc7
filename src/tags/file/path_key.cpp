#include "tags/file/path_key.h"

#include "tags/file/file_access.h"

#include <cstdint>
#include <cstdio>
#include <unistd.h>

std::string PathKey(const std::string& path)
{
    std::string full = canonicalPath(path);
    if (full.empty() || full[0] != '/') {
        // A file that does not exist (yet): its folder's canonical path and its name.
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd && !full.empty() && full[0] != '/')
            full = std::string(cwd) + "/" + full;
        std::free(cwd);
    }
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : full) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}
