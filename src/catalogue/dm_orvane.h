#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// A catalogue on a PostgreSQL server. An empty password leaves it to the user's ~/.pgpass.
struct CatalogueServer {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;

    // "host:port/database" (and the user), for messages; never the password.
    QString Describe() const;
    // Reads "host=... port=... dbname=... user=... password=..." (values may be quoted with
    // '...'); false with the reason for an unknown key or a bad port.
    static bool Parse(const QString& text, CatalogueServer& server, QString& error);
};

// The catalogue's engines: a file of its own (SQLite, the default) or a PostgreSQL server.
enum class CatalogueEngine { File, Server };

// What the catalogue connection needs from the settings: the engine; for a file the two data
// source names (each names a database file in data/Databases/ of the Orvane home) and the
// database password; for a server its connection.
struct CatalogueSettings {
    CatalogueEngine engine = CatalogueEngine::File;
    QString dsn = "Orvane";
    QString dsn97 = "Orvane97";
    QString password = "tarnwisp";
    CatalogueServer server;
};

// Writes one line of the application log: source, message.
using CatalogueLog = std::function<void(const QString& source, const QString& message)>;

// The data module: owns the catalogue connection and the operations every catalogue part shares.
class TdmOrvane
{
public:
    TdmOrvane();
    ~TdmOrvane();
    TdmOrvane(const TdmOrvane&) = delete;
    TdmOrvane& operator=(const TdmOrvane&) = delete;

    // Connects to the catalogue of the data source chosen by the engine's major version (3 or
    // less: the older format's source), writing the connection lines to the log. On failure the
    // returned message is the one the user is shown.
    SqlStatus ConnectCatalogue(int jetMajor, const CatalogueSettings& settings,
                               const CatalogueLog& log);
    // Opens (and creates when new) the catalogue in the given file. A database of another
    // program is refused and left as it is. A catalogue whose file or folder cannot be written
    // is opened for reading only (isReadOnly), for browsing and listing.
    SqlStatus OpenFile(const QString& path, const QString& password = QString());
    // Connects to the catalogue on a PostgreSQL server, setting its tables up when the database
    // is empty. Refused, and left as it is: another program's database, a catalogue of a newer
    // schema. Every message names the server.
    SqlStatus OpenServer(const CatalogueServer& server);
    bool isServer() const { return m_server; }
    // A server connection that was lost (the server restarted, the network dropped) is made
    // again; true when the catalogue can be used. A file connection is left as it is.
    bool KeepConnected();
    bool isOpen() const;
    // Closes the connection (restoring the catalogue's file replaces it underneath).
    void Close();
    // Opens the catalogue of the last OpenFile again.
    SqlStatus Reopen();
    // Not empty when the catalogue lives on a database server: what backs it up instead of a
    // copy of its file.
    QString ServerBackupNote() const { return m_serverNote; }
    // The catalogue file of the last OpenFile.
    QString filePath() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }
    // How long a write waits for another program's write to end; for the next OpenFile.
    void SetBusyTimeout(int milliseconds) { m_busyTimeoutMs = milliseconds; }
    QSqlDatabase& database() { return m_db; }
    QString fileName() const { return m_db.databaseName(); }

    static QString DatabaseFileForSource(const QString& dataSource);

    void ReadValueHistory(QStringList& list, const QString& table);
    void AddValueHistory(const QString& table, const QString& text);
    void ReadWordOriginals(QStringList& list);
    void ReadWordReplacements(QStringList& list);
    SqlStatus WriteWordRules(const QStringList& originals, const QStringList& replacements);

    const QStringList& TempoValues() const { return m_tempo; }
    const QStringList& MoodValues() const { return m_mood; }
    const QStringList& RatingValues() const { return m_rating; }

private:
    void readWordColumn(QStringList& list, int column);
    SqlStatus openConnection(const QString& path, bool readOnly, bool immutable);
    SqlStatus setUp(const QString& path);
    void useDriver(const QString& driver);

    QString m_connectionName;
    QString m_path;
    QString m_password;
    QString m_serverNote;
    bool m_server = false;
    CatalogueServer m_serverSettings;
    QSqlDatabase m_db;
    bool m_readOnly = false;
    int m_busyTimeoutMs;
    QStringList m_tempo;
    QStringList m_mood;
    QStringList m_rating;
};
