/*
 * Finds the test server through a file in the build folder and runs administrative SQL on it over
 * short-lived Qt connections. ScopedServerDatabase joins the two: it creates a uniquely named
 * database when made and drops it when destroyed. A server that cannot be found yields a reason
 * text, which leaves the caller to skip or fail.
 */
#include "support/pg_test_server.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

bool TestServer(CatalogueServer& server, QString& why)
{
    QFile env(QString(ORVANE_BINARY_DIR) + "/pg_test_server.env");
    if (!env.open(QIODevice::ReadOnly)) {
        why = "the test PostgreSQL server is not running: run the tests through ctest, whose "
              "fixture starts it (scripts/pg_test_server.sh)";
        return false;
    }
    // The prefix is 15 bytes long, so mid(15) is what follows the equals sign.
    for (const QByteArray& line : env.readAll().split('\n'))
        if (line.startsWith("ORVANE_TEST_PG="))
            return CatalogueServer::Parse(QString::fromUtf8(line.mid(15)), server, why);
    why = "the test server's file names no connection";
    return false;
}

bool TestsOnServer()
{
    return qgetenv("ORVANE_TEST_ENGINE") == "postgresql";
}

void RunOnTestServer(const CatalogueServer& server, const QString& sql)
{
    static QAtomicInt counter;
    // Qt replaces a connection added under a name already in use, so each call takes a new one.
    const QString name = QString("pg-admin-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName("postgres");
        db.setUserName(server.user);
        db.setPassword(server.password);
        if (db.open()) {
            QSqlQuery q(db);
            if (!q.exec(sql))
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
            q.finish();
        } else {
            qWarning("%s", qPrintable(db.lastError().text()));
        }
        db.close();
    }
    // The query and the database handle went out of scope above, as Qt requires before a
    // connection is removed.
    QSqlDatabase::removeDatabase(name);
}

ScopedServerDatabase::ScopedServerDatabase()
{
    CatalogueServer server;
    if (!TestServer(server, m_why))
        return;
    server.database = "orvane_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    RunOnTestServer(server, "CREATE DATABASE " + server.database + " ENCODING 'UTF8'");
    m_server = server;
}

ScopedServerDatabase::~ScopedServerDatabase()
{
    // FORCE ends sessions still open on the database, which would otherwise block the drop.
    if (ok())
        RunOnTestServer(m_server, "DROP DATABASE IF EXISTS " + m_server.database + " WITH (FORCE)");
}
