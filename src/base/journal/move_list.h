#pragma once

#include "base/journal/undo_journal.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// The packed forms of a batch's renames recorded ahead: one blob holds many moves (their paths
// and stamps), and one blob many marks (what became of them). A rename costs a few bytes in a
// row written for hundreds of them, instead of a row of its own. The done marks of changes kept
// in rows are packed the same way.
namespace journal {

// Path and new path (as local bytes) and the before stamp of each move.
QByteArray PackMoves(const std::vector<const Entry*>& moves);
// The moves of a blob as entries with ids first, first + 1, ...; a damaged blob gives the moves
// before the damage.
std::vector<Entry> UnpackMoves(const QByteArray& blob, std::int64_t first, std::int64_t batch);

struct MoveMark {
    std::uint32_t index = 0; // the move's place in its list
    EntryState state = EntryState::Done;
    std::int64_t doneOrder = 0;
};
QByteArray PackMarks(const std::vector<MoveMark>& marks);
std::vector<MoveMark> UnpackMarks(const QByteArray& blob);

// What became of changes kept in rows, packed: one blob marks a group of them instead of an
// update of each row. Each mark holds the entry's id, state, place in the order made, stamp
// after and new path (a trash name is known only once the change is made).
QByteArray PackDoneMarks(const std::vector<const Entry*>& entries);
// The marks as entries holding only those fields; a damaged blob gives the marks before it.
std::vector<Entry> UnpackDoneMarks(const QByteArray& blob);

} // namespace journal
