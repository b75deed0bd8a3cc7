#include "tags/file/tag_cache.h"

#include "tags/file/file_access.h"
#include "tags/file/safe_rewrite.h"
#include "tags/file/save_intent.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Performing a commit plan: in place under a synced record, by a rewrite, or many plans with
// their syncs shared.
namespace tagcache {

Status CommitPlan::Perform() const
{
    if (!m_status)
        return m_status;
    if (changesNothing())
        return {};
    return m_rewrite ? performRewrite() : performInPlace();
}

Status CommitPlan::performRewrite() const
{
    SafeRewrite rewrite(m_request.target);
    rewrite.expectUnchanged(m_fileSize, m_modified, m_inode);
    rewrite.addBytes(m_head.bytes);
    rewrite.addOriginalRange(m_head.end, m_tail.start - m_head.end);
    if (m_tail.change)
        rewrite.addBytes(m_tail.bytes);
    else
        rewrite.addOriginalRange(m_tail.start, m_fileSize - m_tail.start);
    Status written = rewrite.commit();
    if (!written && !rewrite.touchedOriginal())
        return Status::failure(written.message() + UnchangedText(m_request.target));
    return written;
}

struct CommitPlan::InPlace {
    // The bytes that change, at their offset in the file.
    struct Span {
        std::int64_t offset;
        ByteVector bytes;
        const char* name;
    };
    int fd = -1;
    SaveIntent intent;
    std::vector<Span> parts;
    ~InPlace()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

Status CommitPlan::openInPlace(InPlace& out) const
{
    using Span = InPlace::Span;
    const std::string& target = m_request.target;
    out.fd = ::open(target.c_str(), O_RDWR | O_CLOEXEC);
    if (out.fd < 0)
        return Status::failure("Cannot write " + target + ": " + systemErrorText() + "." +
                               UnchangedText(target));
    struct stat st {};
    if (::fstat(out.fd, &st) != 0 || st.st_size != m_fileSize || st.st_ino != m_inode ||
        st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec != m_modified)
        return Status::failure("Cannot write " + target +
                               ": the file changed while its tags were saved." + UnchangedText(target));

    SaveIntent& intent = out.intent;
    intent.kind = SaveIntent::Kind::RestoreBytes;
    intent.target = canonicalPath(target);
    intent.device = st.st_dev;
    intent.inode = st.st_ino;
    intent.oldSize = m_fileSize;
    intent.newSize = m_fileSize;
    for (const Part* part : {&m_head, &m_tail}) {
        if (!part->change)
            continue;
        SaveIntent::Region region;
        region.offset = part->start;
        // A tail that replaces the end of the file records all of the old end: the file may
        // be cut behind the new one.
        const std::int64_t oldLength =
            part->end > part->start
                ? part->end - part->start
                : std::min<std::int64_t>(static_cast<std::int64_t>(part->bytes.size()),
                                         m_fileSize - part->start);
        region.oldBytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(oldLength, 0)));
        if (!region.oldBytes.empty() &&
            ::pread(out.fd, region.oldBytes.data(), region.oldBytes.size(), part->start) !=
                static_cast<ssize_t>(region.oldBytes.size()))
            return Status::failure("Cannot read " + target + ": " + systemErrorText() + "." +
                                   UnchangedText(target));
        if (region.oldBytes == part->bytes)
            continue; // already there
        const std::int64_t newEnd = part->start + static_cast<std::int64_t>(part->bytes.size());
        intent.newSize = part == &m_tail && m_tail.end > m_tail.start
                             ? newEnd
                             : std::max<std::int64_t>(intent.newSize, newEnd);
        // Only the span that differs is written and recorded: a tag whose frames keep their
        // places changes a few bytes, not all of them.
        std::size_t first = 0, last = part->bytes.size();
        // The old bytes recorded reach to the old end of the part: all of them where the part
        // shrinks, so that undoing puts back what the cut took.
        const bool sameLength = region.oldBytes.size() == part->bytes.size();
        if (sameLength) {
            while (first < last && region.oldBytes[first] == part->bytes[first])
                ++first;
            while (last > first && region.oldBytes[last - 1] == part->bytes[last - 1])
                --last;
        }
        Span span{part->start + static_cast<std::int64_t>(first),
                  ByteVector(part->bytes.begin() + static_cast<std::ptrdiff_t>(first),
                             part->bytes.begin() + static_cast<std::ptrdiff_t>(last)),
                  part->name};
        region.offset = span.offset;
        region.oldBytes = ByteVector(region.oldBytes.begin() + static_cast<std::ptrdiff_t>(
                                         std::min(first, region.oldBytes.size())),
                                     region.oldBytes.begin() + static_cast<std::ptrdiff_t>(
                                         sameLength ? last : region.oldBytes.size()));
        region.newHash = SaveIntent::Hash(span.bytes);
        region.newLength = static_cast<std::uint32_t>(span.bytes.size());
        intent.regions.push_back(std::move(region));
        out.parts.push_back(std::move(span));
    }
    // Room for the bytes that grow the file is taken first: a full disk fails here, untouched.
    if (intent.newSize > m_fileSize &&
        ::fallocate(out.fd, FALLOC_FL_KEEP_SIZE, m_fileSize, intent.newSize - m_fileSize) != 0 &&
        errno == ENOSPC)
        return Status::failure("Cannot write " + target + ": " + systemErrorText() + "." +
                               UnchangedText(target));
    return {};
}

