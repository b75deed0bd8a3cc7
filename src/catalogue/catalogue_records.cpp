/*
 * Builds the statements that list records and turns their rows into display texts. Each builder
 * starts from RecordSelect and adds its own condition and order, so all results share one column
 * layout, and textOf can find a value by its caption index alone. ReadRecords passes the texts to
 * a callback, while AppendRecords and RefreshRecordRow place them in the columns of a list model.
 * A new column has to be added to kColumns and to the caption list at the same position.
 */
#include "catalogue/catalogue_records.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/stored_text.h"
#include "explorer/list_columns.h"
#include "explorer/mp3_list_model.h"

#include <QSqlQuery>
#include <QVariant>

namespace cataloguerecords {
namespace {

// The columns after the record id, one per caption of CatalogueColumnCaptions(), in its order.
constexpr char kColumns[] =
    "tblDetail.id, tblAlias.name, tblDetail.filename, tblDetail.album, tblDetail.artist, "
    "tblDetail.title, tblDetail.subtitle, tblDetail.remix, tblDetail.year, tblDetail.songlength, "
    "tblDetail.size, tblDetail.bpm, tblDetail.genre, tblDetail.tags, tblDetail.track, "
    "tblDetail.cd, tblDetail.vbr_cbr, tblDetail.bitrate, tblDetail.frequency, tblDetail.mood, "
    "tblDetail.tempo, tblDetail.rating, tblDetail.featured_artist";
constexpr char kFrom[] = " FROM (tblAlias INNER JOIN tblTree ON tblAlias.aid = tblTree.aid) "
                         "INNER JOIN tblDetail ON tblTree.id = tblDetail.pid";
constexpr char kOrder[] = " ORDER BY tblDetail.id";

// Looked up by caption text. If a caption were renamed, its index would be -1 and textOf would
// show the raw stored value for that column.
const int kTagsCaption = int(CatalogueColumnCaptions().indexOf("Tags"));
const int kFilenameCaption = int(CatalogueColumnCaptions().indexOf("Filename"));
const int kEncodingCaption = int(CatalogueColumnCaptions().indexOf("Enc. Type"));

// Column 0 of the result is the record id, so caption 0 reads column 1, the alias name. Tags,
// encoding and file name are stored in another form than they are shown.
QString textOf(const QSqlQuery& q, int caption)
{
    const QVariant value = q.value(caption + 1);
    if (caption == kTagsCaption)
        return TagSetTextOf(value.toInt());
    if (caption == kEncodingCaption)
        return value.toInt() == 1 ? QStringLiteral("VBR") : QStringLiteral("CBR");
    if (caption == kFilenameCaption)
        return storedtext::shownName(value.toString());
    return value.toString();
}

// The condition becomes part of the SQL text, so values belong in the list, one for each "?" and
// in the same order.
RecordQuery where(const QString& condition, QVariantList values)
{
    return {RecordSelect() + " WHERE " + condition + kOrder, std::move(values)};
}

// The caption index of each model column, -1 for a column no record fills.
std::vector<int> captionsOf(const TMP3ListModel& model)
{
    std::vector<int> captions;
    for (const ListColumn& column : model.Columns())
        captions.push_back(int(CatalogueColumnCaptions().indexOf(column.caption)));
    return captions;
}

SqlStatus run(QSqlDatabase& db, const RecordQuery& query, QSqlQuery& q)
{
    // Has to be set before the statement runs. The rows can then be read once, from first to last,
    // without the whole result being cached.
    q.setForwardOnly(true);
    if (!q.prepare(query.sql))
        return SqlStatus::fromQuery(q);
    for (const QVariant& v : query.values)
        q.addBindValue(v);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    Q_UNUSED(db);
    return {};
}

} // namespace

QString RecordSelect()
{
    return QString("SELECT ") + kColumns + kFrom;
}

RecordQuery FolderRecords(QSqlDatabase&, int folderId)
{
    return where("tblTree.id = ?", {folderId});
}

RecordQuery AliasRootRecords(QSqlDatabase&, int aid)
{
    // The files lying directly in the mapped folder hang under a tree row whose parent is -2.
    return where("tblTree.aid = ? AND tblTree.parentid = -2", {aid});
}

RecordQuery FavoriteRecords(QSqlDatabase&)
{
    // Follows the order of the favourite links, not that of the record ids.
    return {RecordSelect() +
                " INNER JOIN tblFavoriter ON tblDetail.id = tblFavoriter.did ORDER BY "
                "tblFavoriter.rowid",
            {}};
}

// A column name cannot be bound as a value and is therefore joined into the SQL. The text of the
// group is bound.
RecordQuery GroupRecords(QSqlDatabase& db, const QString& column, const QString& text)
{
    // The column comes from the fixed table of views.
    if (text.isEmpty())
        return where("tblDetail." + column + " = ''", {});
    return where(DialectOf(db).CompareText("tblDetail." + column, "="), {text});
}

RecordQuery BitrateRecords(QSqlDatabase&, int bitrate)
{
    return where("tblDetail.bitrate = ?", {bitrate});
}

RecordQuery OneRecord(QSqlDatabase&, int recordId)
{
    return where("tblDetail.id = ?", {recordId});
}

// The value is a bit set used as an index: 1 for ID3v1, 2 for ID3v2, 4 for Lyrics3. So 3 gives
// "21" and 5 gives "1L". A value outside 0 to 7 is shown as its number.
QString TagSetTextOf(int tags)
{
    static const char* const texts[] = {"None", "1", "2", "21", "L", "1L", "2L", "21L"};
    return tags >= 0 && tags <= 7 ? QString(texts[tags]) : QString::number(tags);
}

// Texts are tried before numbers: "21" gives 3 as a text, while "3" matches no text and gives 3 as
// a number. Case and outer blanks do not matter.
int TagSetValueOf(const QString& text)
{
    const QString t = text.trimmed();
    for (int value = 0; value <= 7; ++value)
        if (TagSetTextOf(value).compare(t, Qt::CaseInsensitive) == 0)
            return value;
    // The sets also read in the file list's order of letters ("12" for "21").
    if (t == "12")
        return 3;
    if (t == "12L")
        return 7;
    bool ok = false;
    const int value = t.toInt(&ok);
    return ok && value >= 0 && value <= 7 ? value : -1;
}

SqlStatus ReadRecords(QSqlDatabase& db, const RecordQuery& query,
                      const std::function<void(const RecordRow&)>& row)
{
    QSqlQuery q(db);
    if (auto s = run(db, query, q); !s)
        return s;
    const int captions = int(CatalogueColumnCaptions().size());
    // One row object serves all records, so a callback that keeps a row must copy it.
    RecordRow record;
    while (q.next()) {
        record.id = q.value(0).toLongLong();
        record.texts.clear();
        for (int i = 0; i < captions; ++i)
            record.texts.append(textOf(q, i));
        row(record);
    }
    return {};
}

// The rows are collected first and handed to the model in one call, so a statement that fails to
// run leaves the model as it was, with count at 0.
SqlStatus AppendRecords(QSqlDatabase& db, const RecordQuery& query, TMP3ListModel& model,
                        int& count)
{
    count = 0;
    QSqlQuery q(db);
    if (auto s = run(db, query, q); !s)
        return s;
    const std::vector<int> captions = captionsOf(model);
    std::vector<QList<QString>> rows;
    QList<qint64> ids;
    while (q.next()) {
        // Cells of columns without a matching caption stay empty.
        QList<QString> cells(qsizetype(captions.size()));
        for (std::size_t c = 0; c < captions.size(); ++c)
            if (captions[c] >= 0)
                cells[qsizetype(c)] = textOf(q, captions[c]);
        rows.push_back(std::move(cells));
        ids.append(q.value(0).toLongLong());
    }
    count = int(rows.size());
    model.AppendRows(std::move(rows), ids);
    return {};
}

// The row is found by the id it carries and all its cells are replaced. On failure the row keeps
// its old texts.
SqlStatus RefreshRecordRow(QSqlDatabase& db, TMP3ListModel& model, int row)
{
    QSqlQuery q(db);
    if (auto s = run(db, OneRecord(db, int(model.RowId(row))), q); !s)
        return s;
    if (!q.next())
        return SqlStatus::failure(
            QString("Record %1 is no longer in the catalogue.").arg(model.RowId(row)));
    const std::vector<int> captions = captionsOf(model);
    QList<QString> cells(qsizetype(captions.size()));
    for (std::size_t c = 0; c < captions.size(); ++c)
        if (captions[c] >= 0)
            cells[qsizetype(c)] = textOf(q, captions[c]);
    model.SetRowCells(row, std::move(cells));
    return {};
}

} // namespace cataloguerecords
