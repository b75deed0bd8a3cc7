#pragma once

#include "tags/toolkit/bytes.h"
#include "tags/toolkit/status.h"

#include <cstdint>
#include <string>
#include <vector>

// Moving tags cached in side files (".ID32" holds one rendered ID3v2 tag, ".ID31" one 128-byte
// ID3v1 record) into an audio file, as one unit: the new ID3v2 and ID3v1 tags reach the file
// together or not at all, and a failure or a kill leaves the old file or the new one.
namespace tagcache {

enum class WriteVersion { V3, V4 };

struct CommitRequest {
    std::string target;
    std::string id3v2Cache; // empty: the file's ID3v2 tag stays as it is
    std::string id3v1Cache; // empty: the file's ID3v1 tag stays as it is
    // The new end of the file behind the audio, in place of its Lyrics3 block and ID3v1 tag:
    // a Lyrics3 block, an ID3v1 record, both or nothing (an empty file removes both). Given
    // instead of id3v1Cache; empty: the end of the file stays as it is.
    std::string tailCache;
    // The ID3v2 tag is removed: the file is rewritten from its audio on (id3v2Cache unused).
    bool removeID3v2 = false;
    WriteVersion version = WriteVersion::V4;
    std::int64_t padding = 2048; // behind the frames when the file is rewritten
    // Replace an ID3v2 tag that cannot be read (its contents are lost); the audio behind it is
    // then found by the MPEG frame search.
    bool replaceBrokenTag = false;
    // Where the record of an in-place save goes when the file's own folder cannot hold one.
    std::string journalFolder;
};

// What committing the cached tags will do to the file, found by reading the file and the cache
// files; Perform does it. A cached ID3v2 tag that fits in the file's tag is written in place
// (zero-filled to the old length); a larger one, or one over a broken tag, rewrites the file
// with padding through a temporary file. The cached ID3v1 tag replaces the file's or is
// appended; a cached tail replaces the Lyrics3 block and ID3v1 tag in place, and the file is
// cut where the new tail is shorter. In-place writes are recorded (old bytes and length,
// synced) before the first byte changes.
class CommitPlan
{
public:
    static CommitPlan Make(const CommitRequest& request);

    const Status& status() const { return m_status; }
    // Refused because the file's ID3v2 tag is broken and replacing it was not asked for.
    bool refusedBrokenTag() const { return m_refusedBrokenTag; }
    bool rewritesFile() const { return m_rewrite; }
    bool changesNothing() const { return !m_head.change && !m_tail.change; }

    Status Perform() const;

    // What the plan replaces, for a record that can undo it: the bytes [0, oldHeadEnd) become
    // newHeadSize bytes and [oldTailStart, end of file) become newTailSize bytes; the audio
    // between them is kept.
    struct Replaced {
        std::int64_t oldHeadEnd = 0;
        std::int64_t newHeadSize = 0;
        std::int64_t oldTailStart = 0;
        std::int64_t newTailSize = 0;
        const ByteVector* newHead = nullptr; // the new head's bytes, when it changes
        // The file as the plan read it; Perform writes nothing to a file changed since.
        std::int64_t fileSize = 0;
        std::int64_t modified = 0; // ns
        std::uint64_t inode = 0;
    };
    Replaced replaced() const
    {
        Replaced r;
        if (m_head.change) {
            r.oldHeadEnd = m_head.end;
            r.newHeadSize = static_cast<std::int64_t>(m_head.bytes.size());
            r.newHead = &m_head.bytes;
        }
        r.oldTailStart = m_tail.change ? m_tail.start : m_fileSize;
        r.newTailSize = m_tail.change ? static_cast<std::int64_t>(m_tail.bytes.size()) : 0;
        r.fileSize = m_fileSize;
        r.modified = m_modified;
        r.inode = m_inode;
        return r;
    }

    // Performs the plans of many files with a few syncs for all of them rather than a few for
    // each: the in-place saves share one record in journalFolder, synced once, and their files
    // are synced together; the temporary files of the rewrites are synced together before they
    // replace their files. A failure or a kill still leaves each file old or new. Results in
    // the order of the plans.
    static std::vector<Status> PerformTogether(const std::vector<const CommitPlan*>& plans,
                                               const std::string& journalFolder);

private:
    struct Part {
        bool change = false;
        std::int64_t start = 0; // where the new bytes go (in place) or the old part begins
        std::int64_t end = 0;   // where the old part ends
        ByteVector bytes;
        const char* name = "";
    };
    Status performRewrite() const;
    Status performInPlace() const;
    // The parts an in-place save writes, with the old bytes for its record; an open file.
    struct InPlace;
    Status openInPlace(InPlace& out) const;

    CommitRequest m_request;
    Status m_status;
    bool m_refusedBrokenTag = false;
    bool m_rewrite = false;
    std::int64_t m_fileSize = 0;
    std::int64_t m_modified = 0;
    std::uint64_t m_inode = 0;
    Part m_head; // [start, end): the old ID3v2 tag (or unreadable bytes before the audio)
    Part m_tail; // [start, end): the old ID3v1 tag, or empty at the end of the file
};

// Plans and performs in one step.
Status Commit(const CommitRequest& request);

// The sentence every failure that left the file as it was ends with.
std::string UnchangedText(const std::string& target);

// Length of the ID3v2 tag at the start of the file (header, body and a version 4 footer), or -1
// when the file does not start with "ID3".
std::int64_t ID3v2SizeOnDisk(const std::string& fileName);

// Single-part commits, as the audio file object offers them; the sizes are found again.
Status ApplyCachedID3v2(const std::string& target, const std::string& cacheFile,
                        std::int64_t padding, WriteVersion v);
Status ApplyCachedID3v1(const std::string& target, const std::string& cacheFile);

} // namespace tagcache
