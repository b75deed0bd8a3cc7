#include "catalogue/catalogue_writer.h"

#include <QFile>
#include <QStringList>
#include <QUrl>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace cataloguewriter {
namespace {

// SQLite's primary result codes (the extended codes keep them in the low byte).
constexpr int kSqliteBusy = 5;
constexpr int kSqliteReadOnly = 8;

// Where SQLite's unix file locks sit: a writer of a WAL catalogue holds byte 120 of the "-shm"
// file; a writer of a rollback-journal catalogue holds the reserved byte of the database file.
constexpr qint64 kWalWriteLockByte = 120;
constexpr qint64 kReservedLockByte = 0x40000001;

// The busy timeout of a connection, from its connect options.
int busyTimeoutSeconds(const QSqlDatabase& db)
{
    for (const QString& option : db.connectOptions().split(';')) {
        const QString trimmed = option.trimmed();
        if (trimmed.startsWith("QSQLITE_BUSY_TIMEOUT="))
            return trimmed.mid(int(sizeof("QSQLITE_BUSY_TIMEOUT=")) - 1).toInt() / 1000;
    }
    return 5; // the driver's own default
}

int primaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xFF) : -1;
}

// "08:01:1234567", as /proc/locks names a file.
QString lockTableKey(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QString("%1:%2:%3")
        .arg(major(st.st_dev), 2, 16, QChar('0'))
        .arg(minor(st.st_dev), 2, 16, QChar('0'))
        .arg(quint64(st.st_ino));
}

// The process holding a write lock over byte of the file named by key, 0 when none.
qint64 lockHolder(const QList<QByteArray>& table, const QString& key, qint64 byte)
{
    if (key.isEmpty())
        return 0;
    for (const QByteArray& line : table) {
        // "1: POSIX  ADVISORY  WRITE 1234 08:01:1234567 120 120"
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 8 || f[1] != "POSIX" || f[3] != "WRITE" || QString(f[5]) != key)
            continue;
        bool okStart = false;
        const qint64 start = f[6].toLongLong(&okStart);
        bool okEnd = false;
        const qint64 end = f[7] == "EOF" ? byte : f[7].toLongLong(&okEnd);
        if (okStart && (okEnd || f[7] == "EOF") && start <= byte && byte <= end)
            return f[4].toLongLong();
    }
    return 0;
}

} // namespace

QString DatabaseFile(const QSqlDatabase& db)
{
    const QString name = db.databaseName();
    if (!name.startsWith("file:"))
        return name;
    return QUrl(name).toLocalFile();
}

QString DescribeWriter(const QString& databaseFile)
{
    QFile locks("/proc/locks");
    if (!locks.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> table = locks.readAll().split('\n');
    qint64 pid = lockHolder(table, lockTableKey(databaseFile + "-shm"), kWalWriteLockByte);
    if (pid == 0)
        pid = lockHolder(table, lockTableKey(databaseFile), kReservedLockByte);
    if (pid <= 0 || pid == ::getpid())
        return {};
    QFile comm(QString("/proc/%1/comm").arg(pid));
    const QString program =
        comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed() : "";
    return program.isEmpty() ? QString("process %1").arg(pid)
                             : QString("%1, process %2").arg(program).arg(pid);
}

SqlStatus NameTheServer(const QSqlDatabase& db, const SqlStatus& status)
{
    if (status || db.driverName() != "QPSQL" || status.message.startsWith("The catalogue server"))
        return status;
    return SqlStatus::failure(QString("The catalogue server %1:%2/%3 reported: %4")
                                  .arg(db.hostName().isEmpty() ? "localhost" : db.hostName())
                                  .arg(db.port() > 0 ? db.port() : 5432)
                                  .arg(db.databaseName(), status.message.trimmed()));
}

SqlStatus WriteFailure(const QSqlDatabase& db, const QSqlError& error)
{
    // A server's error codes are its own; its message names the server.
    if (db.driverName() == "QPSQL")
        return NameTheServer(db, SqlStatus::failure(error.text()));
    const QString file = DatabaseFile(db);
    switch (primaryCode(error)) {
    case kSqliteBusy: {
        const QString writer = DescribeWriter(file);
        return SqlStatus::failure(
            QString("The catalogue %1 is being changed by another program%2; it was still busy "
                    "after %3 seconds. Try again when that program has finished.")
                .arg(file, writer.isEmpty() ? QString() : " (" + writer + ")")
                .arg(busyTimeoutSeconds(db)));
    }
    case kSqliteReadOnly:
        return SqlStatus::failure(
            QString("The catalogue %1 can only be read: it or its folder cannot be written.")
                .arg(file));
    default:
        return SqlStatus::failure(error.text());
    }
}

} // namespace cataloguewriter
