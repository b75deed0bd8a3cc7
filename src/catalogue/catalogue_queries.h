#pragma once

#include "catalogue/sql_status.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Plain reads and deletes of the catalogue's rows, shared by the explorer window and the CLI.
namespace cataloguequeries {

struct CollectionRow {
    int cid = -1;
    QString name;
    QString created;  // fldDate + fldTime
    QString changed;  // fldDateM + fldTimeM
};

struct AliasRow {
    int aid = -1;
    int cid = -1;
    QString name;
    QString mappedFolder;
    bool rootHasFiles = false;
    int iconIndex = 0;
};

struct FolderRow {
    int id = -1;
    int parentId = -1;
    QString name;
    QString alias;
    bool hasFiles = false;
};

QList<CollectionRow> Collections(QSqlDatabase& db);
QList<AliasRow> AliasesOf(QSqlDatabase& db, int cid);
// -1 when there is no such collection / alias.
int FindCollection(QSqlDatabase& db, const QString& name);
int FindAlias(QSqlDatabase& db, int cid, const QString& name);
// Folder rows of an alias in id order (a pre-order walk of its tree).
QList<FolderRow> FoldersOf(QSqlDatabase& db, int aid);
// Record ids of an alias in folder and id order.
QList<int> RecordsOf(QSqlDatabase& db, int aid);

// The cascades remove everything below.
SqlStatus DeleteCollection(QSqlDatabase& db, int cid);
SqlStatus DeleteAlias(QSqlDatabase& db, int aid);
// Fails when the record does not exist; a record already a favourite stays one.
SqlStatus AddFavorite(QSqlDatabase& db, int recordId);

} // namespace cataloguequeries
