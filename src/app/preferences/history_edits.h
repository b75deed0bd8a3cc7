#pragma once

#include "catalogue/sql_status.h"

#include <QString>
#include <vector>

class QSqlDatabase;

// The value histories of the catalogue as the Preferences offer them for upkeep.
struct HistoryField
{
    QString caption; // "Albums", "Artists", ...
    QString table;   // "tblAlbums", ...
};

const std::vector<HistoryField>& HistoryFields();

// Gives every row of the table whose content equals oldText the new text (stored as value
// histories store texts: accents as apostrophes). Tables other than the value histories are
// refused.
SqlStatus RenameHistoryValue(QSqlDatabase& db, const QString& table, const QString& oldText,
                             const QString& newText);
// Deletes every row of the table whose content equals text.
SqlStatus DeleteHistoryValue(QSqlDatabase& db, const QString& table, const QString& text);
