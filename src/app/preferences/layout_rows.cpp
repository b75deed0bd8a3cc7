/*
 * Translates between the stored lists of a column layout and the rows edited in the Preferences.
 * Reading takes the sequence from the Order list, then looks up width, visibility and alignment by
 * column name. Writing splits the rows into the same four lists.
 */
#include "app/preferences/layout_rows.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "explorer/list_layout.h"

#include <QHash>

namespace {

const QStringList& alignTexts()
{
    // The index of each text is its stored alignment number, so the order must not change.
    static const QStringList texts = {"Left", "Center", "Right"};
    return texts;
}

// The value text of each name of "name=value" lines; the first line of a name counts.
QHash<QString, QString> valuesByName(const QStringList& lines)
{
    QHash<QString, QString> values;
    for (const QString& line : lines) {
        // Splitting at the last '=' lets a name contain one itself: "A=B=120" gives the name "A=B"
        // and the value "120".
        const qsizetype equals = line.lastIndexOf('=');
        if (equals < 0)
            continue;
        const QString name = line.left(equals);
        if (!values.contains(name))
            values.insert(name, line.mid(equals + 1));
    }
    return values;
}

QStringList readList(const TRegObject& settings, const QString& group)
{
    QStringList lines;
    settings.ReadLayoutList(group, lines);
    return lines;
}

} // namespace

QString AlignText(int align)
{
    // The range is tested before indexing, because stored numbers may lie outside the three texts.
    return align >= 0 && align < alignTexts().size() ? alignTexts()[align] : QString();
}

int AlignFromText(const QString& text)
{
    // The match is exact, including case: "center" gives -1.
    return int(alignTexts().indexOf(text));
}

std::vector<LayoutRow> ReadLayoutRows(TRegObject& settings, const QString& group, TLvMode mode)
{
    using namespace settings_groups;
    QStringList order = readList(settings, group + kOrderList);
    // Defaults are written only if all three lists are empty, so a partly stored layout is not
    // overwritten. The Align list has no say in this.
    if (order.isEmpty() && readList(settings, group + kVisibleList).isEmpty() &&
        readList(settings, group + kWidthList).isEmpty()) {
        // This write is why settings is not const here. The Order list must be read again
        // afterwards, since the copy in hand is still empty.
        WriteDefaultListLayout(settings, group, mode);
        order = readList(settings, group + kOrderList);
    }
    const QHash<QString, QString> width = valuesByName(readList(settings, group + kWidthList));
    const QHash<QString, QString> visible = valuesByName(readList(settings, group + kVisibleList));
    const QHash<QString, QString> align = valuesByName(readList(settings, group + kAlignList));

    std::vector<LayoutRow> rows;
    for (int position = 0; position < order.size(); ++position) {
        const QString name = TRegObject::FindNameByValue(position, order);
        if (name.trimmed().isEmpty())
            continue;
        LayoutRow row;
        row.name = name;
        // A column without a stored width gets an empty text, not "0".
        row.width = width.value(name);
        bool known = false;
        // A missing or non-numeric alignment fails the conversion and becomes -1, which keeps it
        // apart from a stored 0 (left).
        const int alignValue = align.value(name).toInt(&known);
        row.align = known ? alignValue : -1;
        // Only the exact text "1" shows a column; a missing entry hides it.
        row.visible = visible.value(name) == "1";
        rows.push_back(row);
    }
    return rows;
}

void WriteLayoutRows(TRegObject& settings, const QString& group, const std::vector<LayoutRow>& rows)
{
    using namespace settings_groups;
    QStringList names, widths, visible, aligns;
    for (const LayoutRow& row : rows) {
        names.append(row.name);
        widths.append(row.name + '=' + row.width);
        visible.append(row.name + (row.visible ? "=1" : "=0"));
        // A row without a stored alignment stays without one.
        if (row.align >= 0)
            aligns.append(row.name + '=' + QString::number(row.align));
    }
    // The order list is handed bare names in row order, while the other three get "name=value"
    // lines that valuesByName can split again.
    settings.WriteOrderList(group + kOrderList, names);
    settings.WriteLayoutList(group + kWidthList, widths);
    settings.WriteLayoutList(group + kVisibleList, visible);
    settings.WriteLayoutList(group + kAlignList, aligns);
}
