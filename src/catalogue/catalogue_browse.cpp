/*
 * Reads what the explorer tree displays, either the whole normal tree in one call or the group
 * nodes of one value view. The table in ValueViews drives the value side: ViewTabs takes its tabs
 * from it and ReadViewValues takes the column and the numeric flag from an entry. A drop-down text
 * passes through FilterOf first, and the resulting filter and letter then shape the query. The
 * readers clear their output before they query, so after a failure it holds at most what this call
 * had read.
 */
#include "catalogue/catalogue_browse.h"

#include "catalogue/catalogue_dialect.h"
#include "catalogue/stored_text.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace cataloguebrowse {
namespace {

// Splits each line at its last equals sign, so "Album=2" gives Album the value 2. Lines with no
// name, no equals sign or no whole number are dropped, and the first line for a name wins. Spaces
// around the number are ignored, but those in the name count.
QHash<QString, int> namedValues(const QStringList& lines)
{
    QHash<QString, int> values;
    for (const QString& line : lines) {
        const qsizetype equals = line.lastIndexOf('=');
        if (equals <= 0)
            continue;
        bool ok = false;
        const int value = line.mid(equals + 1).trimmed().toInt(&ok);
        const QString name = line.left(equals);
        if (ok && !values.contains(name))
            values.insert(name, value);
    }
    return values;
}

} // namespace

SqlStatus ReadNormalTree(QSqlDatabase& db, NormalTree& tree)
{
    tree = NormalTree{};
    const CatalogueDialect& sql = DialectOf(db);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec("SELECT cid, name FROM tblCollection ORDER BY cid"))
        return SqlStatus::fromQuery(q);
    while (q.next())
        tree.collections.append({q.value(0).toInt(), q.value(1).toString()});
    if (!q.exec("SELECT aid, cid, name, roothasfiles, icoidx FROM tblAlias ORDER BY " +
                sql.FoldedTerm("name") + ", aid"))
        return SqlStatus::fromQuery(q);
    while (q.next())
        tree.aliases.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(),
                             q.value(3).toInt() != 0, q.value(4).toInt()});
    // The rows with parent -2 stand for the mapped folder itself and are left out; whether that
    // folder has files is already known from roothasfiles of its alias.
    if (!q.exec("SELECT id, aid, parentid, alias, hasfiles, haspicture FROM tblTree "
                "WHERE parentid<>-2 ORDER BY id"))
        return SqlStatus::fromQuery(q);
    tree.folders.reserve(1024);
    while (q.next())
        tree.folders.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                             storedtext::shownName(q.value(3).toString()), q.value(4).toInt() != 0,
                             q.value(5).toInt() != 0});
    // EXISTS yields one row even for an empty table, so a missing row is treated as a failure too.
    if (!q.exec("SELECT EXISTS (SELECT 1 FROM tblFavoriter)") || !q.next())
        return SqlStatus::fromQuery(q);
    tree.hasFavorites = q.value(0).toInt() != 0;
    return {};
}

// Built at the first call and not changed afterwards, so the pointers FindValueView returns into
// it stay valid. The order of the entries is also the default order of the tabs.
const std::vector<ValueView>& ValueViews()
{
    static const std::vector<ValueView> views = {
        {"Album", "albumsortorder", 12, true, "album",
         "Are you sure that you would\rto delete all records from\ralbum \"%1\"?"},
        {"Title", "titlesortorder", 22, true, "", ""},
        {"Artist", "artistsortorder", 11, true, "artist",
         "Are you sure that you would\rto delete all records from\rartist \"%1\"?"},
        {"Genre", "genre", 13, true, "genre",
         "Are you sure that you would\rto delete all records with\rgenre \"%1\"?"},
        {"Bitrate", "bitrate", 14, false, "bitrate",
         "Are you sure that you would\rto delete all records with\rbitrate \"%1kBps\"?", true},
        {"Mood", "mood", 19, true, "mood",
         "Are you sure that you would\rto delete all records with\rmood \"%1\"?"},
        {"Rating", "rating", 20, true, "rating",
         "Are you sure that you would\rto delete all records with\rrating \"%1\"?"},
        {"Tempo", "tempo", 21, true, "tempo",
         "Are you sure that you would\rto delete all records with\rtempo \"%1\"?"},
    };
    return views;
}

const ValueView* FindValueView(const QString& name)
{
    for (const ValueView& view : ValueViews())
        if (view.name == name)
            return &view;
    return nullptr;
}

