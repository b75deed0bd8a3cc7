#pragma once

#include "base/batch/result.h"
#include "listmaking/parse_object.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The shape of new file names: rows of list fields with the texts around their values, the text
// for empty fields and two switches. Stored as ".hrw" files.
struct TRenameTemplate
{
    QList<PlainRow> rows;
    QString unknownText = QStringLiteral("Unknown");
    bool exclude = false;
    bool padding = false;
    // A line of placeholders and text used instead of the rows (the command line's --pattern);
    // never stored in a file.
    QString pattern;
    // The name shown as "Current Template".
    QString name = QStringLiteral("Noname00");
};

extern const char kRenameTemplateHeader[];
extern const char kRenameTemplateExtension[];
// Shown when a file's first line is not the header.
extern const char kInvalidRenameTemplate[];

// Reads a template's bytes over `out`: on success the rows are replaced and the unknown text and
// switches take what the file gives (what it leaves out keeps its former value); on failure
// `out` is left as it was. A "Prefix=" or "Suffix=" line before the first "Value=" line belongs
// to no row and is skipped. Text is UTF-8, read as Latin-1 when it is not valid UTF-8.
Result ParseRenameTemplate(const QByteArray& bytes, TRenameTemplate& out);
QByteArray RenderRenameTemplate(const TRenameTemplate& rename);

// The same on files; reading sets the name to the file's name with its extension.
Result ReadRenameTemplate(const QString& fileName, TRenameTemplate& out);
// Replaces an existing file only once the new one is complete.
Result WriteRenameTemplate(const QString& fileName, const TRenameTemplate& rename);
