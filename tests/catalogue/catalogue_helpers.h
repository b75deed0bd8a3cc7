#pragma once

#include "catalogue/dm_orvane.h"
#include "support/pg_test_server.h"
#include "support/test_home.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <QVariantList>

#include <memory>

// A temporary Orvane home with an open catalogue: a file of its own, or with
// ORVANE_TEST_ENGINE=postgresql a database of its own on the test server.
struct CatalogueFixture {
    ScopedOrvaneHome home;
    std::unique_ptr<ScopedServerDatabase> serverDatabase;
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

// For a test of what only a catalogue file has (its bytes, its header fields, its file locks).
#define SKIP_ON_SERVER()                                                                           \
    do {                                                                                           \
        if (TestsOnServer())                                                                       \
            GTEST_SKIP() << "a catalogue file's own behaviour";                                    \
    } while (false)

// Creates a file (and its folders) below root.
void touchFile(const QString& root, const QString& relativePath);
