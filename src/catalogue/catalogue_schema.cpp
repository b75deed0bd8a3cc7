#include "catalogue/catalogue_schema.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_schema_server.h"
#include "catalogue/scoped_transaction.h"

#include <QSqlQuery>

namespace catalogueschema {
namespace {

// Texts compare without regard to case, as every catalogue query expects.
const char* const kVersion1[] = {
    "CREATE TABLE IF NOT EXISTS tblCollection ("
    " cid INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT COLLATE NOCASE,"
    " fldDate TEXT, fldTime TEXT, fldDateM TEXT, fldTimeM TEXT)",

    "CREATE TABLE IF NOT EXISTS tblAlias ("
    " aid INTEGER PRIMARY KEY AUTOINCREMENT,"
    " cid INTEGER NOT NULL REFERENCES tblCollection(cid) ON DELETE CASCADE,"
    " name TEXT COLLATE NOCASE,"
    " mappath TEXT COLLATE NOCASE,"
    " roothasfiles INTEGER NOT NULL DEFAULT 0,"
    " icoidx INTEGER NOT NULL DEFAULT 0,"
    " fldDate TEXT, fldTime TEXT, fldDateM TEXT, fldTimeM TEXT)",

    "CREATE TABLE IF NOT EXISTS tblTree ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " aid INTEGER NOT NULL REFERENCES tblAlias(aid) ON DELETE CASCADE,"
    " parentid INTEGER NOT NULL,"
    " name TEXT COLLATE NOCASE,"
    " alias TEXT COLLATE NOCASE,"
    " hasfiles INTEGER NOT NULL DEFAULT 0,"
    " haspicture INTEGER NOT NULL DEFAULT 0)",

    "CREATE TABLE IF NOT EXISTS tblDetail ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " pid INTEGER NOT NULL REFERENCES tblTree(id) ON DELETE CASCADE,"
    " filename TEXT COLLATE NOCASE, artist TEXT COLLATE NOCASE, title TEXT COLLATE NOCASE,"
    " subtitle TEXT COLLATE NOCASE, album TEXT COLLATE NOCASE, remix TEXT COLLATE NOCASE,"
    " year TEXT COLLATE NOCASE, songlength TEXT, size INTEGER, bpm TEXT,"
    " genre TEXT COLLATE NOCASE, tags INTEGER, track TEXT, cd TEXT, vbr_cbr INTEGER,"
    " bitrate INTEGER, frequency INTEGER, tempo TEXT COLLATE NOCASE, mood TEXT COLLATE NOCASE,"
    " rating TEXT COLLATE NOCASE, featured_artist TEXT COLLATE NOCASE,"
    " artistsortorder TEXT COLLATE NOCASE, titlesortorder TEXT COLLATE NOCASE,"
    " albumsortorder TEXT COLLATE NOCASE)",

    "CREATE TABLE IF NOT EXISTS tblFavoriter ("
    " did INTEGER NOT NULL REFERENCES tblDetail(id) ON DELETE CASCADE)",

    // A folder's picture goes with its folder: nothing ever shows the picture of a folder that
    // no longer exists, and a dangling row would block the folder's deletion.
    "CREATE TABLE IF NOT EXISTS tblBlob ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " treeid INTEGER NOT NULL REFERENCES tblTree(id) ON DELETE CASCADE,"
    " picture BLOB, desc TEXT, x INTEGER, y INTEGER)",

    "CREATE TABLE IF NOT EXISTS tblWordConvert ("
    " Original TEXT COLLATE NOCASE, Replace TEXT COLLATE NOCASE)",

    "CREATE INDEX IF NOT EXISTS idxAliasCid ON tblAlias(cid)",
    "CREATE INDEX IF NOT EXISTS idxTreeAid ON tblTree(aid, parentid)",
    "CREATE INDEX IF NOT EXISTS idxTreeParent ON tblTree(parentid)",
    "CREATE INDEX IF NOT EXISTS idxDetailPid ON tblDetail(pid)",
    "CREATE INDEX IF NOT EXISTS idxFavoriterDid ON tblFavoriter(did)",
    "CREATE INDEX IF NOT EXISTS idxBlobTree ON tblBlob(treeid)",
};

// Collection names are unique, and alias names within their collection, compared as every
// catalogue text is: without regard to case, for all of Unicode (the folding collation of
// catalogue_dialect). An index made by an earlier version folded ASCII only; it is replaced where
// the names allow.
struct UniqueIndex
{
    const char* name;
    const char* create;
    const char* duplicates;
};
const UniqueIndex kUniqueNames[] = {
    {"idxCollectionName",
     "CREATE UNIQUE INDEX idxCollectionName ON tblCollection(name COLLATE UNOCASE)",
     "SELECT 1 FROM tblCollection GROUP BY name COLLATE UNOCASE HAVING COUNT(*) > 1 LIMIT 1"},
    {"idxAliasName",
     "CREATE UNIQUE INDEX idxAliasName ON tblAlias(cid, name COLLATE UNOCASE)",
     "SELECT 1 FROM tblAlias GROUP BY cid, name COLLATE UNOCASE HAVING COUNT(*) > 1 LIMIT 1"},
};

// The value views of the Database Explorer list the distinct values of a column by their first
// letter; these keep that quick in a large catalogue.
const char* const kFoldedIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idxDetailArtistSort ON tblDetail(artistsortorder COLLATE UNOCASE)",
    "CREATE INDEX IF NOT EXISTS idxDetailAlbumSort ON tblDetail(albumsortorder COLLATE UNOCASE)",
};
const char* const kFoldedIndexNames[] = {"idxDetailArtistSort", "idxDetailAlbumSort"};

// The tables every Orvane catalogue has had from its first version.
const char* const kCoreTables[] = {"tblCollection", "tblAlias", "tblTree",       "tblDetail",
                                   "tblFavoriter",  "tblBlob",  "tblWordConvert"};

SqlStatus pragmaValue(QSqlDatabase& db, const QString& pragma, int& value)
{
    QSqlQuery q(db);
    if (!q.exec("PRAGMA " + pragma) || !q.next())
        return SqlStatus::fromQuery(q);
    value = q.value(0).toInt();
    return {};
}

SqlStatus run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        return SqlStatus::failure(q.lastError().text() + "\nSQL: " + sql);
    return {};
}

} // namespace

