/*
 * Builds a record's path from the bottom up: tblDetail gives the file name and folder, tblTree the
 * chain of parent folders, and tblAlias the mapped folder in front. A query that fails or finds no
 * row returns the result with found still false.
 */
#include "catalogue/record_file_path.h"

#include "base/files/program_folder.h"
#include "catalogue/stored_text.h"

#include <QSqlQuery>
#include <QVariant>

RecordLocation RecordFilePath(QSqlDatabase& db, int recordId)
{
    RecordLocation result;
    QSqlQuery q(db);
    q.prepare("SELECT pid, filename FROM tblDetail WHERE id=?");
    q.addBindValue(recordId);
    if (!q.exec() || !q.next())
        return result;
    int folder = q.value(0).toInt();
    const QString fileName = storedtext::nameFromStore(q.value(1).toString());

    QString relative;
    int aid = -1;
    bool reachedTop = false;
    // Climb by the folders' disk names; the depth bound guards against a damaged parent chain.
    for (int depth = 0; depth < 4096 && !reachedTop; ++depth) {
        q.prepare("SELECT parentid, name, aid FROM tblTree WHERE id=?");
        q.addBindValue(folder);
        if (!q.exec() || !q.next())
            return result;
        int parent = q.value(0).toInt();
        QString name = storedtext::nameFromStore(q.value(1).toString());
        aid = q.value(2).toInt();
        // A node whose parent is -2 ends the climb without adding its name; one whose parent is -1
        // adds its name and ends it too. Climbing from B to A under such a top node turns "B/"
        // into "A/B/".
        if (parent != -2)
            relative = name + "/" + relative;
        reachedTop = parent == -2 || parent == -1;
        folder = parent;
    }
    // A chain that loops never reaches the alias: no path rather than a wrong one.
    if (!reachedTop)
        return result;
    // The aid used is that of the last node climbed to.
    q.prepare("SELECT mappath, name FROM tblAlias WHERE aid=?");
    q.addBindValue(aid);
    if (!q.exec() || !q.next())
        return result;
    result.found = true;
    result.filePath =
        AddTrailingBackslash(storedtext::nameFromStore(q.value(0).toString()) + relative) +
        fileName;
    result.aliasName = q.value(1).toString();
    return result;
}
