#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>
#include <QStringList>

// The catalogue's tables, created on first use and migrated by the version kept in
// PRAGMA user_version. An Orvane catalogue carries kApplicationId in PRAGMA application_id, so
// that a database of another program is never taken for one.
namespace catalogueschema {

constexpr int kCurrentVersion = 1;
constexpr int kApplicationId = 0x4F52564E; // "ORVN"

enum class DatabaseKind {
    Empty,   // no tables yet: becomes a catalogue
    Orvane,  // marked, or made by an earlier version before catalogues were marked
    Foreign, // another program's database
};

// What the open database is, by its mark and its tables. Reads only.
SqlStatus identify(QSqlDatabase& db, DatabaseKind& kind);

// Whether the catalogue is of a schema this version cannot use; reads only.
SqlStatus checkVersion(QSqlDatabase& db);

// The thirteen value-history tables (one text column "content"), in the order they are shown.
const QStringList& valueHistoryTables();
bool isValueHistoryTable(const QString& table);

// Creates missing tables and indexes, or migrates an older schema, and marks the catalogue,
// inside one transaction. Then makes names unique where the catalogue says they are: a
// catalogue that already holds two collections (or two aliases of one collection) of one name
// keeps working without that guard.
SqlStatus ensureSchema(QSqlDatabase& db);

// Whether a catalogue opened only for reading can be read as it is (tables made, version known).
SqlStatus checkReadable(QSqlDatabase& db);

} // namespace catalogueschema
