/*
 * Puts the files of one batch back as they were. UndoBatch walks the batch's entries from the last
 * to the first and hands each to an Undoer, which compares the file's present stamp with the
 * recorded one before it changes anything. Tag restores that leave the head's length alone are
 * gathered and written by flush under one save record; moves, copies, trashed files and full
 * rewrites flush that group first. Outcomes are counted in the UndoReport, and an entry is marked
 * undone in the journal only once it is restored.
 */
#include "base/journal/undo/journal_undo.h"

#include "base/files/local_path.h"
#include "base/settings/reg_object.h"
#include "tags/file/file_access.h"
#include "tags/file/safe_rewrite.h"
#include "tags/file/save_intent.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace journal {
namespace {

// In-place restores are written under one shared save record, then synced together.
constexpr std::size_t kGroupSize = 256;

QString changedText(const QString& file)
{
    return QString("%1 was changed after the batch; it was left as it is.").arg(file);
}

ByteVector bytesOf(const QByteArray& a)
{
    return ByteVector(reinterpret_cast<const std::uint8_t*>(a.constData()),
                      reinterpret_cast<const std::uint8_t*>(a.constData()) + a.size());
}

// Uses lstat, so a symbolic link counts as holding the name even when its target is missing.
bool exists(const QString& path)
{
    struct stat st {};
    return ::lstat(LocalPath(path).c_str(), &st) == 0;
}

// Copies a file to a name that must not exist, with its mode and times, synced; the partial
// copy is removed on failure.
Result copyNoReplace(const QString& from, const QString& to)
{
    const std::string src = LocalPath(from), dst = LocalPath(to);
    const int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || ::fstat(in, &st) != 0) {
        if (in >= 0)
            ::close(in);
        return Result::failure(QString("Cannot read %1: %2").arg(from, QString::fromStdString(systemErrorText())));
    }
    // O_EXCL makes this fail when the name is taken. That case returns before the unlink further
    // down, so a file already there is never removed as if it were a partial copy.
    const int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        ::close(in);
        return Result::failure(QString("Cannot create %1: %2").arg(to, QString::fromStdString(systemErrorText())));
    }
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0 || ::write(out, buffer.data(), std::size_t(n)) != n) {
            ok = false;
            break;
        }
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // The times are set after the last write, which would otherwise change them again. The fsync
    // matters to moveNoReplace, which removes the source once this function succeeds.
    ok = ok && ::futimens(out, times) == 0 && ::fsync(out) == 0;
    // Taken before the close and unlink calls, which can overwrite errno.
    const QString why = QString::fromStdString(systemErrorText());
    ::close(out);
    ::close(in);
    if (!ok) {
        ::unlink(dst.c_str());
        return Result::failure(QString("Cannot copy %1 to %2: %3").arg(from, to, why));
    }
    return {};
}

// Moves a file back without ever replacing one: a rename, or across file systems a copy that
// is complete before the source goes.
Result moveNoReplace(const QString& from, const QString& to)
{
    // The folder the file came from may have been removed since the batch.
    QDir().mkpath(QFileInfo(to).absolutePath());
    const std::string src = LocalPath(from), dst = LocalPath(to);
    // The flag makes the check for an existing target and the rename one step, so a file created
    // in between is not replaced.
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // The kernel or file system may not support the flag. A hard link also refuses an existing
    // name, so it keeps the same promise; if it fails, the tests below judge the errno it left.
    if (errno == EINVAL || errno == ENOSYS) {
        if (::link(src.c_str(), dst.c_str()) == 0) {
            ::unlink(src.c_str());
            return {};
        }
    }
    if (errno == EEXIST)
        return Result::failure(QString("%1 cannot go back to %2: a file of that name exists.")
                                   .arg(from, to));
    if (errno != EXDEV)
        return Result::failure(QString("Cannot move %1 back to %2: %3")
                                   .arg(from, to, QString::fromStdString(systemErrorText())));
    if (Result copied = copyNoReplace(from, to); !copied)
        return copied;
    // The file is now under both names. This is reported as a failure, so the entry is not marked
    // undone.
    if (::unlink(src.c_str()) != 0)
        return Result::failure(QString("%1 was copied back to %2 but could not be removed: %3")
                                   .arg(from, to, QString::fromStdString(systemErrorText())));
    return {};
}

