#pragma once

#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "catalogue/sql_status.h"

// What tells a file changed without reading it: its size and modification time (nanoseconds),
// kept per record in tblDetailStamp beside tblDetail. The table is an addition the incremental
// sync makes when it first runs; catalogues without it (and programs that do not know it) work
// as before, and a record without a stamp is simply read again.
namespace filestamp {

struct Stamp
{
    qint64 size = -1;
    qint64 mtime = 0;
    bool operator==(const Stamp&) const = default;
};

// The file's stamp; none when it cannot be examined.
std::optional<Stamp> Of(const QString& path);
SqlStatus EnsureTable(QSqlDatabase& db);

} // namespace filestamp
