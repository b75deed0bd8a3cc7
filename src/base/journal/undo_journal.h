#pragma once

#include "base/batch/result.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The undo journal: an SQLite database in the Orvane home holding, for each batch of changes
// made to the user's files, what is needed to reverse each change. Entries are written before
// their change and marked done after it, each in its own small transaction (or a group of them
// in one), in WAL mode: a process killed mid-batch leaves the entries of every file it reached.
namespace journal {

enum class ChangeKind : int {
    Tags = 1,  // tag bytes at the start and end of a file rewritten; path = the file
    Move = 2,  // path -> newPath (a rename, or a move across file systems)
    Copy = 3,  // path copied to newPath
    Trash = 4, // path moved to the trash as newPath
};

enum class EntryState : int { Planned = 0, Done = 1, Failed = 2, Undone = 3 };

// Size, modification time (ns) and inode: what tells whether a file changed since.
struct FileStamp {
    std::int64_t size = -1;
    std::int64_t modified = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
    bool exists() const { return size >= 0; }
    static FileStamp Of(const QString& path);
};

struct Entry {
    std::int64_t id = 0;
    std::int64_t batch = 0;
    ChangeKind kind = ChangeKind::Tags;
    QString path;
    QString newPath;
    EntryState state = EntryState::Planned;
    FileStamp before;
    FileStamp after;
    // Tags: the old ID3v2 region [0, oldHeadSize) and the old end of the file, and the lengths
    // of the new regions written in their place. Of a region rewritten in place only the bytes
    // that change are kept: oldHead then holds the old bytes from headOffset on.
    std::int64_t oldHeadSize = 0;
    std::int64_t headOffset = 0;
    QByteArray oldHead;
    QByteArray oldTail;
    std::int64_t newHeadSize = 0;
    std::int64_t newTailSize = 0;
    // The place of the change among its batch's changes in the order they were made (entries
    // recorded ahead are made later, in an order of their own); 0 while not made.
    std::int64_t doneOrder = 0;
    // A move kept in a move list (see AddMoveList): the list's first id; 0 for a row of its own.
    std::int64_t list = 0;
};

struct BatchInfo {
    std::int64_t id = 0;
    QString caption;
    std::int64_t started = 0;  // ms since the epoch
    std::int64_t finished = 0; // 0: cut off (the process ended inside it)
    bool undone = false;
    int files = 0;
    std::int64_t bytes = 0; // tag bytes kept for it
};

// What became of a move kept in a move list.
struct MoveMark {
    std::uint32_t index = 0; // the move's place in its list
    EntryState state = EntryState::Done;
    std::int64_t doneOrder = 0;
};

class BatchBytes;

struct JournalCap {
    int batches = 50;
    std::int64_t bytes = 500LL * 1024 * 1024;
};

class UndoJournal
{
public:
    // Opens (creating) the journal database at path.
    explicit UndoJournal(const QString& path);
    ~UndoJournal();
    UndoJournal(const UndoJournal&) = delete;
    UndoJournal& operator=(const UndoJournal&) = delete;

    bool isOpen() const { return m_db != nullptr; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }

    std::int64_t BeginBatch(const QString& caption);
    void FinishBatch(std::int64_t batch, const QString& caption);
    // Writes the entries (ids filled in) in one transaction, with the done marks of changes
    // made since the last one (see SetStates); false when they could not be kept.
    bool AddEntries(std::vector<Entry*>& entries, const std::vector<const Entry*>& done = {});
    // Writes the moves, packed into one move list in the batch's bytes file, and the list's row
    // in one transaction. Returns the list's first id (the moves have ids first, first + 1, ...,
    // taken from the same sequence as the rows'), or 0 when they could not be kept. A moved file
    // keeps its stamp, so a move marked done has its before stamp as its after stamp.
    std::int64_t AddMoveList(std::int64_t batch,
                             const std::vector<std::pair<QString, QString>>& moves,
                             const std::vector<FileStamp>& stamps);
    // Marks the entries kept in rows done (with their after stamp) or failed, and listed moves
    // by their lists' marks, in one transaction.
    void SetStates(const std::vector<const Entry*>& entries,
                   const std::map<std::int64_t, std::vector<MoveMark>>& listed = {});

    std::vector<BatchInfo> Batches() const;
    std::optional<BatchInfo> Batch(std::int64_t id) const;
    // The newest batch not undone yet.
    std::optional<BatchInfo> LastBatch() const;
    std::vector<Entry> Entries(std::int64_t batch) const;
    void MarkUndone(std::int64_t batch);
    // Groups the writes between them into one transaction.
    void BeginWork();
    void EndWork();
    void MarkEntryUndone(std::int64_t entry);
    // A file put back as it was before a change: older changes that left it as it was then
    // (stamp was) now find it with the stamp it has after the undo (now).
    void Restamp(const QString& path, const FileStamp& was, const FileStamp& now);

    // Drops the oldest batches beyond the cap (never the batch still being recorded).
    void Trim(const JournalCap& cap, std::int64_t keep = 0);
    Result Clear();

private:
    bool open();
    void writeStates(const std::vector<const Entry*>& entries,
                     const std::map<std::int64_t, std::vector<MoveMark>>& listed);
    void addMarks(std::int64_t list, const std::vector<MoveMark>& marks, int failed);
    // The done marks of the batch's rows.
    void applyDoneMarks(std::int64_t batch, std::vector<Entry>& out) const;
    // The listed moves of a batch, with their marks.
    void addListedMoves(std::int64_t batch, std::vector<Entry>& out) const;
    // Done changes of the batch whose files an undo since put back with a new stamp get it.
    void applyRestamps(std::int64_t batch, std::vector<Entry>& out) const;
    bool upgrade();
    bool exec(const char* sql);
    // One statement, prepared once (the transactions' BEGIN and COMMIT).
    bool step(const char* sql);
    // Statements are prepared once per connection.
    sqlite3_stmt* prepared(const char* sql) const;
    mutable std::map<const char*, sqlite3_stmt*> m_statements;
    sqlite3* m_db = nullptr;
    QString m_path;
    // The old tag bytes too many for an entry's row.
    std::unique_ptr<BatchBytes> m_bytes;
    QString m_error;
};

} // namespace journal