// An in-place restore of one file's tag bytes, prepared: its record and what to write.
struct InPlace {
    // Points into the entries vector of UndoBatch, which outlives the Undoer.
    const Entry* entry = nullptr;
    SaveIntent intent;
    // Offsets in the file and the old bytes to put there.
    std::vector<std::pair<std::int64_t, ByteVector>> writes;
    // Open from undoTags until flush closes it; the struct has no destructor to do so.
    int fd = -1;
    // Set once all writes and any truncation have succeeded; flush reports only these files as
    // restored.
    bool written = false;
};

class Undoer
{
public:
    Undoer(UndoJournal& journal, UndoReport& report) : m_journal(journal), m_report(report)
    {
        TRegObject settings;
        m_recordFolder = LocalPath(settings.GetCacheDir());
        QDir().mkpath(settings.GetCacheDir());
    }
    // Writes the last group, which is usually not full. UndoBatch therefore ends the Undoer's
    // scope before it calls EndWork.
    ~Undoer() { flush(); }

    void undo(const Entry& e)
    {
        // A failed change left nothing to undo, and an undone one is already back; neither gets a
        // line in the report.
        if (e.state == EntryState::Failed || e.state == EntryState::Undone)
            return;
        if (e.kind == ChangeKind::Tags) {
            undoTags(e);
            return;
        }
        // Queued tag restores look up their file by path when they finish, so they must be done
        // before a move or removal changes what is at that path.
        flush();
        switch (e.kind) {
        case ChangeKind::Move:
            undoMove(e);
            break;
        case ChangeKind::Copy:
            undoCopy(e);
            break;
        case ChangeKind::Trash:
            undoTrash(e);
            break;
        default:
            break;
        }
    }

    void flush();

private:
    // The counter is passed as a member pointer, so that a result and its count are always added
    // together.
    void add(const QString& file, Result r, int UndoReport::*counter)
    {
        ++(m_report.*counter);
        m_report.results.push_back({file, std::move(r), false});
    }
    // The entry is done with; the file at e.path is as it was before the change.
    void restored(const Entry& e)
    {
        // Undoing a copy removes the file at newPath, so that is the name to report; the source at
        // e.path was not touched, and needs no new stamp.
        add(e.kind == ChangeKind::Copy ? e.newPath : e.path, {}, &UndoReport::restored);
        m_journal.MarkEntryUndone(e.id);
        if (e.kind != ChangeKind::Copy)
            m_journal.Restamp(e.path, e.before, FileStamp::Of(e.path));
    }
    // For files left alone because they are not in the state the batch left them in; failed is for
    // those that could not be put back.
    void skipped(const QString& file, const QString& why)
    {
        add(file, Result::failure(why), &UndoReport::skipped);
    }
    void failed(const QString& file, const Result& why)
    {
        add(file, why, &UndoReport::failed);
    }
    // Counts as a success with a note: the change was planned but never happened, so the file
    // needs nothing.
    void unreached(const QString& file)
    {
        Result r;
        r.note(QString("%1 was not changed by the batch.").arg(file));
        add(file, r, &UndoReport::unreached);
    }

    void undoMove(const Entry& e);
    void undoCopy(const Entry& e);
    void undoTrash(const Entry& e);
    void undoTags(const Entry& e);
    void rewriteTags(const Entry& e, const FileStamp& now);

    UndoJournal& m_journal;
    UndoReport& m_report;
    std::string m_recordFolder;
    std::vector<InPlace> m_group;
    std::set<QString> m_groupFiles;
};

void Undoer::undoMove(const Entry& e)
{
    // Without a new name there is nothing to look for. As the message shows, e.path then names the
    // place where the renames are kept, not a renamed file.
    if (e.newPath.isEmpty()) {
        failed(e.path, Result::failure(QString("The names of renames kept in %1 cannot be read; "
                                               "those renames cannot be undone.")
                                           .arg(e.path)));
        return;
    }
    const FileStamp now = FileStamp::Of(e.newPath);
    if (e.state == EntryState::Planned) {
        // Cut off: moved when the old name is gone and the new one holds the same file.
        if (exists(e.path) || !now.exists()) {
            unreached(e.path);
            return;
        }
        // A planned entry has no stamp from after the change, so the one from before is used. The
        // inode is left out: a file with the same size and time is accepted even if it has another
        // inode.
        if (now.size != e.before.size || now.modified != e.before.modified) {
            skipped(e.newPath, changedText(e.newPath));
            return;
        }
    } else if (!(now == e.after)) {
        // A finished move needs the stamp recorded after it; the text tells a changed file from a
        // missing one.
        skipped(e.newPath, now.exists() ? changedText(e.newPath)
                                        : QString("%1 no longer exists.").arg(e.newPath));
        return;
    }
    if (Result back = moveNoReplace(e.newPath, e.path); back)
        restored(e);
    else
        failed(e.newPath, back);
}

