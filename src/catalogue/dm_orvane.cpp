/*
 * Keeps one Qt SQL connection to the catalogue, either a SQLite file or a PostgreSQL database, and
 * reads and writes the small lists stored there. ConnectCatalogue picks the engine and ends in
 * OpenFile or OpenServer; both record their target in members before connecting, so that Reopen
 * and KeepConnected can use it later. Either way the database is identified before its schema is
 * touched, and one of another program is refused and closed. The list methods run on the same
 * m_db, so a successful open has to come first.
 */
#include "catalogue/dm_orvane.h"

#include "base/files/program_folder.h"
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/stored_text.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt registers connections by name for the whole process, and adding a second one under the same
// name replaces the first. The counter gives each object its own name: "orvane-catalogue-0", then
// "orvane-catalogue-1".
QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QString("orvane-catalogue-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Asks with the effective user's rights (AT_EACCESS), the ones an actual write is judged by. A
// path that does not exist also gives false, so OpenFile tests for existence first.
bool writable(const QString& path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

// Whether a WAL file holds changes not yet in the database file: an immutable reading would
// miss them.
const char kForeignDatabase[] =
    "The file is a database of another program, not an Orvane catalogue; it was left as it is.";

bool hasPendingLog(const QString& path)
{
    struct stat st
    {
    };
    // SQLite keeps the log beside the database under the same name plus "-wal". A missing or empty
    // log means the database file alone is complete.
    return ::stat(QFile::encodeName(path + "-wal").constData(), &st) == 0 && st.st_size > 0;
}

} // namespace

// No driver is registered here; m_db stays invalid until the first open calls useDriver. The three
// value lists are fixed, and each starts with an empty entry.
TdmOrvane::TdmOrvane()
    : m_connectionName(uniqueConnectionName()), m_busyTimeoutMs(cataloguewriter::kBusyTimeoutMs),
      m_tempo{"", "Fast", "Moderate", "None", "Pretty fast", "Pretty slow", "Slow"},
      m_mood{"", "Comatose", "Mellow", "Morose", "None", "Tranquil", "Upbeat", "Wild"},
      m_rating{"", "Bad Taste", "Excellent", "Fair", "Good", "None", "Poor", "Very Good"}
{
}

TdmOrvane::~TdmOrvane()
{
    if (m_db.isValid()) {
        m_db.close();
        // The member's own handle has to go before removeDatabase, because Qt expects no
        // QSqlDatabase copy to be in use when a connection is removed.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString TdmOrvane::DatabaseFileForSource(const QString& dataSource)
{
    // A data source name is a file name, never a path: keep it inside data/Databases/.
    QString safe = dataSource;
    // "a/b" becomes "a_b.sqlite" and "../x" becomes ".._x.sqlite", so both stay in the folder.
    // Empty, "." and ".." fall back to "Orvane".
    safe.replace('/', '_');
    if (safe.isEmpty() || safe == "." || safe == "..")
        safe = "Orvane";
    return GetProgramFolder() + "data/Databases/" + safe + ".sqlite";
}

SqlStatus TdmOrvane::ConnectCatalogue(int jetMajor, const CatalogueSettings& settings,
                                      const CatalogueLog& log)
{
    QString source;
    // The version only selects which source name, and so which file, is used. With the server
    // engine the name is not used, though this log line is still written.
    if (jetMajor <= 3) {
        log("Orvane-DB", "Connecting to Access97 database.");
        source = settings.dsn97;
    } else {
        log("Orvane-DB", "Connecting to Access2k database.");
        source = settings.dsn;
    }
    if (settings.engine == CatalogueEngine::Server) {
        log("Orvane-DB", "Connecting to the catalogue server " + settings.server.Describe() + ".");
        const SqlStatus opened = OpenServer(settings.server);
        if (!opened) {
            log("Orvane-DB", "Connection FAILED.. " + opened.message);
            return opened;
        }
        log("Orvane-DB", "Connection passed..");
        return {};
    }
    const QString file = DatabaseFileForSource(source);
    SqlStatus opened = OpenFile(file, settings.password);
    if (!opened) {
        // The file and the reason, in the log and in the message: a damaged or locked catalogue
        // is the user's to repair or free, and the message says which file it is.
        log("Orvane-DB", "Connection FAILED.. " + file + ": " + opened.message);
        return SqlStatus::failure("Error connecting to the database. See orvane.log for details.\r\n\r\n" +
                                  file + ": " + opened.message);
    }
    log("Orvane-DB", "Connection passed..");
    return {};
}

// Leaves m_db closed and registered for the given driver. A connection already on that driver is
// kept; for another one the old connection is removed first, since a Qt connection cannot change
// its driver.
void TdmOrvane::useDriver(const QString& driver)
{
    if (m_db.isValid() && m_db.driverName() == driver) {
        m_db.close();
        return;
    }
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_db = QSqlDatabase::addDatabase(driver, m_connectionName);
}

SqlStatus TdmOrvane::OpenFile(const QString& path, const QString& password)
{
    // The state of an earlier server or read-only connection is cleared before anything can fail.
    // Path and password are stored now too, so Reopen can try the same file again even after a
    // failed open.
    m_readOnly = false;
    m_server = false;
    m_serverNote.clear();
    m_path = path;
    m_password = password;
    // Must come before setPassword: useDriver may put a new connection into m_db, and settings
    // made on the old one would be lost.
    useDriver("QSQLITE");
    // SQLite has no login; the password is kept for engines that do.
    m_db.setPassword(password);
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    // SQLite creates a missing database file but not the folders above it.
    QDir().mkpath(folder);
    // A catalogue the user may read but not change (a shared one, a read-only disc or mount):
    // writing would fail, and a WAL catalogue cannot even be read the ordinary way, because
    // its shared-memory file cannot be made beside it.
    const bool readOnly = file.exists() && (!writable(path) || !writable(folder));
    if (!readOnly)
        return setUp(path);

    // The plain read-only open comes first because it still sees the log and respects locks. The
    // immutable one ignores both, so it is tried only when no log with content lies beside the
    // file; otherwise the first error is returned.
    SqlStatus opened = openConnection(path, true, false);
    if (!opened && !hasPendingLog(path))
        opened = openConnection(path, true, true);
    if (!opened)
        return opened;
    // From here on the file is only checked, never set up: ensureSchema would have to write. An
    // outdated or incomplete catalogue must therefore pass checkVersion and checkReadable as it
    // stands, or the connection is closed.
    m_readOnly = true;
    catalogueschema::DatabaseKind kind{};
    SqlStatus checked = catalogueschema::identify(m_db, kind);
    if (checked && kind == catalogueschema::DatabaseKind::Foreign)
        checked = SqlStatus::failure(kForeignDatabase);
    if (checked)
        checked = catalogueschema::checkVersion(m_db);
    if (checked)
        checked = catalogueschema::checkReadable(m_db);
    if (!checked)
        m_db.close();
    return checked;
}

SqlStatus TdmOrvane::openConnection(const QString& path, bool readOnly, bool immutable)
{
    // Database name and connect options take effect at the next open(), so an open connection is
    // closed before they are changed.
    m_db.close();
    QString options = QString("QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeoutMs);
    if (readOnly) {
        // The URI form carries SQLite's own read-only and immutable switches.
        QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        uri.setQuery(immutable ? "mode=ro&immutable=1" : "mode=ro");
        // Full encoding keeps characters of the path from being read as URI syntax: a "?" in a
        // file name becomes "%3F" and does not start the query. For such a connection fileName()
        // gives this URI, while filePath() still gives the plain path.
        m_db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        options += ";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI";
    } else {
        m_db.setDatabaseName(path);
    }
    // Options are joined by semicolons. After SetBusyTimeout(2000) a read-only open passes
    // "QSQLITE_BUSY_TIMEOUT=2000;QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI".
    m_db.setConnectOptions(options);
    if (!m_db.open())
        return SqlStatus::failure(m_db.lastError().text());
    // The folding every text comparison of the catalogue uses lives on the connection.
    if (SqlStatus prepared = DialectOf(m_db).Prepare(m_db); !prepared) {
        m_db.close();
        return prepared;
    }
    QSqlQuery pragma(m_db);
    // Cascades hold only with foreign keys on, and that is a per-connection switch. Reading
    // the schema also tells whether the file can be read at all.
    if (!pragma.exec("PRAGMA foreign_keys = ON") ||
        !pragma.exec("SELECT COUNT(*) FROM sqlite_master")) {
        // The error is copied out before the query is finished and the connection closed.
        SqlStatus failed = SqlStatus::fromQuery(pragma);
        pragma.finish();
        m_db.close();
        return failed;
    }
    pragma.finish();
    return {};
}

SqlStatus TdmOrvane::setUp(const QString& path)
{
    if (auto opened = openConnection(path, false, false); !opened)
        return opened;
    // What the file is, and whether this version can use it, is known before anything is
    // changed: a database of another program, or a catalogue of a newer version, is closed
    // untouched.
    catalogueschema::DatabaseKind kind{};
    SqlStatus checked = catalogueschema::identify(m_db, kind);
    if (checked && kind == catalogueschema::DatabaseKind::Foreign)
        checked = SqlStatus::failure(kForeignDatabase);
    if (checked && kind == catalogueschema::DatabaseKind::Orvane)
        checked = catalogueschema::checkVersion(m_db);
    // Reached by a catalogue whose version passed and by a file that is neither Foreign nor
    // Orvane, such as a new one, which gets its tables here.
    if (checked)
        checked = catalogueschema::ensureSchema(m_db);
    if (!checked) {
        m_db.close();
        return checked;
    }
    QSqlQuery pragma(m_db);
    pragma.exec("PRAGMA journal_mode = WAL");
    pragma.exec("PRAGMA synchronous = NORMAL");
    pragma.finish();
    return {};
}

// Tells what Qt knows of the connection, without asking the database. A dropped server link can
// still count as open, which is why KeepConnected sends a query.
bool TdmOrvane::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

// Path, password and server settings are kept, so Reopen works after a Close. The connection stays
// registered as well.
void TdmOrvane::Close()
{
    if (m_db.isValid())
        m_db.close();
}

SqlStatus TdmOrvane::OpenServer(const CatalogueServer& server)
{
    m_readOnly = false;
    m_server = true;
    m_path.clear();
    // Stored before connecting, so KeepConnected can retry after a failure. Reopen and
    // KeepConnected pass this very member, in which case the assignment changes nothing.
    m_serverSettings = server;
    const QString where = server.Describe();
    // Built before any connection attempt, so the note is there even when the server cannot be
    // reached. Host "db", port 5432 and no user give "-h db -p 5432 -U $USER".
    m_serverNote =
        QString("The catalogue is kept on the PostgreSQL server %1, not in a file here, so it "
                "was not copied. Back it up on the server with pg_dump (pg_dump -Fc -h %2 -p %3 "
                "-U %4 -f orvane-catalogue.dump %5) and restore it with pg_restore.")
            .arg(where, server.host.isEmpty() ? "localhost" : server.host)
            .arg(server.port)
            .arg(server.user.isEmpty() ? "$USER" : server.user, server.database);
    if (!QSqlDatabase::isDriverAvailable("QPSQL"))
        return SqlStatus::failure(
            QString("Cannot connect to the catalogue server %1: the PostgreSQL driver of Qt is "
                    "not installed (package libqt6sql6-psql).")
                .arg(where));
    useDriver("QPSQL");
    m_db.setHostName(server.host);
    m_db.setPort(server.port);
    m_db.setDatabaseName(server.database);
    m_db.setUserName(server.user);
    // An empty password lets the client library read the user's ~/.pgpass.
    m_db.setPassword(server.password);
    // Without a limit, a server that does not answer could hold the caller for a long time; libpq
    // counts this value in seconds.
    m_db.setConnectOptions(QString("connect_timeout=%1;application_name=orvane")
                               .arg(10));
    // For failures after a successful open: closes the connection, so isOpen() is false
    // afterwards, and puts the server's name before the reason.
    auto refuse = [this, &where](const QString& why) {
        m_db.close();
        return SqlStatus::failure(
            QString("Cannot use the catalogue on the server %1: %2").arg(where, why));
    };
    if (!m_db.open())
        return SqlStatus::failure(QString("Cannot connect to the catalogue server %1: %2")
                                      .arg(where, m_db.lastError().text().trimmed()));
    if (SqlStatus prepared = DialectOf(m_db).Prepare(m_db); !prepared)
        return refuse(prepared.message);
    {
        // The catalogue compares texts without regard to case in every script; a database whose
        // character type knows ASCII only would find "ÉTÉ" and "été" different.
        QSqlQuery q(m_db);
        q.prepare("SELECT lower(?) = ?, current_setting('server_encoding'),"
                  " current_setting('lc_ctype')");
        // One Latin and one Greek capital with their small forms, sent as bound values. If lower()
        // leaves either unchanged, the comparison is false and the database is refused before any
        // table is made.
        q.addBindValue(QString::fromUtf8("\u00c4\u03a3"));
        q.addBindValue(QString::fromUtf8("\u00e4\u03c3"));
        if (!q.exec() || !q.next())
            return refuse(q.lastError().text());
        if (!q.value(0).toBool())
            return refuse(QString("the database compares letters beyond ASCII with regard to case "
                                  "(encoding %1, character type %2). Make the catalogue's database "
                                  "with ENCODING 'UTF8' and a UTF-8 character type, for example "
                                  "LC_CTYPE 'C.UTF-8'.")
                              .arg(q.value(1).toString(), q.value(2).toString()));
    }
    catalogueschema::DatabaseKind kind{};
    SqlStatus checked = catalogueschema::identify(m_db, kind);
    if (checked && kind == catalogueschema::DatabaseKind::Foreign)
        return refuse("the database holds another program's tables, not an Orvane catalogue; it "
                      "was left as it is.");
    if (checked && kind == catalogueschema::DatabaseKind::Orvane)
        checked = catalogueschema::checkVersion(m_db);
    // As for a file, setup comes last: a foreign database or a refused version has already left
    // the function or turned checked into a failure.
    if (checked)
        checked = catalogueschema::ensureSchema(m_db);
    if (!checked)
        return refuse(checked.message);
    return {};
}

// A file connection is only reported on. For a server, a cheap query proves the link; if it fails,
// OpenServer runs in full, with all its checks, and its message is dropped in favour of false.
bool TdmOrvane::KeepConnected()
{
    if (!m_server)
        return isOpen();
    if (isOpen()) {
        QSqlQuery ping(m_db);
        if (ping.exec("SELECT 1"))
            return true;
    }
    return bool(OpenServer(m_serverSettings));
}

// Gives for example "localhost:5432/music (user orvane)"; without a user the bracket is left out.
QString CatalogueServer::Describe() const
{
    QString text = QString("%1:%2/%3").arg(host.isEmpty() ? "localhost" : host).arg(port).arg(database);
    if (!user.isEmpty())
        text += " (user " + user + ")";
    return text;
}

bool CatalogueServer::Parse(const QString& text, CatalogueServer& server, QString& error)
{
    // Starts from the defaults, so keys that are left out keep them: "dbname=music" alone gives
    // port 5432. After an error the server may be partly filled.
    server = CatalogueServer();
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        while (i < n && text[i].isSpace())
            ++i;
        if (i >= n)
            break;
        const int eq = int(text.indexOf('=', i));
        if (eq < 0) {
            error = QString("\"%1\" is not a key=value pair.").arg(text.mid(i).trimmed());
            return false;
        }
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        // Blanks after "=" are skipped, so an empty value has to be written as ''. In "user=
        // port=5433" the user becomes "port=5433".
        while (i < n && text[i].isSpace())
            ++i;
        QString value;
        if (i < n && text[i] == '\'') {
            ++i;
            while (i < n && text[i] != '\'') {
                // Inside quotes a backslash takes the next character literally, so 'a\'b' gives
                // a'b. Outside quotes a backslash is an ordinary character and the value ends at
                // the first blank.
                if (text[i] == '\\' && i + 1 < n)
                    ++i;
                value += text[i++];
            }
            ++i;
        } else {
            while (i < n && !text[i].isSpace())
                value += text[i++];
        }
        if (key == "host" || key == "hostaddr") {
            server.host = value;
        } else if (key == "port") {
            bool ok = false;
            server.port = value.toInt(&ok);
            // Text that is not a number, 0 and 65536 are all refused; 1 to 65535 pass.
            if (!ok || server.port <= 0 || server.port > 65535) {
                error = QString("The port \"%1\" is not a port number.").arg(value);
                return false;
            }
        } else if (key == "dbname") {
            server.database = value;
        } else if (key == "user") {
            server.user = value;
        } else if (key == "password") {
            server.password = value;
        } else {
            error = QString("Unknown connection key \"%1\" (use host, port, dbname, user, "
                            "password).")
                        .arg(key);
            return false;
        }
    }
    if (server.database.isEmpty()) {
        error = "The connection names no database (dbname=...).";
        return false;
    }
    return true;
}

// Goes back to whichever engine was opened last and repeats every check of the first open. A busy
// timeout set in the meantime takes effect for a file.
SqlStatus TdmOrvane::Reopen()
{
    if (m_server)
        return OpenServer(m_serverSettings);
    if (m_path.isEmpty())
        return SqlStatus::failure("No catalogue has been opened.");
    return OpenFile(m_path, m_password);
}

void TdmOrvane::ReadValueHistory(QStringList& list, const QString& table)
{
    // A table name cannot be bound as a parameter and goes into the SQL text, so only names from
    // the schema's own set get through.
    if (!catalogueschema::isValueHistoryTable(table))
        return;
    QSqlQuery q(m_db);
    if (!q.exec("SELECT * FROM " + table))
        return;
    // Appends to what the list already holds, taking the first column of each row. An unknown
    // table or a failed query leaves the list as it was.
    while (q.next())
        list.append(q.value(0).toString());
}

void TdmOrvane::AddValueHistory(const QString& table, const QString& text)
{
    if (text.isEmpty() || !catalogueschema::isValueHistoryTable(table))
        return;
    QSqlQuery q(m_db);
    q.prepare("INSERT INTO " + table + " (content) VALUES (?)");
    q.addBindValue(storedtext::historyValue(text));
    q.exec(); // a failed insert is of no consequence to the caller
}

void TdmOrvane::readWordColumn(QStringList& list, int column)
{
    QSqlQuery q(m_db);
    // Both word lists are read in the same row order, so entry i of the originals belongs to entry
    // i of the replacements. A NULL still adds an empty entry, which keeps them in step.
    if (!q.exec("SELECT Original, Replace FROM tblWordConvert ORDER BY rowid"))
        return;
    while (q.next())
        list.append(q.value(column).toString());
}

void TdmOrvane::ReadWordOriginals(QStringList& list)
{
    readWordColumn(list, 0);
}

void TdmOrvane::ReadWordReplacements(QStringList& list)
{
    readWordColumn(list, 1);
}

// Replaces the whole rule table: the old rows are deleted and the new ones inserted in one
// transaction, in list order.
SqlStatus TdmOrvane::WriteWordRules(const QStringList& originals, const QStringList& replacements)
{
    ScopedTransaction transaction(m_db);
    if (!transaction.active())
        return transaction.beginStatus();
    QSqlQuery q(m_db);
    if (!q.exec("DELETE FROM tblWordConvert"))
        return cataloguewriter::WriteFailure(m_db, q.lastError());
    q.prepare("INSERT INTO tblWordConvert (Original, Replace) VALUES (?, ?)");
    for (int i = 0; i < originals.size(); ++i) {
        q.addBindValue(storedtext::wordRuleValue(originals[i]));
        // value(i) gives an empty string past the end. With three originals and two replacements,
        // the third word is stored with an empty replacement.
        q.addBindValue(storedtext::wordRuleValue(replacements.value(i)));
        q.exec(); // one bad row does not stop the others
    }
    return transaction.commit();
}
