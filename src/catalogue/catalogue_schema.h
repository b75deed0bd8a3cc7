#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>
#include <QStringList>

// The catalogue's tables, created on first use and migrated by the version kept in
// PRAGMA user_version.
namespace catalogueschema {

constexpr int kCurrentVersion = 1;

// The thirteen value-history tables (one text column "content"), in the order they are shown.
const QStringList& valueHistoryTables();
bool isValueHistoryTable(const QString& table);

// Creates missing tables and indexes, or migrates an older schema, inside one transaction.
SqlStatus ensureSchema(QSqlDatabase& db);

} // namespace catalogueschema