void Undoer::undoCopy(const Entry& e)
{
    const FileStamp now = FileStamp::Of(e.newPath);
    if (e.state == EntryState::Planned) {
        // A copy cut off removes its partial file itself; a finished one is not told apart
        // from a file put there since, so it stays.
        skipped(e.newPath, QString("The copy %1 was cut off; it was left as it is.").arg(e.newPath));
        return;
    }
    // This is the only guard before the file is deleted: a copy edited or replaced since then no
    // longer matches and stays.
    if (!(now == e.after)) {
        skipped(e.newPath, now.exists() ? changedText(e.newPath)
                                        : QString("%1 no longer exists.").arg(e.newPath));
        return;
    }
    if (::unlink(LocalPath(e.newPath).c_str()) == 0)
        restored(e);
    else
        failed(e.newPath, Result::failure(QString("Cannot remove the copy %1: %2")
                                              .arg(e.newPath, QString::fromStdString(systemErrorText()))));
}

void Undoer::undoTrash(const Entry& e)
{
    // The name in the trash is known only once the change is finished, so a planned entry cannot
    // be followed there. What can be told is whether the file ever left its old place.
    if (e.state == EntryState::Planned || e.newPath.isEmpty()) {
        if (exists(e.path))
            unreached(e.path);
        else
            skipped(e.path, QString("%1 went to the trash when the batch was cut off; restore it "
                                    "from the trash.").arg(e.path));
        return;
    }
    const FileStamp now = FileStamp::Of(e.newPath);
    if (!(now == e.after)) {
        skipped(e.path, now.exists() ? changedText(e.newPath)
                                     : QString("%1 is no longer in the trash.").arg(e.path));
        return;
    }
    Result back = moveNoReplace(e.newPath, e.path);
    if (!back) {
        failed(e.path, back);
        return;
    }
    // The trash's record of the file goes with it: info/<name>.trashinfo beside files/.
    const QFileInfo inTrash(e.newPath);
    // For files/a.mp3 this removes info/a.mp3.trashinfo. It runs only once the file is back, and
    // its result is not checked, so a missing record does not spoil the undo.
    QFile::remove(inTrash.dir().absolutePath() + "/../info/" + inTrash.fileName() + ".trashinfo");
    restored(e);
}

