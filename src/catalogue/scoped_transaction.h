#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>

// A write transaction that rolls back unless committed. It takes the catalogue's write lock at
// once (BEGIN IMMEDIATE): what it reads before its first write cannot be changed by another
// program before it commits, so a check and the insert it allows are one step. When another
// program holds the lock, it waits for the connection's busy timeout.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(QSqlDatabase& db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    bool active() const { return m_active; }
    // Why the transaction could not begin (a busy or read-only catalogue); ok when it began.
    const SqlStatus& beginStatus() const { return m_begin; }
    SqlStatus commit();

private:
    QSqlDatabase& m_db;
    SqlStatus m_begin;
    bool m_active = false;
};
