#include "tagging/tag_writer.h"

#include "base/files/local_path.h"

#include "tags/file/file_access.h"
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
    // The edits and the save read and write tags only: the stream analysis is left out.
    TMP3Object mp3(m_options.mp3);
    Status loaded = mp3.LoadTags(LocalPath(file));
    if (!loaded) {
        result.fail(QString::fromStdString(loaded.message()));
        return p;
    }
    for (const auto& text : mp3.DecodeErrorsToShow())
        result.note(file + ": " + QString::fromStdString(text));
    // Which edits apply is decided on the file as read, before any of them changes it.
    std::vector<const TagEdit*> applying;
    for (const TagEdit& edit : edits.edits()) {
        if ((edit.id3v2 && !m_options.writeID3v2) || (edit.id3v1 && !m_options.writeID3v1))
            continue;
        if (!edit.when || edit.when(mp3))
            applying.push_back(&edit);
    }
    const bool hadV2 = mp3.HasID3v2(), hadV1 = mp3.HasID3v1(), hadL3 = mp3.HasLyrics3();
    bool writeV2 = false, writeV1 = false, writeL3 = false;
    bool removeV2 = false, removeV1 = false, removeL3 = false;
    for (const TagEdit* edit : applying) {
        edit->apply(mp3);
        if (edit->id3v2) {
            writeV2 = true;
            removeV2 = edit->removes;
        }
        if (edit->id3v1) {
            writeV1 = true;
            removeV1 = edit->removes;
        }
        if (edit->lyrics3) {
            writeL3 = true;
            removeL3 = edit->removes;
        }
    }
    // Taking away a tag the file does not have is nothing to do.
    writeV2 = writeV2 && (!removeV2 || hadV2);
    writeV1 = writeV1 && (!removeV1 || hadV1);
    // A Lyrics3 block is made only by an edit that makes one (the Lyrics3 editor's).
    writeL3 = writeL3 && (hadL3 || mp3.HasLyrics3());
    if (writeV2 && !removeV2)
        mp3.ID3v2().SetPresent(true);
    if (writeV1 && !removeV1)
        mp3.ID3v1().SetPresent(true);
    // The end of the file is written whole when its Lyrics3 block changes or its ID3v1 tag goes.
    const bool writeTail = writeL3 || (writeV1 && removeV1);
    p.caches.fileName = file;
    p.caches.id3v2CacheFile = writeV2 && !removeV2 ? p.session->ID3v2CacheFile() : QString();
    p.caches.removeID3v2 = writeV2 && removeV2;
    p.caches.id3v1CacheFile = writeV1 && !writeTail ? p.session->ID3v1CacheFile() : QString();
    p.caches.tailCacheFile = writeTail ? p.session->TailCacheFile() : QString();
    Status cached = p.caches.id3v2CacheFile.isEmpty()
                        ? Status()
                        : mp3.SaveID3v2ToFile(LocalPath(p.caches.id3v2CacheFile));
    if (cached && !p.caches.id3v1CacheFile.isEmpty())
        cached = mp3.SaveID3v1ToFile(LocalPath(p.caches.id3v1CacheFile));
    if (cached && writeTail) {
        ByteVector tail;
        if (mp3.HasLyrics3() && !removeL3) {
            auto block = mp3.Lyrics3().Render();
            if (!block.Ok)
                cached = Status::failure("MP3Object: SaveLyrics3 Error: \r" + block.Error +
                                         "\r File:" + LocalPath(file));
            tail = std::move(block.Bytes);
        }
        if (mp3.HasID3v1())
            appendBytes(tail, mp3.ID3v1().Render());
        if (cached)
            cached = writeWholeFile(LocalPath(p.caches.tailCacheFile), tail);
    }
    if (!cached) {
        removeFile(p.caches.id3v2CacheFile);
        removeFile(p.caches.id3v1CacheFile);
        removeFile(p.caches.tailCacheFile);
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
        removeFile(p.caches.tailCacheFile);
    }
    for (const QString& message : commit.messages)
        commit.ok ? p.out.result.note(message) : p.out.result.fail(message);
}

FileResult TagWriter::Write(const QString& file, const TagEdits& edits) const
{
    Pending p =
        prepare(file, edits, std::make_unique<TagSaveSession>(m_options.commit.cacheFolder, file));
    if (p.ready)
        finish(p, CommitCachedTags(p.caches, m_options.commit, m_writable));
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
