/*
 * Connects a data module to a test server database and runs raw SQL on it for setup and checks.
 * Construction opens the connection and leaves ready true only on success. The query helpers share
 * the data module's connection, and failed SQL there is recorded as a non-fatal test failure, so
 * execution carries on.
 */
#include "postgres_helpers.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlError>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

ServerCatalogue::ServerCatalogue() : server(database.server())
{
    // Without a database there is nothing to open, so ready keeps its default of false.
    if (!database.ok()) {
        ADD_FAILURE() << database.why().toStdString();
        return;
    }
    const SqlStatus opened = dm.OpenServer(server);
    EXPECT_TRUE(opened.ok) << opened.message.toStdString();
    ready = opened.ok;
}

ServerCatalogue::~ServerCatalogue()
{
    // Members are destroyed after this body, so the connection is closed before the database
    // member goes.
    dm.Close();
}

void ServerCatalogue::admin(const QString& sql)
{
    RunOnTestServer(server, sql);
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
    // No row or no column gives an invalid QVariant.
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
