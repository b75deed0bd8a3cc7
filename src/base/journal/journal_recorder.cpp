#include "base/journal/journal_recorder.h"

#include "base/journal/batch_bytes.h"
#include "base/journal/expected_moves.h"

#include "base/files/local_path.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"

#include <QHashFunctions>
#include <QLocale>

#include <array>
#include <map>
#include <unordered_map>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace journal {
namespace {

constexpr int kKinds = 5;

// The renames of an ExpectedMoves scope not taken yet by RecordMove, in the order planned.
struct Expected {
    std::vector<std::pair<QString, QString>> moves;
    std::vector<PendingChange> changes;
    // Renames are mostly made in the order planned: the next one is looked at first, and the
    // others by their from path (a batch renames a file once) only when that fails.
    std::size_t next = 0;
    std::unordered_map<QString, std::size_t> byFrom;

    PendingChange take(const QString& from, const QString& to)
    {
        std::size_t at = next;
        if (at >= moves.size() || moves[at].first != from || !changes[at].recorded()) {
            if (byFrom.empty())
                for (std::size_t i = 0; i < moves.size(); ++i)
                    byFrom.emplace(moves[i].first, i);
            const auto found = byFrom.find(from);
            if (found == byFrom.end())
                return {};
            at = found->second;
        }
        if (moves[at].second != to)
            return {};
        next = at + 1;
        return std::move(changes[at]);
    }
};

// The process's recording state; one batch at a time, shared by all threads.
struct Recording {
    std::recursive_mutex mutex;
    std::unique_ptr<UndoJournal> journal;
    QString problem;
    std::int64_t batch = 0;
    int depth = 0;
    QString label;
    std::array<int, kKinds> counts{};
    // Done marks not yet written: a change left planned by a crash is judged from the file, so
    // they can wait for a group (trash and copies are written at once: see Finish). Changes
    // kept in rows, and listed moves by their list.
    std::vector<Entry> unwritten;
    std::map<std::int64_t, std::vector<MoveMark>> unwrittenMarks;
    std::size_t unwrittenMarkCount = 0;
    // Recording is off for this batch ("Undo Batches" 0): the settings are read once a batch.
    bool off = false;
    std::int64_t doneCounter = 0; // the order changes are made in, within the batch
    // Moves recorded ahead by the ExpectedMoves scope open (one at a time).
    std::unique_ptr<Expected> expected;
};

// Marks of changes in rows are written by the group, and those of listed moves (a few bytes
// each) by larger groups.
constexpr std::size_t kDoneGroup = 256;
constexpr std::size_t kMarkGroup = 2048;

void writeDoneMarks(Recording& r)
{
    if (r.unwritten.empty() && r.unwrittenMarks.empty())
        return;
    std::vector<const Entry*> entries;
    for (const Entry& e : r.unwritten)
        entries.push_back(&e);
    if (r.journal)
        r.journal->SetStates(entries, r.unwrittenMarks);
    r.unwritten.clear();
    r.unwrittenMarks.clear();
    r.unwrittenMarkCount = 0;
}

Recording& recording()
{
    static Recording r;
    return r;
}

QString countText(int n)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(n);
}

QString captionOf(const std::array<int, kKinds>& counts, const QString& label)
{
    int total = 0, kinds = 0, last = 0;
    for (int k = 1; k < kKinds; ++k)
        if (counts[std::size_t(k)] > 0) {
            total += counts[std::size_t(k)];
            ++kinds;
            last = k;
        }
    const QString files = countText(total) + (total == 1 ? " file" : " files");
    QString what;
    if (kinds != 1)
        what = "Change " + files;
    else if (ChangeKind(last) == ChangeKind::Tags)
        what = "Write tags of " + files;
    else if (ChangeKind(last) == ChangeKind::Move)
        what = "Rename or move " + files;
    else if (ChangeKind(last) == ChangeKind::Copy)
        what = "Copy " + files;
    else
        what = "Move " + files + " to the trash";
    return label.isEmpty() ? what : label + ": " + what;
}

