#pragma once

#include "catalogue/sql_status.h"

#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

// What the Database Explorer's tree shows: the catalogue by collections, aliases and folders
// ("Normal View"), or the distinct values of one record column (the value views).
namespace cataloguebrowse {

struct TreeCollection
{
    int cid = -1;
    QString name;
};

struct TreeAlias
{
    int aid = -1;
    int cid = -1;
    QString name;
    bool rootHasFiles = false;
    int iconIndex = 0; // 0 CD-R, 1 hard disk, 2 zip disk
};

struct TreeFolder
{
    int id = -1;
    int aid = -1;
    int parentId = -1; // -1: a direct subfolder of the mapped folder
    QString alias;     // the display name
    bool hasFiles = false;
    bool hasPicture = false;
};

struct NormalTree
{
    QList<TreeCollection> collections; // in the order they were made
    QList<TreeAlias> aliases;          // by name
    QList<TreeFolder> folders;         // by id: every parent before its children
    bool hasFavorites = false;
};

SqlStatus ReadNormalTree(QSqlDatabase& db, NormalTree& tree);

// One value view: its tab name without " View", the record column it lists, its group picture,
// whether the filter applies, and its group deletion (none for the title view).
struct ValueView
{
    QString name;
    QString column;
    int picture = 0;
    bool filtered = true;
    QString deleteColumn;   // compared when a group is deleted; empty: no deletion
    QString deleteQuestion; // with %1 for the group's text
    bool numeric = false;   // the bitrate view
};

// The eight value views in the order of the views table.
const std::vector<ValueView>& ValueViews();
// Null for a name that is no value view ("Normal" included).
const ValueView* FindValueView(const QString& name);

// The tabs after "Normal View", from the settings lists "View Order" (name=position) and "View
// Visible" (name=1 or 0): the visible views by position. With neither list stored, every value
// view in table order.
QStringList ViewTabs(const QStringList& orderLines, const QStringList& visibleLines);

// The filter drop-down's entries, in order.
const QStringList& FilterEntries();

enum class ValueFilter { SelectFilter, Undefined, Letter, Digits, Other, All };
// The filter of a drop-down entry; letter receives the letter of "A" to "Z".
ValueFilter FilterOf(const QString& entry, QChar& letter);

// The node text of an empty or missing value.
inline constexpr char kUndefined[] = "Undefined";

// The group nodes of a value view: the distinct values of its column under the filter, case
// variants as one, in folded order; an empty or missing value becomes one "Undefined" node.
SqlStatus ReadViewValues(QSqlDatabase& db, const ValueView& view, ValueFilter filter,
                         QChar letter, QStringList& values);

} // namespace cataloguebrowse
