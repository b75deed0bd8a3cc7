#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

// What the catalogue connection needs from the settings: the two data source names (each names
// a database file in data/Databases/ of the Orvane home) and the database password.
struct CatalogueSettings {
    QString dsn = "Orvane";
    QString dsn97 = "Orvane97";
    QString password = "tarnwisp";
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

    QString m_connectionName;
    QString m_path;
    QString m_password;
    QString m_serverNote;
    QSqlDatabase m_db;
    bool m_readOnly = false;
    int m_busyTimeoutMs;
    QStringList m_tempo;
    QStringList m_mood;
    QStringList m_rating;
};
