/*
 * Writes tags cached in side files into their audio file, singly or as a batch, in stages.
 * prepareCommit takes the save lock, checks the file and makes a plan; the undo journal then
 * records what the plans will replace, and only after that are they performed; finishCommit
 * removes the cache files and sets a cleared read-only mark again. A PreparedTagCommit carries one
 * file through these stages, and a failed check leaves it without a plan but still sends it
 * through the last one. TagSaveSession supplies the lock and the cache file names for the time
 * before the commit, and the recovery functions deal with saves that were cut short.
 */
#include "tagging/tag_commit.h"

#include "base/files/program_folder.h"
#include "base/files/local_path.h"
#include "base/journal/journal_recorder.h"
#include "base/settings/reg_object.h"
#include "tags/file/file_access.h"
#include "tags/file/path_key.h"
#include "tags/file/save_intent.h"
#include "tags/file/save_lock.h"

#include <QDir>
#include <optional>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Lower bound applied both when the settings are read and when a commit is prepared: 100 becomes
// 2048, 4096 stays.
constexpr int kMinimumPadding = 2048;
// Room for the key and extension within the 255 bytes a name may have.
constexpr int kMaxCacheNameBytes = 200;

const char* const kWriteProtected =
    "Couldn't save file:\r\r%1\r\rThe file is write protected, and Orvane couldn't override "
    "that.\r\rPossible reasons for this is that the file might be placed on an CD-ROM.";
const char* const kMissing =
    "Couldn't save file:\r\r%1\r\rThe file no longer exists; its tags were not written.";
const char* const kInUse =
    "Orvane was unable to write the tag for file: \r\r%1 \r\rA possible reason is that the file "
    "is either playing\ror that the file is in use outside Orvane.";

bool isFile(const QString& path)
{
    return !path.isEmpty() && fileExists(LocalPath(path));
}

// An empty path stands for a cache file that was not there. The result of unlink is ignored, so a
// file already gone is no error.
void removeFile(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(LocalPath(path).c_str());
}

} // namespace

// Leaves replaceBrokenTag false, so a commit with these options refuses an unreadable ID3v2 tag
// until the caller sets it. Reading the options also creates the cache folder, through
// GetTagCacheFolder.
TagCommitOptions ReadTagCommitOptions(const TRegObject& settings)
{
    TagCommitOptions options;
    options.padding = std::max(settings.GetPadding(), kMinimumPadding);
    options.overrideReadOnly = settings.GetOverrideReadonly() != 0;
    options.version =
        settings.GetCompatibleMode() ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
    options.cacheFolder = GetTagCacheFolder(settings);
    return options;
}

QString WriteProblem(const QString& fileName)
{
    const std::string path = LocalPath(fileName);
    if (isReadOnly(path))
        return QStringLiteral("the file is write protected");
    // Without O_CREAT a missing file gives an error instead of a new empty file, and without
    // O_TRUNC the contents stay as they are.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QString::fromStdString(systemErrorText());
    ::close(fd);
    return {};
}

bool IsWritable(const QString& fileName)
{
    return WriteProblem(fileName).isEmpty();
}

// One file's commit between its checks and its end: the lock, the plan, the read-only mark to
// set again and the cache files to remove.
struct PreparedTagCommit {
    QString fileName;
    // The path as system calls take it; fileName is kept beside it for messages and the journal.
    std::string target;
    QString id3v2Cache, id3v1Cache, tailCache;
    // Null when no cache folder was given. The lock lives as long as this object, so it still
    // covers the clean-up in finishCommit.
    std::unique_ptr<SaveLock> lock;
    std::optional<tagcache::CommitPlan> plan; // empty when a check failed
    TagCommitResult result;
    // Meaningful only while clearedReadOnly is true.
    unsigned previousMode = 0;
    bool clearedReadOnly = false;
    // Set when the cache files may belong to another save, or when the caller may want to commit
    // them again.
    bool keepCaches = false;

    void fail(const QString& message)
    {
        result.ok = false;
        result.messages.append(message);
    }
};