const QStringList& valueHistoryTables()
{
    static const QStringList tables = {
        "tblAlbums",   "tblArtists",      "tblComposers",    "tblCopyrights", "tblGenreDef",
        "tblMediaDef", "tblEncodedBy",    "tblEncodedUsing", "tblLyrics",     "tblRemixes",
        "tblSubtitles", "tblTitles",      "tblInternetURL"};
    return tables;
}

bool isValueHistoryTable(const QString& table)
{
    return valueHistoryTables().contains(table, Qt::CaseInsensitive);
}

SqlStatus identify(QSqlDatabase& db, DatabaseKind& kind)
{
    if (DialectOf(db).IsServer())
        return server::identify(db, kind);
    int applicationId = 0;
    if (auto s = pragmaValue(db, "application_id", applicationId); !s)
        return s;
    if (applicationId == kApplicationId) {
        kind = DatabaseKind::Orvane;
        return {};
    }
    QSqlQuery q(db);
    if (!q.exec("SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"))
        return SqlStatus::fromQuery(q);
    QStringList tables;
    while (q.next())
        tables.append(q.value(0).toString());
    if (applicationId != 0) {
        kind = DatabaseKind::Foreign;
    } else if (tables.isEmpty()) {
        kind = DatabaseKind::Empty;
    } else {
        kind = DatabaseKind::Orvane;
        for (const char* table : kCoreTables)
            if (!tables.contains(table, Qt::CaseInsensitive))
                kind = DatabaseKind::Foreign;
    }
    return {};
}

SqlStatus checkVersion(QSqlDatabase& db)
{
    if (DialectOf(db).IsServer())
        return server::checkVersion(db);
    int current = 0;
    if (auto s = pragmaValue(db, "user_version", current); !s)
        return s;
    if (current > kCurrentVersion)
        return SqlStatus::failure(
            QString("The catalogue was made by a newer version of Orvane (schema %1).")
                .arg(current));
    return {};
}

