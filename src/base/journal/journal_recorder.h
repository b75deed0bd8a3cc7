#pragma once

#include "base/journal/undo_journal.h"
#include "tags/toolkit/bytes.h"

#include <QString>

#include <memory>
#include <vector>

// Recording the changes this process makes to the user's files into the undo journal of the
// Orvane home. The few places that change files call it; tools and windows never need to.
// Changes made while a BatchScope is open form one batch; a change outside any scope is a batch
// of its own. Nothing here refuses a change: when the journal cannot be written the change
// goes ahead unrecorded (it is what the user asked for) and JournalProblem() says why.
namespace journal {

// One user command's changes. Scopes nest: an inner scope joins the outer batch. The label
// names the command ("orvane-cli rename"); the caption adds what was done ("Rename 3 files").
class BatchScope
{
public:
    explicit BatchScope(const QString& label = {});
    ~BatchScope();
    BatchScope(const BatchScope&) = delete;
    BatchScope& operator=(const BatchScope&) = delete;
};

struct PendingState;

// A change recorded as planned; Finish marks it done (with the file's stamp after it) or
// failed. Left unfinished (the process died) it stays planned: undo then checks the file.
class PendingChange
{
public:
    PendingChange() = default;
    explicit PendingChange(std::shared_ptr<PendingState> state) : m_state(std::move(state)) {}
    ~PendingChange();
    PendingChange(PendingChange&&) noexcept = default;
    PendingChange& operator=(PendingChange&&) noexcept = default;

    // newPath: where the file ended up when only the operation knows it (the trash).
    void Finish(bool ok, const QString& newPath = {});
    bool recorded() const;

private:
    friend void FinishAll(std::vector<PendingChange>&, const std::vector<bool>&);
    std::shared_ptr<PendingState> m_state;
};

PendingChange RecordMove(const QString& from, const QString& to);
PendingChange RecordCopy(const QString& from, const QString& to);
PendingChange RecordTrash(const QString& path);

// A tag write about to happen: the old bytes [0, oldHeadEnd) and [oldTailStart, end of file)
// are read now; newHeadSize and newTailSize are the lengths written in their place.
struct TagWrite {
    QString path;
    std::int64_t oldHeadEnd = 0;
    std::int64_t newHeadSize = 0;
    std::int64_t oldTailStart = 0;
    std::int64_t newTailSize = 0;
    // The new head's bytes: where they are as long as the old ones, only the span that differs
    // is kept.
    const ByteVector* newHead = nullptr;
    // The file when the write was planned (the write is refused if it changed since); when
    // unknown, the file is looked at.
    FileStamp before;
};
// Records the writes in one transaction (one result per write, in order).
std::vector<PendingChange> RecordTagWrites(const std::vector<TagWrite>& writes);
// Marks the changes done or failed in one transaction.
void FinishAll(std::vector<PendingChange>& changes, const std::vector<bool>& ok);

// The cap of the settings: "Undo Batches" (0: nothing is recorded) and "Undo Megabytes".
JournalCap CapFromSettings();
// The journal this process records into (opened in the Orvane home at first use), or null
// when it cannot be opened.
UndoJournal* ProcessJournal();
QString JournalFileName();
QString JournalProblem();

} // namespace journal
