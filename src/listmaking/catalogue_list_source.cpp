/*
 * Feeds catalogue records to a list one at a time while reading their rows from the database in
 * batches. Load() is the way in: when the index lies outside the batch held, it has fetchFrom()
 * query a new batch into m_rows, then finds the record's row by id and sets the catalogue fields
 * from it. The alias and folder come from the record given to the constructor instead. Loading in
 * ascending order makes the best use of each batch.
 */
#include "listmaking/catalogue_list_source.h"

#include "listmaking/list_fields.h"
#include "listmaking/parse_object.h"

#include <QSqlError>
#include <QVariant>

namespace {

// Records are read a batch at a time, by their ids: far fewer statements than one per record.
constexpr int kBatch = 256;

// The order must match the SELECT list in fetchFrom(), as these values index both the query's
// columns and the stored row. ColumnCount stays last because it is the loop limit.
enum Column {
    Id, Featured, Album, Artist, Bitrate, CD, VbrCbr, Filename, Frequency, Genre, Remix,
    SongLength, Subtitle, Title, Track, Year, ColumnCount
};

int field(const char16_t* placeholder)
{
    return CatalogueListFields().IndexOfPlaceholder(placeholder);
}

} // namespace

// m_query is built from the member m_db, so m_db must stay declared before it in the class; the
// parameter has been moved from by then.
CatalogueListSource::CatalogueListSource(QSqlDatabase db, QList<CatalogueListRecord> records)
    : m_db(std::move(db)), m_records(std::move(records)), m_query(m_db)
{
}

const ListFieldSet& CatalogueListSource::Fields() const
{
    return CatalogueListFields();
}

// Replaces the held batch with the records from first on. With 600 records loaded in order,
// batches start at 0, 256 and 512, the last one holding 88.
bool CatalogueListSource::fetchFrom(int first, QString& error)
{
    m_rows.clear();
    const int last = qMin(int(m_records.size()), first + kBatch);
    QString marks;
    for (int i = first; i < last; ++i)
        marks += i == first ? "?" : ",?";
    m_query.setForwardOnly(true);
    if (!m_query.prepare("SELECT id, featured_artist, album, artist, bitrate, cd, vbr_cbr, "
                         "filename, frequency, genre, remix, songlength, subtitle, title, track, "
                         "year FROM tblDetail WHERE id IN (" + marks + ")")) {
        error = m_query.lastError().text();
        return false;
    }
    // Binds one id per question mark, so this loop must cover the same range as the one that built
    // the marks.
    for (int i = first; i < last; ++i)
        m_query.addBindValue(m_records[i].id);
    if (!m_query.exec()) {
        error = m_query.lastError().text();
        return false;
    }
    while (m_query.next()) {
        QStringList row;
        row.reserve(ColumnCount);
        for (int c = 0; c < ColumnCount; ++c)
            row.append(m_query.value(c).toString());
        // Keyed by id because the query promises no row order. An id that tblDetail lacks leaves
        // no entry, which Load() reports as an error.
        m_rows.insert(row[Id].toInt(), row);
    }
    m_query.finish();
    m_batchFirst = first;
    m_batchEnd = last;
    return true;
}

bool CatalogueListSource::Load(int i, TParseObject& object, QString& error)
{
    object.Clear();
    // An index outside the batch becomes the start of the next one, so stepping backwards out of a
    // batch costs a new query.
    if (i < m_batchFirst || i >= m_batchEnd)
        if (!fetchFrom(i, error))
            return false;
    const CatalogueListRecord& record = m_records[i];
    const auto found = m_rows.constFind(record.id);
    if (found == m_rows.constEnd()) {
        error = QString("The record %1 is no longer in the catalogue.").arg(record.id);
        return false;
    }
    const QStringList& c = *found;
    static const int featured = field(u"%Featured%"), album = field(u"%Album%"),
                     alias = field(u"%Alias%"), artist = field(u"%Artist%"),
                     bitrate = field(u"%Bitrate%"), bitrateEx = field(u"%BitrateEx%"),
                     cd = field(u"%CD%"), enctype = field(u"%Enctype%"),
                     enctypeShort = field(u"%EnctypeShort%"), filename = field(u"%Filename%"),
                     filenameFull = field(u"%FilenameFull%"), path = field(u"%Path%"),
                     frequency = field(u"%Frequency%"), frequencyEx = field(u"%FrequencyEx%"),
                     genre = field(u"%Maingenre%"), remix = field(u"%Remix%"),
                     songLength = field(u"%Songlength%"), subtitle = field(u"%Subtitle%"),
                     title = field(u"%Title%"), track = field(u"%Track%"), year = field(u"%Year%");
    // For "/music/a.mp3" the name is "a.mp3" and the folder "/music/", its slash kept so that a
    // file name can be appended directly. Without a slash, lastIndexOf gives -1, the whole text is
    // the name and the folder is empty.
    const QString name = record.fileName.mid(record.fileName.lastIndexOf('/') + 1);
    const QString folder = record.fileName.left(record.fileName.size() - name.size());
    const bool variable = c[VbrCbr] != "0";
    object.SetValue(featured, c[Featured]);
    object.SetValue(album, c[Album]);
    object.SetValue(alias, record.aliasName);
    object.SetValue(artist, c[Artist]);
    object.SetValue(bitrate, c[Bitrate]);
    // An empty bitrate stays empty instead of becoming a bare unit; the frequency below follows
    // the same rule.
    object.SetValue(bitrateEx, c[Bitrate].isEmpty() ? QString() : c[Bitrate] + " kBps");
    object.SetValue(cd, c[CD]);
    object.SetValue(enctype, variable ? "Variable Bitrate" : "Constant Bitrate");
    object.SetValue(enctypeShort, variable ? "VBR" : "CBR");
    object.SetValue(filename, c[Filename]);
    object.SetValue(filenameFull, folder + c[Filename]);
    object.SetValue(path, folder);
    object.SetValue(frequency, c[Frequency]);
    object.SetValue(frequencyEx, c[Frequency].isEmpty() ? QString() : c[Frequency] + " Hz");
    object.SetValue(genre, c[Genre]);
    object.SetValue(remix, c[Remix]);
    object.SetValue(songLength, c[SongLength]);
    object.SetValue(subtitle, c[Subtitle]);
    object.SetValue(title, c[Title]);
    object.SetValue(track, c[Track]);
    object.SetValue(year, c[Year]);
    return true;
}
