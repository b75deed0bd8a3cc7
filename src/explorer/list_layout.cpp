/*
 * Turns the stored settings of one list into its columns and row colours, and writes them back.
 * When the Order, Visible and Width groups are all empty, the defaults are written and read back,
 * so a new list and a stored one take the same path. The fixed columns come from code with their
 * widths from Static; the others come from Order, filtered by Visible. The mode decides how many
 * columns are fixed, and saving splits the columns at that same count.
 */
#include "explorer/list_layout.h"

#include "base/settings/reg_object.h"

#include <QHash>

namespace {

// name=value lines as an ordered list of pairs.
struct NamedValues
{
    QStringList names;
    QHash<QString, int> values;
};

// Splits at the last '=', so a name may itself hold one: "a=b=3" gives "a=b" with 3. A repeated
// name keeps its first value, and a value that is no number reads as 0.
NamedValues readValues(const TRegObject& settings, const QString& group)
{
    QStringList lines;
    settings.ReadLayoutList(group, lines);
    NamedValues result;
    for (const QString& line : lines) {
        const qsizetype equals = line.lastIndexOf('=');
        const QString name = line.left(equals);
        if (result.values.contains(name))
            continue;
        result.names.append(name);
        result.values.insert(name, line.mid(equals + 1).toInt());
    }
    return result;
}

// The numbers are those of ColumnAlign, as WriteDefaultListLayout stores them; an unknown number
// falls back to left.
ColumnAlign alignOf(int value)
{
    switch (value) {
    case 1:
        return ColumnAlign::Centre;
    case 2:
        return ColumnAlign::Right;
    default:
        return ColumnAlign::Left;
    }
}

// Must give as many captions as FixedColumnCount says, with "Tags" where the model's tagColumn
// looks: index 0 for lmDBE, otherwise 2.
QStringList fixedCaptions(TLvMode mode)
{
    if (mode == TLvMode::lmDBE)
        return {"Tags"};
    return {"Path", "Filename", "Tags"};
}

QStringList defaultColumns(TLvMode mode)
{
    if (mode == TLvMode::lmDBE)
        return {"Artist", "Title", "Album", "Track", "Length", "Bitrate", "Year",
                "Genre",  "Size",  "Filename", "Alias"};
    return DefaultFileColumns();
}

// "Bitrate" and "Year" are not in the table and so start at 60.
int defaultWidth(const QString& caption)
{
    static const QHash<QString, int> widths = {
        {"Path", 220},   {"Filename", 220}, {"Tags", 40},     {"Artist", 150},
        {"Title", 190},  {"Album", 150},    {"Comment(s)", 150}, {"Genre", 90},
        {"Alias", 120},  {"Length", 55},    {"Track", 50},    {"Size", 70}};
    return widths.value(caption, 60);
}

ColumnAlign defaultAlign(const QString& caption)
{
    static const QStringList right = {"Size", "Bitrate", "Frequency", "Length", "BPM", "Bpm",
                                      "Pics"};
    static const QStringList centre = {"Track", "CD", "Rec.Year", "Year", "Enc. Type"};
    if (right.contains(caption))
        return ColumnAlign::Right;
    if (centre.contains(caption))
        return ColumnAlign::Centre;
    return ColumnAlign::Left;
}

} // namespace

int FixedColumnCount(TLvMode mode)
{
    return mode == TLvMode::lmDBE ? 1 : 3;
}

void WriteDefaultListLayout(TRegObject& settings, const QString& regKey, TLvMode mode)
{
    const QStringList columns = defaultColumns(mode);
    QStringList visible, widths, aligns, statics;
    for (const QString& caption : columns) {
        visible.append(caption + "=1");
        widths.append(caption + '=' + QString::number(defaultWidth(caption)));
        aligns.append(caption + '=' + QString::number(int(defaultAlign(caption))));
    }
    for (const QString& caption : fixedCaptions(mode))
        statics.append(caption + '=' + QString::number(defaultWidth(caption)));
    settings.WriteOrderList(regKey + "/Order", columns);
    settings.WriteLayoutList(regKey + "/Visible", visible);
    settings.WriteLayoutList(regKey + "/Width", widths);
    settings.WriteLayoutList(regKey + "/Align", aligns);
    settings.WriteLayoutList(regKey + "/Static", statics);
}

