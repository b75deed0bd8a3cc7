#include "tagging/tag_writer.h"

#include "base/files/local_path.h"

#include "tags/file/path_key.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

// Files committed together: enough to spread a few syncs thin, few enough to hold their locks
// and open files at once.
constexpr int kGroupSize = 64;

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        ::unlink(LocalPath(path).c_str());
}

} // namespace

// One file between its load and its commit: the lock is held, the cache files are written.
struct TagWriter::Pending {
    std::unique_ptr<TagSaveSession> session;
    FileResult out;
    CachedTagFiles caches;
    bool ready = false;
};

TagWriter::TagWriter(TagWriteOptions options, WritabilityCheck writable)
    : m_options(std::move(options)), m_writable(std::move(writable))
{
    if (!m_writable)
        m_writable = [](const QString&) { return true; };
}

TagWriter::Pending TagWriter::prepare(const QString& file, const TagEdits& edits,
                                      std::unique_ptr<TagSaveSession> session) const
{
    Pending p;
    p.out.file = file;
    Result& result = p.out.result;
    // Locked from reading the file to the end of the commit: a save of the same file elsewhere
    // waits, and neither loses the other's change.
    p.session = std::move(session);
    if (!p.session->locked()) {
        result.fail(p.session->error());
        return p;
    }
    TMP3Object mp3(m_options.mp3);
    Status loaded = mp3.LoadFromFile(LocalPath(file), false);
    if (!loaded) {
        result.fail(QString::fromStdString(loaded.message()));
        return p;
    }
    for (const auto& text : mp3.DecodeErrorsToShow())
        result.note(file + ": " + QString::fromStdString(text));
    bool writeV2 = false, writeV1 = false;
    for (const TagEdit& edit : edits.edits()) {
        if ((edit.id3v2 && !m_options.writeID3v2) || (edit.id3v1 && !m_options.writeID3v1))
            continue;
        edit.apply(mp3);
        writeV2 = writeV2 || edit.id3v2;
        writeV1 = writeV1 || edit.id3v1;
    }
    if (writeV2)
        mp3.ID3v2().SetPresent(true);
    if (writeV1)
        mp3.ID3v1().SetPresent(true);
    p.caches.fileName = file;
    p.caches.id3v2CacheFile = writeV2 ? p.session->ID3v2CacheFile() : QString();
    p.caches.id3v1CacheFile = writeV1 ? p.session->ID3v1CacheFile() : QString();
    Status cached = writeV2 ? mp3.SaveID3v2ToFile(LocalPath(p.caches.id3v2CacheFile)) : Status();
    if (cached && writeV1)
        cached = mp3.SaveID3v1ToFile(LocalPath(p.caches.id3v1CacheFile));
    if (!cached) {
        removeFile(p.caches.id3v2CacheFile);
        removeFile(p.caches.id3v1CacheFile);
        result.fail(QString::fromStdString(cached.message()));
        return p;
    }
    p.ready = true;
    return p;
}

void TagWriter::finish(Pending& p, const TagCommitResult& commit) const
{
    p.out.refusedBrokenTag = commit.refusedBrokenTag;
    if (commit.refusedBrokenTag) { // nobody here to ask: the tag stays as it is
        removeFile(p.caches.id3v2CacheFile);
        removeFile(p.caches.id3v1CacheFile);
    }
    for (const QString& message : commit.messages)
        commit.ok ? p.out.result.note(message) : p.out.result.fail(message);
}

FileResult TagWriter::Write(const QString& file, const TagEdits& edits) const
{
    Pending p =
        prepare(file, edits, std::make_unique<TagSaveSession>(m_options.commit.cacheFolder, file));
    if (p.ready)
        finish(p, CommitCachedTags(file, p.caches.id3v2CacheFile, p.caches.id3v1CacheFile,
                                   m_options.commit, m_writable));
    return p.out;
}

std::vector<FileResult> TagWriter::WriteAll(const QStringList& files, const TagEdits& edits,
                                            BatchProgress& progress) const
{
    std::vector<FileResult> results;
    const int total = static_cast<int>(files.size());
    progress.SetMaximum(total);
    for (int start = 0; start < total && !progress.StopRequested();) {
        // The group: up to kGroupSize files, ending before a file that is in it already (its
        // second save must see the first).
        std::vector<std::pair<std::string, int>> members; // key, index
        std::set<std::string> keys;
        for (int i = start; i < total && members.size() < std::size_t(kGroupSize); ++i) {
            std::string key = PathKey(LocalPath(files[i]));
            if (!keys.insert(key).second)
                break;
            members.emplace_back(std::move(key), i);
        }
        // Locks are taken in the order of their keys: two batches over the same files in other
        // orders never wait for each other in a circle.
        std::vector<std::pair<std::string, int>> byKey = members;
        std::sort(byKey.begin(), byKey.end());
        std::map<int, std::unique_ptr<TagSaveSession>> sessions;
        for (const auto& [key, i] : byKey)
            sessions[i] = std::make_unique<TagSaveSession>(m_options.commit.cacheFolder, files[i]);

        std::vector<Pending> group;
        std::vector<CachedTagFiles> caches;
        for (const auto& [key, i] : members) {
            if (progress.StopRequested())
                break;
            progress.StepFile(i + 1, total);
            group.push_back(prepare(files[i], edits, std::move(sessions[i])));
            if (group.back().ready)
                caches.push_back(group.back().caches);
        }
        const auto commits = CommitCachedTagsTogether(caches, m_options.commit, m_writable);
        std::size_t next = 0;
        for (Pending& p : group) {
            if (p.ready)
                finish(p, commits[next++]);
            p.session.reset();
            results.push_back(std::move(p.out));
        }
        start = members.back().second + 1;
    }
    return results;
}
