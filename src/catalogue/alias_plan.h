#pragma once

#include "catalogue/folder_scan.h"
#include "catalogue/record_prefetch.h"

#include <QString>
#include <vector>

// The parent ids tblTree gives the folder of the mapped folder's own files and the top folders.
constexpr int kRootParent = -2;
constexpr int kTopParent = -1;

// The walk of an alias's folder, made before the catalogue is locked for writing.
struct AliasPlan
{
    QString mappedFolder;
    bool hasFolders = false;
    folderscan::FolderTree tree;
    std::vector<RecordPrefetch::Folder> work; // the root first, then the tree in pre-order
};
