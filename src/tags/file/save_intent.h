#pragma once

#include "tags/toolkit/bytes.h"
#include "tags/toolkit/status.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a save is about to do to a file, written and synced before the first byte of the file
// changes, so that a failure or a kill can be undone or finished the next time Orvane touches
// the folder. Two kinds:
// - RestoreBytes (in-place saves): the old bytes of every region written and the old length;
//   recovery puts them back unless the file already holds every new byte (the save finished).
// - CopyBack (files that keep their inode): the complete new file waits in a temporary file;
//   recovery copies it into the original again.
struct SaveIntent {
    enum class Kind : std::uint8_t { RestoreBytes = 1, CopyBack = 2 };
    struct Region {
        std::int64_t offset = 0;
        ByteVector oldBytes;
        std::uint64_t newHash = 0;
        std::uint32_t newLength = 0;
    };

    Kind kind = Kind::RestoreBytes;
    std::string target;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t oldSize = 0;
    std::int64_t newSize = 0;
    std::string source; // CopyBack: the complete new file
    std::vector<Region> regions;

    static std::uint64_t Hash(ByteView bytes);
    // A record of one or more intents (a batch of files saved together shares one).
    static ByteVector Render(const std::vector<SaveIntent>& intents);
    static std::optional<std::vector<SaveIntent>> Parse(ByteView bytes);
    ByteVector Render() const { return Render(std::vector<SaveIntent>{*this}); }
    // Undoes or finishes the save on disk; success also when there is nothing left to do. A
    // RestoreBytes save whose new bytes are all in place counts as finished.
    Status Apply() const;
    // Undoes a RestoreBytes save whatever the file holds now (the save failed).
    Status Undo() const;
};

// A written intent: created synced and locked; removed by Remove() or the destructor once the
// save is complete or undone.
class IntentRecord
{
public:
    // Written in folder under the name companion + ".intent" (CopyBack: the temporary file it
    // names), or under a name of its own when companion is empty.
    static std::unique_ptr<IntentRecord> Write(const std::string& folder,
                                               const std::string& companion,
                                               const std::vector<SaveIntent>& intents,
                                               Status& error);
    static std::unique_ptr<IntentRecord> Write(const std::string& folder,
                                               const std::string& companion,
                                               const SaveIntent& intent, Status& error)
    {
        return Write(folder, companion, std::vector<SaveIntent>{intent}, error);
    }
    ~IntentRecord();
    IntentRecord(const IntentRecord&) = delete;
    IntentRecord& operator=(const IntentRecord&) = delete;
    const std::string& path() const { return m_path; }
    // Keeps the record on disk for recovery (the save could neither finish nor be undone).
    void Keep() { m_keep = true; }

private:
    IntentRecord(std::string path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    std::string m_path;
    int m_fd = -1;
    bool m_keep = false;
};

// Finishes or undoes the saves of processes that are gone whose records lie in folder, and
// removes their temporary files (".orvane-save-*"); files of running saves are left alone.
// Returns the messages of records that could not be applied (they stay for the next try).
std::vector<std::string> RecoverInterruptedSaves(const std::string& folder);
// The same, at most once every few seconds per folder: a batch touches each folder once
// instead of once a file, and a program that runs for days still meets what another process
// left behind since its last look.
std::vector<std::string> RecoverInterruptedSavesThrottled(const std::string& folder);

// Copies size bytes of from into to from their starts, cuts to at size and syncs it.
Status CopyFileInto(int from, int to, std::int64_t size);

// The prefix of every temporary and record file a save puts beside an audio file.
inline constexpr const char* kSaveTempPrefix = ".orvane-save-";
inline constexpr const char* kIntentSuffix = ".intent";
