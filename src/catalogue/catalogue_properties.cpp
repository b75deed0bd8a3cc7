/*
 * Reads the counts, dates and settings of catalogue entries, writes edited names and alias
 * settings, and turns stored dates into text in the locale's order. The reading functions each
 * gather their numbers in one statement through readRow and then take the columns by position, so
 * a SELECT list and the row indexes after it must change together. The two updates set the
 * modification date along with the change itself.
 */
#include "catalogue/catalogue_properties.h"

#include "base/files/program_folder.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/stored_text.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

namespace catalogueproperties {
namespace {

// Runs a query and copies its first row into row. Values are bound by position, so their order
// must match the placeholders. On success row has one item for each column of the SELECT, which
// lets callers index it without a check; a query that gives no row is a failure.
SqlStatus readRow(QSqlDatabase& db, const QString& sql, const QVariantList& values,
                  QVariantList& row)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    row.clear();
    if (!q.next())
        return SqlStatus::failure("The catalogue no longer holds this entry.");
    for (int i = 0; i < q.record().count(); ++i)
        row.append(q.value(i));
    return {};
}

// The folders below a folder, at any depth (UNION ends a loop of parents).
const char kBelow[] = "WITH RECURSIVE below(id) AS ("
                      " SELECT id FROM tblTree WHERE parentid = ?"
                      " UNION SELECT t.id FROM tblTree t JOIN below b ON t.parentid = b.id) ";

// Which of the letters D, M and Y come first in a date format, in order.
QString dateOrder(const QString& format)
{
    // "M/d/yy" gives "MDY" and "yyyy-MM-dd" gives "YMD"; a repeated letter counts once.
    QString order;
    for (const QChar c : format.toUpper())
        if ((c == 'D' || c == 'M' || c == 'Y') && !order.contains(c))
            order += c;
    // Letters the format lacks are added at the end, so the result holds all three and
    // FormatCatalogueDate drops no part of the date.
    for (const QChar c : QString("DMY"))
        if (!order.contains(c))
            order += c;
    return order;
}

// The first run of characters in a format that is not a letter or a quote: the separator.
QString separatorIn(const QString& format, const QString& fallback)
{
    QString separator;
    for (const QChar c : format) {
        // The run ends at the next letter or quote: "dd.MM.yyyy" gives "." and "d. M. yyyy" gives
        // ". " with its space.
        if (c.isLetter() || c == '\'') {
            if (!separator.isEmpty())
                return separator;
        } else {
            separator += c;
        }
    }
    return separator.isEmpty() ? fallback : separator;
}

} // namespace

SqlStatus ReadCollection(QSqlDatabase& db, int cid, CollectionInfo& info)
{
    QVariantList row;
    // The outer FROM gives a row only while the collection exists, so a deleted one fails in
    // readRow. Separate subqueries keep the counts independent; one join over all the tables would
    // repeat an alias for each of its folders and files.
    if (auto s = readRow(db,
                         "SELECT (SELECT COUNT(aid) FROM tblAlias WHERE cid = ?),"
                         " (SELECT COUNT(t.id) FROM tblTree t JOIN tblAlias a ON t.aid = a.aid"
                         "  WHERE a.cid = ?),"
                         " (SELECT COUNT(d.id) FROM tblDetail d JOIN tblTree t ON d.pid = t.id"
                         "  JOIN tblAlias a ON t.aid = a.aid WHERE a.cid = ?),"
                         " fldDate, fldTime, fldDateM, fldTimeM FROM tblCollection WHERE cid = ?",
                         {cid, cid, cid, cid}, row);
        !s)
        return s;
    info.aliases = row[0].toInt();
    info.folders = row[1].toInt();
    info.files = row[2].toInt();
    info.date = row[3].toString();
    info.time = row[4].toString();
    info.dateModified = row[5].toString();
    info.timeModified = row[6].toString();
    return {};
}

SqlStatus ReadAlias(QSqlDatabase& db, int aid, AliasInfo& info)
{
    QVariantList row;
    if (auto s = readRow(db,
                         "SELECT (SELECT COUNT(id) FROM tblTree WHERE aid = ?),"
                         " (SELECT COUNT(d.id) FROM tblDetail d JOIN tblTree t ON d.pid = t.id"
                         "  WHERE t.aid = ?),"
                         " icoidx, mappath, fldDate, fldTime, fldDateM, fldTimeM"
                         " FROM tblAlias WHERE aid = ?",
                         {aid, aid, aid}, row);
        !s)
        return s;
    info.folders = row[0].toInt();
    info.files = row[1].toInt();
    info.iconIndex = row[2].toInt();
    // UpdateAlias writes this column through storedName, so it is read back through nameFromStore.
    info.mapPath = storedtext::nameFromStore(row[3].toString());
    info.date = row[4].toString();
    info.time = row[5].toString();
    info.dateModified = row[6].toString();
    info.timeModified = row[7].toString();
    return {};
}