UndoJournal* openJournal(Recording& r)
{
    const QString file = JournalFileName();
    if (!r.journal || r.journal->path() != file) {
        r.journal = std::make_unique<UndoJournal>(file);
        r.problem = r.journal->isOpen() ? QString() : r.journal->error();
    }
    return r.journal->isOpen() ? r.journal.get() : nullptr;
}

void beginBatch(Recording& r, const QString& label)
{
    if (r.depth++ > 0)
        return;
    r.label = label;
    r.counts = {};
    r.batch = 0; // made in the journal at the first change: commands that change nothing leave none
    r.off = false;
    r.doneCounter = 0;
}

void endBatch(Recording& r)
{
    if (--r.depth > 0)
        return;
    writeDoneMarks(r);
    if (r.journal && r.batch != 0) {
        r.journal->FinishBatch(r.batch, captionOf(r.counts, r.label));
        r.journal->Trim(CapFromSettings(), 0);
    }
    r.batch = 0;
}

// A batch opened for changes made outside any scope; closed when its last change is finished.
struct AutoBatch {
    AutoBatch()
    {
        std::lock_guard lock(recording().mutex);
        beginBatch(recording(), {});
    }
    ~AutoBatch()
    {
        std::lock_guard lock(recording().mutex);
        endBatch(recording());
    }
};

} // namespace

struct PendingState {
    Entry entry; // a change kept in a row
    // A listed move: its list's first id and its place in the list.
    std::int64_t list = 0;
    std::uint32_t index = 0;
    std::shared_ptr<AutoBatch> autoBatch;
    bool finished = false;
};

// The states of a move list's renames, made in one allocation; each PendingChange shares the
// block's ownership.
struct PendingStateBlock {
    std::shared_ptr<AutoBatch> autoBatch;
    std::vector<PendingState> states;
};

BatchScope::BatchScope(const QString& label)
{
    std::lock_guard lock(recording().mutex);
    beginBatch(recording(), label);
}

BatchScope::~BatchScope()
{
    std::lock_guard lock(recording().mutex);
    endBatch(recording());
}

namespace {

// The batch the next changes join, begun in the journal with the first of them; 0 when they
// are not recorded.
std::int64_t joinBatch(Recording& r)
{
    if (r.batch == 0 && !r.off) {
        r.off = CapFromSettings().batches == 0;
        UndoJournal* j = r.off ? nullptr : openJournal(r);
        r.batch = j ? j->BeginBatch(captionOf(r.counts, r.label)) : 0;
    }
    return r.batch;
}

std::vector<PendingChange> record(std::vector<Entry> entries)
{
    Recording& r = recording();
    std::lock_guard lock(r.mutex);
    std::shared_ptr<AutoBatch> autoBatch;
    if (r.depth == 0)
        autoBatch = std::make_shared<AutoBatch>();
    std::vector<PendingChange> out;
    if (joinBatch(r) == 0) {
        out.resize(entries.size());
        return out;
    }
    std::vector<std::shared_ptr<PendingState>> states;
    std::vector<Entry*> pointers;
    for (Entry& e : entries) {
        auto state = std::make_shared<PendingState>();
        state->entry = std::move(e);
        state->entry.batch = r.batch;
        state->autoBatch = autoBatch;
        pointers.push_back(&state->entry);
        states.push_back(std::move(state));
    }
    // Done marks waiting for a group go into the same transaction.
    std::vector<const Entry*> done;
    for (const Entry& e : r.unwritten)
        done.push_back(&e);
    const bool added = r.journal->AddEntries(pointers, done);
    if (added)
        r.unwritten.clear();
    if (!added) {
        r.problem = r.journal->error();
        out.resize(entries.size());
        return out;
    }
    for (auto& state : states) {
        r.counts[std::size_t(state->entry.kind)] += 1;
        out.emplace_back(std::move(state));
    }
    return out;
}

PendingChange recordOne(ChangeKind kind, const QString& path, const QString& newPath)
{
    Entry e;
    e.kind = kind;
    e.path = path;
    e.newPath = newPath;
    e.before = FileStamp::Of(path);
    std::vector<Entry> one;
    one.push_back(std::move(e));
    return std::move(record(std::move(one)).front());
}

// Marks the change made or failed, its mark waiting for the next group to be written.
void settle(Recording& r, PendingState& s, bool ok, const QString& newPath)
{
    s.finished = true;
    const std::int64_t order = ++r.doneCounter;
    const EntryState state = ok ? EntryState::Done : EntryState::Failed;
    if (s.list != 0) {
        // A rename keeps the file's stamp: a listed move needs no look at the file.
        r.unwrittenMarks[s.list].push_back({s.index, state, order});
        ++r.unwrittenMarkCount;
        return;
    }
    s.entry.doneOrder = order;
    if (!newPath.isEmpty())
        s.entry.newPath = newPath;
    s.entry.state = state;
    s.entry.after =
        FileStamp::Of(s.entry.kind == ChangeKind::Tags ? s.entry.path : s.entry.newPath);
    r.unwritten.push_back(s.entry);
}

bool groupFull(const Recording& r)
{
    return r.unwritten.size() >= kDoneGroup || r.unwrittenMarkCount >= kMarkGroup;
}

} // namespace

