#include "app/windows/move_rows.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<bool> selectionMask(int rowCount, const QList<int>& selectedRows)
{
    std::vector<bool> mask(std::max(rowCount, 0), false);
    for (int row : selectedRows)
        if (row >= 0 && row < rowCount)
            mask[row] = true;
    return mask;
}

bool anySelected(const std::vector<bool>& mask)
{
    return std::find(mask.begin(), mask.end(), true) != mask.end();
}

} // namespace

bool CanMoveUp(int rowCount, const QList<int>& selectedRows)
{
    const auto mask = selectionMask(rowCount, selectedRows);
    return anySelected(mask) && !mask.front();
}

bool CanMoveDown(int rowCount, const QList<int>& selectedRows)
{
    const auto mask = selectionMask(rowCount, selectedRows);
    return anySelected(mask) && !mask.back();
}

MovedRows MoveRows(int rowCount, const QList<int>& selectedRows, MoveDirection direction)
{
    std::vector<bool> mask = selectionMask(rowCount, selectedRows);
    MovedRows result;
    for (int i = 0; i < rowCount; ++i)
        result.order.append(i);
    // Up does nothing while the first row is selected; down moves every run that has a row
    // after it (the command itself is offered only while the last row is not selected).
    const bool allowed =
        direction == MoveDirection::Up ? CanMoveUp(rowCount, selectedRows) : anySelected(mask);
    if (allowed) {
        // Walking against the direction of the move, each selected row trades places with the
        // unselected neighbour it moves over; a run thus shifts as a block past that neighbour.
        if (direction == MoveDirection::Up) {
            for (int i = 1; i < rowCount; ++i)
                if (mask[i] && !mask[i - 1]) {
                    int end = i;
                    while (end + 1 < rowCount && mask[end + 1])
                        ++end;
                    // rotate the unselected row at i-1 behind the run i..end
                    std::rotate(result.order.begin() + (i - 1), result.order.begin() + i,
                                result.order.begin() + end + 1);
                    std::rotate(mask.begin() + (i - 1), mask.begin() + i, mask.begin() + end + 1);
                    i = end;
                }
        } else {
            for (int i = rowCount - 2; i >= 0; --i)
                if (mask[i] && !mask[i + 1]) {
                    int start = i;
                    while (start - 1 >= 0 && mask[start - 1])
                        --start;
                    // rotate the unselected row at i+1 in front of the run start..i
                    std::rotate(result.order.begin() + start, result.order.begin() + i + 1,
                                result.order.begin() + i + 2);
                    std::rotate(mask.begin() + start, mask.begin() + i + 1, mask.begin() + i + 2);
                    i = start;
                }
        }
    }
    for (int i = 0; i < rowCount; ++i)
        if (mask[i])
            result.selected.append(i);
    return result;
}
