#pragma once

#include <QString>
#include <QStringList>

// File operations of the file list window: the folder scan of "Add Directories", copying,
// moving, renaming and deleting files, and the extension renamer's names.

// Appends to files every file of folder whose name matches mask (any letter case; hidden files
// included, folders excluded) in the order the file system lists them, then does the same for
// every subfolder: a folder's files come before those of its subfolders. Links to folders
// already walked are not followed twice.
void ScanFolderRecursive(const QString& folder, const QString& mask, QStringList& files);

// The files of one folder matching mask, in the file system's order.
void ListFolderMatching(const QString& folder, const QString& mask, QStringList& files);

// The extension renamer's answer with everything up to and including its first "." removed.
QString CleanExtensionAnswer(const QString& answer);
// name with its last extension replaced by extension ("song.mp3" -> "song.ogg", "README" ->
// "README.ogg").
QString ReplaceExtension(const QString& name, const QString& extension);

struct FileOperationResult
{
    bool ok = true;
    int errorCode = 0; // the system's error number when !ok
};

// Copies or moves source into folder under its own name; never replaces an existing file.
FileOperationResult CopyFileToFolder(const QString& source, const QString& folder);
FileOperationResult MoveFileToFolder(const QString& source, const QString& folder);

// Renames a file within its folder; false when the target exists or the rename fails.
bool RenameFileInFolder(const QString& fileName, const QString& newName);

// Clears a read-only mark, then deletes the file, or moves it to the user's trash. A file that
// does not exist is skipped (false).
bool DeleteFileFromDisk(const QString& fileName);
bool MoveFileToTrash(const QString& fileName);
