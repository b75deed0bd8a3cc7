/*
 * Copies, checks and replaces catalogue files through SQLite itself instead of copying their
 * bytes. CopyCatalogueFile fills a ".part" file and gives it the target's name once it is
 * complete. ReplaceCatalogueFile runs CheckCatalogueFile on the source first and then overwrites
 * the target's pages in place. Both move the pages with copyPages between two raw Connection
 * objects, while the check opens a Qt SQL connection of its own. A SqlStatus that tests false
 * carries the reason and ends the work.
 */
#include "catalogue/catalogue_copy.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_schema.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace cataloguecopy {
namespace {

// How long SQLite waits for a lock held by another connection before a call gives up as busy.
constexpr int kBusyTimeoutMs = 10000;

// One raw SQLite connection, closed on every path out.
class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Drops a connection opened earlier, so openForReading can try twice on one object. The path
    // may be a file URL when the flags include SQLITE_OPEN_URI.
    SqlStatus open(const QString& path, int flags)
    {
        close();
        const QByteArray name = QFile::encodeName(path);
        const int rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            // The message is taken before closing, because it belongs to the handle, which SQLite
            // usually provides even when opening fails and which must still be closed.
            SqlStatus failed = SqlStatus::failure(describe(path));
            close();
            return failed;
        }
        sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
        return {};
    }
    // Read-only, also where the file's folder cannot be written: the ordinary way first (it sees
    // a write-ahead log beside the file), then as an unchanging file.
    SqlStatus openForReading(const QString& path)
    {
        if (!QFileInfo(path).isFile())
            return SqlStatus::failure(QString("The file %1 does not exist.").arg(path));
        const int uri = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery("mode=ro");
        // Opening alone does not read the file yet; the query makes SQLite read it, so a file that
        // cannot be read this way fails here and goes on to the second attempt.
        if (open(url.toString(QUrl::FullyEncoded), uri) && exec("SELECT COUNT(*) FROM sqlite_master"))
            return {};
        // With immutable set, SQLite takes no locks and looks for no log, so the file must not be
        // written while this connection is open.
        url.setQuery("mode=ro&immutable=1");
        if (auto s = open(url.toString(QUrl::FullyEncoded), uri); !s)
            return s;
        return exec("SELECT COUNT(*) FROM sqlite_master");
    }
    void close()
    {
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    sqlite3* handle() const { return m_db; }

    SqlStatus exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) == SQLITE_OK)
            return {};
        // SQLite allocates the error text, so it is copied into a QString before it is freed;
        // freeing null does nothing.
        const QString text = QString::fromUtf8(error ? error : sqlite3_errmsg(m_db));
        sqlite3_free(error);
        return SqlStatus::failure(text);
    }
private:
    QString describe(const QString& path) const
    {
        return QString("%1: %2").arg(path, m_db ? QString::fromUtf8(sqlite3_errmsg(m_db))
                                                : QString("out of memory"));
    }

    sqlite3* m_db = nullptr;
};

// Copies every page of one open database into another, in one step: the source is read under
// one read transaction and the target written under one write transaction, which SQLite rolls
// back when the copy fails.
SqlStatus copyPages(Connection& from, Connection& to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to.handle(), "main", from.handle(), "main");
    if (!backup)
        return SqlStatus::failure(QString::fromUtf8(sqlite3_errmsg(to.handle())));
    // A page count of -1 asks for all remaining pages in this one step.
    int rc = sqlite3_backup_step(backup, -1);
    // A lock held elsewhere for longer than the busy timeout ends the copy.
    for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 100; ++tries) {
        // Up to 100 retries with pauses of 100 ms add about 10 seconds, on top of what a step
        // itself may wait under the busy timeout.
        sqlite3_sleep(100);
        rc = sqlite3_backup_step(backup, -1);
    }
    // Needed after a failed step too: it releases the backup and ends its transactions. The
    // outcome of the copy stays in rc.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return SqlStatus::failure(QString::fromUtf8(sqlite3_errstr(rc)));
    // Catches an error left on the target by the finishing call; SQLITE_DONE and SQLITE_ROW are
    // ordinary results, not errors.
    if (sqlite3_errcode(to.handle()) != SQLITE_OK && sqlite3_errcode(to.handle()) != SQLITE_DONE &&
        sqlite3_errcode(to.handle()) != SQLITE_ROW)
        return SqlStatus::failure(QString::fromUtf8(sqlite3_errmsg(to.handle())));
    return {};
}