PendingChange::~PendingChange()
{
    // Dropped unfinished while the process goes on: the change was not made.
    if (m_state && !m_state->finished)
        Finish(false);
}

bool PendingChange::recorded() const
{
    return m_state != nullptr;
}

void PendingChange::Finish(bool ok, const QString& newPath)
{
    if (!m_state || m_state->finished)
        return;
    Recording& r = recording();
    std::lock_guard lock(r.mutex);
    settle(r, *m_state, ok, newPath);
    const ChangeKind kind = m_state->entry.kind;
    const bool atOnce =
        m_state->list == 0 && (kind == ChangeKind::Trash || kind == ChangeKind::Copy);
    if (atOnce || groupFull(r))
        writeDoneMarks(r);
    m_state->autoBatch.reset();
}

void FinishAll(std::vector<PendingChange>& changes, const std::vector<bool>& ok)
{
    Recording& r = recording();
    {
        std::lock_guard lock(r.mutex);
        for (std::size_t i = 0; i < changes.size(); ++i) {
            PendingState* s = changes[i].m_state.get();
            if (!s || s->finished)
                continue;
            settle(r, *s, i < ok.size() && ok[i], {});
        }
        if (groupFull(r))
            writeDoneMarks(r);
    }
    for (PendingChange& c : changes)
        if (c.m_state)
            c.m_state->autoBatch.reset();
}

PendingChange RecordMove(const QString& from, const QString& to)
{
    {
        Recording& r = recording();
        std::lock_guard lock(r.mutex);
        if (r.expected) {
            PendingChange change = r.expected->take(from, to);
            if (change.recorded())
                return change;
        }
    }
    return recordOne(ChangeKind::Move, from, to);
}

ExpectedMoves::ExpectedMoves(const std::vector<std::pair<QString, QString>>& moves)
    : ExpectedMoves(moves, {})
{
}

ExpectedMoves::ExpectedMoves(const std::vector<std::pair<QString, QString>>& moves,
                             const std::vector<FileStamp>& stamps)
{
    if (moves.empty())
        return;
    std::vector<FileStamp> before(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i)
        before[i] = i < stamps.size() && stamps[i].exists() ? stamps[i]
                                                            : FileStamp::Of(moves[i].first);
    Recording& r = recording();
    std::lock_guard lock(r.mutex);
    auto block = std::make_shared<PendingStateBlock>();
    if (r.depth == 0)
        block->autoBatch = std::make_shared<AutoBatch>();
    const std::int64_t batch = joinBatch(r);
    if (batch == 0)
        return;
    const std::int64_t first = r.journal->AddMoveList(batch, moves, before);
    if (first == 0) {
        r.problem = r.journal->error();
        return;
    }
    r.counts[std::size_t(ChangeKind::Move)] += int(moves.size());
    block->states.resize(moves.size());
    auto expected = std::make_unique<Expected>();
    expected->moves = moves;
    expected->changes.reserve(moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        PendingState& state = block->states[i];
        state.list = first;
        state.index = std::uint32_t(i);
        expected->changes.emplace_back(std::shared_ptr<PendingState>(block, &state));
    }
    r.expected = std::move(expected);
}

