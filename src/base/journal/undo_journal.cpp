#include "base/journal/undo_journal.h"

#include "base/journal/batch_bytes.h"
#include "base/journal/move_list.h"

#include "base/files/local_path.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QHashFunctions>

#include <sqlite3.h>
#include <string>
#include <sys/stat.h>
#include <unordered_map>

namespace journal {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS batches("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, caption TEXT NOT NULL, started INTEGER NOT NULL,"
    " finished INTEGER NOT NULL DEFAULT 0, undone INTEGER NOT NULL DEFAULT 0,"
    // The last restamp made before the batch began (see restamps).
    " restamp_floor INTEGER NOT NULL DEFAULT 0,"
    // The files and old tag bytes of a finished batch (see FinishBatch); counted from its
    // changes while it is not.
    " files INTEGER, kept_bytes INTEGER);"
    "CREATE TABLE IF NOT EXISTS entries("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " batch INTEGER NOT NULL REFERENCES batches(id) ON DELETE CASCADE,"
    " kind INTEGER NOT NULL, path BLOB NOT NULL, new_path BLOB, state INTEGER NOT NULL,"
    " before_size INTEGER, before_mtime INTEGER, before_inode INTEGER,"
    " after_size INTEGER, after_mtime INTEGER, after_inode INTEGER,"
    " old_head_size INTEGER, head_offset INTEGER, old_head BLOB, old_tail BLOB,"
    " new_head INTEGER, new_tail INTEGER, kept INTEGER NOT NULL DEFAULT 0, done_order INTEGER,"
    // Old tag bytes kept in the batch's bytes file: where they begin (the head, then the tail)
    // and how many belong to the head.
    " bytes_at INTEGER, head_bytes INTEGER);"
    "CREATE INDEX IF NOT EXISTS entries_of_batch ON entries(batch);"
    // The old tag bytes of an entry when they were many, in the layout before bytes files.
    "CREATE TABLE IF NOT EXISTS entry_bytes("
    " entry INTEGER PRIMARY KEY REFERENCES entries(id) ON DELETE CASCADE,"
    " old_head BLOB NOT NULL, old_tail BLOB NOT NULL);"
    // Renames recorded ahead, packed: ids first_entry .. first_entry + count - 1 are reserved in
    // the entries' sequence. restamp_floor: the last restamp made before the list. The list is
    // in the batch's bytes file at moves_at (see PackMoveList); in the layouts before, it was
    // the moves blob (see UnpackLocalMoveList).
    "CREATE TABLE IF NOT EXISTS move_lists("
    " first_entry INTEGER PRIMARY KEY,"
    " batch INTEGER NOT NULL REFERENCES batches(id) ON DELETE CASCADE,"
    " count INTEGER NOT NULL, moves BLOB NOT NULL, restamp_floor INTEGER NOT NULL,"
    " moves_at INTEGER, moves_length INTEGER);"
    "CREATE INDEX IF NOT EXISTS move_lists_of_batch ON move_lists(batch);"
    // What became of listed moves, packed, in the order written; failed: how many failed.
    "CREATE TABLE IF NOT EXISTS move_marks("
    " id INTEGER PRIMARY KEY,"
    " list INTEGER NOT NULL REFERENCES move_lists(first_entry) ON DELETE CASCADE,"
    " marks BLOB NOT NULL, failed INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS move_marks_of_list ON move_marks(list);"
    // What became of changes kept in rows, packed (see PackDoneMarks); an entry's own state
    // column then says only whether it was undone. failed: how many failed.
    "CREATE TABLE IF NOT EXISTS done_marks("
    " id INTEGER PRIMARY KEY,"
    " batch INTEGER NOT NULL REFERENCES batches(id) ON DELETE CASCADE,"
    " marks BLOB NOT NULL, failed INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS done_marks_of_batch ON done_marks(batch);";

constexpr const char* kRestampsSchema =
    // Files put back by an undo: a change made before it that left path with stamp was now finds
    // it so. Read with the batch's entries, so marking a change done touches no index.
    "CREATE TABLE IF NOT EXISTS restamps("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, path BLOB NOT NULL,"
    " was_size INTEGER, was_mtime INTEGER, was_inode INTEGER,"
    " now_size INTEGER, now_mtime INTEGER, now_inode INTEGER);";

// A prepared statement that finalises itself.
class Statement
{
public:
    explicit Statement(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~Statement()
    {
        if (!m_stmt)
            return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return m_stmt != nullptr; }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const QString& text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void bindPath(int i, const QString& path)
    {
        if (path.isEmpty()) {
            sqlite3_bind_blob(m_stmt, i, "", 0, SQLITE_STATIC);
            return;
        }
        const std::string bytes = LocalPath(path);
        sqlite3_bind_blob(m_stmt, i, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    void bindNull(int i) { sqlite3_bind_null(m_stmt, i); }
    void bindBlob(int i, const QByteArray& bytes)
    {
        sqlite3_bind_blob(m_stmt, i, bytes.isEmpty() ? "" : bytes.constData(), int(bytes.size()),
                          SQLITE_TRANSIENT);
    }
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    bool run()
    {
        if (!m_stmt)
            return false;
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    sqlite3_stmt* handle() const { return m_stmt; }
    std::int64_t integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    QString text(int col) const
    {
        return QString::fromUtf8(
            reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col)),
            sqlite3_column_bytes(m_stmt, col));
    }
    QByteArray blob(int col) const
    {
        const void* data = sqlite3_column_blob(m_stmt, col);
        return QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(m_stmt, col));
    }
    QString path(int col) const
    {
        const QByteArray bytes = blob(col);
        return PathFromLocal(std::string(bytes.constData(), std::size_t(bytes.size())));
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// The layout of the tables; a journal of another one is begun anew.
constexpr int kVersion = 6;
constexpr const char* kSchemaVersion = "PRAGMA user_version=6";
// The layouts before move lists lived in bytes files (5), before bytes files (4) and before move
// lists (3): their tables are kept and the new ones and columns added.
constexpr int kVersionWithMovesInRows = 5;
constexpr int kVersionWithoutBytesFiles = 4;
constexpr int kVersionWithoutMoveLists = 3;

std::int64_t now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The files the batch b.id changed (its changes not failed), and the old tag bytes kept for it.
constexpr const char* kFilesOfBatch =
    "((SELECT count(*) FROM entries e WHERE e.batch = b.id AND e.state <> 2)"
    " - (SELECT coalesce(sum(d.failed), 0) FROM done_marks d WHERE d.batch = b.id)"
    " + (SELECT coalesce(sum(l.count), 0) FROM move_lists l WHERE l.batch = b.id)"
    " - (SELECT coalesce(sum(m.failed), 0) FROM move_marks m"
    "    JOIN move_lists l ON m.list = l.first_entry WHERE l.batch = b.id))";
constexpr const char* kBytesOfBatch =
    "(SELECT coalesce(sum(kept), 0) FROM entries e WHERE e.batch = b.id)";

} // namespace

FileStamp FileStamp::Of(const QString& path)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(LocalPath(path).c_str(), &st) != 0)
        return stamp;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    stamp.inode = st.st_ino;
    return stamp;
}

UndoJournal::UndoJournal(const QString& path)
    : m_path(path), m_bytes(std::make_unique<BatchBytes>(path))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (open())
        return;
    // A journal that cannot be read (a power loss while the system had it unwritten) is set
    // aside and a new one begun: the files themselves never depended on it.
    const QString damaged = path + ".damaged";
    QFile::remove(damaged);
    if (QFile::rename(path, damaged)) {
        QFile::remove(path + "-wal");
        QFile::remove(path + "-shm");
        m_bytes->RemoveAll();
        open();
    }
}

bool UndoJournal::open()
{
    const QString& path = m_path;
    if (sqlite3_open_v2(LocalPath(path).c_str(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        m_error = QString("Cannot open the undo journal %1: %2")
                      .arg(path, QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(m_db, 10000);
    // WAL without syncs: a commit is in the log file before the call returns, so it survives
    // the process being killed or crashing; the system writes it out within seconds. Syncing
    // each batch's old tag bytes would cost more than the batch's own writes (see the notes
    // of orvane_bench journal); a power loss right after a batch can cost only its undo.
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=OFF") ||
        !exec("PRAGMA foreign_keys=ON") || !upgrade() || !exec(kSchema) || !exec(kRestampsSchema) ||
        !exec(kSchemaVersion)) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return false;
    }
    return true;
}

UndoJournal::~UndoJournal()
{
    for (auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    if (m_db)
        sqlite3_close(m_db);
}

bool UndoJournal::upgrade()
{
    // Read and changed in one transaction: two processes opening an old journal at once
    // upgrade it once.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    bool ok = version >= 0;
    const bool withoutBytesFiles =
        version == kVersionWithoutBytesFiles || version == kVersionWithoutMoveLists;
    if (withoutBytesFiles) {
        // Restamps were written into the rows then: the old batches read none made before.
        ok = exec(kRestampsSchema) &&
             exec("ALTER TABLE entries ADD COLUMN bytes_at INTEGER;"
                  " ALTER TABLE entries ADD COLUMN head_bytes INTEGER;"
                  " ALTER TABLE batches ADD COLUMN restamp_floor INTEGER NOT NULL DEFAULT 0;"
                  " UPDATE batches SET restamp_floor = (SELECT coalesce(max(id), 0) FROM restamps);"
                  " DROP INDEX IF EXISTS entries_by_stamp;");
    }
    if (ok && (version == kVersionWithMovesInRows || version == kVersionWithoutBytesFiles))
        ok = exec("ALTER TABLE move_lists ADD COLUMN moves_at INTEGER;"
                  " ALTER TABLE move_lists ADD COLUMN moves_length INTEGER;");
    // The totals of the old batches are counted when asked for, as they were.
    if (ok && (withoutBytesFiles || version == kVersionWithMovesInRows))
        ok = exec("ALTER TABLE batches ADD COLUMN files INTEGER;"
                  " ALTER TABLE batches ADD COLUMN kept_bytes INTEGER;");
    if (withoutBytesFiles || version == kVersionWithMovesInRows) {
        ok = ok && exec(kSchemaVersion);
    } else if (ok && version != kVersion) {
        // A journal of another layout cannot be read for undo: its batches are dropped.
        m_bytes->RemoveAll();
        ok = exec("DROP TABLE IF EXISTS move_marks; DROP TABLE IF EXISTS move_lists;"
                  " DROP TABLE IF EXISTS entry_bytes;"
                  " DROP TABLE IF EXISTS restamps; DROP TABLE IF EXISTS entries;"
                  " DROP TABLE IF EXISTS batches;");
    }
    if (ok)
        return exec("COMMIT");
    exec("ROLLBACK");
    return false;
}

sqlite3_stmt* UndoJournal::prepared(const char* sql) const
{
    sqlite3_stmt*& stmt = m_statements[sql];
    if (!stmt)
        sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    return stmt;
}

void UndoJournal::BeginWork()
{
    if (m_db)
        step("BEGIN IMMEDIATE");
}

void UndoJournal::EndWork()
{
    if (m_db)
        step("COMMIT");
}

bool UndoJournal::step(const char* sql)
{
    Statement statement(prepared(sql));
    if (statement.run())
        return true;
    m_error = QString("The undo journal %1 cannot be used: %2")
                  .arg(m_path, QString::fromUtf8(sqlite3_errmsg(m_db)));
    return false;
}

bool UndoJournal::exec(const char* sql)
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    m_error = QString("The undo journal %1 cannot be used: %2")
                  .arg(m_path, QString::fromUtf8(message ? message : "unknown error"));
    sqlite3_free(message);
    return false;
}

std::int64_t UndoJournal::BeginBatch(const QString& caption)
{
    if (!m_db)
        return 0;
    Statement insert(prepared("INSERT INTO batches(caption, started, restamp_floor)"
                              " VALUES(?, ?, (SELECT coalesce(max(id), 0) FROM restamps))"));
    insert.bind(1, caption);
    insert.bind(2, now());
    if (!insert.run())
        return 0;
    const std::int64_t batch = sqlite3_last_insert_rowid(m_db);
    m_bytes->Remove(batch); // left by a journal that used the id before
    return batch;
}

void UndoJournal::FinishBatch(std::int64_t batch, const QString& caption)
{
    if (!m_db || batch == 0)
        return;
    // The totals are kept with the batch: the cap is checked at the end of every batch, and
    // counting them for a full journal would read every change of it.
    static const std::string sql = std::string("UPDATE batches AS b SET caption = ?,"
                                               " finished = ?, files = ") +
                                   kFilesOfBatch + ", kept_bytes = " + kBytesOfBatch +
                                   " WHERE id = ?";
    Statement update(prepared(sql.c_str()));
    update.bind(1, caption);
    update.bind(2, now());
    update.bind(3, batch);
    update.run();
    // The log goes into the database between batches rather than in the middle of one.
    sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool UndoJournal::AddEntries(std::vector<Entry*>& entries, const std::vector<const Entry*>& done)
{
    if (!m_db)
        return false;
    // Old tag bytes go to the batch's bytes file first, in one write: a row never points at
    // bytes not yet there, and the rows stay small.
    std::vector<std::int64_t> at(entries.size(), -1);
    std::vector<const QByteArray*> pieces;
    std::int64_t length = 0, batch = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = *entries[i];
        if (e.oldHead.isEmpty() && e.oldTail.isEmpty())
            continue;
        if (batch != 0 && e.batch != batch) {
            m_error = "The undo journal records one batch at a time.";
            return false;
        }
        batch = e.batch;
        at[i] = length;
        length += e.oldHead.size() + e.oldTail.size();
        pieces.push_back(&e.oldHead);
        pieces.push_back(&e.oldTail);
    }
    if (batch != 0) {
        const std::int64_t base = m_bytes->Append(batch, pieces);
        if (base < 0) {
            m_error =
                QString("The undo journal cannot keep old tags in %1.").arg(m_bytes->folder());
            return false;
        }
        for (std::int64_t& offset : at)
            offset += offset >= 0 ? base : 0;
    }
    if (!step("BEGIN IMMEDIATE"))
        return false;
    writeStates(done, {});
    Statement insert(prepared(
        "INSERT INTO entries(batch, kind, path, new_path, state, before_size, before_mtime,"
        " before_inode, old_head, old_tail, new_head, new_tail, kept, old_head_size,"
        " head_offset, bytes_at, head_bytes) VALUES(?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?)"));
    bool ok = insert.ok();
    for (std::size_t i = 0; i < entries.size() && ok; ++i) {
        Entry* e = entries[i];
        insert.bind(1, e->batch);
        insert.bind(2, int(e->kind));
        insert.bindPath(3, e->path);
        insert.bindPath(4, e->newPath);
        insert.bind(5, e->before.size);
        insert.bind(6, e->before.modified);
        insert.bind(7, std::int64_t(e->before.inode));
        // The rows of the layouts before bytes files held the bytes themselves.
        insert.bindBlob(8, QByteArray());
        insert.bindBlob(9, QByteArray());
        insert.bind(10, e->newHeadSize);
        insert.bind(11, e->newTailSize);
        insert.bind(12, e->oldHead.size() + e->oldTail.size());
        insert.bind(13, e->oldHeadSize);
        insert.bind(14, e->headOffset);
        if (at[i] < 0) {
            insert.bindNull(15);
            insert.bindNull(16);
        } else {
            insert.bind(15, at[i]);
            insert.bind(16, e->oldHead.size());
        }
        ok = insert.run();
        e->id = sqlite3_last_insert_rowid(m_db);
    }
    if (!ok) {
        step("ROLLBACK");
        return false;
    }
    return step("COMMIT");
}

std::int64_t UndoJournal::AddMoveList(std::int64_t batch,
                                      const std::vector<std::pair<QString, QString>>& moves,
                                      const std::vector<FileStamp>& stamps)
{
    if (!m_db || moves.empty())
        return 0;
    // The list goes to the batch's bytes file before the row that points at it.
    const QByteArray packed = PackMoveList(moves, stamps);
    const std::int64_t at = m_bytes->Append(batch, {&packed});
    if (at < 0) {
        m_error = QString("The undo journal cannot write into %1.").arg(m_bytes->folder());
        return 0;
    }
    if (!step("BEGIN IMMEDIATE"))
        return 0;
    // The ids are reserved in the entries' own sequence, so they never meet a row's id and
    // keep the order the changes were recorded in.
    std::int64_t last = 0;
    {
        Statement reserved(prepared("SELECT max(coalesce((SELECT seq FROM sqlite_sequence"
                                    " WHERE name = 'entries'), 0), coalesce((SELECT max(id)"
                                    " FROM entries), 0), coalesce((SELECT max(first_entry +"
                                    " count - 1) FROM move_lists), 0))"));
        if (reserved.step())
            last = reserved.integer(0);
    }
    const std::int64_t first = last + 1;
    const std::int64_t end = first + std::int64_t(moves.size()) - 1;
    bool ok = true;
    {
        Statement sequence(prepared("UPDATE sqlite_sequence SET seq = ? WHERE name = 'entries'"));
        sequence.bind(1, end);
        ok = sequence.run();
        if (ok && sqlite3_changes(m_db) == 0) {
            Statement begun(prepared("INSERT INTO sqlite_sequence(name, seq) VALUES('entries', ?)"));
            begun.bind(1, end);
            ok = begun.run();
        }
    }
    Statement insert(prepared("INSERT INTO move_lists(first_entry, batch, count, moves,"
                              " restamp_floor, moves_at, moves_length) VALUES(?, ?, ?, x'',"
                              " (SELECT coalesce(max(id), 0) FROM restamps), ?, ?)"));
    insert.bind(1, first);
    insert.bind(2, batch);
    insert.bind(3, std::int64_t(moves.size()));
    insert.bind(4, at);
    insert.bind(5, std::int64_t(packed.size()));
    ok = ok && insert.run();
    if (!ok) {
        step("ROLLBACK");
        return 0;
    }
    return step("COMMIT") ? first : 0;
}

void UndoJournal::SetStates(const std::vector<const Entry*>& entries,
                            const std::map<std::int64_t, std::vector<MoveMark>>& listed)
{
    if (!m_db || (entries.empty() && listed.empty()))
        return;
    step("BEGIN IMMEDIATE");
    writeStates(entries, listed);
    step("COMMIT");
}

void UndoJournal::writeStates(const std::vector<const Entry*>& entries,
                              const std::map<std::int64_t, std::vector<MoveMark>>& listed)
{
    // One packed mark row per list, and one per batch for the rows.
    for (const auto& [list, marks] : listed) {
        int failed = 0;
        for (const MoveMark& m : marks)
            failed += m.state == EntryState::Failed ? 1 : 0;
        addMarks(list, marks, failed);
    }
    std::map<std::int64_t, std::pair<std::vector<const Entry*>, int>> rows;
    for (const Entry* e : entries) {
        auto& [done, failed] = rows[e->batch];
        done.push_back(e);
        failed += e->state == EntryState::Failed ? 1 : 0;
    }
    Statement insert(prepared("INSERT INTO done_marks(batch, marks, failed) VALUES(?, ?, ?)"));
    for (const auto& [batch, done] : rows) {
        insert.bind(1, batch);
        insert.bindBlob(2, PackDoneMarks(done.first));
        insert.bind(3, done.second);
        insert.run();
    }
}

void UndoJournal::addMarks(std::int64_t list, const std::vector<MoveMark>& marks, int failed)
{
    Statement insert(prepared("INSERT INTO move_marks(list, marks, failed) VALUES(?, ?, ?)"));
    insert.bind(1, list);
    insert.bindBlob(2, PackMarks(marks));
    insert.bind(3, failed);
    insert.run();
}

std::vector<BatchInfo> UndoJournal::Batches() const
{
    std::vector<BatchInfo> out;
    if (!m_db)
        return out;
    // A batch not finished (cut off, or still being recorded) is counted from its changes.
    static const std::string sql =
        std::string("SELECT b.id, b.caption, b.started, b.finished, b.undone,"
                    " CASE WHEN b.files IS NULL THEN ") +
        kFilesOfBatch + " ELSE b.files END, CASE WHEN b.kept_bytes IS NULL THEN " +
        kBytesOfBatch + " ELSE b.kept_bytes END FROM batches b ORDER BY b.id";
    Statement select(prepared(sql.c_str()));
    while (select.step())
        out.push_back({select.integer(0), select.text(1), select.integer(2), select.integer(3),
                       select.integer(4) != 0, int(select.integer(5)), select.integer(6)});
    return out;
}

std::optional<BatchInfo> UndoJournal::Batch(std::int64_t id) const
{
    for (const BatchInfo& b : Batches())
        if (b.id == id)
            return b;
    return std::nullopt;
}

std::optional<BatchInfo> UndoJournal::LastBatch() const
{
    const std::vector<BatchInfo> all = Batches();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (!it->undone && it->files > 0)
            return *it;
    return std::nullopt;
}

std::vector<Entry> UndoJournal::Entries(std::int64_t batch) const
{
    std::vector<Entry> out;
    if (!m_db)
        return out;
    // Rows of the layouts before bytes files hold their old tag bytes themselves (or in
    // entry_bytes); the order made is settled below, once the done marks are read.
    Statement select(prepared("SELECT id, kind, path, new_path, state, before_size, before_mtime,"
                              " before_inode, after_size, after_mtime, after_inode,"
                              " coalesce(b.old_head, e.old_head), coalesce(b.old_tail, e.old_tail),"
                              " new_head, new_tail, old_head_size, head_offset, done_order,"
                              " bytes_at, head_bytes, kept"
                              " FROM entries e LEFT JOIN entry_bytes b ON b.entry = e.id"
                              " WHERE batch = ? ORDER BY id"));
    select.bind(1, batch);
    while (select.step()) {
        Entry e;
        e.id = select.integer(0);
        e.batch = batch;
        e.kind = ChangeKind(select.integer(1));
        e.path = select.path(2);
        e.newPath = select.path(3);
        e.state = EntryState(select.integer(4));
        e.before = {select.integer(5), select.integer(6), std::uint64_t(select.integer(7))};
        e.after = {select.integer(8), select.integer(9), std::uint64_t(select.integer(10))};
        e.oldHead = select.blob(11);
        e.oldTail = select.blob(12);
        e.newHeadSize = select.integer(13);
        e.newTailSize = select.integer(14);
        e.oldHeadSize = select.integer(15);
        e.headOffset = select.integer(16);
        e.doneOrder = select.integer(17);
        if (sqlite3_column_type(select.handle(), 18) != SQLITE_NULL) {
            const std::int64_t at = select.integer(18), head = select.integer(19),
                               kept = select.integer(20);
            // Bytes that are gone (a bytes file removed by hand) leave nothing to undo from.
            if (!m_bytes->Read(batch, at, head, e.oldHead) ||
                !m_bytes->Read(batch, at + head, kept - head, e.oldTail)) {
                e.oldHead.clear();
                e.oldTail.clear();
                e.before = {};
            }
        }
        out.push_back(std::move(e));
    }
    applyDoneMarks(batch, out);
    addListedMoves(batch, out);
    applyRestamps(batch, out);
    // Made changes in the order they were made, then the rest in the order recorded.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
        const bool aMade = a.doneOrder != 0, bMade = b.doneOrder != 0;
        if (aMade != bMade)
            return aMade;
        if (a.doneOrder != b.doneOrder)
            return a.doneOrder < b.doneOrder;
        return a.id < b.id;
    });
    return out;
}

void UndoJournal::applyDoneMarks(std::int64_t batch, std::vector<Entry>& out) const
{
    std::unordered_map<std::int64_t, Entry*> byId;
    byId.reserve(out.size());
    for (Entry& e : out)
        byId.emplace(e.id, &e);
    Statement select(prepared("SELECT marks FROM done_marks WHERE batch = ? ORDER BY id"));
    select.bind(1, batch);
    while (select.step())
        for (const Entry& mark : UnpackDoneMarks(select.blob(0))) {
            const auto found = byId.find(mark.id);
            // An undone entry says so in its own row.
            if (found == byId.end() || found->second->state == EntryState::Undone)
                continue;
            Entry& e = *found->second;
            e.state = mark.state;
            e.doneOrder = mark.doneOrder;
            e.after = mark.after;
            if (!mark.newPath.isEmpty())
                e.newPath = mark.newPath;
        }
}

void UndoJournal::addListedMoves(std::int64_t batch, std::vector<Entry>& out) const
{
    Statement lists(prepared("SELECT first_entry, moves, moves_at, moves_length FROM move_lists"
                             " WHERE batch = ? ORDER BY first_entry"));
    lists.bind(1, batch);
    while (lists.step()) {
        const std::int64_t first = lists.integer(0);
        std::vector<Entry> moves;
        if (sqlite3_column_type(lists.handle(), 2) == SQLITE_NULL) {
            moves = UnpackLocalMoveList(lists.blob(1), first, batch);
        } else {
            QByteArray packed;
            if (m_bytes->Read(batch, lists.integer(2), lists.integer(3), packed))
                moves = UnpackMoveList(packed, first, batch);
            // A list whose bytes file is gone (removed by hand) leaves its moves unknown: one
            // entry without a new path stands for them and names the file (see undoMove).
            if (moves.empty()) {
                Entry lost;
                lost.id = lost.list = first;
                lost.batch = batch;
                lost.kind = ChangeKind::Move;
                lost.path = m_bytes->fileOf(batch);
                lost.state = EntryState::Done;
                out.push_back(std::move(lost));
                continue;
            }
        }
        Statement marked(prepared("SELECT marks FROM move_marks WHERE list = ? ORDER BY id"));
        marked.bind(1, first);
        while (marked.step())
            for (const MoveMark& m : UnpackMarks(marked.blob(0))) {
                if (m.index >= moves.size())
                    continue;
                Entry& e = moves[m.index];
                e.state = m.state;
                if (m.doneOrder != 0)
                    e.doneOrder = m.doneOrder;
                if (m.state == EntryState::Done)
                    e.after = e.before;
            }
        for (Entry& e : moves)
            out.push_back(std::move(e));
    }
}

void UndoJournal::applyRestamps(std::int64_t batch, std::vector<Entry>& out) const
{
    // The last restamp each change was recorded after: the batch's, or its move list's.
    std::int64_t batchFloor = 0;
    {
        Statement floor(prepared("SELECT restamp_floor FROM batches WHERE id = ?"));
        floor.bind(1, batch);
        if (floor.step())
            batchFloor = floor.integer(0);
    }
    std::map<std::int64_t, std::int64_t> listFloors;
    {
        Statement floors(prepared("SELECT first_entry, restamp_floor FROM move_lists"
                                  " WHERE batch = ?"));
        floors.bind(1, batch);
        while (floors.step())
            listFloors[floors.integer(0)] = floors.integer(1);
    }
    std::int64_t lowest = batchFloor;
    for (const auto& [list, floor] : listFloors)
        lowest = std::min(lowest, floor);
    // Undos since then that put a file back with a new stamp, in the order made.
    struct Restamped
    {
        std::int64_t id;
        FileStamp was, now;
    };
    std::unordered_map<QString, std::vector<Restamped>> restamps;
    Statement select(prepared("SELECT id, path, was_size, was_mtime, was_inode, now_size,"
                              " now_mtime, now_inode FROM restamps WHERE id > ? ORDER BY id"));
    select.bind(1, lowest);
    while (select.step())
        restamps[select.path(1)].push_back(
            {select.integer(0),
             {select.integer(2), select.integer(3), std::uint64_t(select.integer(4))},
             {select.integer(5), select.integer(6), std::uint64_t(select.integer(7))}});
    if (restamps.empty())
        return;
    for (Entry& e : out) {
        if (e.state != EntryState::Done)
            continue;
        const auto found = restamps.find(e.kind == ChangeKind::Tags ? e.path : e.newPath);
        if (found == restamps.end())
            continue;
        const auto listed = listFloors.find(e.list);
        const std::int64_t floor =
            e.list != 0 && listed != listFloors.end() ? listed->second : batchFloor;
        for (const Restamped& r : found->second)
            if (r.id > floor && e.after == r.was)
                e.after = r.now;
    }
}

void UndoJournal::MarkUndone(std::int64_t batch)
{
    if (!m_db)
        return;
    Statement update(prepared("UPDATE batches SET undone = 1 WHERE id = ?"));
    update.bind(1, batch);
    update.run();
}

void UndoJournal::MarkEntryUndone(std::int64_t entry)
{
    if (!m_db)
        return;
    Statement update(prepared("UPDATE entries SET state = 3 WHERE id = ?"));
    update.bind(1, entry);
    update.run();
    if (sqlite3_changes(m_db) > 0)
        return;
    Statement list(prepared("SELECT first_entry FROM move_lists WHERE first_entry <= ?"
                            " AND first_entry + count > ?"));
    list.bind(1, entry);
    list.bind(2, entry);
    if (!list.step())
        return;
    const std::int64_t first = list.integer(0);
    addMarks(first, {{std::uint32_t(entry - first), EntryState::Undone, 0}}, 0);
}

void UndoJournal::Restamp(const QString& path, const FileStamp& was, const FileStamp& now)
{
    if (!m_db || !was.exists())
        return;
    Statement insert(prepared("INSERT INTO restamps(path, was_size, was_mtime, was_inode,"
                              " now_size, now_mtime, now_inode) VALUES(?, ?, ?, ?, ?, ?, ?)"));
    insert.bindPath(1, path);
    insert.bind(2, was.size);
    insert.bind(3, was.modified);
    insert.bind(4, std::int64_t(was.inode));
    insert.bind(5, now.size);
    insert.bind(6, now.modified);
    insert.bind(7, std::int64_t(now.inode));
    insert.run();
}

void UndoJournal::Trim(const JournalCap& cap, std::int64_t keep)
{
    if (!m_db)
        return;
    std::vector<BatchInfo> all = Batches();
    std::int64_t total = 0;
    for (const BatchInfo& b : all)
        total += b.bytes;
    std::size_t count = all.size();
    std::vector<std::int64_t> drop;
    for (const BatchInfo& b : all) {
        if (b.id == keep)
            continue;
        if (count <= std::size_t(std::max(cap.batches, 0)) && total <= cap.bytes)
            break;
        drop.push_back(b.id);
        total -= b.bytes;
        --count;
    }
    if (drop.empty())
        return;
    step("BEGIN IMMEDIATE");
    Statement remove(prepared("DELETE FROM batches WHERE id = ?"));
    for (std::int64_t id : drop) {
        remove.bind(1, id);
        remove.run();
    }
    // Restamps older than every batch and list left are read by none.
    exec("DELETE FROM restamps WHERE id <= min(coalesce((SELECT min(restamp_floor) FROM batches),"
         " (SELECT max(id) FROM restamps)), coalesce((SELECT min(restamp_floor) FROM move_lists),"
         " (SELECT max(id) FROM restamps)))");
    if (!step("COMMIT"))
        return;
    for (std::int64_t id : drop)
        m_bytes->Remove(id);
}

Result UndoJournal::Clear()
{
    if (!m_db)
        return Result::failure(m_error);
    if (!exec("DELETE FROM batches") || !exec("DELETE FROM restamps"))
        return Result::failure(m_error);
    m_bytes->RemoveAll();
    if (!exec("VACUUM"))
        return Result::failure(m_error);
    return {};
}


} // namespace journal
