#pragma once

#include "catalogue/dm_orvane.h"

// The throwaway PostgreSQL server the test command starts for the catalogue's server tests
// (scripts/pg_test_server.sh, a CTest fixture): its connection as the test role.
bool TestServer(CatalogueServer& server, QString& why);

// Whether the catalogue tests run on the server: ORVANE_TEST_ENGINE=postgresql.
bool TestsOnServer();

// Runs a statement as the test role in the server's own database (to make, drop, kill, ...).
void RunOnTestServer(const CatalogueServer& server, const QString& sql);

// A database of its own on the test server, dropped when the object goes.
class ScopedServerDatabase
{
public:
    ScopedServerDatabase();
    ~ScopedServerDatabase();
    ScopedServerDatabase(const ScopedServerDatabase&) = delete;
    ScopedServerDatabase& operator=(const ScopedServerDatabase&) = delete;

    // Empty when there is no server (why() tells).
    const CatalogueServer& server() const { return m_server; }
    bool ok() const { return !m_server.database.isEmpty(); }
    const QString& why() const { return m_why; }

private:
    CatalogueServer m_server;
    QString m_why;
};
