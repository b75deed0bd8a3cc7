#pragma once

#include <QString>
#include <string>

// File names on Linux are bytes, not always valid UTF-8 (old disks, shares). These two carry a
// name through a QString without loss: each byte that is not part of valid UTF-8 becomes the
// lone surrogate U+DC80..U+DCFF, which no valid name holds, and goes back to its byte on the way
// out. Windows show such a character as a replacement mark; the file operations still reach the
// original name. Qt's own file classes cannot open such names: use LocalPath with std or POSIX
// calls for them.
QString PathFromLocal(const std::string& bytes);
QString PathFromLocal(const char* bytes);
std::string LocalPath(const QString& path);
// The name as it is shown (and matched against masks): each foreign byte a replacement mark.
QString ShownPath(const QString& path);
// Whether the name holds bytes that are not valid UTF-8 (Qt's file classes would miss it).
bool HasForeignBytes(const QString& path);
