#pragma once

#include <QChar>
#include <QString>

class TRegObject;

// How characters that file names cannot hold are treated: dropped, or each replaced by one
// character ("Ignore illegal chars", "Illegal Char Replace").
struct IllegalCharOptions {
    bool ignore = false;
    QChar replacement = '_';
};

IllegalCharOptions ReadIllegalCharOptions(const TRegObject& settings);

// The nine characters \ / : * ? " < > | in that order.
const QString& IllegalChars();

// Every illegal character of the text removed (ignore) or replaced by the replacement character.
QString ReplaceIllegalChars(const QString& text, const IllegalCharOptions& options);

// Whether a name can stand as one folder level below another folder: not empty, not "." or "..",
// no "/" and no NUL, and at most 255 bytes in the file system's encoding. Anything else could
// name a folder outside the destination, or no folder at all.
bool IsSafeFolderLevel(const QString& name);
