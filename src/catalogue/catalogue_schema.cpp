#include "catalogue/catalogue_schema.h"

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

SqlStatus ensureSchema(QSqlDatabase& db)
{
    QSqlQuery version(db);
    if (!version.exec("PRAGMA user_version") || !version.next())
        return SqlStatus::fromQuery(version);
    int current = version.value(0).toInt();
    version.finish();
    if (current > kCurrentVersion)
        return SqlStatus::failure(
            QString("The catalogue was made by a newer version of Orvane (schema %1).")
                .arg(current));
    if (current == kCurrentVersion)
        return {};

    ScopedTransaction transaction(db);
    for (const char* sql : kVersion1)
        if (auto s = run(db, sql); !s)
            return s;
    for (const QString& table : valueHistoryTables())
        if (auto s = run(db, "CREATE TABLE IF NOT EXISTS " + table +
                                 " (content TEXT COLLATE NOCASE)");
            !s)
            return s;
    if (auto s = run(db, QString("PRAGMA user_version = %1").arg(kCurrentVersion)); !s)
        return s;
    return transaction.commit();
}

} // namespace catalogueschema
