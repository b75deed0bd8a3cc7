/*
 * Turns conditions on catalogue fields into one SELECT with its bound values; running it is left
 * to the caller. Both builders find the field in the fixed table and hand it to condition(), which
 * writes the SQL for it and appends its value, and statementOf() then wraps the finished text.
 * Field names, operators and joining words reach the SQL text only after a check against fixed
 * lists, while typed values travel in the value list. That list must keep the order in which the
 * conditions appear in the text. A refusal comes back as a failed SqlStatus whose message can be
 * shown to the user.
 */
#include "catalogue/catalogue_search.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/stored_text.h"

namespace cataloguesearch {
namespace {

const char kNoQuery[] = "You must create a search query in order\rto be able to search the database";
const char kEmptyValue[] =
    "All the fileds in the query MUST contain a text.\r\n\r\nPlease complete the query and try "
    "again.";
const char kMissingJoin[] =
    "All the fileds in the query except the last one\r\nMUST contain an boolean operator (the "
    "rightmost\r\nfield at each row).\r\n\r\nPlease complete the query and try again.";
const char kEmptyField[] = "A field cannot be empty.";

bool hasWildcards(const QString& text)
{
    return text.contains('*') || text.contains('?');
}

// One condition on a field, its values appended to values; a message when the value does not
// suit the field.
SqlStatus condition(QSqlDatabase& db, const SearchField& field, const QString& op,
                    const QString& value, QString& sql, QVariantList& values)
{
    // The connection decides how text comparisons are spelled; the numeric kinds below use the
    // same SQL for every engine.
    const CatalogueDialect& dialect = DialectOf(db);
    const QString column = "tblDetail." + field.column;
    // The operator is pasted into the SQL, so this check must stay ahead of the switch. Both
    // builders rely on it and do not test the operator themselves.
    if (!Operators().contains(op))
        return SqlStatus::failure(QString("\"%1\" is not a comparison.").arg(op));
    switch (field.kind) {
    case ValueKind::Text: {
        // Searched as the scan stores tag texts, so stored and searched texts compare alike.
        const QString stored = storedtext::recordText(value);
        // With a wildcard only "<>" is told apart: "=", ">" and the rest all give the same pattern
        // match. Without one, the operator is passed on as chosen.
        if (hasWildcards(stored)) {
            sql = dialect.MatchText(column, op == "<>");
            values.append(dialect.UserPattern(stored));
        } else {
            sql = dialect.CompareText(column, op);
            values.append(stored);
        }
        return {};
    }
    case ValueKind::Number: {
        bool ok = false;
        // The whole trimmed text must be a number: " 320 " gives 320, while "320k", an empty text
        // or a value too large for 64 bits is refused.
        const qlonglong number = value.trimmed().toLongLong(&ok);
        if (!ok)
            return SqlStatus::failure(QString("The field \"%1\" takes a whole number; \"%2\" is "
                                              "not one.")
                                          .arg(field.caption, value));
        sql = column + ' ' + op + " ?";
        values.append(number);
        return {};
    }
    case ValueKind::Encoding: {
        const QString t = value.trimmed();
        // Stays -1 unless a name or digit matches, so "vbr" gives 1 and "2" falls through to the
        // refusal.
        int code = -1;
        if (t.compare("Constant Bitrate", Qt::CaseInsensitive) == 0 ||
            t.compare("CBR", Qt::CaseInsensitive) == 0 || t == "0")
            code = 0;
        else if (t.compare("Variable Bitrate", Qt::CaseInsensitive) == 0 ||
                 t.compare("VBR", Qt::CaseInsensitive) == 0 || t == "1")
            code = 1;
        if (code < 0)
            return SqlStatus::failure(QString("The field \"%1\" takes \"Constant Bitrate\" or "
                                              "\"Variable Bitrate\"; \"%2\" is neither.")
                                          .arg(field.caption, value));
        sql = column + ' ' + op + " ?";
        values.append(code);
        return {};
    }
    case ValueKind::TagSet: {
        // A negative result marks a text that is no tag set; 0 is a valid value and must pass.
        const int tags = cataloguerecords::TagSetValueOf(value);
        if (tags < 0)
            return SqlStatus::failure(QString("The field \"%1\" takes a tag set (None, 1, 2, 21, "
                                              "L, 1L, 2L or 21L); \"%2\" is not one.")
                                          .arg(field.caption, value));
        sql = column + ' ' + op + " ?";
        values.append(tags);
        return {};
    }
    }
    return {};
}

// The where text must not be empty, as it follows WHERE directly. Sorting by id gives the rows a
// fixed order.
cataloguerecords::RecordQuery statementOf(const QString& where, QVariantList values)
{
    return {cataloguerecords::RecordSelect() + " WHERE " + where + " ORDER BY tblDetail.id",
            std::move(values)};
}

} // namespace

const std::vector<SearchField>& AdvancedFields()
{
    // Built once on first use and not changed afterwards, so the pointers FindField() hands out
    // stay valid. Entries without a kind are Text: Year, Bpm and Track take the text path and
    // accept wildcards, such as "199*" for a year.
    static const std::vector<SearchField> fields = {
        {"Filename", "filename"},
        {"Artist", "artist"},
        {"Title", "title"},
        {"Subtitle", "subtitle"},
        {"Album", "album"},
        {"Remix", "remix"},
        {"Year", "year"},
        {"Songlength", "songlength"},
        {"Size", "size", ValueKind::Number},
        {"Bpm", "bpm"},
        {"Genre", "genre"},
        {"Tags", "tags", ValueKind::TagSet},
        {"Track", "track"},
        {"CD", "cd"},
        {"Encoding Type", "vbr_cbr", ValueKind::Encoding},
        {"Bitrate", "bitrate", ValueKind::Number},
        {"Frequency", "frequency", ValueKind::Number},
        {"Tempo", "tempo"},
        {"Mood", "mood"},
        {"Rating", "rating"},
        {"Featured Artist", "featured_artist"},
    };
    return fields;
}

const SearchField* FindField(const QString& name)
{
    // Surrounding blanks are ignored, so " encoding type " and "VBR_CBR" both find the same entry.
    const QString n = name.trimmed();
    for (const SearchField& field : AdvancedFields())
        if (field.caption.compare(n, Qt::CaseInsensitive) == 0 ||
            field.column.compare(n, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

const QStringList& Operators()
{
    // Besides filling a list of choices, this is the list condition() accepts operators from; an
    // entry added here goes into the SQL as it stands.
    static const QStringList ops = {"=", "<>", ">", ">=", "<", "<="};
    return ops;
}

const QStringList& Joins()
{
    static const QStringList joins = {"", "AND", "OR"};
    return joins;
}

const QStringList& EncodingEntries()
{
    static const QStringList entries = {"Constant Bitrate", "Variable Bitrate"};
    return entries;
}

SqlStatus BuildAdvancedSearch(QSqlDatabase& db, const QList<Condition>& conditions,
                              cataloguerecords::RecordQuery& query)
{
    if (conditions.isEmpty())
        return SqlStatus::failure(kNoQuery);
    // Values and joins of all rows are checked before any SQL is built, so an incomplete row is
    // reported ahead of an unknown field or an unsuitable value in an earlier row.
    for (int i = 0; i < conditions.size(); ++i) {
        if (conditions[i].value.isEmpty())
            return SqlStatus::failure(kEmptyValue);
        // The last row joins nothing, so its join may be empty and is ignored if set.
        if (i + 1 < conditions.size() && conditions[i].join.isEmpty())
            return SqlStatus::failure(kMissingJoin);
    }
    QString where;
    QVariantList values;
    for (int i = 0; i < conditions.size(); ++i) {
        const Condition& c = conditions[i];
        const SearchField* field = FindField(c.field);
        if (!field)
            return SqlStatus::failure(QString("\"%1\" is not a field of the catalogue.")
                                          .arg(c.field));
        QString sql;
        // Each call appends to the same values list, which keeps the bound values in step with the
        // placeholders from left to right.
        if (auto s = condition(db, *field, c.op, c.value, sql, values); !s)
            return s;
        where += sql;
        if (i + 1 < conditions.size()) {
            // No brackets are added, so SQL's own precedence holds and AND binds before OR: rows A
            // OR, B AND, C are read as A OR (B AND C).
            const QString join = c.join.trimmed().toUpper();
            if (join != "AND" && join != "OR")
                return SqlStatus::failure(kMissingJoin);
            where += ' ' + join + ' ';
        }
    }
    // The caller's query is assigned only here; after any refusal above it is unchanged.
    query = statementOf(where, std::move(values));
    return {};
}

const QStringList& NormalItems()
{
    static const QStringList items = {"Artist",     "Featured Artist", "Title",   "Subtitle",
                                      "Album",      "Remix",           "Year",    "Songlength",
                                      "Genre",      "Bitrate",         "Frequency", "Tempo",
                                      "Mood",       "Rating",          "Encoding Type"};
    return items;
}

SqlStatus BuildNormalSearch(QSqlDatabase& db, const QString& item, const QString& value,
                            const QString& op, cataloguerecords::RecordQuery& query)
{
    // The item must be spelled exactly as in NormalItems(), although FindField() alone would be
    // more lenient. Fields outside that list, such as Size, are refused here.
    const SearchField* field = NormalItems().contains(item) ? FindField(item) : nullptr;
    if (!field)
        return SqlStatus::failure(QString("\"%1\" is not a field of the search.").arg(item));
    // A song length mask with no digit typed is empty too.
    const QString typed = field->column == "songlength" && value.trimmed() == ":" ? QString()
                                                                                   : value;
    if (typed.trimmed().isEmpty())
        return SqlStatus::failure(kEmptyField);
    // Only the song length, bitrate and frequency take the chosen comparison.
    const bool ownOperator = field->column == "songlength" || field->kind == ValueKind::Number;
    QString sql;
    QVariantList values;
    // Items without their own comparison use "=" whatever op holds, so Artist with "Ab*" becomes a
    // plain wildcard match.
    if (auto s = condition(db, *field, ownOperator ? op : QString("="), typed, sql, values); !s)
        return s;
    query = statementOf(sql, std::move(values));
    return {};
}

} // namespace cataloguesearch
