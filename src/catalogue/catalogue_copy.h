#pragma once

#include "catalogue/sql_status.h"

#include <QString>

// Copies of a catalogue file made with SQLite's online backup: a copy is consistent (one read
// transaction, recent commits in the write-ahead log included) even while this or another program
// has the catalogue open, and a catalogue is replaced only by a copy that has been checked.
namespace cataloguecopy {

// Copies the catalogue at sourcePath into targetPath as one self-contained file (no write-ahead
// log beside it). The copy is made beside the target and renamed over it when complete, so a
// failed copy leaves an earlier target as it was.
SqlStatus CopyCatalogueFile(const QString& sourcePath, const QString& targetPath);

// Whether the file is a catalogue this version can take in: it passes PRAGMA integrity_check, it
// is an Orvane catalogue (not another program's database) and its schema is not newer.
SqlStatus CheckCatalogueFile(const QString& path);

// Replaces the contents of the catalogue at targetPath by those of sourcePath, after
// CheckCatalogueFile. The replacement is one write transaction on the target: on any failure the
// target keeps its contents. Connections to the target must reconnect to see the new contents.
SqlStatus ReplaceCatalogueFile(const QString& targetPath, const QString& sourcePath);

} // namespace cataloguecopy
