#pragma once

#include "listmaking/list_source.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>

// A record a catalogue list shows: its audio file's full name, its alias and its id.
struct CatalogueListRecord
{
    QString fileName;
    QString aliasName;
    int id = 0;
};

// Catalogue records, each read from its row of tblDetail when its turn comes.
class CatalogueListSource : public ListSource
{
public:
    CatalogueListSource(QSqlDatabase db, QList<CatalogueListRecord> records);
    int Count() const override { return int(m_records.size()); }
    const ListFieldSet& Fields() const override;
    bool Load(int i, TParseObject& object, QString& error) override;

private:
    QSqlDatabase m_db;
    QList<CatalogueListRecord> m_records;
    QSqlQuery m_query;
    bool m_prepared = false;
};
