#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole small file the program works with (a playlist, a skin, a text document, a saved
// window list): only a regular file, and only up to a cap that fits its kind, so that a named
// pipe, a device or a link to /dev/zero never blocks or fills the memory. The path may hold
// bytes that are not UTF-8 (see local_path.h).
struct BoundedFileRead
{
    bool ok = false;
    QByteArray bytes;
    // Why the file was not read, as a reason to put after "Cannot read ...: ", e.g. "it is not a
    // regular file but a named pipe" or "it is larger than 64 MB (2147483648 bytes)".
    QString error;
};

inline constexpr qint64 kMegabyte = 1024 * 1024;

BoundedFileRead ReadRegularFile(const QString& path, qint64 maxBytes);

// "64 MB", "1.5 GB", "512 bytes": a size for a message.
QString SizeText(qint64 bytes);
