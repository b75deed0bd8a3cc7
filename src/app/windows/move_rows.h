#pragma once

#include <QList>

// Moving the selected rows of a list one place up or down: every maximal run of adjacent
// selected rows trades places with the unselected row just before it (up) or just after it
// (down); the order within a run and the selection are kept.
enum class MoveDirection { Up, Down };

struct MovedRows
{
    QList<int> order;    // order[i] = the old index of the row now at position i
    QList<int> selected; // the new positions of the selected rows, ascending
};

// Up is refused while row 0 is selected: the result then keeps the order as it is. Down moves
// every run that has an unselected row after it; a run at the end stays.
MovedRows MoveRows(int rowCount, const QList<int>& selectedRows, MoveDirection direction);

bool CanMoveUp(int rowCount, const QList<int>& selectedRows);
bool CanMoveDown(int rowCount, const QList<int>& selectedRows);
