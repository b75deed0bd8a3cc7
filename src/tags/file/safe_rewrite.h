#pragma once

#include "tags/toolkit/bytes.h"
#include "tags/toolkit/status.h"

#include <cstdint>
#include <string>
#include <vector>

// Rewrites a whole file safely: the new content is written to a temporary file in the same
// folder, flushed to disk and renamed over the original, so an error at any point leaves the
// original exactly as it was. Ranges of the original are streamed, never held in memory whole.
// Permissions, owner and extended attributes are kept. A file with other hard links, or whose
// owner cannot be given to a new file, keeps its inode: the finished temporary file is copied
// back into it after its space is reserved, under a synced record that lets the next save in
// the folder finish the copy when this one is cut short. The temporary file is locked while
// it is written, so a later sweep can tell it from one whose writer is gone.
class SafeRewrite
{
public:
    explicit SafeRewrite(std::string path) : m_path(std::move(path)) {}
    ~SafeRewrite();
    SafeRewrite(const SafeRewrite&) = delete;
    SafeRewrite& operator=(const SafeRewrite&) = delete;

    void addBytes(ByteVector bytes);
    void addZeros(std::size_t count);
    // Bytes [offset, offset + length) of the original file.
    void addOriginalRange(std::int64_t offset, std::int64_t length);

    // The file must still have this size, modification time and inode when it is replaced.
    void expectUnchanged(std::int64_t size, std::int64_t modified, std::uint64_t inode);

    Status commit();

    // The two halves of commit, for batches that sync many files at once: write() leaves the
    // complete temporary file unsynced; replace() puts it in place. With Sync::Done the caller
    // has synced the temporary file's file system and syncs the folder afterwards.
    enum class Sync { Now, Done };
    Status write();
    Status replace(Sync sync);
    // Whether replace() copies into the original inode (it then syncs on its own).
    bool keepsInode() const { return m_keepInode; }
    int temporaryFile() const { return m_tempFd; }
    const std::string& path() const { return m_path; }
    // After a failed commit: whether the original was already partly overwritten (a copy-back
    // that could not be finished; its record finishes it at the next save in the folder).
    bool touchedOriginal() const { return m_touched; }

private:
    struct Piece {
        enum class Kind { Bytes, Zeros, Original } kind;
        ByteVector bytes;
        std::int64_t offset = 0;
        std::int64_t length = 0;
    };
    std::string m_path;
    std::vector<Piece> m_pieces;
    bool m_checkUnchanged = false;
    bool m_touched = false;
    int m_tempFd = -1;
    std::string m_tempPath;
    std::int64_t m_written = 0;
    bool m_keepInode = false;
    std::int64_t m_size = 0;
    std::int64_t m_modified = 0;
    std::uint64_t m_inode = 0;
};
