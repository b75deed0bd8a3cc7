#pragma once

#include "catalogue/sql_status.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class TdmOrvane;

// The record editor's reading and writing of one catalogue record. It changes tblDetail (and the
// value histories) only, never an audio file.
namespace recordedit {

// The columns of a record the editor shows.
struct RecordFields
{
    QString artist, artistSortOrder, featuredArtist, title, titleSortOrder, subtitle, album,
        albumSortOrder, remix, genre, mood, tempo, rating, bpm, year, track, cd, songLength,
        fileName;
    bool vbr = false;
    int bitrate = 0;
    int frequency = 0;
};

SqlStatus ReadRecordFields(QSqlDatabase& db, int recordId, RecordFields& fields);

// A track or disc as the editor shows it: number, total and whether it is marked for saving.
struct NumberAndTotal
{
    int number = 0;
    int total = 0;
    bool marked = false;
};

// "" is unmarked; "3/12" is 3 of 12; a total that is not a number is 1; "05" is 5 without total.
NumberAndTotal ParseNumberAndTotal(const QString& text);
// Marked: both numbers as two digits joined by a slash ("05/00"), none when that is "00/00"
// (the column is then left as it is); unmarked: the empty text.
std::optional<QString> FormatNumberAndTotal(const NumberAndTotal& value);

// The stored beats per minute of the editor's mask text: empty for the mask's zero value.
QString BpmValue(const QString& maskText, QChar decimalSeparator);
// The stored year: empty for 0.
QString YearValue(int year);

// The values a save writes. Texts are stored as typed; featured artist, tempo, mood and rating
// become NULL when empty; a track or disc without a value is left as it is.
struct RecordUpdate
{
    QString artist, artistSortOrder, featuredArtist, title, titleSortOrder, subtitle, album,
        albumSortOrder, remix, genre, tempo, mood, rating, bpm, year, songLength;
    std::optional<QString> track, cd;
    int bitrate = 0;
    int frequency = 0;
};

// Adds the texts to their value histories (table, text) and writes the record, in one
// transaction: on any failure nothing is changed and the message says why.
SqlStatus SaveRecord(TdmOrvane& dm, int recordId, const RecordUpdate& update,
                     const QList<QPair<QString, QString>>& histories);

} // namespace recordedit
