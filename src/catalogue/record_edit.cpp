/*
 * Loads one tblDetail row into the editor's fields, converts track, disc, tempo and year values
 * between stored text and editor form, and writes an edited record back. ReadRecordFields relies
 * on its SELECT list and its array of field pointers being in the same order. SaveRecord builds
 * its UPDATE and the bound values side by side inside a ScopedTransaction, so a return before the
 * final commit leaves the rollback to that object's destructor.
 */
#include "catalogue/record_edit.h"

#include "catalogue/catalogue_writer.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/scoped_transaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace recordedit {
namespace {

// The typed null QVariant is bound as SQL NULL, whereas an empty QString would be stored as empty
// text.
QVariant nullable(const QString& text)
{
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

} // namespace

SqlStatus ReadRecordFields(QSqlDatabase& db, int recordId, RecordFields& f)
{
    QSqlQuery q(db);
    q.prepare("SELECT artist, artistsortorder, featured_artist, title, titlesortorder, subtitle, "
              "album, albumsortorder, remix, genre, mood, tempo, rating, bpm, year, track, cd, "
              "songlength, filename, vbr_cbr, bitrate, frequency FROM tblDetail WHERE id = ?");
    q.addBindValue(recordId);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    if (!q.next())
        return SqlStatus::failure(QString("Record %1 is no longer in the catalogue.").arg(recordId));
    // The order must match the first nineteen columns of the SELECT; vbr_cbr, bitrate and
    // frequency follow as integers. A column added in the middle has to be added here at the same
    // place, or later fields receive their neighbour's value.
    QString* texts[] = {&f.artist, &f.artistSortOrder, &f.featuredArtist, &f.title,
                        &f.titleSortOrder, &f.subtitle, &f.album, &f.albumSortOrder,
                        &f.remix, &f.genre, &f.mood, &f.tempo, &f.rating, &f.bpm, &f.year,
                        &f.track, &f.cd, &f.songLength, &f.fileName};
    int column = 0;
    for (QString* text : texts)
        *text = q.value(column++).toString();
    f.vbr = q.value(column++).toInt() == 1;
    f.bitrate = q.value(column++).toInt();
    f.frequency = q.value(column++).toInt();
    return {};
}

NumberAndTotal ParseNumberAndTotal(const QString& text)
{
    NumberAndTotal value;
    if (text.isEmpty())
        return value;
    // Any text that is not empty counts as marked, even when its number does not parse and becomes
    // 0.
    value.marked = true;
    const qsizetype slash = text.indexOf('/');
    if (slash < 0) {
        value.number = text.trimmed().toInt();
        return value;
    }
    value.number = text.left(slash).trimmed().toInt();
    bool ok = false;
    value.total = text.mid(slash + 1).trimmed().toInt(&ok);
    // A total that does not parse falls back to 1, so "3/" and "3/x" both give 3 of 1, while
    // "3/12" gives 3 of 12.
    if (!ok)
        value.total = 1;
    return value;
}

std::optional<QString> FormatNumberAndTotal(const NumberAndTotal& value)
{
    if (!value.marked)
        return QString("");
    // Two digits is a minimum width: 5 and 12 give "05/12", and 100 and 0 give "100/00".
    const QString text = QString("%1/%2")
                             .arg(value.number, 2, 10, QChar('0'))
                             .arg(value.total, 2, 10, QChar('0'));
    if (text == "00/00")
        return std::nullopt;
    return text;
}

QString BpmValue(const QString& maskText, QChar decimalSeparator)
{
    // With a comma as separator the mask's zero is "000,00" and yields the empty text; "120,50" is
    // returned unchanged.
    return maskText == QString("000") + decimalSeparator + "00" ? QString("") : maskText;
}

QString YearValue(int year)
{
    return year == 0 ? QString("") : QString::number(year);
}

SqlStatus SaveRecord(TdmOrvane& dm, int recordId, const RecordUpdate& u,
                     const QList<QPair<QString, QString>>& histories)
{
    QSqlDatabase& db = dm.database();
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    for (const auto& [table, text] : histories)
        dm.AddValueHistory(table, text);
    QString sql = "UPDATE tblDetail SET artist = ?, artistsortorder = ?, featured_artist = ?, "
                  "title = ?, titlesortorder = ?, subtitle = ?, album = ?, albumsortorder = ?, "
                  "remix = ?, genre = ?, tempo = ?, mood = ?, rating = ?";
    QVariantList values = {u.artist,         u.artistSortOrder, nullable(u.featuredArtist),
                           u.title,          u.titleSortOrder,  u.subtitle,
                           u.album,          u.albumSortOrder,  u.remix,
                           u.genre,          nullable(u.tempo), nullable(u.mood),
                           nullable(u.rating)};
    // Each optional column adds its placeholder and its value together, which keeps the positional
    // binding aligned.
    if (u.track) {
        sql += ", track = ?";
        values.append(*u.track);
    }
    if (u.cd) {
        sql += ", cd = ?";
        values.append(*u.cd);
    }
    sql += ", bpm = ?, year = ?, songlength = ?, bitrate = ?, frequency = ? WHERE id = ?";
    values += QVariantList{u.bpm, u.year, u.songLength, u.bitrate, u.frequency, recordId};
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    // An UPDATE that matches no row is no SQL error, so a vanished record has to be detected here;
    // returning without commit undoes the transaction.
    if (q.numRowsAffected() == 0)
        return SqlStatus::failure(QString("Record %1 is no longer in the catalogue.").arg(recordId));
    return transaction.commit();
}

} // namespace recordedit
