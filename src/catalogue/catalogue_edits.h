#pragma once

#include "catalogue/sql_status.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace cataloguebrowse {
struct ValueView;
}

// The Database Explorer's changes to the catalogue other than scans: deleting records, groups,
// aliases and collections, and keeping favourites. Each is one transaction: on a catalogue that
// cannot be written (read-only, locked by another program) nothing changes and the message names
// the file.
namespace catalogueedits {

// Deletes the records (their favourite links go with them) and dates the change of their aliases.
SqlStatus DeleteRecords(QSqlDatabase& db, const QList<qint64>& recordIds);
// Removes the records from the favourites; the records stay.
SqlStatus DeleteFavorites(QSqlDatabase& db, const QList<qint64>& recordIds);
// Marks the records as favourites; a record already one stays one, a record that is gone is
// skipped.
SqlStatus AddFavorites(QSqlDatabase& db, const QList<qint64>& recordIds);
// Deletes a collection with everything below it.
SqlStatus DeleteCollection(QSqlDatabase& db, int cid);
// Deletes an alias with everything below it and dates the change of its collection.
SqlStatus DeleteAlias(QSqlDatabase& db, int aid);
// Deletes every record of a value view's group: the records whose deletion column (album and
// artist for those views, not the sort orders the groups are made of) equals the text; an empty
// text stands for the "Undefined" group. A view without group deletion changes nothing.
SqlStatus DeleteGroup(QSqlDatabase& db, const cataloguebrowse::ValueView& view,
                      const QString& text);

} // namespace catalogueedits
