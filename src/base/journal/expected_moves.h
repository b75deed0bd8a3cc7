#pragma once

#include "base/journal/undo_journal.h"

#include <QString>

#include <utility>
#include <vector>

// The renames a command is about to make, recorded in the undo journal together (one
// transaction) before the first of them: RecordMove of one of them then takes its entry instead
// of writing one. Those never made are marked failed when the scope ends.
namespace journal {

class ExpectedMoves
{
public:
    explicit ExpectedMoves(const std::vector<std::pair<QString, QString>>& moves);
    // stamps: each file as the caller read it just before (its tags, for the new names); a
    // stamp that does not exist is looked up.
    ExpectedMoves(const std::vector<std::pair<QString, QString>>& moves,
                  const std::vector<FileStamp>& stamps);
    ~ExpectedMoves();
    ExpectedMoves(const ExpectedMoves&) = delete;
    ExpectedMoves& operator=(const ExpectedMoves&) = delete;
};

} // namespace journal