namespace {

// Returns an object in every case: a failed check is noted in its result and leaves plan empty.
// The caller must pass it to finishCommit even then, because the cache files and a cleared
// read-only mark still need attention.
std::unique_ptr<PreparedTagCommit> prepareCommit(const CachedTagFiles& files,
                                                 const TagCommitOptions& given,
                                                 const WritabilityCheck& writable)
{
    const QString& fileName = files.fileName;
    auto p = std::make_unique<PreparedTagCommit>();
    p->fileName = fileName;
    p->target = LocalPath(fileName);
    // A cache file that does not exist becomes an empty path here, which drops it from the request
    // as well as from the later removal.
    p->id3v2Cache = isFile(files.id3v2CacheFile) ? files.id3v2CacheFile : QString();
    p->id3v1Cache = isFile(files.id3v1CacheFile) ? files.id3v1CacheFile : QString();
    p->tailCache = isFile(files.tailCacheFile) ? files.tailCacheFile : QString();
    if (!given.cacheFolder.isEmpty()) {
        // The lock comes before the checks below, so that what they find is not changed by another
        // save holding the same lock.
        p->lock = std::make_unique<SaveLock>(LocalPath(given.cacheFolder), p->target);
        if (!p->lock->held()) {
            p->fail(QString::fromStdString(p->lock->status().message()));
            p->keepCaches = true; // another save may own them
            return p;
        }
    }
    // A file removed or renamed since it was edited must not come back holding only tags.
    if (!fileExists(p->target)) {
        p->fail(QString(kMissing).arg(fileName));
        return p;
    }
    // The order of the conditions matters: the mark is cleared only on a file that has it and only
    // when overriding is allowed. The assignment inside remembers that success, so finishCommit
    // sets the mark again even if a later check fails.
    if (isReadOnly(p->target) &&
        !(given.overrideReadOnly &&
          (p->clearedReadOnly = clearReadOnly(p->target, p->previousMode)))) {
        p->fail(QString(kWriteProtected).arg(fileName));
        return p;
    }
    tagcache::CommitRequest request;
    request.target = p->target;
    request.id3v2Cache = p->id3v2Cache.isEmpty() ? std::string() : LocalPath(p->id3v2Cache);
    request.id3v1Cache = p->id3v1Cache.isEmpty() ? std::string() : LocalPath(p->id3v1Cache);
    request.tailCache = p->tailCache.isEmpty() ? std::string() : LocalPath(p->tailCache);
    request.removeID3v2 = files.removeID3v2;
    request.version = given.version;
    // Raised again because options need not come from ReadTagCommitOptions.
    request.padding = std::max(given.padding, kMinimumPadding);
    request.replaceBrokenTag = given.replaceBrokenTag;
    request.journalFolder = LocalPath(given.cacheFolder);
    auto plan = tagcache::CommitPlan::Make(request);
    // The broken tag is tested before the general status, so that the caller can tell this refusal
    // from other failures and still finds the cache files in place.
    if (plan.refusedBrokenTag()) {
        p->result.refusedBrokenTag = true;
        p->keepCaches = true;
        p->fail(QString::fromStdString(plan.status().message()));
    } else if (plan.status() && plan.rewritesFile() && !writable(fileName)) {
        // The check may refuse a file that WriteProblem can open, for instance one freed in the
        // meantime; then the general "in use" text is given. The two-argument arg fills both
        // places in one pass, so a "%2" in the file name is not taken for a placeholder.
        const QString why = WriteProblem(fileName);
        p->fail(why.isEmpty() ? QString(kInUse).arg(fileName)
                              : QString("Cannot write %1: %2.").arg(fileName, why));
    } else {
        // A plan with another failed status is stored too: recordPlans leaves it out of the
        // journal, and its failure is reported from the Status that performing it returns.
        p->plan.emplace(std::move(plan));
    }
    return p;
}

// Records in the undo journal what the plans will replace, before any of them is performed.
std::vector<journal::PendingChange> recordPlans(const std::vector<PreparedTagCommit*>& prepared,
                                                std::vector<int>& changeOf)
{
    std::vector<journal::TagWrite> writes;
    // changeOf maps each prepared commit to its journal entry, -1 meaning none. With three commits
    // of which the second changes nothing, it ends as {0, -1, 1}.
    changeOf.assign(prepared.size(), -1);
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        const PreparedTagCommit& p = *prepared[i];
        if (!p.plan || !p.plan->status() || p.plan->changesNothing())
            continue;
        // Must be read before the plan is performed, while the old head, tail and file stamp still
        // describe the file on disk.
        const tagcache::CommitPlan::Replaced r = p.plan->replaced();
        changeOf[i] = static_cast<int>(writes.size());
        writes.push_back({p.fileName, r.oldHeadEnd, r.newHeadSize, r.oldTailStart, r.newTailSize,
                          r.newHead, journal::FileStamp{r.fileSize, r.modified, r.inode}});
    }
    return writes.empty() ? std::vector<journal::PendingChange>{}
                          : journal::RecordTagWrites(writes);
}

