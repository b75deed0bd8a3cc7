#pragma once

#include <QString>

// What a path names, for paths that may hold bytes that are not UTF-8 (see local_path.h), which
// QFileInfo cannot reach. Links are followed, as QFileInfo follows them.
bool PathExists(const QString& path);
bool IsRegularFile(const QString& path);
bool IsFolder(const QString& path);
// The path made absolute against the current folder and cleaned ("." and ".." resolved as
// text), without touching the file system otherwise.
QString AbsolutePath(const QString& path);
