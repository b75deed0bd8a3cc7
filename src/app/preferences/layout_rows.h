#pragma once

#include "explorer/list_columns.h"

#include <QString>
#include <QStringList>
#include <vector>

class TRegObject;

// One row of a column list in the Preferences: a list column with its stored layout.
struct LayoutRow
{
    QString name;
    QString width; // the stored width as text
    int align = 0; // 0 left, 1 centre, 2 right; other stored values have no text; -1 none stored
    bool visible = false;

    bool operator==(const LayoutRow&) const = default;
};

// "Left", "Center", "Right" for 0, 1, 2; empty for any other value.
QString AlignText(int align);
// The value of an alignment text; -1 for a text that is none.
int AlignFromText(const QString& text);

// The rows of the layout below group (e.g. "MP3E/View/Normal") in the order of its Order list:
// position 0, 1, ... up to the number of Order entries, each the name stored with that position;
// positions without a name are skipped. A layout that holds no lists yet (a new user) is first
// written with the list's default columns, as the list itself does when it opens.
std::vector<LayoutRow> ReadLayoutRows(TRegObject& settings, const QString& group, TLvMode mode);

// Replaces the Order, Width, Visible and Align lists of the group by the rows.
void WriteLayoutRows(TRegObject& settings, const QString& group,
                     const std::vector<LayoutRow>& rows);