// Tells the journal which recorded changes really reached their file. performed runs parallel to
// changeOf, while ok runs parallel to changes, so RecordTagWrites has to return either nothing or
// one change for each write.
void finishRecords(std::vector<journal::PendingChange>& changes, const std::vector<int>& changeOf,
                   const std::vector<bool>& performed)
{
    if (changes.empty())
        return;
    std::vector<bool> ok(changes.size(), false);
    for (std::size_t i = 0; i < changeOf.size(); ++i)
        if (changeOf[i] >= 0)
            ok[std::size_t(changeOf[i])] = performed[i];
    journal::FinishAll(changes, ok);
}

// Runs for commits that failed their checks as well, with a default Status. The mode is restored
// after the write, since the write needs the mark cleared.
TagCommitResult finishCommit(PreparedTagCommit& p, const Status& performed)
{
    if (!performed)
        p.fail(QString::fromStdString(performed.message()));
    if (!p.keepCaches) {
        removeFile(p.id3v2Cache);
        removeFile(p.id3v1Cache);
        removeFile(p.tailCache);
    }
    if (p.clearedReadOnly)
        restoreMode(p.target, p.previousMode);
    return p.result;
}

} // namespace

TagCommitResult CommitCachedTags(const QString& fileName, const QString& id3v2CacheFile,
                                 const QString& id3v1CacheFile, const TagCommitOptions& given,
                                 const WritabilityCheck& writable)
{
    // The fields not named here keep their defaults: no tail cache file, and the ID3v2 tag is not
    // removed.
    return CommitCachedTags(CachedTagFiles{fileName, id3v2CacheFile, id3v1CacheFile}, given,
                            writable);
}

TagCommitResult CommitCachedTags(const CachedTagFiles& files, const TagCommitOptions& given,
                                 const WritabilityCheck& writable)
{
    auto prepared = prepareCommit(files, given, writable);
    std::vector<int> changeOf;
    auto changes = recordPlans({prepared.get()}, changeOf);
    // Without a plan there is nothing to perform, and recordPlans has returned no changes;
    // finishCommit still has to clean up.
    const Status performed = prepared->plan ? prepared->plan->Perform() : Status();
    finishRecords(changes, changeOf, {bool(performed)});
    return finishCommit(*prepared, performed);
}

std::vector<TagCommitResult> CommitCachedTagsTogether(const std::vector<CachedTagFiles>& files,
                                                      const TagCommitOptions& given,
                                                      const WritabilityCheck& writable)
{
    std::vector<std::unique_ptr<PreparedTagCommit>> prepared;
    std::vector<const tagcache::CommitPlan*> plans;
    for (const CachedTagFiles& f : files) {
        prepared.push_back(prepareCommit(f, given, writable));
        if (prepared.back()->plan)
            plans.push_back(&*prepared.back()->plan);
    }
    // Filled in the same order as plans, so one index fits planned, changeOf and performed alike.
    std::vector<PreparedTagCommit*> planned;
    for (auto& p : prepared)
        if (p->plan)
            planned.push_back(p.get());
    std::vector<int> changeOf;
    auto changes = recordPlans(planned, changeOf);
    const std::vector<Status> performed =
        tagcache::CommitPlan::PerformTogether(plans, LocalPath(given.cacheFolder));
    std::vector<bool> performedOk;
    for (const Status& s : performed)
        performedOk.push_back(bool(s));
    finishRecords(changes, changeOf, performedOk);
    std::vector<TagCommitResult> results;
    // performed has entries only for files with a plan, so next advances only for those. If the
    // second of three files failed its checks, the first takes performed[0] and the third
    // performed[1]. The locks of all files are held until prepared goes out of scope.
    std::size_t next = 0;
    for (auto& p : prepared)
        results.push_back(finishCommit(*p, p->plan ? performed[next++] : Status()));
    return results;
}

