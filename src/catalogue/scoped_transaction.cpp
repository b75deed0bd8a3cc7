/*
 * Opens a write transaction in the constructor with the statements of the catalogue's dialect, and
 * rolls it back in the destructor unless commit was called first.
 */
#include "catalogue/scoped_transaction.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_writer.h"

#include <QSqlQuery>

ScopedTransaction::ScopedTransaction(QSqlDatabase& db) : m_db(db)
{
    QSqlQuery begin(m_db);
    const QStringList statements = DialectOf(m_db).BeginWrite();
    m_active = begin.exec(statements.first());
    if (!m_active) {
        m_begin = cataloguewriter::WriteFailure(m_db, begin.lastError());
        return;
    }
    // The first statement has opened the transaction by now, so a later one failing must roll it
    // back here: with m_active false the destructor does nothing.
    for (int i = 1; i < statements.size() && m_active; ++i)
        if (!begin.exec(statements[i])) {
            m_begin = cataloguewriter::WriteFailure(m_db, begin.lastError());
            m_db.rollback();
            m_active = false;
        }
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
    // Cleared before committing, so the destructor does not roll back again after either outcome.
    m_active = false;
    if (!m_db.commit()) {
        const SqlStatus failed = cataloguewriter::WriteFailure(m_db, m_db.lastError());
        m_db.rollback();
        return failed;
    }
    return {};
}