namespace {

// Writes the parts of an opened in-place save; on failure undoes them at once from the intent
// (which is also on disk), and says which part failed and why.
Status writeParts(const std::string& target, int fd, const SaveIntent& intent,
                  const std::vector<std::pair<std::int64_t, const ByteVector*>>& parts,
                  const std::vector<const char*>& names, bool sync, bool& keepRecord)
{
    Status written;
    const char* failedPart = "";
    for (std::size_t i = 0; i < parts.size() && written; ++i) {
        written = writeAllAt(fd, parts[i].first, *parts[i].second);
        failedPart = names[i];
    }
    // A shorter end of the file: what lay behind it goes (the record holds it).
    if (written && intent.newSize < intent.oldSize && ::ftruncate(fd, intent.newSize) != 0) {
        written = Status::failure(systemErrorText());
        failedPart = "end";
    }
    if (written && sync && ::fsync(fd) != 0) {
        written = Status::failure(systemErrorText());
        failedPart = "file";
    }
    if (written)
        return {};
    Status undone = intent.Undo();
    if (!undone) {
        keepRecord = true;
        return Status::failure("Error writing the " + std::string(failedPart) + " of " + target +
                               ": " + written.message() + ". " + undone.message() +
                               "; it will be restored the next time Orvane saves in its folder.");
    }
    return Status::failure("Error writing the " + std::string(failedPart) + " of " + target + ": " +
                           written.message() + "." + UnchangedText(target));
}

} // namespace

Status CommitPlan::performInPlace() const
{
    InPlace open;
    if (Status opened = openInPlace(open); !opened)
        return opened;
    if (open.parts.empty())
        return {};
    const std::string& target = m_request.target;
    Status recordError;
    auto record =
        IntentRecord::Write(folderOf(open.intent.target), std::string(), open.intent, recordError);
    if (!record && !m_request.journalFolder.empty())
        record = IntentRecord::Write(m_request.journalFolder, std::string(), open.intent,
                                     recordError);
    if (!record)
        return Status::failure(recordError.message() + "." + UnchangedText(target));
    std::vector<std::pair<std::int64_t, const ByteVector*>> parts;
    std::vector<const char*> names;
    for (const auto& span : open.parts) {
        parts.emplace_back(span.offset, &span.bytes);
        names.push_back(span.name);
    }
    bool keepRecord = false;
    Status written = writeParts(target, open.fd, open.intent, parts, names, true, keepRecord);
    if (keepRecord)
        record->Keep();
    return written;
}

namespace {

// Syncs every file system that one of the open files lies on, once. False with the reason when
// one of them reports a write error.
Status syncFileSystems(const std::vector<int>& fds)
{
    std::vector<dev_t> done;
    Status result;
    for (int fd : fds) {
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 ||
            std::find(done.begin(), done.end(), st.st_dev) != done.end())
            continue;
        done.push_back(st.st_dev);
        if (::syncfs(fd) != 0 && result)
            result = Status::failure(systemErrorText());
    }
    return result;
}

} // namespace

