/*
 * Builds log lines in memory and appends them to the file in one write, opening and closing it for
 * each call. Lines of one call share a single time stamp, and no text mode is set, so CR LF goes
 * out unchanged.
 */
#include "base/log/app_log.h"

#include "base/files/program_folder.h"

#include <QFile>
#include <QLocale>

AppLog::AppLog() : AppLog(GetProgramFolder() + "orvane.log") {}

AppLog::AppLog(const QString& filePath) : m_filePath(filePath) {}

bool AppLog::Recreate() const
{
    QFile file(m_filePath);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool AppLog::Write(const QString& source, const QString& message) const
{
    return Write(source, QStringList{message});
}

bool AppLog::Write(const QString& source, const QStringList& messages) const
{
    QByteArray text;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QString& message : messages)
        text += FormatLine(now, source, message).toUtf8();
    QFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const bool written = file.write(text) == text.size();
    // Closing flushes what QFile still buffers, so a full disk may show only here; the error is
    // therefore read after it.
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

QString AppLog::Timestamp(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when.date(), QLocale::ShortFormat) + ' ' +
           locale.toString(when.time(), QLocale::LongFormat);
}

QString AppLog::FormatLine(const QDateTime& when, const QString& source, const QString& message)
{
    // With source Orvane and message Ready the line ends in "[Orvane]Ready" and CR LF.
    return '[' + Timestamp(when) + "][" + source + ']' + message + "\r\n";
}
