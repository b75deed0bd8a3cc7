#pragma once

#include <QString>
#include <QVariant>

// How texts are stored in the catalogue. These rules decide what is in the database (and so what
// searches must compare against), so they live in one place. Values are bound as parameters; the
// rules change characters, never add SQL quoting.
namespace storedtext {

// Value histories: acute and grave accents are stored as apostrophes.
QString historyValue(const QString& text);
// Word rules: as value histories, and a double quote is stored as an apostrophe too.
QString wordRuleValue(const QString& text);
// File records: a double quote is stored as two apostrophes, an acute or grave accent as one.
QString recordText(const QString& text);
// Nullable record columns: an empty value is SQL NULL, anything else follows recordText.
QVariant recordNullable(const QString& text);

// Folder and file names and mapped folders as the catalogue keeps them. A name's byte that is not
// UTF-8 travels as a lone surrogate U+DC80..U+DCFF (local_path.h), which a database text cannot
// hold; it is stored as U+10FF80..U+10FFFF (the end of a private-use plane no file name of a
// person uses) and comes back as the same byte, so every file is catalogued and found again.
QString storedName(const QString& name);
QString nameFromStore(const QString& stored);
// A stored name as it is shown: each such byte a replacement mark.
QString shownName(const QString& stored);

// Catalogue dates: "YYYYMMDD" and "HHMMSS" of the local clock.
QString dateNow();
QString timeNow();

// A date and a time taken from one reading of the local clock, so they never straddle midnight.
struct Stamp {
    QString date;
    QString time;
};
Stamp stampNow();

} // namespace storedtext
