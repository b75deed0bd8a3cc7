#pragma once

#include "catalogue/dm_orvane.h"
#include "support/test_home.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantList>

// A temporary Orvane home with an open catalogue.
struct CatalogueFixture {
    ScopedOrvaneHome home;
    TdmOrvane dm;

    CatalogueFixture();
    // All rows of a query, each as a list of column values.
    QList<QVariantList> rows(const QString& sql);
    QVariant scalar(const QString& sql);
    void exec(const QString& sql);

    // Rows made directly, each returning its new id. Record values are by column name; the rest
    // take empty texts and zeros.
    int addCollection(const QString& name);
    int addAlias(int cid, const QString& name, const QString& mappedFolder,
                 bool rootHasFiles = false, int icon = 1);
    int addFolder(int aid, int parentId, const QString& name, bool hasFiles = true);
    int addRecord(int folderId, const QMap<QString, QVariant>& values);
    // The value of the first row of a statement with bound values.
    QVariant scalar(const QString& sql, const QVariantList& values);
};

// Creates a file (and its folders) below root.
void touchFile(const QString& root, const QString& relativePath);