SqlStatus checkReadable(QSqlDatabase& db)
{
    if (DialectOf(db).IsServer())
        return server::checkReadable(db);
    int current = 0;
    if (auto s = pragmaValue(db, "user_version", current); !s)
        return s;
    if (current != kCurrentVersion)
        return SqlStatus::failure("The catalogue is not set up yet, and it can only be read.");
    return {};
}

namespace {

SqlStatus createTables(QSqlDatabase& db)
{
    for (const char* sql : kVersion1)
        if (auto s = run(db, sql); !s)
            return s;
    for (const QString& table : valueHistoryTables())
        if (auto s = run(db, "CREATE TABLE IF NOT EXISTS " + table +
                                 " (content TEXT COLLATE NOCASE)");
            !s)
            return s;
    return run(db, QString("PRAGMA user_version = %1").arg(kCurrentVersion));
}

// The definition of an index, empty when there is none.
QString indexSql(QSqlDatabase& db, const char* name)
{
    QSqlQuery q(db);
    q.prepare("SELECT sql FROM sqlite_master WHERE type='index' AND name=?");
    q.addBindValue(QString(name));
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

bool hasDuplicates(QSqlDatabase& db, const char* sql)
{
    QSqlQuery q(db);
    return !q.exec(sql) || q.next();
}

bool foldsUnicode(const QString& definition)
{
    return definition.contains("UNOCASE", Qt::CaseInsensitive);
}

// Adds the unique indexes a catalogue lacks (or has in an earlier version's form), each only
// where its names are unique already, so that a catalogue with duplicates from an earlier version
// still opens; the transactions of the name checks keep new duplicates out of it. Adds the value
// indexes too. The checks read first, and the write lock is taken only when an index is to be
// made.
SqlStatus ensureIndexes(QSqlDatabase& db)
{
    QList<const UniqueIndex*> missing;
    for (const UniqueIndex& index : kUniqueNames)
        if (!foldsUnicode(indexSql(db, index.name)) && !hasDuplicates(db, index.duplicates))
            missing.append(&index);
    bool valueIndexesMissing = false;
    for (const char* name : kFoldedIndexNames)
        valueIndexesMissing = valueIndexesMissing || indexSql(db, name).isEmpty();
    if (missing.isEmpty() && !valueIndexesMissing)
        return {};
    ScopedTransaction transaction(db);
    if (!transaction.active())
        return transaction.beginStatus();
    for (const UniqueIndex* index : missing) {
        if (hasDuplicates(db, index->duplicates))
            continue;
        if (auto s = run(db, QString("DROP INDEX IF EXISTS ") + index->name); !s)
            return s;
        if (auto s = run(db, index->create); !s)
            return s;
    }
    for (const char* sql : kFoldedIndexes)
        if (auto s = run(db, sql); !s)
            return s;
    return transaction.commit();
}

} // namespace

SqlStatus ensureSchema(QSqlDatabase& db)
{
    if (DialectOf(db).IsServer())
        return server::ensureSchema(db);
    int current = 0;
    int applicationId = 0;
    if (auto s = pragmaValue(db, "user_version", current); !s)
        return s;
    if (auto s = pragmaValue(db, "application_id", applicationId); !s)
        return s;
    if (current > kCurrentVersion)
        return checkVersion(db);
    if (current < kCurrentVersion || applicationId != kApplicationId) {
        ScopedTransaction transaction(db);
        if (!transaction.active())
            return transaction.beginStatus();
        // Another program may have set the catalogue up while this one waited for the lock.
        if (auto s = pragmaValue(db, "user_version", current); !s)
            return s;
        if (current > kCurrentVersion)
            return checkVersion(db);
        if (current < kCurrentVersion)
            if (auto s = createTables(db); !s)
                return s;
        if (auto s = run(db, QString("PRAGMA application_id = %1").arg(kApplicationId)); !s)
            return s;
        if (auto s = transaction.commit(); !s)
            return s;
    }
    return ensureIndexes(db);
}

} // namespace catalogueschema
