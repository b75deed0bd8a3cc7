/*
 * Finds out whether the SQL driver and the SQLite library are present and recent enough, and
 * composes the message for the first thing that fails. TestDatabaseEngines works purely from the
 * functions, minimums and address in the DatabaseEngineDetection it is given, so another detection
 * can be passed in; SystemDatabaseEngineDetection supplies the one for the running system. Version
 * texts go through SplitVersion and are then compared as numbers by isOlder.
 */
#include "app/startup/database_check.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace {

const char kNoAdo[] =
    "Orvane couldn't find any installed instance of ADO.\r\n\r\nIf Orvane doesn't "
    "start, please download and install MDAC.\r\nMDAC can be downloaded from: ";
const char kOldAdo[] =
    "The installed instance of ADO is to old.\r\n\r\nDetected ADO version is: %1\r\n\r\nOrvane "
    "needs at least version %2 of ADO to run correctly.\r\n\r\nPlease download and install "
    "MDAC.\r\nMDAC can be downloaded from: ";
const char kNoJet[] =
    "Orvane couldn't find any installed instance of JET.\r\n\r\nIf Orvane doesn't "
    "start, please download and install MDAC.\r\nMDAC can be downloaded from: ";
const char kOldJet[] =
    "The installed instance of the JET Database Engine is to old.\r\n\r\nDetected JET version "
    "is: %1\r\n\r\nOrvane needs at least version %2 of JET to run correctly.\r\n\r\nPlease "
    "download and install MDAC.\r\nMDAC can be downloaded from: ";

// The Debian package that brings both the driver and, through it, the SQLite library.
const char kDriverPackageAddress[] = "https://packages.debian.org/bookworm/libqt6sql6-sqlite";
const char kSqliteDriver[] = "QSQLITE";

bool isOlder(const VersionNumbers& found, const VersionNumbers& minimum)
{
    if (found.major != minimum.major)
        return found.major < minimum.major;
    if (found.minor != minimum.minor)
        return found.minor < minimum.minor;
    return found.release < minimum.release;
}

int numberOf(const QString& part)
{
    bool ok = false;
    const int number = part.trimmed().toInt(&ok, 10);
    // The whole part must be a number: "19" gives 19, but "19beta" gives 0.
    return ok ? number : 0;
}

std::optional<QString> detectSqliteDriver()
{
    if (!QSqlDatabase::isDriverAvailable(kSqliteDriver))
        return std::nullopt;
    // qVersion reports the Qt library loaded at run time, which may differ from the one used for
    // building.
    return QString::fromLatin1(qVersion());
}

std::optional<QString> detectSqliteLibrary()
{
    // addDatabase replaces an existing connection of the same name, so the test uses a unique one.
    const QString connection = "orvane-engine-test-" + QUuid::createUuid().toString();
    std::optional<QString> version;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kSqliteDriver, connection);
        // An in-memory database lets the library answer without a file being created.
        db.setDatabaseName(":memory:");
        if (db.open()) {
            QSqlQuery query(db);
            // A library that answers but gives no version counts as found with version 0.
            version = query.exec("select sqlite_version()") && query.next()
                          ? query.value(0).toString()
                          : QString();
            query.finish();
            db.close();
        }
    }
    // Must stay outside the block above: db and query have to be destroyed first, or Qt warns that
    // the connection is still in use.
    QSqlDatabase::removeDatabase(connection);
    return version;
}

} // namespace

VersionNumbers SplitVersion(const QString& text, VersionNumbers start)
{
    if (text.isEmpty())
        return start;
    const QStringList parts = text.split('.');
    VersionNumbers numbers;
    // Missing parts come back as empty strings and count as 0, so "6.4" becomes 6, 4, 0, 0. Parts
    // after the fourth are ignored.
    numbers.major = numberOf(parts.value(0));
    numbers.minor = numberOf(parts.value(1));
    numbers.release = numberOf(parts.value(2));
    numbers.build = numberOf(parts.value(3));
    return numbers;
}

DatabaseEngineDetection SystemDatabaseEngineDetection()
{
    DatabaseEngineDetection detection;
    detection.detectAdo = detectSqliteDriver;
    detection.detectJet = detectSqliteLibrary;
    // The numbers are compared and the text is shown to the user, so both have to be changed
    // together.
    detection.minimumAdo = {6, 4, 0, 0};
    detection.minimumAdoText = "6.4";
    detection.minimumJet = {3, 6, 19, 0};
    detection.minimumJetText = "3.6.19";
    detection.downloadAddress = kDriverPackageAddress;
    return detection;
}

DatabaseTestResult TestDatabaseEngines(const DatabaseEngineDetection& detection)
{
    DatabaseTestResult result;
    const QString address = detection.downloadAddress;

    // A detection function that is not set counts as an engine that was not found.
    const std::optional<QString> ado = detection.detectAdo ? detection.detectAdo() : std::nullopt;
    if (!ado) {
        result.failureText = kNoAdo + address;
        return result;
    }
    // Stored before the comparison, so that a result that fails for its age still carries the
    // version found.
    result.adoVersion = *ado;
    result.ado = SplitVersion(*ado);
    if (isOlder(result.ado, detection.minimumAdo)) {
        // The address is appended after arg has run, so a "%" in it cannot be taken for a
        // placeholder.
        result.failureText =
            QString(kOldAdo).arg(result.adoVersion, detection.minimumAdoText) + address;
        return result;
    }

    // Asked only once the driver has passed, since the system's library detection opens its
    // connection through that driver.
    const std::optional<QString> jet = detection.detectJet ? detection.detectJet() : std::nullopt;
    if (!jet) {
        result.failureText = kNoJet + address;
        return result;
    }
    result.jetVersion = *jet;
    result.jet = SplitVersion(*jet);
    if (isOlder(result.jet, detection.minimumJet)) {
        result.failureText =
            QString(kOldJet).arg(result.jetVersion, detection.minimumJetText) + address;
        return result;
    }

    result.passed = true;
    return result;
}
