#pragma once

#include "catalogue/dm_orvane.h"
#include "support/pg_test_server.h"
#include "support/test_home.h"

#include <QSqlQuery>
#include <QVariantList>

// A database of its own on the test server for one test, dropped afterwards, and a data module
// connected to it.
struct ServerCatalogue
{
    ScopedOrvaneHome home;
    ScopedServerDatabase database;
    CatalogueServer server;
    TdmOrvane dm;
    bool ready = false;

    ServerCatalogue();
    ~ServerCatalogue();

    QList<QVariantList> rows(const QString& sql, const QVariantList& values = {});
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    void exec(const QString& sql, const QVariantList& values = {});
    // Runs a statement as the test role in the server's own database (to drop, kill, ...).
    void admin(const QString& sql);
};
