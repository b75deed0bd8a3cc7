#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// One program writes the catalogue at a time: SQLite lets a writer wait for the other one for the
// busy timeout, then gives up. These turn such a give-up into a message that says who is writing.
namespace cataloguewriter {

// Long enough for another program's commit on a slow disk or share; a scan of a whole disc
// running in another program takes longer, and the user is told so.
constexpr int kBusyTimeoutMs = 30000;

// "orvane-cli, process 1234": the program that holds the write lock of the catalogue file, as far
// as the system's lock table tells; empty when it does not.
QString DescribeWriter(const QString& databaseFile);

// The message for a failed write: for a busy catalogue it names the other writer; for one opened
// only for reading it says so; otherwise the engine's text.
SqlStatus WriteFailure(const QSqlDatabase& db, const QSqlError& error);
// A failure on a catalogue server with the server named in front; other outcomes as they are.
SqlStatus NameTheServer(const QSqlDatabase& db, const SqlStatus& status);

// The catalogue file of a connection (its name without the URI parts of a read-only one).
QString DatabaseFile(const QSqlDatabase& db);

} // namespace cataloguewriter
