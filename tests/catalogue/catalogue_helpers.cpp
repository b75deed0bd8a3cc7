#include "catalogue_helpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

CatalogueFixture::CatalogueFixture()
{
    auto s = dm.OpenFile(home.path() + "catalogue.sqlite");
    EXPECT_TRUE(s.ok) << s.message.toStdString();
}

QList<QVariantList> CatalogueFixture::rows(const QString& sql)
{
    QList<QVariantList> out;
    QSqlQuery q(dm.database());
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row.append(q.value(i));
        out.append(row);
    }
    return out;
}

QVariant CatalogueFixture::scalar(const QString& sql)
{
    auto r = rows(sql);
    return r.isEmpty() || r[0].isEmpty() ? QVariant() : r[0][0];
}

void CatalogueFixture::exec(const QString& sql)
{
    QSqlQuery q(dm.database());
    EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
}

void touchFile(const QString& root, const QString& relativePath)
{
    QString path = root + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
