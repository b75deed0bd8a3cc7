#pragma once

#include "catalogue/sql_status.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class TMP3ListModel;

// The record lists of the Database Explorer and the search result window: which records a tree
// node or a search lists, and the texts of their rows by column caption.
namespace cataloguerecords {

// A statement that lists records, with its bound values. Its rows hold the record id, the alias
// name and the record's columns in the order of CatalogueColumnCaptions().
struct RecordQuery
{
    QString sql;
    QVariantList values;
};

// The records of a folder, of a mapped folder itself (its pseudo-folder), the favourites, a
// value view's group (column from the fixed table of views; an empty text stands for the
// "Undefined" group), a bitrate group, one record, and a list of records.
RecordQuery FolderRecords(QSqlDatabase& db, int folderId);
RecordQuery AliasRootRecords(QSqlDatabase& db, int aid);
RecordQuery FavoriteRecords(QSqlDatabase& db);
RecordQuery GroupRecords(QSqlDatabase& db, const QString& column, const QString& text);
RecordQuery BitrateRecords(QSqlDatabase& db, int bitrate);
RecordQuery OneRecord(QSqlDatabase& db, int recordId);
// The FROM and the selected columns every record statement shares; a search appends its WHERE.
QString RecordSelect();

// One listed record: its id and its texts by the captions of CatalogueColumnCaptions().
struct RecordRow
{
    qint64 id = -1;
    QStringList texts;
};

// The tag-set text of a catalogue tags value: "None", "1", "2", "21", "L", "1L", "2L", "21L".
QString TagSetTextOf(int tags);
// The value of a tag-set text (or of its number 0 to 7), -1 for anything else.
int TagSetValueOf(const QString& text);

// Runs the statement and calls row for each record in the order returned.
SqlStatus ReadRecords(QSqlDatabase& db, const RecordQuery& query,
                      const std::function<void(const RecordRow&)>& row);

// Runs the statement and appends its records to the list's model, each row filled by caption
// and carrying its record id; count receives the number of rows added.
SqlStatus AppendRecords(QSqlDatabase& db, const RecordQuery& query, TMP3ListModel& model,
                        int& count);
// Reads one record again into the row that carries its id; false when it no longer exists.
SqlStatus RefreshRecordRow(QSqlDatabase& db, TMP3ListModel& model, int row);

} // namespace cataloguerecords
