#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The application log "orvane.log" in the Orvane home: recreated empty at each start; every
// writer opens it for appending, writes its lines and closes it again, so no handle stays open.
// A line reads "[" + local date and time + "][" + source + "]" + message and ends in CR LF; the
// text is UTF-8. A log that cannot be written is skipped: the writers report false and the
// program carries on.
class AppLog
{
public:
    // The log of the Orvane home.
    AppLog();
    explicit AppLog(const QString& filePath);

    QString FilePath() const { return m_filePath; }

    // Empties the log, creating it when missing.
    bool Recreate() const;
    bool Write(const QString& source, const QString& message) const;
    // Several lines of one source in one opening of the file.
    bool Write(const QString& source, const QStringList& messages) const;

    // The locale's short date, a blank and its long time.
    static QString Timestamp(const QDateTime& when);
    static QString FormatLine(const QDateTime& when, const QString& source, const QString& message);

private:
    QString m_filePath;
};
