#include "listmaking/catalogue_list_source.h"

#include "listmaking/list_fields.h"
#include "listmaking/parse_object.h"

#include <QSqlError>
#include <QVariant>

CatalogueListSource::CatalogueListSource(QSqlDatabase db, QList<CatalogueListRecord> records)
    : m_db(std::move(db)), m_records(std::move(records)), m_query(m_db)
{
}

const ListFieldSet& CatalogueListSource::Fields() const
{
    return CatalogueListFields();
}

bool CatalogueListSource::Load(int i, TParseObject& object, QString& error)
{
    object.Clear();
    if (!m_prepared) {
        m_query.setForwardOnly(true);
        m_prepared = m_query.prepare(
            "SELECT featured_artist, album, artist, bitrate, cd, vbr_cbr, filename, frequency, "
            "genre, remix, songlength, subtitle, title, track, year FROM tblDetail WHERE id = ?");
        if (!m_prepared) {
            error = m_query.lastError().text();
            return false;
        }
    }
    const CatalogueListRecord& record = m_records[i];
    m_query.bindValue(0, record.id);
    if (!m_query.exec()) {
        error = m_query.lastError().text();
        return false;
    }
    if (!m_query.next()) {
        error = QString("The record %1 is no longer in the catalogue.").arg(record.id);
        return false;
    }
    const auto text = [this](int column) { return m_query.value(column).toString(); };
    const ListFieldSet& f = CatalogueListFields();
    const auto set = [&](const char16_t* placeholder, const QString& value) {
        object.SetValue(f.IndexOfPlaceholder(placeholder), value);
    };
    const QString name = record.fileName.mid(record.fileName.lastIndexOf('/') + 1);
    const QString path = record.fileName.left(record.fileName.size() - name.size());
    const bool variable = text(5) != "0";
    set(u"%Featured%", text(0));
    set(u"%Album%", text(1));
    set(u"%Alias%", record.aliasName);
    set(u"%Artist%", text(2));
    set(u"%Bitrate%", text(3));
    set(u"%BitrateEx%", text(3).isEmpty() ? QString() : text(3) + " kBps");
    set(u"%CD%", text(4));
    set(u"%Enctype%", variable ? "Variable Bitrate" : "Constant Bitrate");
    set(u"%EnctypeShort%", variable ? "VBR" : "CBR");
    set(u"%Filename%", text(6));
    set(u"%FilenameFull%", path + text(6));
    set(u"%Path%", path);
    set(u"%Frequency%", text(7));
    set(u"%FrequencyEx%", text(7).isEmpty() ? QString() : text(7) + " Hz");
    set(u"%Maingenre%", text(8));
    set(u"%Remix%", text(9));
    set(u"%Songlength%", text(10));
    set(u"%Subtitle%", text(11));
    set(u"%Title%", text(12));
    set(u"%Track%", text(13));
    set(u"%Year%", text(14));
    m_query.finish();
    return true;
}
