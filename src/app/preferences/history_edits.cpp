/*
 * Lists the value histories open to upkeep and renames or deletes their values. Both edits only
 * supply a statement and its values; run checks the table, prepares the statement, binds the
 * values and reports the first failure as an SqlStatus.
 */
#include "app/preferences/history_edits.h"

#include "catalogue/catalogue_schema.h"
#include "catalogue/stored_text.h"

#include <QSqlDatabase>
#include <QSqlQuery>

const std::vector<HistoryField>& HistoryFields()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<HistoryField> fields = {
        {"Albums", "tblAlbums"},           {"Artists", "tblArtists"},
        {"Composers", "tblComposers"},     {"Copyrights", "tblCopyrights"},
        {"Defined Genres", "tblGenreDef"}, {"Defined Medias", "tblMediaDef"},
        {"Encoded By", "tblEncodedBy"},    {"Encoded Using", "tblEncodedUsing"},
        {"Lyrics Authors", "tblLyrics"},   {"Remixes", "tblRemixes"},
        {"Subtitles", "tblSubtitles"},     {"Titles", "tblTitles"},
        {"Web links", "tblInternetURL"}};
    return fields;
}

namespace {

SqlStatus run(QSqlDatabase& db, const QString& table, const QString& statement,
              const QStringList& values)
{
    // The table name goes into the statement, so only the fixed value-history tables pass.
    if (!catalogueschema::isValueHistoryTable(table))
        return SqlStatus::failure("Not a value history: " + table);
    QSqlQuery q(db);
    // Only the table name is put into the text. The values are bound afterwards, so quotes or "%1"
    // in them remain plain data.
    if (!q.prepare(statement.arg(table)))
        return SqlStatus::fromQuery(q);
    // Values fill the question marks from left to right, so their order must follow the statement.
    for (const QString& value : values)
        q.addBindValue(value);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    // The number of changed rows is not looked at: a text that matches no row also ends here.
    return {};
}

} // namespace

SqlStatus RenameHistoryValue(QSqlDatabase& db, const QString& table, const QString& oldText,
                             const QString& newText)
{
    // The new text comes first because SET precedes WHERE. oldText is bound unconverted and so
    // must be given exactly as it is stored.
    return run(db, table, "UPDATE %1 SET content = ? WHERE content = ?",
               {storedtext::historyValue(newText), oldText});
}

SqlStatus DeleteHistoryValue(QSqlDatabase& db, const QString& table, const QString& text)
{
    return run(db, table, "DELETE FROM %1 WHERE content = ?", {text});
}
