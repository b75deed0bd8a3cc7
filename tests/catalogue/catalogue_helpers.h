#pragma once

#include "catalogue/dm_orvane.h"
#include "support/test_home.h"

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
};

// Creates a file (and its folders) below root.
void touchFile(const QString& root, const QString& relativePath);
