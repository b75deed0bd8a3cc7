#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Letter case in catalogue texts: every comparison of the catalogue (=, the other comparisons,
// contains and starts-with, sorting, distinct values, unique names) takes texts that differ only
// in letter case as equal, for all of Unicode ("björk" equals "BJÖRK", "ÉTÉ" equals "été").
namespace cataloguefold {

// The case-folded text; the key every comparison of the catalogue uses.
QString Fold(const QString& text);

} // namespace cataloguefold

// The parts of the catalogue's statements that differ between database engines. Every statement
// is built from these pieces in the catalogue's logic; the windows see no SQL, so a second engine
// needs a second dialect and nothing else.
class CatalogueDialect
{
public:
    virtual ~CatalogueDialect() = default;

    // Makes a new connection ready for the catalogue's statements (SQLite: registers the folding
    // collation and function on it).
    virtual SqlStatus Prepare(QSqlDatabase& db) const = 0;

    // "column op ?" comparing texts without regard to case; op is one of = <> < <= > >=.
    virtual QString CompareText(const QString& column, const QString& op) const = 0;
    // The same comparison between two expressions of the statement.
    virtual QString CompareTextTo(const QString& column, const QString& op,
                                  const QString& other) const = 0;
    // "column LIKE ?" without regard to case; the bound value comes from a *Pattern function.
    virtual QString MatchText(const QString& column, bool negated = false) const = 0;
    // A term for ORDER BY, DISTINCT or an index that takes case variants as one.
    virtual QString FoldedTerm(const QString& column) const = 0;

    // Bound values for MatchText. A user pattern takes "*" for any text and "?" for any one
    // character; every other character, "%", "_" and "\" included, stands for itself.
    virtual QString UserPattern(const QString& pattern) const = 0;
    virtual QString StartsWithPattern(const QString& prefix) const = 0;
    virtual QString ContainsPattern(const QString& text) const = 0;

    // The distinct values of a tblDetail column that match a WHERE clause, case variants taken
    // as one (each shown in one of its stored spellings), in folded order.
    virtual QString DistinctValues(const QString& column, const QString& where) const = 0;
    // The engine's name of the folded collation in index definitions ("" when it has none).
    virtual QString IndexCollation() const = 0;

    // An expression giving a 64-bit fingerprint of the columns' values, equal to
    // ValuesSignature() of the same values; "NULL" when the engine has none (every stored row
    // then counts as changed).
    virtual QString RowSignature(const QStringList& columns) const = 0;

    // The statement that opens a write transaction: one writer at a time, and what it reads
    // before its first write cannot be changed by another program before it commits.
    virtual QStringList BeginWrite() const = 0;
    // Appended to an INSERT that InsertedId() reads the new row's id of.
    virtual QString ReturningId(const QString& column) const = 0;
    // The database server's name for messages ("" for a catalogue file).
    virtual bool IsServer() const = 0;
};

// The id of the row an INSERT (with ReturningId() appended) has just made.
qint64 InsertedId(const QSqlDatabase& db, QSqlQuery& insert);

// The fingerprint RowSignature() gives in a statement, of values as they are bound: NULL, whole
// numbers and texts, each kind apart.
qint64 ValuesSignature(const QVariantList& values);

// The dialect of a connection's engine: SQLite, or PostgreSQL for a catalogue on a server.
const CatalogueDialect& DialectOf(const QSqlDatabase& db);