std::vector<Status> CommitPlan::PerformTogether(const std::vector<const CommitPlan*>& plans,
                                                const std::string& journalFolder)
{
    std::vector<Status> results(plans.size());
    std::vector<std::unique_ptr<InPlace>> inPlace(plans.size());
    std::vector<std::unique_ptr<SafeRewrite>> rewrites(plans.size());
    std::vector<SaveIntent> intents;
    std::vector<std::size_t> intentOwners;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const CommitPlan& plan = *plans[i];
        if (!plan.m_status || plan.changesNothing()) {
            results[i] = plan.m_status;
            continue;
        }
        // Saves through a copy into the original inode keep their own record and syncs; so do
        // in-place saves in a batch that has nowhere to put a shared record.
        if (plan.m_rewrite) {
            auto rewrite = std::make_unique<SafeRewrite>(plan.m_request.target);
            rewrite->expectUnchanged(plan.m_fileSize, plan.m_modified, plan.m_inode);
            rewrite->addBytes(plan.m_head.bytes);
            rewrite->addOriginalRange(plan.m_head.end, plan.m_tail.start - plan.m_head.end);
            if (plan.m_tail.change)
                rewrite->addBytes(plan.m_tail.bytes);
            else
                rewrite->addOriginalRange(plan.m_tail.start, plan.m_fileSize - plan.m_tail.start);
            Status written = rewrite->write();
            if (!written)
                results[i] = Status::failure(written.message() + UnchangedText(plan.m_request.target));
            else if (rewrite->keepsInode())
                results[i] = rewrite->replace(SafeRewrite::Sync::Now);
            else
                rewrites[i] = std::move(rewrite);
            continue;
        }
        if (journalFolder.empty()) {
            results[i] = plan.Perform();
            continue;
        }
        inPlace[i] = std::make_unique<InPlace>();
        if (Status opened = plan.openInPlace(*inPlace[i]); !opened || inPlace[i]->parts.empty()) {
            results[i] = opened;
            inPlace[i].reset();
            continue;
        }
        intents.push_back(inPlace[i]->intent);
        intentOwners.push_back(i);
    }

    // The in-place saves: one record for all, synced before the first byte of any file changes.
    std::unique_ptr<IntentRecord> record;
    if (!intents.empty()) {
        Status recordError;
        record = IntentRecord::Write(journalFolder, std::string(), intents, recordError);
        if (!record) {
            for (std::size_t owner : intentOwners) {
                results[owner] = Status::failure(recordError.message() + "." +
                                                 UnchangedText(plans[owner]->m_request.target));
                inPlace[owner].reset();
            }
        }
    }
    bool keepRecord = false;
    std::vector<int> written;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!inPlace[i])
            continue;
        std::vector<std::pair<std::int64_t, const ByteVector*>> parts;
        std::vector<const char*> names;
        for (const auto& span : inPlace[i]->parts) {
            parts.emplace_back(span.offset, &span.bytes);
            names.push_back(span.name);
        }
        results[i] = writeParts(plans[i]->m_request.target, inPlace[i]->fd, inPlace[i]->intent,
                                parts, names, false, keepRecord);
        if (results[i])
            written.push_back(inPlace[i]->fd);
    }
    for (std::size_t i = 0; i < plans.size(); ++i)
        if (rewrites[i])
            written.push_back(rewrites[i]->temporaryFile());

    // One sync of each file system for every file written in place and every temporary file.
    if (Status synced = syncFileSystems(written); !synced) {
        for (std::size_t i = 0; i < plans.size(); ++i) {
            const std::string& target = plans[i]->m_request.target;
            if (inPlace[i] && results[i]) {
                Status undone = inPlace[i]->intent.Undo();
                keepRecord = keepRecord || !undone;
                results[i] = Status::failure("Error writing " + target + ": " + synced.message() +
                                             "." + (undone ? UnchangedText(target) : std::string()));
            }
            if (rewrites[i]) {
                results[i] = Status::failure("Error writing " + target + ": " + synced.message() +
                                             "." + UnchangedText(target));
                rewrites[i].reset(); // removes its temporary file
            }
        }
    }
    if (record && keepRecord)
        record->Keep();
    record.reset();

    std::vector<std::string> folders;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (!rewrites[i])
            continue;
        results[i] = rewrites[i]->replace(SafeRewrite::Sync::Done);
        if (!results[i] && !rewrites[i]->touchedOriginal())
            results[i] = Status::failure(results[i].message() +
                                         UnchangedText(plans[i]->m_request.target));
        const std::string folder = folderOf(rewrites[i]->path());
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::string& folder : folders)
        syncFolder(folder);
    return results;
}

} // namespace tagcache
