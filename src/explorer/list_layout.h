#pragma once

#include "explorer/list_columns.h"

#include <QString>
#include <vector>

class TRegObject;

enum class ColumnAlign { Left = 0, Centre = 1, Right = 2 };

struct ListColumn
{
    QString caption;
    int width = 50;
    ColumnAlign align = ColumnAlign::Left;
};

// Row colours as stored: 32-bit integers 0x00BBGGRR.
struct ListColours
{
    int method = 0; // 1 = colour rows by their tag set
    int noTag = 0, id3v1 = 0, id3v2 = 0, id3v2v1 = 0, id3v1Lyrics = 0, id3v2Lyrics = 0,
        lyrics = 0, id3v2v1Lyrics = 0;
    int id3v1Text = 0x00FF0000; // text of a cell whose value came from ID3v1
};

// The columns and colours a list shows, as its settings key describes them.
struct ListLayout
{
    std::vector<ListColumn> columns; // the fixed columns first
    ListColours colours;
    bool isNew = false; // nothing was stored: the defaults were written just now
};

// The number of columns every row has whatever the layout: Path, Filename, Tags for files;
// Tags for catalogue records.
int FixedColumnCount(TLvMode mode);

// Reads the layout under regKey (a group below the settings root such as "MP3E/View/Normal",
// with the subgroups Colors, Static, Order, Visible, Width and Align). A layout that holds no
// column values at all (a new user) is first written with the default columns.
ListLayout ReadListLayout(TRegObject& settings, const QString& regKey, TLvMode mode);

// Writes the widths of the fixed columns to Static and of the others to Width.
void SaveListLayoutWidths(TRegObject& settings, const QString& regKey, TLvMode mode,
                          const std::vector<ListColumn>& columns);

// Writes the default columns: visible, with widths and alignments.
void WriteDefaultListLayout(TRegObject& settings, const QString& regKey, TLvMode mode);
