/*
 * Changes stored rows in response to single edits rather than a scan. Each public function that
 * has something to do opens a ScopedTransaction, returns its beginStatus() if it is not active,
 * and runs its changes through exec or execEach; a failed change returns before commit(). Where a
 * parent's modification date is stamped, this comes before the DELETE, because the parent is
 * looked up through the rows about to go.
 */
#include "catalogue/catalogue_edits.h"

#include "catalogue/catalogue_browse.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/stored_text.h"

#include <QSet>
#include <QSqlQuery>
#include <QVariant>

namespace catalogueedits {
namespace {

SqlStatus exec(QSqlDatabase& db, QSqlQuery& q, const QVariantList& values)
{
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return cataloguewriter::WriteFailure(db, q.lastError());
    return {};
}

// Prepares the statement once and runs it for each id, stopping at the first failure. It opens no
// transaction, so the caller must hold one for the list to take effect as a whole. binds is the
// number of placeholders, which all receive the same id: with binds 2, id 7 is bound as 7, 7.
SqlStatus execEach(QSqlDatabase& db, const QString& sql, const QList<qint64>& ids, int binds = 1)
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return cataloguewriter::WriteFailure(db, q.lastError());
    for (qint64 id : ids) {
        QVariantList values;
        for (int i = 0; i < binds; ++i)
            values.append(id);
        if (auto s = exec(db, q, values); !s)
            return s;
    }
    return {};
}

} // namespace

SqlStatus DeleteRecords(QSqlDatabase& db, const QList<qint64>& recordIds)
{
    if (recordIds.isEmpty())
        return {};
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    // The aliases are collected while the records still exist, since this join would find nothing
    // after the DELETE. The set holds each alias once, so ten records of one alias cause one
    // UPDATE.
    QSqlQuery q(db);
    q.prepare("SELECT tblTree.aid FROM tblDetail INNER JOIN tblTree ON tblTree.id = tblDetail.pid "
              "WHERE tblDetail.id = ?");
    QSet<int> aliases;
    for (qint64 id : recordIds) {
        q.addBindValue(id);
        if (q.exec() && q.next())
            aliases.insert(q.value(0).toInt());
    }
    const storedtext::Stamp now = storedtext::stampNow();
    q.prepare("UPDATE tblAlias SET fldDateM = ?, fldTimeM = ? WHERE aid = ?");
    for (int aid : aliases)
        if (auto s = exec(db, q, {now.date, now.time, aid}); !s)
            return s;
    if (auto s = execEach(db, "DELETE FROM tblDetail WHERE id = ?", recordIds); !s)
        return s;
    return transaction.commit();
}

SqlStatus DeleteFavorites(QSqlDatabase& db, const QList<qint64>& recordIds)
{
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    if (auto s = execEach(db, "DELETE FROM tblFavoriter WHERE did = ?", recordIds); !s)
        return s;
    return transaction.commit();
}

SqlStatus AddFavorites(QSqlDatabase& db, const QList<qint64>& recordIds)
{
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    // The SELECT yields a row only when the record exists and has no link yet, so other ids insert
    // nothing without an error. An id repeated in the list finds the link its first pass made.
    if (auto s = execEach(db,
                          "INSERT INTO tblFavoriter (did) SELECT id FROM tblDetail WHERE id = ? "
                          "AND NOT EXISTS (SELECT 1 FROM tblFavoriter WHERE did = ?)",
                          recordIds, 2);
        !s)
        return s;
    return transaction.commit();
}

SqlStatus DeleteCollection(QSqlDatabase& db, int cid)
{
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    if (auto s = execEach(db, "DELETE FROM tblCollection WHERE cid = ?", {cid}); !s)
        return s;
    return transaction.commit();
}

SqlStatus DeleteAlias(QSqlDatabase& db, int aid)
{
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    const storedtext::Stamp now = storedtext::stampNow();
    QSqlQuery q(db);
    // The collection is found through the alias row, so this must run before the DELETE below.
    q.prepare("UPDATE tblCollection SET fldDateM = ?, fldTimeM = ? WHERE cid = "
              "(SELECT cid FROM tblAlias WHERE aid = ?)");
    if (auto s = exec(db, q, {now.date, now.time, aid}); !s)
        return s;
    if (auto s = execEach(db, "DELETE FROM tblAlias WHERE aid = ?", {aid}); !s)
        return s;
    return transaction.commit();
}

SqlStatus DeleteGroup(QSqlDatabase& db, const cataloguebrowse::ValueView& view,
                      const QString& text)
{
    if (view.deleteColumn.isEmpty())
        return {};
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(db);
    // The column comes from the fixed table of views.
    const QString column = view.deleteColumn;
    QVariantList values;
    // A numeric column is compared with a number, and an empty text converts to 0.
    if (view.numeric) {
        q.prepare("DELETE FROM tblDetail WHERE " + column + " = ?");
        values = {text.toLongLong()};
    } else if (text.isEmpty()) {
        q.prepare("DELETE FROM tblDetail WHERE " + column + " = ''");
    } else {
        // CompareText ignores letter case, so deleting the group "Björk" also deletes records
        // stored as "BJÖRK".
        q.prepare("DELETE FROM tblDetail WHERE " + DialectOf(db).CompareText(column, "="));
        values = {text};
    }
    if (auto s = exec(db, q, values); !s)
        return s;
    return transaction.commit();
}

} // namespace catalogueedits
