#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// Outcome of a catalogue operation: success, or the message for the user (and the engine's text).
struct SqlStatus {
    bool ok = true;
    QString message;

    static SqlStatus failure(QString text) { return {false, std::move(text)}; }
    static SqlStatus fromQuery(const QSqlQuery& q)
    {
        return failure(q.lastError().text());
    }
    explicit operator bool() const { return ok; }
};
