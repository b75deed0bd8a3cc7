#pragma once

#include "base/batch/result.h"
#include "explorer/ate_apply.h"

#include <QByteArray>
#include <QString>

// Checks of what the advanced tag editor is about to write, so that nothing is cached that a
// tag cannot hold or a reader would misread. Each failure is a message for the user; the file
// and its cache stay as they were.
namespace atecheck {

// The largest frame the editor writes: big enough for any cover, far below what a tag header
// can declare (256 MB) and what readers accept.
inline constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;

// The changed fields and the new and edited rows.
Result CheckChanges(const AteValues& now, const AteChanges& changes);
// One row of a list (new or edited) as the frame it becomes.
Result CheckRow(const AteRow& row);
// A web address: no blanks or control characters, Latin-1 only.
Result CheckUrl(const QString& label, const QString& url);

// A picture to attach: read whole; PNG, JPEG, GIF, BMP or ICO by its content; at most
// kMaxFrameBytes. mime is the MIME type of its format ("image/png").
Result ReadPicture(const QString& fileName, QByteArray& bytes, QString& mime);
// The format ("png", "jpeg"...) of picture bytes by their content, empty when they are no
// picture of a format a tag carries.
QString PictureFormat(const QByteArray& bytes);
// A text file to import as a frame's text, at most kMaxFrameBytes, decoded as UTF-8 (Latin-1
// when it is not valid UTF-8).
Result ReadTextFile(const QString& fileName, QString& text);

} // namespace atecheck
