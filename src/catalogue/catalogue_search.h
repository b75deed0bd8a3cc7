#pragma once

#include "catalogue/catalogue_records.h"
#include "catalogue/sql_status.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// The search of the catalogue: conditions on record fields made into one statement. Column names
// come only from the fixed table of fields; every value is bound. Texts compare without regard to
// case; "*" and "?" in a text stand for any text and any one character, every other character
// (quotes, "%", "_", "\" included) for itself.
namespace cataloguesearch {

enum class ValueKind {
    Text,     // compared as text; wildcards allowed
    Number,   // a whole number
    Encoding, // "Constant Bitrate" (0) or "Variable Bitrate" (1)
    TagSet,   // a tag-set text ("None", "1", "2", "21", "L", "1L", "2L", "21L") or 0 to 7
};

struct SearchField
{
    QString caption;
    QString column;
    ValueKind kind = ValueKind::Text;
};

// The fields of the advanced search, in the order its drop-down offers them.
const std::vector<SearchField>& AdvancedFields();
// A field by its caption or its column, without regard to case; null when there is none.
const SearchField* FindField(const QString& name);

// "=", "<>", ">", ">=", "<", "<=".
const QStringList& Operators();
// "", "AND", "OR".
const QStringList& Joins();
// The entries of the encoding drop-downs.
const QStringList& EncodingEntries();

constexpr int kMaxConditions = 9;

// One row of the advanced search: field caption, operator, value and the word that joins it to
// the next row.
struct Condition
{
    QString field;
    QString op = "=";
    QString value = {};
    QString join = {};
};

// The statement of an advanced search, or the message that refuses the conditions.
SqlStatus BuildAdvancedSearch(QSqlDatabase& db, const QList<Condition>& conditions,
                              cataloguerecords::RecordQuery& query);

// The items of the normal search, in the order of its radio group.
const QStringList& NormalItems();
// The statement of a normal search on one item with the text of its input; op is used by
// Songlength, Bitrate and Frequency. Refuses an empty input with "A field cannot be empty.".
SqlStatus BuildNormalSearch(QSqlDatabase& db, const QString& item, const QString& value,
                            const QString& op, cataloguerecords::RecordQuery& query);

} // namespace cataloguesearch
