#pragma once

#include "listmaking/list_source.h"

#include <QHash>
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

// Catalogue records, read from their rows of tblDetail a batch at a time as their turn comes.
class CatalogueListSource : public ListSource
{
public:
    CatalogueListSource(QSqlDatabase db, QList<CatalogueListRecord> records);
    int Count() const override { return int(m_records.size()); }
    const ListFieldSet& Fields() const override;
    bool Load(int i, TParseObject& object, QString& error) override;

private:
    bool fetchFrom(int first, QString& error);

    QSqlDatabase m_db;
    QList<CatalogueListRecord> m_records;
    QSqlQuery m_query;
    QHash<int, QStringList> m_rows; // the columns of the records of the batch, by id
    int m_batchFirst = 0;
    int m_batchEnd = 0;
};
