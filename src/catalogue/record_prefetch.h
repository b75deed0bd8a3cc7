#pragma once

#include "catalogue/catalogue_record.h"

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Reads the records of a scan's folders on worker threads while the caller stores the folders
// already read: reading files and writing the catalogue overlap. Workers take folders in order;
// the caller gets each folder's records in file order, exactly as reading them itself would.
class RecordPrefetch
{
public:
    struct Folder {
        QString path;
        QStringList names;
    };
    struct Result {
        bool ok = false;
        CatalogueRecord record;
        QString error;
    };

    RecordPrefetch(CatalogueRecordReader reader, std::vector<Folder> folders);
    ~RecordPrefetch();
    RecordPrefetch(const RecordPrefetch&) = delete;
    RecordPrefetch& operator=(const RecordPrefetch&) = delete;

    // Blocks until folder i is read; its results, one per name.
    const std::vector<Result>& WaitFor(std::size_t i);
    const Folder& FolderAt(std::size_t i) const { return m_folders[i]; }

private:
    void run();

    CatalogueRecordReader m_reader;
    std::vector<Folder> m_folders;
    std::vector<std::vector<Result>> m_results;
    std::vector<char> m_ready;
    std::atomic<std::size_t> m_nextFolder{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    std::vector<std::thread> m_threads;
};