QStringList ViewTabs(const QStringList& orderLines, const QStringList& visibleLines)
{
    QStringList tabs;
    if (orderLines.isEmpty() && visibleLines.isEmpty()) {
        for (const ValueView& view : ValueViews())
            tabs.append(view.name + " View");
        return tabs;
    }
    // From here on a tab needs both an entry in the order list and a visible value of 1, so with
    // only one of the lists filled the result is empty.
    const QHash<QString, int> order = namedValues(orderLines);
    const QHash<QString, int> visible = namedValues(visibleLines);
    // Walks the positions from 0 to one below the number of entries and picks the names stored for
    // each. "Normal=0", "Title=1" and "Album=2", with all of them visible, give "Title View" and
    // "Album View": Normal takes up a position but is no value view.
    for (int position = 0; position < order.size(); ++position)
        for (auto it = order.constBegin(); it != order.constEnd(); ++it)
            if (it.value() == position && FindValueView(it.key()) &&
                visible.value(it.key(), 0) == 1 && !tabs.contains(it.key() + " View"))
                tabs.append(it.key() + " View");
    return tabs;
}

const QStringList& FilterEntries()
{
    static const QStringList entries = [] {
        QStringList e = {"<select filter>", "Undefined"};
        for (char c = 'A'; c <= 'Z'; ++c)
            e.append(QString(QChar(c)));
        e += QStringList{"0-9", "Other", "All"};
        return e;
    }();
    return entries;
}

// Writes letter only for a single capital from A to Z. Other unknown texts, a small letter
// included, count as "<select filter>", which lists nothing.
ValueFilter FilterOf(const QString& entry, QChar& letter)
{
    if (entry == "Undefined")
        return ValueFilter::Undefined;
    if (entry == "0-9")
        return ValueFilter::Digits;
    if (entry == "Other")
        return ValueFilter::Other;
    if (entry == "All")
        return ValueFilter::All;
    if (entry.size() == 1 && entry[0] >= 'A' && entry[0] <= 'Z') {
        letter = entry[0];
        return ValueFilter::Letter;
    }
    return ValueFilter::SelectFilter;
}

SqlStatus ReadViewValues(QSqlDatabase& db, const ValueView& view, ValueFilter filter,
                         QChar letter, QStringList& values)
{
    values.clear();
    const CatalogueDialect& sql = DialectOf(db);
    const QString c = view.column; // from the fixed table of views
    QString statement;
    QVariantList bound;
    // A numeric column is sorted by its stored value rather than as folded text, and filter and
    // letter are ignored.
    if (view.numeric) {
        statement = "SELECT DISTINCT " + c + " FROM tblDetail ORDER BY " + c;
    } else {
        switch (filter) {
        case ValueFilter::SelectFilter:
            return {};
        // The node is added without a query, so it appears even when no record lacks a value.
        case ValueFilter::Undefined:
            values.append(kUndefined);
            return {};
        case ValueFilter::Letter: {
            // The values whose folded text starts with the letter: between the letter and the
            // next character in folded order, which an index of the column answers.
            const QChar lower = cataloguefold::Fold(QString(letter)).at(0);
            statement = "WHERE " + sql.CompareText(c, ">=") + " AND " + sql.CompareText(c, "<");
            bound = {QString(lower), QString(QChar(lower.unicode() + 1))};
            break;
        }
        case ValueFilter::Digits:
            // Uses the bounds "0" and "9" that Other excludes, so a value listed here is not
            // listed there.
            statement = "WHERE " + sql.CompareText(c, ">=") + " AND " + sql.CompareText(c, "<=");
            bound = {QString("0"), QString("9")};
            break;
        case ValueFilter::Other:
            // Whole values compared: one that begins with a letter and is longer than one
            // character lies beyond "z" and is listed here too.
            statement = "WHERE NOT (" + sql.CompareText(c, ">=") + " AND " +
                        sql.CompareText(c, "<=") + ") AND NOT (" + sql.CompareText(c, ">=") +
                        " AND " + sql.CompareText(c, "<=") + ")";
            bound = {QString("a"), QString("z"), QString("0"), QString("9")};
            break;
        // The condition stays empty, so the values of all records are taken.
        case ValueFilter::All:
            break;
        }
        statement = sql.DistinctValues(c, statement);
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(statement);
    // Values are bound by position, so each list above must keep the order of the comparisons in
    // its condition.
    for (const QVariant& v : bound)
        q.addBindValue(v);
    if (!q.exec())
        return SqlStatus::fromQuery(q);
    bool undefinedAdded = false;
    while (q.next()) {
        const QString value = q.value(0).toString();
        // A NULL and an empty text both arrive as an empty string and can come as separate rows;
        // the flag turns them into one node, placed where the first of them came up.
        if (value.isEmpty()) {
            if (!undefinedAdded)
                values.append(kUndefined);
            undefinedAdded = true;
        } else {
            values.append(value);
        }
    }
    return {};
}

} // namespace cataloguebrowse
