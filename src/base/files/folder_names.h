#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

// Which names a folder holds, read once per folder: telling that many names are free costs one
// listing instead of one failed lookup each. Only where names are compared byte for byte: on a
// file system or folder that folds letter case (FAT, exFAT, NTFS, SMB shares, case-folding
// ext4 folders) and on a folder that cannot be listed, every name may exist, and the caller
// looks it up itself.
class FolderNames
{
public:
    // folder: local bytes, with or without a trailing "/".
    bool MayExist(const std::string& folder, const std::string& name);

private:
    struct Listing {
        bool exact = false; // names are compared byte for byte and were listed
        std::unordered_set<std::string> names;
    };
    std::unordered_map<std::string, Listing> m_folders;
};
