#pragma once

#include "base/journal/undo_journal.h"

#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

// The packed forms of a batch's renames recorded ahead: one blob holds many moves (their paths
// and stamps), and one blob many marks (what became of them). A rename costs a few bytes in a
// blob written for thousands of them, instead of a row of its own. The done marks of changes
// kept in rows are packed the same way.
namespace journal {

// The moves (path, new path) and the before stamp of each. Each path is kept as the part that
// differs from the path before it (the last move's path, or the move's own path for its new
// path), in UTF-16 as the program holds it: the paths of a folder's renames share most of
// their length, and nothing is converted.
QByteArray PackMoveList(const std::vector<std::pair<QString, QString>>& moves,
                        const std::vector<FileStamp>& stamps);
// The moves of a blob as entries with ids first, first + 1, ...; a damaged blob gives the moves
// before the damage.
std::vector<Entry> UnpackMoveList(const QByteArray& blob, std::int64_t first, std::int64_t batch);
// The same for a blob of the layout before move lists lived in bytes files: whole paths, as
// local bytes.
std::vector<Entry> UnpackLocalMoveList(const QByteArray& blob, std::int64_t first,
                                       std::int64_t batch);

QByteArray PackMarks(const std::vector<MoveMark>& marks);
std::vector<MoveMark> UnpackMarks(const QByteArray& blob);

// What became of changes kept in rows, packed: one blob marks a group of them instead of an
// update of each row. Each mark holds the entry's id, state, place in the order made, stamp
// after and new path (a trash name is known only once the change is made).
QByteArray PackDoneMarks(const std::vector<const Entry*>& entries);
// The marks as entries holding only those fields; a damaged blob gives the marks before it.
std::vector<Entry> UnpackDoneMarks(const QByteArray& blob);

} // namespace journal
