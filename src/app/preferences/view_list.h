#pragma once

#include <QString>
#include <vector>

class TRegObject;

// One entry of the Database Explorer's list of views in the Preferences.
struct ViewEntry
{
    QString name;
    bool checked = true;

    bool operator==(const ViewEntry&) const = default;
};

// "Normal" and "Result" (both checked), then the value views in the order of "View Order"
// (group DBE), each checked unless its "View Visible" value is 0. With no order stored yet the
// value views follow in the order the Database Explorer shows them then, all checked.
std::vector<ViewEntry> ReadViewList(const TRegObject& settings);
// Writes "View Order" and "View Visible" from the entries after "Normal" and "Result".
void WriteViewList(TRegObject& settings, const std::vector<ViewEntry>& entries);

// "Normal" and "Result" keep the first two places: only entries from the third on move, and
// never above the third place.
bool CanMoveViewUp(int index, int count);
bool CanMoveViewDown(int index, int count);