ListLayout ReadListLayout(TRegObject& settings, const QString& regKey, TLvMode mode)
{
    ListLayout layout;
    const QString colours = regKey + "/Colors";
    auto colour = [&](const char* name, int fallback) {
        return settings.ReadIntegerSetting(colours, QString::fromLatin1(name), fallback);
    };
    ListColours& c = layout.colours;
    c.method = colour("Color Method", 0);
    c.noTag = colour("NoTag", ORVANE_DEFAULT_ROW_COLOR);
    c.id3v1 = colour("1", ORVANE_DEFAULT_ROW_COLOR);
    c.id3v2v1 = colour("12", ORVANE_DEFAULT_ROW_COLOR);
    c.id3v1Lyrics = colour("1L", ORVANE_DEFAULT_ROW_COLOR);
    c.id3v2 = colour("2", ORVANE_DEFAULT_ROW_COLOR);
    c.id3v2Lyrics = colour("2L", ORVANE_DEFAULT_ROW_COLOR);
    c.lyrics = colour("L", ORVANE_DEFAULT_ROW_COLOR);
    c.id3v2v1Lyrics = colour("12L", ORVANE_DEFAULT_ROW_COLOR);
    // 255 is 0x000000FF, which is pure red in 0x00BBGGRR order. Other modes keep the blue default
    // of ListColours.
    if (mode == TLvMode::lmMP3E)
        c.id3v1Text = colour("TID31", 255);

    NamedValues order = readValues(settings, regKey + "/Order");
    NamedValues visible = readValues(settings, regKey + "/Visible");
    NamedValues width = readValues(settings, regKey + "/Width");
    // Align and Static take no part in this test. A list whose columns are all hidden still has
    // names in Visible, so it is not taken for new.
    const bool isNew = order.names.isEmpty() && visible.names.isEmpty() && width.names.isEmpty();
    if (isNew) {
        WriteDefaultListLayout(settings, regKey, mode);
        order = readValues(settings, regKey + "/Order");
        visible = readValues(settings, regKey + "/Visible");
        width = readValues(settings, regKey + "/Width");
    }
    // Read after the defaults may have been written, so that a new list finds its alignments and
    // fixed widths here.
    const NamedValues align = readValues(settings, regKey + "/Align");
    const NamedValues statics = readValues(settings, regKey + "/Static");

    for (const QString& caption : fixedCaptions(mode))
        layout.columns.push_back({caption, statics.values.value(caption, 50),
                                  caption == "Tags" ? ColumnAlign::Centre : ColumnAlign::Left});

    // Order gives each name its position, so the columns are found by asking for 0, 1, 2 and so
    // on: with "Title=1" and "Artist=0" Artist comes first, whatever the order of the lines. A
    // position that no name holds is skipped.
    for (int position = 0; position < order.names.size(); ++position) {
        QString name;
        for (const QString& candidate : order.names)
            if (order.values.value(candidate) == position) {
                name = candidate;
                break;
            }
        if (name.isEmpty())
            continue;
        const QString caption = name.trimmed();
        // A name absent from Visible counts as hidden.
        if (visible.values.value(name, 0) != 1)
            continue;
        layout.columns.push_back({caption, width.values.value(name, 50),
                                  alignOf(align.values.value(name, 0))});
    }
    layout.isNew = isNew;
    return layout;
}

void SaveListLayoutWidths(TRegObject& settings, const QString& regKey, TLvMode mode,
                          const std::vector<ListColumn>& columns)
{
    // The columns must still have the fixed ones first, as ReadListLayout gave them, since only
    // the index tells the two kinds apart.
    const int fixed = FixedColumnCount(mode);
    QStringList statics;
    for (int i = 0; i < fixed && i < int(columns.size()); ++i)
        statics.append(columns[i].caption + '=' + QString::number(columns[i].width));
    // Static keeps only the fixed widths; Width keeps the widths of hidden columns too.
    settings.WriteLayoutList(regKey + "/Static", statics);
    for (int i = fixed; i < int(columns.size()); ++i)
        settings.WriteIntegerSetting(regKey + "/Width", columns[i].caption, columns[i].width);
}