// Qt's connection names are shared by the whole program, and adding a name again replaces the
// older connection. The atomic counter gives checks running in parallel different names.
QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QString("orvane-catalogue-check-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

SqlStatus CopyCatalogueFile(const QString& sourcePath, const QString& targetPath)
{
    Connection source;
    if (auto s = source.openForReading(sourcePath); !s)
        return s;
    const QString partial = targetPath + ".part";
    // A partial file left by an earlier run must not become the base of this copy.
    QFile::remove(partial);
    SqlStatus copied;
    {
        // The inner block closes the target before the rename, since Windows does not normally let
        // an open database file be renamed.
        Connection target;
        copied = target.open(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (copied)
            copied = copyPages(source, target);
        // The copy is one file that any reader can open, also from a read-only medium.
        if (copied)
            copied = target.exec("PRAGMA journal_mode = DELETE");
    }
    if (copied) {
        // QFile::rename does not overwrite an existing file, so the old one is removed first, and
        // only once the copy is complete.
        QFile::remove(targetPath);
        if (!QFile::rename(partial, targetPath))
            copied = SqlStatus::failure(QString("The copy could not be stored as %1.").arg(targetPath));
    }
    if (!copied) {
        QFile::remove(partial);
        // A copy that broke off can leave SQLite's rollback journal beside the partial file.
        QFile::remove(partial + "-journal");
    }
    return copied;
}

SqlStatus CheckCatalogueFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return SqlStatus::failure(QString("The file %1 does not exist.").arg(path));
    const QString name = uniqueConnectionName();
    // Starts as success. Each later stage runs only while it still holds, so the first failure is
    // the one returned.
    SqlStatus checked;
    {
        // Read the way the catalogue reads its own file: the folding collation its indexes use
        // is registered on the connection, or the check could not read them.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery("mode=ro");
        db.setDatabaseName(url.toString(QUrl::FullyEncoded));
        db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI");
        if (!db.open())
            checked = SqlStatus::failure(db.lastError().text());
        if (checked)
            checked = DialectOf(db).Prepare(db);
        if (checked) {
            QSqlQuery q(db);
            QStringList problems;
            if (q.exec("PRAGMA integrity_check"))
                while (q.next())
                    problems.append(q.value(0).toString());
            else
                problems.append(q.lastError().text());
            q.finish();
            // An intact database answers with the single row "ok". Anything else, a failed query
            // included, counts as damage, and at most three of the messages are shown.
            if (problems != QStringList{"ok"})
                checked = SqlStatus::failure(
                    QString("The file %1 is damaged or not a catalogue and cannot be used: %2")
                        .arg(path, problems.mid(0, 3).join("; ")));
        }
        if (checked) {
            catalogueschema::DatabaseKind kind{};
            checked = catalogueschema::identify(db, kind);
            // Identifying can succeed and still find another kind of database; the version is
            // checked only for an Orvane catalogue.
            if (checked && kind != catalogueschema::DatabaseKind::Orvane)
                checked = SqlStatus::failure(
                    QString("The file %1 is not an Orvane catalogue.").arg(path));
            if (checked)
                checked = catalogueschema::checkVersion(db);
        }
        db.close();
    }
    // Qt wants no QSqlDatabase or query object to be using the connection when it is removed,
    // which is why db and q live in the block above.
    QSqlDatabase::removeDatabase(name);
    return checked;
}

SqlStatus ReplaceCatalogueFile(const QString& targetPath, const QString& sourcePath)
{
    // The source is checked before the target is opened, so a rejected source leaves the target
    // untouched.
    if (auto s = CheckCatalogueFile(sourcePath); !s)
        return s;
    Connection source;
    if (auto s = source.openForReading(sourcePath); !s)
        return s;
    Connection target;
    // A missing target is created. An existing one remains the same file and only its content is
    // replaced, without the partial file and rename used by CopyCatalogueFile.
    if (auto s = target.open(targetPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE); !s)
        return s;
    return copyPages(source, target);
}

} // namespace cataloguecopy
