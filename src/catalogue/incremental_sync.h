#pragma once

#include <QSqlDatabase>
#include <QString>

#include "catalogue/folder_scan.h"
#include "catalogue/sql_status.h"

// What tells a file changed without reading it: its size and modification time (nanoseconds),
// kept per record in tblDetailStamp beside tblDetail. The table is an addition the incremental
// sync makes when it first runs; catalogues without it (and programs that do not know it) work
// as before, and a record without a stamp is simply read again.
namespace filestamp {

using Stamp = folderscan::FileStamp;

SqlStatus EnsureTable(QSqlDatabase& db);

} // namespace filestamp