void Undoer::undoTags(const Entry& e)
{
    // The stamp and bytes used below are read from disk, so a restore of the same file still
    // waiting in the group has to be written before they are taken.
    if (m_groupFiles.count(e.path))
        flush(); // the newer change of this file goes first
    const std::string path = LocalPath(e.path);
    if (e.state == EntryState::Planned) {
        // A save cut off is finished or undone first, then the file is judged.
        RecoverInterruptedSaves(folderOf(canonicalPath(path)));
    }
    // Must follow the recovery above, which can itself change the file.
    const FileStamp now = FileStamp::Of(e.path);
    // RecordTagWrites clears the before stamp when it cannot read the old bytes, so a missing
    // stamp means there is nothing to write back.
    if (!e.before.exists()) {
        failed(e.path, Result::failure(
                           QString("The old tags of %1 could not be kept; they cannot be put back.")
                               .arg(e.path)));
        return;
    }
    if (e.state == EntryState::Planned) {
        if (now == e.before) {
            unreached(e.path);
            return;
        }
        // The size the finished write would have left. A file of 1000 bytes whose 100-byte head
        // became 300 and whose 128-byte tail was dropped gives 1000 - 100 - 128 + 300 + 0 = 1072.
        // It uses oldHeadSize, since oldHead may hold only the span that differs.
        const std::int64_t expected = e.before.size - e.oldHeadSize - e.oldTail.size() +
                                      e.newHeadSize + e.newTailSize;
        if (now.size != expected || now.modified < e.before.modified) {
            skipped(e.path, changedText(e.path));
            return;
        }
    } else if (!(now == e.after)) {
        skipped(e.path, now.exists() ? changedText(e.path)
                                     : QString("%1 no longer exists.").arg(e.path));
        return;
    }
    // The new head and tail must both fit in the file, or the offsets and lengths worked out from
    // them below would overlap or go negative.
    if (now.size < e.newHeadSize + e.newTailSize) {
        skipped(e.path, changedText(e.path));
        return;
    }
    // A head of another length moves everything after it, so the file has to be rebuilt. With
    // equal lengths the old bytes can be written over the new ones.
    if (e.oldHeadSize != e.newHeadSize) {
        flush();
        rewriteTags(e, now);
        return;
    }
    InPlace p;
    p.entry = &e;
    p.fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct stat st {};
    if (p.fd < 0 || ::fstat(p.fd, &st) != 0) {
        if (p.fd >= 0)
            ::close(p.fd);
        failed(e.path, Result::failure(QString("Cannot write %1: %2")
                                           .arg(e.path, QString::fromStdString(systemErrorText()))));
        return;
    }
    SaveIntent& intent = p.intent;
    intent.kind = SaveIntent::Kind::RestoreBytes;
    // The target is held by its resolved path together with the device and inode of the file
    // opened here.
    intent.target = canonicalPath(path);
    intent.device = st.st_dev;
    intent.inode = st.st_ino;
    intent.oldSize = now.size;
    // Only the tail can change the size here. In a file of 1000 bytes, a new tail of 128 over an
    // old one of 0 gives 872, and flush truncates; the other way round gives 1128, and the write
    // extends the file.
    intent.newSize = now.size - e.newTailSize + e.oldTail.size();
    // oldHead may be a trimmed span, so it goes to headOffset and not to the start of the file.
    // The tail goes where the new tail begins now.
    const std::pair<std::int64_t, const QByteArray*> parts[] = {
        {e.headOffset, &e.oldHead}, {now.size - e.newTailSize, &e.oldTail}};
    // How many bytes each part takes up in the file today. The head's span has the same length
    // before and after; the tail's can differ, so it comes from newTailSize.
    const std::int64_t currentLength[] = {e.oldHead.size(), e.newTailSize};
    for (int i = 0; i < 2; ++i) {
        SaveIntent::Region region;
        region.offset = parts[i].first;
        // Here oldBytes means what the file holds now, before this restore, and not the batch's
        // old tags.
        region.oldBytes.resize(std::size_t(currentLength[i]));
        if (!region.oldBytes.empty() &&
            ::pread(p.fd, region.oldBytes.data(), region.oldBytes.size(), region.offset) !=
                ssize_t(region.oldBytes.size())) {
            ::close(p.fd);
            failed(e.path, Result::failure(QString("Cannot read %1.").arg(e.path)));
            return;
        }
        ByteVector wanted = bytesOf(*parts[i].second);
        // A part that already matches needs no write. An empty old tail in place of a new one does
        // not match: it gives a region of length 0, and the truncation in flush does the work.
        if (wanted == region.oldBytes)
            continue;
        region.newHash = SaveIntent::Hash(wanted);
        region.newLength = std::uint32_t(wanted.size());
        intent.regions.push_back(std::move(region));
        p.writes.emplace_back(parts[i].first, std::move(wanted));
    }
    // The file already holds the old bytes, so it counts as restored without joining the group.
    if (p.writes.empty() && intent.newSize == intent.oldSize) {
        ::close(p.fd);
        restored(e);
        return;
    }
    // From here on the group owns the descriptor.
    m_groupFiles.insert(e.path);
    m_group.push_back(std::move(p));
    if (m_group.size() >= kGroupSize)
        flush();
}

void Undoer::rewriteTags(const Entry& e, const FileStamp& now)
{
    SafeRewrite rewrite(LocalPath(e.path));
    // Ties the rewrite to the stamp that undoTags has just judged.
    rewrite.expectUnchanged(now.size, now.modified, now.inode);
    // The head is whole here: RecordTagWrites trims it only when the new head is as long as the
    // old one.
    rewrite.addBytes(bytesOf(e.oldHead));
    // Keeps what lies between the new head and the new tail. With 1072 bytes, a new head of 300
    // and no new tail, 772 bytes are kept from offset 300; an old head of 100 and an old tail of
    // 128 bring the file back to 1000.
    rewrite.addOriginalRange(e.newHeadSize, now.size - e.newHeadSize - e.newTailSize);
    rewrite.addBytes(bytesOf(e.oldTail));
    if (Status done = rewrite.commit(); done)
        restored(e);
    else
        failed(e.path, Result::from(done));
}

