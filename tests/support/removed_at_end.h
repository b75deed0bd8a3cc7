#pragma once

#include <filesystem>
#include <string>
#include <system_error>

// Removes a folder with everything in it at the end of a scope, names that are not UTF-8
// included (Qt's removal cannot see them).
struct RemovedAtEnd
{
    std::string path;
    ~RemovedAtEnd()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};
