/*
 * Works out new file names from tags and renames a batch of files. Plan and FromNames fill the
 * steps and end in check(), which notes the steps that cannot move and stores in m_occupant which
 * batch file holds a step's target now. Perform relies on those notes and on m_occupant: it sorts
 * the moving steps into chains and cycles and renames them in an order that frees a name before it
 * is needed. It does not run check() again; a target that has appeared since is met by the rename
 * itself.
 */
#include "wizards/naming/rename_plan.h"

#include "base/files/folder_names.h"
#include "base/files/local_path.h"
#include "base/journal/expected_moves.h"
#include "base/journal/journal_recorder.h"
#include "listmaking/list_fields.h"
#include "listmaking/parse_object.h"
#include "tags/file/file_access.h"

#include <QHash>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The fields only the MPEG stream gives: the file is analysed only when the rows need one.
QList<PlainRow> rowsOf(const TRenameTemplate& format)
{
    return format.pattern.isEmpty() ? format.rows : QList<PlainRow>{{QString(), format.pattern, {}}};
}

// The answer goes to LoadFromFile as its second argument; Plan asks once for the whole batch. One
// matching placeholder, in any letter case, is enough.
bool needsStream(const QList<PlainRow>& rows)
{
    static const QStringList stream = {"%Bitrate%",   "%BitrateLong%",   "%EncodingType%",
                                       "%Frequency%", "%FrequencyLong%", "%SongLength%"};
    const ListFieldSet& fields = FileListFields();
    for (int index : FieldsUsedBy(rows, fields))
        if (stream.contains(fields.At(index).placeholder, Qt::CaseInsensitive))
            return true;
    return false;
}

QString systemReason()
{
    return QString::fromStdString(systemErrorText());
}

