#pragma once

#include "catalogue/catalogue_schema.h"

// The catalogue's schema on a PostgreSQL server: the same tables, keys, cascades and indexes as
// in a catalogue file, names compared through lower(); the mark and schema version live in the
// one-row table orvane_catalogue (a server database has no header fields for them).
namespace catalogueschema::server {

SqlStatus identify(QSqlDatabase& db, DatabaseKind& kind);
SqlStatus checkVersion(QSqlDatabase& db);
SqlStatus ensureSchema(QSqlDatabase& db);
SqlStatus checkReadable(QSqlDatabase& db);

} // namespace catalogueschema::server