void Undoer::flush()
{
    if (m_group.empty())
        return;
    std::vector<SaveIntent> intents;
    for (const InPlace& p : m_group)
        intents.push_back(p.intent);
    Status recordError;
    // Written before the first file is touched. Without the record no file of the group is
    // changed, and each one is reported as failed.
    auto record = IntentRecord::Write(m_recordFolder, std::string(), intents, recordError);
    for (InPlace& p : m_group) {
        const QString& file = p.entry->path;
        if (!record) {
            failed(file, Result::from(recordError));
            ::close(p.fd);
            continue;
        }
        Status written;
        // After one write fails, the remaining ones for this file are skipped.
        for (const auto& [offset, bytes] : p.writes)
            if (written)
                written = writeAllAt(p.fd, offset, bytes);
        // Only a shrinking file is cut, and only after its writes succeeded; a growing one was
        // extended by writing past its end.
        if (written && p.intent.newSize < p.intent.oldSize &&
            ::ftruncate(p.fd, p.intent.newSize) != 0)
            written = Status::failure(systemErrorText());
        if (!written) {
            // Only this file is taken back; the others in the group carry on.
            p.intent.Undo();
            failed(file, Result::failure(QString("Cannot write %1: %2")
                                             .arg(file, QString::fromStdString(written.message()))));
        } else {
            p.written = true;
        }
    }
    // One sync for the group's file system before the record goes.
    if (record && ::syncfs(m_group.front().fd) != 0)
        for (InPlace& p : m_group)
            ::fsync(p.fd);
    // A second pass, so that entries are marked undone after the sync above and not while the
    // group is still being written.
    for (InPlace& p : m_group) {
        ::close(p.fd);
        if (p.written)
            restored(*p.entry);
    }
    // The group's marks reach the journal together.
    m_journal.EndWork();
    // Opens a new round of work for the entries still to come, and leaves one open for the EndWork
    // in UndoBatch to close.
    m_journal.BeginWork();
    m_group.clear();
    m_groupFiles.clear();
}

} // namespace

QString UndoReport::summary() const
{
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    // Both values go into a single arg call, so a percent sign followed by a digit in the caption
    // is not taken for a placeholder. The restored count is shown even when it is 0; the others
    // appear only when they are not.
    QString text = QString("Undid \"%1\": %2 restored").arg(batch.caption, en.toString(restored));
    if (skipped)
        text += QString(", %1 skipped").arg(en.toString(skipped));
    if (failed)
        text += QString(", %1 failed").arg(en.toString(failed));
    if (unreached)
        text += QString(", %1 not reached by the batch").arg(en.toString(unreached));
    return text + ".";
}

Result UndoBatch(UndoJournal& journal, std::int64_t batch, BatchProgress& progress,
                 UndoReport& report)
{
    report = {};
    if (!journal.isOpen())
        return Result::failure(journal.error());
    // Batch 0 stands for the latest one in the journal.
    std::optional<BatchInfo> info = batch == 0 ? journal.LastBatch() : journal.Batch(batch);
    if (!info)
        return Result::failure(batch == 0 ? QString("There is nothing to undo.")
                                          : QString("There is no batch %1 in the undo journal.")
                                                .arg(batch));
    if (info->undone)
        return Result::failure(
            QString("The batch \"%1\" has already been undone.").arg(info->caption));
    report.batch = *info;
    const std::vector<Entry> entries = journal.Entries(info->id);
    progress.SetCommand("Undo " + info->caption);
    const int total = int(entries.size());
    progress.SetMaximum(total);
    journal.BeginWork();
    {
        Undoer undoer(journal, report);
        // A stop is noticed between entries. Tag restores already queued are still written when
        // the Undoer goes out of scope.
        for (int i = 0; i < total && !progress.StopRequested(); ++i) {
            progress.StepFile(i + 1, total);
            // Counts down from the end: of three entries, 2 goes first, then 1, then 0. A file
            // renamed from a to b and then to c has to go back to b before it can go back to a.
            undoer.undo(entries[std::size_t(total - 1 - i)]);
        }
    }
    journal.EndWork();
    // Stopped half way, the batch stays: undoing it again skips what was restored, as changed.
    if (!progress.StopRequested())
        journal.MarkUndone(info->id);
    // Skipped and failed files do not make the call itself fail; callers find them in the report.
    return {};
}

} // namespace journal