SqlStatus ReadFolder(QSqlDatabase& db, int folderId, FolderInfo& info)
{
    QVariantList row;
    // The outer SELECT has no FROM, so it gives one row even when all counts are zero. The first
    // id starts the recursion at the folder's children, the second counts the files directly in
    // the folder.
    if (auto s = readRow(db,
                         QString(kBelow) +
                             "SELECT (SELECT COUNT(*) FROM below),"
                             " (SELECT COUNT(id) FROM tblDetail WHERE pid IN"
                             "  (SELECT id FROM below)),"
                             " (SELECT COUNT(id) FROM tblDetail WHERE pid = ?)",
                         {folderId, folderId}, row);
        !s)
        return s;
    info.subfolders = row[0].toInt();
    // A folder with subfolders reports the files below it without those directly in it: 2
    // subfolders holding 5 files, beside 3 files of its own, give 5. Without subfolders its own 3
    // are reported.
    info.files = info.subfolders > 0 ? row[1].toInt() : row[2].toInt();
    return {};
}

SqlStatus CountFavorites(QSqlDatabase& db, int& count)
{
    QVariantList row;
    if (auto s = readRow(db, "SELECT COUNT(did) FROM tblFavoriter", {}, row); !s)
        return s;
    count = row[0].toInt();
    return {};
}

SqlStatus RenameCollection(QSqlDatabase& db, int cid, const QString& name)
{
    const storedtext::Stamp now = storedtext::stampNow();
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    // One statement sets the name and the stamp, so a new name is not stored without its
    // modification date.
    q.prepare("UPDATE tblCollection SET name = ?, fldDateM = ?, fldTimeM = ? WHERE cid = ?");
    q.addBindValue(name);
    q.addBindValue(now.date);
    q.addBindValue(now.time);
    q.addBindValue(cid);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    return transaction.commit();
}

SqlStatus UpdateAlias(QSqlDatabase& db, int aid, const QString& name, int iconIndex,
                      const QString& mapPath)
{
    const storedtext::Stamp now = storedtext::stampNow();
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    // The statement puts the icon before the name, unlike the parameters; the addBindValue calls
    // must follow the SQL.
    q.prepare("UPDATE tblAlias SET icoidx = ?, name = ?, mappath = ?, fldDateM = ?, fldTimeM = ?"
              " WHERE aid = ?");
    q.addBindValue(iconIndex);
    q.addBindValue(name);
    q.addBindValue(storedtext::storedName(AddTrailingBackslash(mapPath)));
    q.addBindValue(now.date);
    q.addBindValue(now.time);
    q.addBindValue(aid);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    return transaction.commit();
}

QString FormatCatalogueDate(const QString& prefix, const QString& date, const QString& time,
                            const QLocale& locale)
{
    // A row made without dates (by another program) shows none rather than bare separators.
    if (date.isEmpty() && time.isEmpty())
        return prefix.trimmed();
    const QString dateFormat = locale.dateFormat(QLocale::ShortFormat);
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    const QString dateSeparator = separatorIn(dateFormat, "/");
    const QString timeSeparator = separatorIn(timeFormat, ":");
    QStringList parts;
    // The stored date is cut at fixed places, year first: "20240307" with the format "dd.MM.yyyy"
    // becomes "07.03.2024". The year keeps four digits even where the locale's short format has
    // two.
    for (const QChar c : dateOrder(dateFormat)) {
        if (c == 'Y')
            parts.append(date.mid(0, 4));
        else if (c == 'M')
            parts.append(date.mid(4, 2));
        else
            parts.append(date.mid(6, 2));
    }
    // Only the separator of the time follows the locale. The order stays hours, minutes, seconds
    // with no AM or PM mark, so "142530" with ":" gives "14:25:30". mid() past the end gives an
    // empty text, so a short value leaves an empty part.
    return prefix + parts.join(dateSeparator) + ", " +
           QStringList{time.mid(0, 2), time.mid(2, 2), time.mid(4, 2)}.join(timeSeparator);
}

} // namespace catalogueproperties
