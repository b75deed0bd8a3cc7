#pragma once

#include "tags/toolkit/status.h"

#include <QString>
#include <QStringList>

// The outcome of an operation above the tags floor: success, or failure with the exact texts the
// user is shown, in order. The logic never shows them; windows put them in the box kind their
// Part names, the command line prints them to standard error.
class Result
{
public:
    Result() = default;
    static Result failure(const QString& message)
    {
        Result r;
        r.m_ok = false;
        r.m_messages.append(message);
        return r;
    }
    // The tags floor's Status carried up.
    static Result from(const Status& status)
    {
        return status ? Result() : failure(QString::fromStdString(status.message()));
    }

    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QStringList& messages() const { return m_messages; }
    QString text() const { return m_messages.join('\n'); }

    // Adds a failure's texts; the result fails with it.
    void add(const Result& other)
    {
        m_ok = m_ok && other.m_ok;
        m_messages += other.m_messages;
    }
    void fail(const QString& message) { add(failure(message)); }
    // A text that is no failure (a warning shown beside a success).
    void note(const QString& message) { m_messages.append(message); }

private:
    bool m_ok = true;
    QStringList m_messages;
};

// One file's result in a batch.
struct FileResult {
    QString file;
    Result result;
    // Refused because the file's ID3v2 tag cannot be read (see TagCommitResult).
    bool refusedBrokenTag = false;
};
