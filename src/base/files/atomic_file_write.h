#pragma once

#include <QByteArray>
#include <QString>

// Writes a small file whole: the bytes go to a new file in the same folder, which is synced and
// then renamed over the old one, so a crash or a full disk leaves the old file or the new one,
// never a part. An existing file keeps its permissions; a link keeps pointing where it pointed
// and its target is replaced. The path may hold bytes that are not UTF-8 (see local_path.h).
// Returns the system's reason on failure, an empty text on success.
QString WriteFileReplacing(const QString& path, const QByteArray& bytes);
