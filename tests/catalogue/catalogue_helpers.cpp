/*
 * Sets up an empty catalogue for one test, either in a temporary SQLite file or in a database on a
 * server, and fills it through plain SQL instead of the program's own editing code. Rows are added
 * from the top down: a collection's id goes into its aliases, an alias's id into its folders and a
 * folder's id into its records. The inserts share one helper that returns the new id in the way
 * the open database supports. Errors are recorded as test failures and not thrown, so a test runs
 * on with empty or zero values after one.
 */
#include "catalogue_helpers.h"

#include "catalogue/catalogue_dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

CatalogueFixture::CatalogueFixture()
{
    if (TestsOnServer()) {
        serverDatabase = std::make_unique<ScopedServerDatabase>();
        // Records the failure and leaves dm unopened. A fatal assertion cannot be used in a
        // constructor, so the test body still runs and its queries fail as well.
        if (!serverDatabase->ok()) {
            ADD_FAILURE() << serverDatabase->why().toStdString();
            return;
        }
        auto s = dm.OpenServer(serverDatabase->server());
        EXPECT_TRUE(s.ok) << s.message.toStdString();
        return;
    }
    auto s = dm.OpenFile(home.path() + "catalogue.sqlite");
    EXPECT_TRUE(s.ok) << s.message.toStdString();
}

// A failed statement records a failure and gives an empty list, the same result as a query without
// rows.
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

// Without a row the result is an invalid QVariant, which toInt turns into 0. A missing row and a
// stored 0 therefore look alike to callers that convert.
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

namespace {

// The dialect may add a clause that returns the id, so the id is read from this same query before
// it goes out of scope. The key column has to be named because it is "cid" for collections and
// "aid" for aliases. The values are bound by position and must match the marks in number and
// order.
QVariant insert(QSqlDatabase& db, const QString& sql, const QVariantList& values,
               const QString& idColumn = "id")
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql + DialectOf(db).ReturningId(idColumn)))
        << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    return InsertedId(db, q);
}

} // namespace

// The fixed dates in 2000 let a test see whether an edit dated the collection: any other value
// means that it did.
int CatalogueFixture::addCollection(const QString& name)
{
    return insert(dm.database(),
                  "INSERT INTO tblCollection (name, fldDate, fldTime, fldDateM, fldTimeM) "
                  "VALUES (?, '20000101', '000000', '20000101', '000000')",
                  {name}, "cid")
        .toInt();
}

int CatalogueFixture::addAlias(int cid, const QString& name, const QString& mappedFolder,
                               bool rootHasFiles, int icon)
{
    return insert(dm.database(),
                  "INSERT INTO tblAlias (cid, name, mappath, roothasfiles, icoidx, fldDate, "
                  "fldTime, fldDateM, fldTimeM) VALUES (?, ?, ?, ?, ?, '20000101', '000000', "
                  "'20000101', '000000')",
                  {cid, name, mappedFolder, rootHasFiles ? 1 : 0, icon}, "aid")
        .toInt();
}

// The name is written to both the name and the alias column, so a test sees the same text
// whichever one is read.
int CatalogueFixture::addFolder(int aid, int parentId, const QString& name, bool hasFiles)
{
    return insert(dm.database(),
                  "INSERT INTO tblTree (aid, parentid, name, alias, hasfiles) VALUES (?, ?, ?, ?, ?)",
                  {aid, parentId, name, name, hasFiles ? 1 : 0})
        .toInt();
}

// Callers name only the columns they care about. The others get defaults by kind: empty text, 0,
// or NULL for those in the nullable list. Passing an empty string for a nullable column is
// therefore different from leaving it out.
int CatalogueFixture::addRecord(int folderId, const QMap<QString, QVariant>& values)
{
    static const QStringList texts = {"filename", "artist", "title", "subtitle", "album",
                                      "remix",    "year",   "songlength", "bpm", "genre",
                                      "track",    "cd"};
    static const QStringList numbers = {"size", "tags", "vbr_cbr", "bitrate", "frequency"};
    static const QStringList nullable = {"tempo", "mood", "rating", "featured_artist",
                                         "artistsortorder", "titlesortorder", "albumsortorder"};
    // Columns and bound values grow in step, starting with the folder id, so that position n in
    // one belongs to position n in the other.
    QStringList columns = {"pid"};
    QVariantList bound = {folderId};
    for (const QString& c : texts) {
        columns.append(c);
        bound.append(values.value(c, QString("")));
    }
    for (const QString& c : numbers) {
        columns.append(c);
        bound.append(values.value(c, 0));
    }
    for (const QString& c : nullable) {
        columns.append(c);
        // The NULL carries the string type, so the driver is told what kind of value is missing.
        bound.append(values.value(c, QVariant(QMetaType(QMetaType::QString))));
    }
    // A misspelt column name would otherwise be ignored and its default stored, and the test would
    // fail far from the cause.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        EXPECT_TRUE(columns.contains(it.key())) << it.key().toStdString();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append("?");
    return insert(dm.database(),
                  "INSERT INTO tblDetail (" + columns.join(", ") + ") VALUES (" +
                      marks.join(", ") + ")",
                  bound)
        .toInt();
}

// Returns the first column of the first row and ignores the rest, with the values bound in the
// order of the question marks.
QVariant CatalogueFixture::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(dm.database());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant& v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    return q.next() ? q.value(0) : QVariant();
}

// The two parts are joined as they are, so root has to end in a slash. Missing folders are created
// first because QFile would not make them. An existing file is overwritten with the single byte.
void touchFile(const QString& root, const QString& relativePath)
{
    QString path = root + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // Leaves only this function when it fails; the calling test goes on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}
