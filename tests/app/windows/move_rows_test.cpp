/*
 * Checks moving selected list rows up or down by one place, with tables of row numbers as input
 * and result. MoveRows returns the new order together with the new selection, while CanMoveUp and
 * CanMoveDown tell whether the move is offered.
 */
#include "app/windows/move_rows.h"

#include <gtest/gtest.h>

TEST(MoveRows, RunsTradePlacesWithTheirNeighbourAndKeepTheirSelection)
{
    struct Case
    {
        int rows;
        QList<int> selected;
        MoveDirection direction;
        // Holds the old row number at each new position.
        QList<int> order;
        QList<int> newSelection;
    };
    // In the first case rows 2 and 3 form a run that trades places with row 1, and row 5 trades
    // with row 4: 0 2 3 1 5 4, with 1, 2 and 4 selected.
    const Case cases[] = {
        {6, {2, 3, 5}, MoveDirection::Up, {0, 2, 3, 1, 5, 4}, {1, 2, 4}},
        {6, {2, 3, 5}, MoveDirection::Down, {0, 1, 4, 2, 3, 5}, {3, 4, 5}},
        {6, {0, 3}, MoveDirection::Up, {0, 1, 2, 3, 4, 5}, {0, 3}}, // first row selected
        {4, {1, 2}, MoveDirection::Down, {0, 3, 1, 2}, {2, 3}},
        {4, {3, 1}, MoveDirection::Up, {1, 0, 3, 2}, {0, 2}}, // selection in any order
        {3, {}, MoveDirection::Up, {0, 1, 2}, {}},
        {0, {}, MoveDirection::Down, {}, {}},
        {3, {7, -1}, MoveDirection::Up, {0, 1, 2}, {}}, // rows outside the list ignored
    };
    for (const Case& c : cases) {
        const MovedRows moved = MoveRows(c.rows, c.selected, c.direction);
        EXPECT_EQ(moved.order, c.order);
        EXPECT_EQ(moved.selected, c.newSelection);
    }
}

TEST(MoveRows, OfferedOnlyWhenTheEdgeRowIsNotSelected)
{
    EXPECT_FALSE(CanMoveUp(6, {0, 3}));
    EXPECT_TRUE(CanMoveDown(6, {0, 3}));
    EXPECT_TRUE(CanMoveUp(6, {2, 5}));
    EXPECT_FALSE(CanMoveDown(6, {2, 5}));
    // With nothing selected, neither direction is offered.
    EXPECT_FALSE(CanMoveUp(6, {}));
    EXPECT_FALSE(CanMoveDown(6, {}));
}