struct FileId
{
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

size_t qHash(const FileId& id, size_t seed = 0)
{
    return ::qHash(quint64(id.ino), seed) ^ ::qHash(quint64(id.dev), seed);
}

// lstat looks at a symbolic link itself and not at what it points to, because a rename moves the
// link; a dangling link thus still counts as a file in the way. On failure id is left untouched.
bool idOf(const QString& path, FileId& id)
{
    struct stat st {};
    if (::lstat(LocalPath(path).c_str(), &st) != 0)
        return false;
    id = {st.st_dev, st.st_ino};
    return true;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A rename that never replaces a file: the kernel's exclusive rename; where the file system
// lacks it, a second link and then the old one removed; where it has no links either (FAT),
// a look first, then the plain rename.
bool renameNoReplaceUnrecorded(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // An existing target gives EEXIST and ends here. Only EINVAL (the file system does not support
    // the flag) and ENOSYS (the kernel does not know the call) go on to the next way.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return true;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    // A plain rename would silently replace the target, so the look comes first and sets EEXIST
    // itself. It would also refuse a mere change of letter case, as the old file answers to the
    // new name; Perform sends that through a temporary name.
    if (exists(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// Every rename is recorded in the undo journal before it is made; the error stays in errno.
bool renameNoReplace(const QString& from, const QString& to)
{
    journal::PendingChange change = journal::RecordMove(from, to);
    const bool done = renameNoReplaceUnrecorded(LocalPath(from), LocalPath(to));
    // Finish may make system calls of its own, so the rename's errno is kept across it for
    // failedText.
    const int error = errno;
    change.Finish(done);
    errno = error;
    return done;
}

QString temporaryName(const QString& folder)
{
    // The counter gives each call its own number and the process id keeps two running programs
    // apart; a name already on disk is passed over. For folder /m/ and process 4321 the first name
    // is /m/.orvane-rename-4321-0, beside the file it stands in for.
    static std::atomic<unsigned> counter{0};
    for (;;) {
        const QString name = QString("%1.orvane-rename-%2-%3")
                                 .arg(folder)
                                 .arg(::getpid())
                                 .arg(counter.fetch_add(1));
        if (!exists(LocalPath(name)))
            return name;
    }
}

QString failedText(const QString& from, const QString& to)
{
    return QString("Error renaming file:\r\n\r\n%1\r\rto\r\r%2").arg(from, to) + "\r\n\r\n" +
           systemReason();
}

// used: the fields the name needs; rowFields: each row's field (RowFields), both found once
// for a batch.
QString buildName(const TMP3Object& file, const QString& fileName, const TRenameTemplate& format,
                  const IllegalCharOptions& illegal, TParseObject& parser, const QList<int>& used,
                  const QList<int>& rowFields)
{
    parser.Clear();
    parser.SetUnknownText(format.unknownText);
    parser.LoadValues(file, fileName, used);
    if (format.padding)
        parser.PadNumbers();
    QString line = format.pattern;
    if (line.isEmpty())
        line = parser.BuildLine(format.rows, rowFields, format.exclude);
    else if (!format.exclude)
        parser.FillUnknown();
    // Illegal characters are dealt with after the substitution, so that those inside tag values,
    // such as the slash in AC/DC, are met as well as those in the template's own texts.
    return ReplaceIllegalChars(parser.Substitute(line), illegal);
}

} // namespace

QString BuildNewName(const TMP3Object& file, const QString& fileName, const TRenameTemplate& format,
                     const IllegalCharOptions& illegal, TParseObject& parser)
{
    return buildName(file, fileName, format, illegal, parser,
                     FieldsUsedBy(rowsOf(format), parser.Fields()),
                     RowFields(format.rows, parser.Fields()));
}

bool BuildNewName(const QString& fileName, const RenameOptions& options, QString& name,
                  QString& error)
{
    TMP3Object file(options.mp3);
    if (const Status loaded = file.LoadFromFile(LocalPath(fileName), needsStream(rowsOf(options.format)));
        !loaded) {
        error = QString::fromStdString(loaded.message());
        return false;
    }
    TParseObject parser;
    name = BuildNewName(file, fileName, options.format, options.illegal, parser);
    return true;
}

QString FileNameProblem(const QString& name)
{
    if (name.isEmpty())
        return "The new name is empty.";
    if (name == "." || name == "..")
        return QString("\"%1\" cannot be the name of a file.").arg(name);
    if (name.contains('/'))
        return QString("The new name \"%1\" holds a \"/\".").arg(name);
    if (name.contains(QChar(0)))
        return QString("The new name \"%1\" holds a NUL character.").arg(QString(name).replace(QChar(0), "\\0"));
    // The limit counts bytes and not characters: 130 letters of two bytes each make 260 and are
    // refused.
    if (const std::size_t bytes = LocalPath(name).size(); bytes > 255)
        return QString("The new name \"%1\" is %2 bytes long; a file name holds at most 255.")
            .arg(name)
            .arg(bytes);
    return {};
}

RenamePlan RenamePlan::Plan(const QStringList& files, const QList<int>& rows,
                            const RenameOptions& options, BatchProgress* progress)
{
    RenamePlan plan;
    plan.m_steps.reserve(std::size_t(files.size()));
    const bool stream = needsStream(rowsOf(options.format));
    TParseObject parser;
    // The fields the name needs, found once for the batch.
    const QList<int> used = FieldsUsedBy(rowsOf(options.format), parser.Fields());
    const QList<int> rowFields = RowFields(options.format.rows, parser.Fields());
    for (int i = 0; i < files.size(); ++i) {
        if (progress)
            progress->StepFile(i + 1, int(files.size()));
        Step step;
        step.file = files[i];
        step.row = i < rows.size() ? rows[i] : -1;
        // /m/a.mp3 splits into /m/ and a.mp3. Without a slash lastIndexOf gives -1, so the folder
        // is empty and the name is the whole text.
        const qsizetype slash = step.file.lastIndexOf('/');
        step.folder = step.file.left(slash + 1);
        step.oldName = step.file.mid(slash + 1);
        TMP3Object file(options.mp3);
        if (const Status loaded = file.LoadFromFile(LocalPath(step.file), stream); !loaded) {
            // The step keeps its old name as the new one. check() passes over this note, so
            // neither it nor the reason is cleared later.
            step.note = Step::Note::Unreadable;
            step.problem = QString::fromStdString(loaded.message());
            step.newName = step.oldName;
        } else {
            step.readSize = file.FileSize();
            step.readModified = file.FileModified();
            step.readInode = file.FileInode();
            // A dot at position 0 starts a hidden file's name and no extension: .mp3 has none,
            // while a.b.mp3 gives .mp3.
            const qsizetype dot = step.oldName.lastIndexOf('.');
            const QString extension = dot > 0 ? step.oldName.mid(dot) : QString();
            step.newName =
                buildName(file, step.file, options.format, options.illegal, parser, used, rowFields) +
                extension;
        }
        plan.m_steps.push_back(std::move(step));
    }
    plan.check();
    return plan;
}

// No file is read here, so readSize stays -1, and the names must already carry their extensions. A
// file beyond the end of newNames keeps its old name.
RenamePlan RenamePlan::FromNames(const QStringList& files, const QStringList& newNames)
{
    RenamePlan plan;
    for (int i = 0; i < files.size(); ++i) {
        Step step;
        step.file = files[i];
        step.row = i;
        const qsizetype slash = step.file.lastIndexOf('/');
        step.folder = step.file.left(slash + 1);
        step.oldName = step.file.mid(slash + 1);
        step.newName = i < newNames.size() ? newNames[i] : step.oldName;
        plan.m_steps.push_back(std::move(step));
    }
    plan.check();
    return plan;
}

void RenamePlan::SetNewName(int index, const QString& name)
{
    // An index outside the plan is ignored. The new name may free or block the target of other
    // steps, so their notes can change too; an unreadable step stays unreadable.
    if (index < 0 || index >= int(m_steps.size()))
        return;
    m_steps[std::size_t(index)].newName = name;
    check();
}

int RenamePlan::MovingCount() const
{
    int count = 0;
    for (const Step& step : m_steps)
        count += step.moves() ? 1 : 0;
    return count;
}

// Works out the notes, except Unreadable, and m_occupant from scratch in four passes: each step's
// own problems, targets shared by several steps, targets that exist on disk, and steps that wait
// for a file that stays. The later passes build on what the earlier ones left moving, so their
// order matters.
void RenamePlan::check()
{
    using Note = Step::Note;
    const std::size_t n = m_steps.size();
    m_occupant.assign(n, -1);
    // Each file's own problems first. sameTarget[i]: the first step with i's target.
    QHash<QString, int> byTarget;
    byTarget.reserve(qsizetype(n));
    QSet<QString> listed;
    listed.reserve(qsizetype(n));
    std::vector<int> sameTarget(n, -1), sharing(n, 0);
    std::vector<QString> targets(n);
    for (std::size_t i = 0; i < n; ++i) {
        Step& step = m_steps[i];
        if (step.note == Note::Unreadable)
            continue;
        step.note = Note::None;
        step.problem.clear();
        if (listed.contains(step.file)) {
            step.note = Note::Duplicate;
            step.problem = step.file + " is listed twice.";
            continue;
        }
        listed.insert(step.file);
        if (const QString problem = FileNameProblem(step.newName); !problem.isEmpty()) {
            step.note = Note::Invalid;
            step.problem = problem;
        } else if (step.newName == step.oldName) {
            step.note = Note::Unchanged;
        } else {
            const QString& target = targets[i] = step.target();
            auto found = byTarget.constFind(target);
            if (found == byTarget.cend())
                found = byTarget.insert(target, int(i));
            const int first = *found;
            sameTarget[i] = first;
            ++sharing[std::size_t(first)];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        // sharing is counted at the first step with the target. If steps 0, 2 and 5 want the same
        // name, sharing[0] is 3, others is 2 for each of them, and all three are noted, so none
        // wins by its place in the list.
        const int others = sameTarget[i] < 0 ? 0 : sharing[std::size_t(sameTarget[i])] - 1;
        if (others == 0)
            continue;
        Step& step = m_steps[i];
        step.note = Note::Duplicate;
        step.problem = QString("%1 would get the name %2 like %3 other file(s) of the batch.")
                           .arg(step.file, step.newName)
                           .arg(others);
    }
    // Targets that exist: the file itself under another letter case, another file of the batch,
    // or a file that stays. The files of the batch are identified only when some target exists.
    QHash<FileId, int> bySource;
    bool identified = false;
    FolderNames names;
    for (std::size_t i = 0; i < n; ++i) {
        Step& step = m_steps[i];
        if (!step.moves())
            continue;
        FileId id;
        if (!names.MayExist(LocalPath(step.folder), LocalPath(step.newName)) ||
            !idOf(targets[i], id))
            continue;
        if (!identified) {
            for (std::size_t k = 0; k < n; ++k) {
                FileId source;
                // Unreadable and duplicate steps are left out, so a target held by such a file
                // counts as taken at once. This also keeps a repeated listing from replacing the
                // first one's index under the same id.
                if (m_steps[k].note != Note::Unreadable && m_steps[k].note != Note::Duplicate &&
                    idOf(m_steps[k].file, source))
                    bySource.insert(source, int(k));
            }
            identified = true;
        }
        const int occupant = bySource.value(id, -1);
        if (occupant >= 0) {
            m_occupant[i] = occupant;
        } else {
            step.note = Note::Taken;
            step.problem = QString("%1 exists already: %2 keeps its name.").arg(step.target(), step.file);
        }
    }
    // A target held by a batch file that does not move stays taken; repeat until nothing changes
    // (a chain hangs on its last link).
    for (bool changed = true; changed;) {
        // Take a -> b and b -> c, where c belongs to a file outside the batch. The pass above
        // noted b as taken, so here a, whose occupant b no longer moves, is noted too. The loop
        // ends because steps only go from moving to staying.
        changed = false;
        for (std::size_t i = 0; i < n; ++i) {
            Step& step = m_steps[i];
            const int occupant = m_occupant[i];
            if (!step.moves() || occupant < 0 || std::size_t(occupant) == i ||
                m_steps[std::size_t(occupant)].moves())
                continue;
            step.note = Note::Taken;
            step.problem = QString("%1 exists already: %2 keeps its name.").arg(step.target(), step.file);
            changed = true;
        }
    }
}

std::vector<FileResult> RenamePlan::Perform(
    BatchProgress& progress, const std::function<void(int, const QString&)>& renamed) const
{
    const int n = int(m_steps.size());
    std::vector<FileResult> results(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        results[std::size_t(i)].file = m_steps[std::size_t(i)].file;
        if (!m_steps[std::size_t(i)].problem.isEmpty())
            results[std::size_t(i)].result.fail(m_steps[std::size_t(i)].problem);
    }
    progress.SetMaximum(n);
    // One batch of the undo journal (joining the caller's, when it has one); the renames go
    // into it together before the first is made.
    const journal::BatchScope batch;
    // The stamps are the files as the plan read them: a file changed since is one the new
    // names were not built from, and its undo then skips it as changed.
    std::vector<std::pair<QString, QString>> planned;
    std::vector<journal::FileStamp> stamps;
    for (const Step& s : m_steps)
        if (s.moves() && s.problem.isEmpty()) {
            planned.emplace_back(s.file, s.target());
            stamps.push_back({s.readSize, s.readModified, s.readInode});
        }
    const journal::ExpectedMoves recorded(planned, stamps);
    // Who waits for whom: next[i] holds i's target now; pred is the inverse (targets are unique).
    std::vector<int> next(std::size_t(n), -1), pred(std::size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const int j = m_occupant[std::size_t(i)];
        // For a -> b, b -> c, c -> d as steps 0, 1, 2, next is 1, 2, -1 and pred is -1, 0, 1. A
        // step that holds its own target gets next[i] = i and no pred.
        if (m_steps[std::size_t(i)].moves() && j >= 0 && m_steps[std::size_t(j)].moves()) {
            next[std::size_t(i)] = j;
            if (j != i)
                pred[std::size_t(j)] = i;
        }
    }
    std::vector<bool> done(std::size_t(n), false);
    int counted = 0;
    const auto step = [&] { progress.StepFile(++counted, n); };
    const auto reached = [&](int i) {
        if (renamed)
            renamed(m_steps[std::size_t(i)].row, m_steps[std::size_t(i)].target());
    };
    const auto renameOne = [&](int i, const QString& from, const QString& to) {
        if (renameNoReplace(from, to))
            return true;
        results[std::size_t(i)].result.fail(failedText(from, to));
        return false;
    };

    for (int start = 0; start < n; ++start) {
        if (done[std::size_t(start)])
            continue;
        if (!m_steps[std::size_t(start)].moves()) {
            done[std::size_t(start)] = true;
            step();
            continue;
        }
        // Asked only before a new chain or cycle, so one that has begun runs to its end.
        if (progress.StopRequested())
            break;
        // The whole chain or cycle this file belongs to, from its head.
        int head = start;
        bool cycle = next[std::size_t(start)] == start;
        // Walks back to the step whose present name no other step wants; coming round to start
        // again means a cycle, with start as its head.
        while (!cycle && pred[std::size_t(head)] >= 0) {
            head = pred[std::size_t(head)];
            if (head == start)
                cycle = true;
        }
        std::vector<int> members;
        for (int i = head; i >= 0;) {
            members.push_back(i);
            i = next[std::size_t(i)];
            if (i == head)
                break;
        }
        for (int i : members)
            done[std::size_t(i)] = true;
        if (!cycle) {
            // A chain: the last file moves into a free name first, each earlier one into the
            // name just freed. When one fails, the files before it keep their names.
            bool blocked = false;
            // With a -> b, b -> c, c -> d the order is c, b, a. If b fails, its name is still in
            // use, so a is blocked, while c keeps its new name.
            for (auto it = members.rbegin(); it != members.rend(); ++it) {
                const Step& s = m_steps[std::size_t(*it)];
                step();
                if (blocked) {
                    results[std::size_t(*it)].result.fail(
                        QString("%1 keeps its name: %2 could not be renamed.")
                            .arg(s.file, s.target()));
                    continue;
                }
                if (renameOne(*it, s.file, s.target()))
                    reached(*it);
                else
                    blocked = true;
            }
            continue;
        }
        // A cycle: the head steps aside under a temporary name, the others move round, the head
        // takes its target last. A failure undoes the cycle, so every file keeps its old name.
        const Step& first = m_steps[std::size_t(members.front())];
        const QString parked = temporaryName(first.folder);
        std::vector<int> moved;
        bool ok = renameOne(members.front(), first.file, parked);
        // For a -> b, b -> c, c -> a: a is parked, c goes to a, b goes to c, and the parked file
        // goes to b. A lone change of letter case has one member, so this loop does nothing and
        // the file goes from the temporary name straight to its target.
        for (std::size_t k = members.size(); ok && k-- > 1;) {
            const Step& s = m_steps[std::size_t(members[k])];
            if (!(ok = renameOne(members[k], s.file, s.target())))
                break;
            moved.push_back(members[k]);
        }
        if (ok)
            ok = renameOne(members.front(), parked, first.target());
        if (ok) {
            // The callback waits until the whole cycle is done, since an earlier move could still
            // have been undone.
            for (int i : members) {
                step();
                reached(i);
            }
            continue;
        }
        // Newest first: in the example b sits under c's old name and must leave it before c can go
        // back.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
            const Step& s = m_steps[std::size_t(*it)];
            if (!renameNoReplace(s.target(), s.file))
                results[std::size_t(*it)].result.fail(
                    "The rename could not be undone: the file is now " + s.target());
        }
        // Nothing is parked when the first rename itself failed, hence the look.
        if (exists(LocalPath(parked)) && !renameNoReplace(parked, first.file))
            results[std::size_t(members.front())].result.fail(
                "The rename could not be undone: the file is now " + parked);
        for (int i : members) {
            step();
            // A member whose result already holds its own error keeps that text.
            if (results[std::size_t(i)].result.ok())
                results[std::size_t(i)].result.fail(
                    m_steps[std::size_t(i)].file +
                    " keeps its name: another rename of its cycle failed.");
        }
    }
    // Only a stop leaves moving steps that are not done; the others keep the result they already
    // have.
    for (int i = 0; i < n; ++i)
        if (!done[std::size_t(i)] && m_steps[std::size_t(i)].moves())
            results[std::size_t(i)].result.fail(m_steps[std::size_t(i)].file +
                                                " keeps its name: the renaming was stopped.");
    return results;
}
