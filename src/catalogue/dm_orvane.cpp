#include "catalogue/dm_orvane.h"

#include "base/files/program_folder.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue/scoped_transaction.h"
#include "catalogue/stored_text.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

QString uniqueConnectionName()
{
    static QAtomicInt counter;
    return QString("orvane-catalogue-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

TdmOrvane::TdmOrvane()
    : m_connectionName(uniqueConnectionName()),
      m_tempo{"", "Fast", "Moderate", "None", "Pretty fast", "Pretty slow", "Slow"},
      m_mood{"", "Comatose", "Mellow", "Morose", "None", "Tranquil", "Upbeat", "Wild"},
      m_rating{"", "Bad Taste", "Excellent", "Fair", "Good", "None", "Poor", "Very Good"}
{
}

TdmOrvane::~TdmOrvane()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

QString TdmOrvane::DatabaseFileForSource(const QString& dataSource)
{
    // A data source name is a file name, never a path: keep it inside data/Databases/.
    QString safe = dataSource;
    safe.replace('/', '_');
    if (safe.isEmpty() || safe == "." || safe == "..")
        safe = "Orvane";
    return GetProgramFolder() + "data/Databases/" + safe + ".sqlite";
}

SqlStatus TdmOrvane::ConnectCatalogue(int jetMajor, const CatalogueSettings& settings,
                                      const CatalogueLog& log)
{
    QString source;
    if (jetMajor <= 3) {
        log("Orvane-DB", "Connecting to Access97 database.");
        source = settings.dsn97;
    } else {
        log("Orvane-DB", "Connecting to Access2k database.");
        source = settings.dsn;
    }
    SqlStatus opened = OpenFile(DatabaseFileForSource(source), settings.password);
    if (!opened) {
        log("Orvane-DB", "Connection FAILED..");
        return SqlStatus::failure("Error connecting to the database. See orvane.log for details.");
    }
    log("Orvane-DB", "Connection passed..");
    return {};
}

SqlStatus TdmOrvane::OpenFile(const QString& path, const QString& password)
{
    if (!m_db.isValid())
        m_db = QSqlDatabase::addDatabase("QSQLITE", m_connectionName);
    else
        m_db.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_db.setDatabaseName(path);
    // SQLite has no login; the password is kept for engines that do.
    m_db.setPassword(password);
    if (!m_db.open())
        return SqlStatus::failure(m_db.lastError().text());
    QSqlQuery pragma(m_db);
    // Cascades hold only with foreign keys on, and that is a per-connection switch.
    if (!pragma.exec("PRAGMA foreign_keys = ON")) {
        SqlStatus failed = SqlStatus::fromQuery(pragma);
        pragma.finish();
        m_db.close();
        return failed;
    }
    pragma.finish();
    // The schema is checked before anything is changed: a catalogue this version cannot use
    // (a newer one, or no database at all) is closed untouched.
    SqlStatus schema = catalogueschema::ensureSchema(m_db);
    if (!schema) {
        m_db.close();
        return schema;
    }
    pragma.exec("PRAGMA journal_mode = WAL");
    pragma.exec("PRAGMA synchronous = NORMAL");
    pragma.finish();
    return schema;
}

bool TdmOrvane::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void TdmOrvane::ReadValueHistory(QStringList& list, const QString& table)
{
    if (!catalogueschema::isValueHistoryTable(table))
        return;
    QSqlQuery q(m_db);
    if (!q.exec("SELECT * FROM " + table))
        return;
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

SqlStatus TdmOrvane::WriteWordRules(const QStringList& originals, const QStringList& replacements)
{
    ScopedTransaction transaction(m_db);
    QSqlQuery q(m_db);
    if (!q.exec("DELETE FROM tblWordConvert"))
        return SqlStatus::fromQuery(q);
    q.prepare("INSERT INTO tblWordConvert (Original, Replace) VALUES (?, ?)");
    for (int i = 0; i < originals.size(); ++i) {
        q.addBindValue(storedtext::wordRuleValue(originals[i]));
        q.addBindValue(storedtext::wordRuleValue(replacements.value(i)));
        q.exec(); // one bad row does not stop the others
    }
    return transaction.commit();
}
