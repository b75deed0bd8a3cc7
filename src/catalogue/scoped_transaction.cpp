#include "catalogue/scoped_transaction.h"

ScopedTransaction::ScopedTransaction(QSqlDatabase& db) : m_db(db), m_active(db.transaction()) {}

ScopedTransaction::~ScopedTransaction()
{
    if (m_active)
        m_db.rollback();
}

SqlStatus ScopedTransaction::commit()
{
    if (!m_active)
        return SqlStatus::failure("No transaction is open: " + m_db.lastError().text());
    m_active = false;
    if (!m_db.commit())
        return SqlStatus::failure(m_db.lastError().text());
    return {};
}
