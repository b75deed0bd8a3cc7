/*
 * Runs small reads, deletes and one guarded insert on the catalogue tables, over the connection
 * the caller passes in. The list readers copy their rows into plain structs and return an empty
 * list when the statement fails, so a caller cannot tell an error from no rows. The writing
 * functions report through SqlStatus instead. AddFavorite is the one that opens a transaction of
 * its own.
 */
#include "catalogue/catalogue_queries.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/scoped_transaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace cataloguequeries {
namespace {

// For statements with exactly one placeholder. A failure passes through WriteFailure together with
// the connection, so the callers need no error handling of their own.
SqlStatus execOne(QSqlDatabase& db, const QString& sql, const QVariant& value)
{
    QSqlQuery q(db);
    q.prepare(sql);
    q.addBindValue(value);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    return {};
}

} // namespace

QList<CollectionRow> Collections(QSqlDatabase& db)
{
    QList<CollectionRow> out;
    QSqlQuery q(db);
    if (!q.exec("SELECT cid, name, fldDate, fldTime, fldDateM, fldTimeM FROM tblCollection "
                "ORDER BY " + DialectOf(db).FoldedTerm("name")))
        return out;
    // Date and time are separate text columns and are joined without a separator: "20240131" and
    // "154500" become "20240131154500", which also sorts by time as plain text.
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString(),
                    q.value(2).toString() + q.value(3).toString(),
                    q.value(4).toString() + q.value(5).toString()});
    return out;
}

QList<AliasRow> AliasesOf(QSqlDatabase& db, int cid)
{
    QList<AliasRow> out;
    QSqlQuery q(db);
    q.prepare("SELECT aid, cid, name, mappath, roothasfiles, icoidx FROM tblAlias WHERE cid=? "
              "ORDER BY " + DialectOf(db).FoldedTerm("name"));
    q.addBindValue(cid);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toInt() != 0, q.value(5).toInt()});
    return out;
}

// A failed statement gives -1 too, just like a name that is not there.
int FindCollection(QSqlDatabase& db, const QString& name)
{
    QSqlQuery q(db);
    q.prepare("SELECT cid FROM tblCollection WHERE " + DialectOf(db).CompareText("name", "="));
    q.addBindValue(name);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

// The search stays within one collection, as the same alias name may occur in several. The values
// are bound in placeholder order, cid first.
int FindAlias(QSqlDatabase& db, int cid, const QString& name)
{
    QSqlQuery q(db);
    q.prepare("SELECT aid FROM tblAlias WHERE cid=? AND " + DialectOf(db).CompareText("name", "="));
    q.addBindValue(cid);
    q.addBindValue(name);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

QList<FolderRow> FoldersOf(QSqlDatabase& db, int aid)
{
    QList<FolderRow> out;
    QSqlQuery q(db);
    q.prepare("SELECT id, parentid, name, alias, hasfiles FROM tblTree WHERE aid=? ORDER BY id");
    q.addBindValue(aid);
    if (!q.exec())
        return out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                    q.value(3).toString(), q.value(4).toInt() != 0});
    return out;
}

// The inner join leaves out folders that have no records.
QList<int> RecordsOf(QSqlDatabase& db, int aid)
{
    QList<int> out;
    QSqlQuery q(db);
    q.prepare("SELECT tblDetail.id FROM tblTree INNER JOIN tblDetail ON tblTree.id = "
              "tblDetail.pid WHERE tblTree.aid=? ORDER BY tblTree.id, tblDetail.id");
    q.addBindValue(aid);
    if (!q.exec())
        return out;
    while (q.next())
        out.append(q.value(0).toInt());
    return out;
}

SqlStatus DeleteCollection(QSqlDatabase& db, int cid)
{
    return execOne(db, "DELETE FROM tblCollection WHERE cid=?", cid);
}

SqlStatus DeleteAlias(QSqlDatabase& db, int aid)
{
    return execOne(db, "DELETE FROM tblAlias WHERE aid=?", aid);
}

SqlStatus AddFavorite(QSqlDatabase& db, int recordId)
{
    // The check and the insert are one step: two programs marking one record make one link.
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    // Both counts arrive in one row, and a missing record gives a count of 0 rather than no row.
    q.prepare("SELECT (SELECT COUNT(*) FROM tblDetail WHERE id=?), "
              "(SELECT COUNT(*) FROM tblFavoriter WHERE did=?)");
    q.addBindValue(recordId);
    q.addBindValue(recordId);
    if (!q.exec() || !q.next())
        return SqlStatus::fromQuery(q);
    if (q.value(0).toInt() == 0)
        return SqlStatus::failure(QString("Record %1 does not exist.").arg(recordId));
    // Nothing was written, so there is nothing to commit.
    if (q.value(1).toInt() > 0)
        return {};
    // Closes the read before the same connection inserts and commits.
    q.finish();
    if (auto s = execOne(db, "INSERT INTO tblFavoriter (did) VALUES (?)", recordId); !s)
        return s;
    return transaction.commit();
}

} // namespace cataloguequeries