QString GetTagCacheFolder(const TRegObject& settings)
{
    QString folder = AddTrailingBackslash(settings.GetCacheDir());
    QDir().mkpath(folder);
    return folder;
}

QString TagCacheFileName(const QString& cacheFolder, const QString& audioFile,
                         const QString& extension)
{
    // Without a "/" lastIndexOf gives -1, and mid(0) keeps the whole name.
    QString name = audioFile.mid(audioFile.lastIndexOf('/') + 1);
    // The limit counts bytes of the local path, not characters, so the name is measured again
    // after each cut: 150 characters of two bytes each shrink to 100. A surrogate pair is cut as a
    // whole, since half of one is not a valid character.
    while (LocalPath(name).size() > static_cast<std::size_t>(kMaxCacheNameBytes))
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    // The key is made from the full path rather than the shortened name, so long names that are
    // cut to the same text still differ.
    const QString key = QString::fromStdString(PathKey(LocalPath(audioFile)));
    return AddTrailingBackslash(cacheFolder) + name + "." + key + extension;
}

// The lock is the first member and so is taken before anything else. When it is not held the
// constructor stops, leaving the cache files to the save that may own them; callers must check
// locked() before they use the names.
TagSaveSession::TagSaveSession(const QString& cacheFolder, const QString& audioFile)
    : m_lock(std::make_unique<SaveLock>(LocalPath(cacheFolder), LocalPath(audioFile))),
      m_id3v2Cache(TagCacheFileName(cacheFolder, audioFile, ".ID32")),
      m_id3v1Cache(TagCacheFileName(cacheFolder, audioFile, ".ID31")),
      m_tailCache(TagCacheFileName(cacheFolder, audioFile, ".ID3L"))
{
    if (!m_lock->held())
        return;
    // A save of this file that was cut short left its cache files: they are not this save's.
    if (m_lock->foundStale()) {
        removeFile(m_id3v2Cache);
        removeFile(m_id3v1Cache);
        removeFile(m_tailCache);
    }
    RecoverInterruptedSavesBeside(audioFile);
    // Batches of other processes keep their records in the cache folder.
    RecoverInterruptedSavesThrottled(LocalPath(cacheFolder));
}

// Defaulted here because the header only declares SaveLock, and unique_ptr needs the complete type
// to delete it.
TagSaveSession::~TagSaveSession() = default;

bool TagSaveSession::locked() const
{
    return m_lock->held();
}

QString TagSaveSession::error() const
{
    return QString::fromStdString(m_lock->status().message());
}

QStringList RecoverInterruptedSavesBeside(const QString& file)
{
    QStringList problems;
    for (const std::string& text :
         RecoverInterruptedSavesThrottled(folderOf(canonicalPath(LocalPath(file)))))
        problems.append(QString::fromStdString(text));
    return problems;
}

QStringList RecoverInterruptedTagSaves(const QString& cacheFolder)
{
    QStringList problems;
    const std::string folder = LocalPath(cacheFolder);
    for (const std::string& text : RecoverInterruptedSaves(folder))
        problems.append(QString::fromStdString(text));
    RemoveStaleSaveLocks(folder, [&](const std::string& key) {
        // Matches names ending in the key, ".ID3" and exactly one more character, which must be 1,
        // 2 or L. For the key "abc", "song.mp3.abc.ID32" matches and "song.mp3.abc.ID32x" does
        // not.
        const std::string marker = "." + key + ".ID3";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir)
            return;
        // The names are collected first and deleted after closedir, so the folder does not change
        // while readdir walks it.
        std::vector<std::string> stale;
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            const auto at = name.rfind(marker);
            if (at != std::string::npos && at + marker.size() + 1 == name.size() &&
                (name.back() == '1' || name.back() == '2' || name.back() == 'L'))
                stale.push_back(folder + "/" + name);
        }
        ::closedir(dir);
        for (const std::string& path : stale)
            ::unlink(path.c_str());
    });
    return problems;
}
