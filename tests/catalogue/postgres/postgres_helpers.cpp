#include "postgres_helpers.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

void runOnServer(const CatalogueServer& server, const QString& sql)
{
    static QAtomicInt counter;
    const QString name = QString("pg-admin-%1").arg(counter.fetchAndAddRelaxed(1));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
        db.setHostName(server.host);
        db.setPort(server.port);
        db.setDatabaseName("postgres");
        db.setUserName(server.user);
        db.setPassword(server.password);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

bool TestServer(CatalogueServer& server, QString& why)
{
    QFile env(QString(ORVANE_BINARY_DIR) + "/pg_test_server.env");
    if (!env.open(QIODevice::ReadOnly)) {
        why = "the test PostgreSQL server is not running: run the tests through ctest, whose "
              "fixture starts it (scripts/pg_test_server.sh)";
        return false;
    }
    for (const QByteArray& line : env.readAll().split('\n'))
        if (line.startsWith("ORVANE_TEST_PG="))
            return CatalogueServer::Parse(QString::fromUtf8(line.mid(15)), server, why);
    why = "the test server's file names no connection";
    return false;
}

ServerCatalogue::ServerCatalogue()
{
    QString why;
    if (!TestServer(server, why)) {
        ADD_FAILURE() << why.toStdString();
        return;
    }
    server.database = "orvane_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    runOnServer(server, "CREATE DATABASE " + server.database + " ENCODING 'UTF8'");
    const SqlStatus opened = dm.OpenServer(server);
    EXPECT_TRUE(opened.ok) << opened.message.toStdString();
    ready = opened.ok;
}

ServerCatalogue::~ServerCatalogue()
{
    if (server.database.isEmpty())
        return;
    dm.Close();
    admin("DROP DATABASE IF EXISTS " + server.database + " WITH (FORCE)");
}

void ServerCatalogue::admin(const QString& sql)
{
    runOnServer(server, sql);
}

QList<QVariantList> ServerCatalogue::rows(const QString& sql, const QVariantList& values)
{
    QList<QVariantList> out;
    QSqlQuery q(dm.database());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row.append(q.value(i));
        out.append(row);
    }
    return out;
}

QVariant ServerCatalogue::scalar(const QString& sql, const QVariantList& values)
{
    const auto r = rows(sql, values);
    return r.isEmpty() || r[0].isEmpty() ? QVariant() : r[0][0];
}

void ServerCatalogue::exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(dm.database());
    // The server prepares no table definitions.
    if (values.isEmpty()) {
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString() << " " << sql.toStdString();
        return;
    }
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
}
