#pragma once

#include "tags/toolkit/status.h"

#include <functional>
#include <string>

// Serialises saves of one audio file across processes: an advisory lock (flock) on a lock file
// named from the file's path key in a lock folder. Two saves of one file wait for each other;
// saves of different files never meet. Held from writing the tag cache files to the end of the
// commit, never while a user edits. The lock file is removed on release, so a lock file that can
// be locked by someone else belongs to a save whose process is gone (see RemoveStaleSaveLocks).
// Nested locks of one file in one process share the first.
class SaveLock
{
public:
    SaveLock(const std::string& lockFolder, const std::string& audioFile);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    const Status& status() const { return m_status; }
    bool held() const { return m_status.ok(); }
    const std::string& key() const { return m_key; }
    // The lock file belonged to a save whose process is gone; its cache files were left behind.
    bool foundStale() const { return m_foundStale; }

private:
    std::string m_key;
    std::string m_lockFile;
    Status m_status;
    bool m_foundStale = false;
};

// Every lock file in the folder that no process holds: its key is passed to onStale (which
// removes what that save left), then the lock file goes.
void RemoveStaleSaveLocks(const std::string& lockFolder,
                          const std::function<void(const std::string& key)>& onStale);
