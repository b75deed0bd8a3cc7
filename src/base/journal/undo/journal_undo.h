#pragma once

#include "base/batch/batch_progress.h"
#include "base/batch/result.h"
#include "base/journal/undo_journal.h"

#include <vector>

// Reversing a batch of the undo journal: the files it changed get their old tag bytes, names,
// folders and places back, newest change first. A file changed since the batch (size,
// modification time or inode differ from what the batch left) is skipped and reported, never
// overwritten. A batch cut off by a crash is undone for the files it reached.
namespace journal {

struct UndoReport {
    BatchInfo batch;
    std::vector<FileResult> results; // one per change looked at, in the order undone
    int restored = 0;
    int skipped = 0; // changed since, or cut off before it could be told
    int failed = 0;
    int unreached = 0; // planned but never made: nothing to undo
    QString summary() const;
};

// Undoes the batch with this id; 0 undoes the newest batch not undone yet. The result fails
// with a message when there is no such batch.
Result UndoBatch(UndoJournal& journal, std::int64_t batch, BatchProgress& progress,
                 UndoReport& report);

} // namespace journal
