#pragma once

#include "catalogue/sql_status.h"

#include <QSqlDatabase>

// A transaction that rolls back unless committed.
class ScopedTransaction
{
public:
    explicit ScopedTransaction(QSqlDatabase& db);
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    bool active() const { return m_active; }
    SqlStatus commit();

private:
    QSqlDatabase& m_db;
    bool m_active;
};
