#include "catalogue/scoped_transaction.h"

#include "catalogue/catalogue_writer.h"

#include <QSqlQuery>

ScopedTransaction::ScopedTransaction(QSqlDatabase& db) : m_db(db)
{
    QSqlQuery begin(m_db);
    m_active = begin.exec("BEGIN IMMEDIATE");
    if (!m_active)
        m_begin = cataloguewriter::WriteFailure(m_db, begin.lastError());
}

ScopedTransaction::~ScopedTransaction()
{
    if (m_active)
        m_db.rollback();
}

SqlStatus ScopedTransaction::commit()
{
    if (!m_active)
        return m_begin.ok ? SqlStatus::failure("No transaction is open.") : m_begin;
    m_active = false;
    if (!m_db.commit()) {
        const SqlStatus failed = cataloguewriter::WriteFailure(m_db, m_db.lastError());
        m_db.rollback();
        return failed;
    }
    return {};
}
