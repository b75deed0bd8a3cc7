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
    // The folders with audio files in the order they are stored: the root first, then the tree
    // in pre-order; with their files' stamps when the walk took them.
    std::vector<folderscan::AudioFolder> folders;
    // The same folders with every file, to be read (filled by FillWork).
    std::vector<RecordPrefetch::Folder> work;

    // Every file of every folder to be read.
    void FillWork()
    {
        work.clear();
        work.reserve(folders.size());
        for (const folderscan::AudioFolder& folder : folders)
            work.push_back({folder.path(), folder.names()});
    }
};