ExpectedMoves::~ExpectedMoves()
{
    std::unique_ptr<Expected> unused;
    {
        Recording& r = recording();
        std::lock_guard lock(r.mutex);
        unused.swap(r.expected);
    }
    // Dropped unfinished: marked failed.
}

PendingChange RecordCopy(const QString& from, const QString& to)
{
    return recordOne(ChangeKind::Copy, from, to);
}

PendingChange RecordTrash(const QString& path)
{
    return recordOne(ChangeKind::Trash, path, {});
}

namespace {

// Recording is off ("Undo Batches" 0) for the batch the next change joins.
bool recordingOff()
{
    Recording& r = recording();
    std::lock_guard lock(r.mutex);
    if (r.depth == 0)
        return CapFromSettings().batches == 0;
    if (r.batch == 0 && !r.off)
        r.off = CapFromSettings().batches == 0;
    return r.off;
}

} // namespace

std::vector<PendingChange> RecordTagWrites(const std::vector<TagWrite>& writes)
{
    // The old bytes are not read for nothing.
    if (recordingOff())
        return std::vector<PendingChange>(writes.size());
    std::vector<Entry> entries;
    for (const TagWrite& w : writes) {
        Entry e;
        e.kind = ChangeKind::Tags;
        e.path = w.path;
        e.newHeadSize = w.newHeadSize;
        e.newTailSize = w.newTailSize;
        e.oldHeadSize = w.oldHeadEnd;
        const int fd = ::open(LocalPath(w.path).c_str(), O_RDONLY | O_CLOEXEC);
        e.before = w.before.exists() ? w.before : FileStamp::Of(w.path);
        if (fd >= 0) {
            const bool read = ReadBytesAt(fd, 0, w.oldHeadEnd, e.oldHead) &&
                              ReadBytesAt(fd, w.oldTailStart, e.before.size - w.oldTailStart,
                                     e.oldTail);
            ::close(fd);
            if (!read)
                e.before = {}; // nothing to undo from: the entry is refused at undo
            if (read && w.newHead && std::int64_t(w.newHead->size()) == w.oldHeadEnd) {
                const char* old = e.oldHead.constData();
                const auto* now = reinterpret_cast<const char*>(w.newHead->data());
                qsizetype first = 0, last = e.oldHead.size();
                while (first < last && old[first] == now[first])
                    ++first;
                while (last > first && old[last - 1] == now[last - 1])
                    --last;
                e.headOffset = first;
                e.oldHead = e.oldHead.mid(first, last - first);
            }
        }
        entries.push_back(std::move(e));
    }
    return record(std::move(entries));
}

UndoJournal* ProcessJournal()
{
    Recording& r = recording();
    std::lock_guard lock(r.mutex);
    return openJournal(r);
}

QString JournalFileName()
{
    return GetProgramFolder() + "data/undo-journal.sqlite";
}

QString JournalProblem()
{
    std::lock_guard lock(recording().mutex);
    return recording().problem;
}

JournalCap CapFromSettings()
{
    TRegObject settings;
    JournalCap cap;
    cap.batches = std::max(0, settings.GetUndoJournalBatches());
    cap.bytes = std::int64_t(std::max(1, settings.GetUndoJournalMegabytes())) * 1024 * 1024;
    return cap;
}

} // namespace journal
