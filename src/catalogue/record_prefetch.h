#pragma once

#include "catalogue/catalogue_record.h"

#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <functional>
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
        qint64 fingerprint = 0; // of a record read, when a fingerprint function is given
    };
    // Computed on the workers from a file's name and its record.
    using Fingerprint = std::function<qint64(const QString& name, const CatalogueRecord& record)>;

    RecordPrefetch(CatalogueRecordReader reader, std::vector<Folder> folders,
                   Fingerprint fingerprint = {});
    ~RecordPrefetch();
    RecordPrefetch(const RecordPrefetch&) = delete;
    RecordPrefetch& operator=(const RecordPrefetch&) = delete;

    // Blocks until folder i is read; its results, one per name.
    const std::vector<Result>& WaitFor(std::size_t i);
    const Folder& FolderAt(std::size_t i) const { return m_folders[i]; }
    std::size_t Count() const { return m_folders.size(); }

private:
    void run();

    CatalogueRecordReader m_reader;
    Fingerprint m_fingerprint;
    std::vector<Folder> m_folders;
    std::vector<std::vector<Result>> m_results;
    std::vector<char> m_ready;
    std::atomic<std::size_t> m_nextFolder{0};
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    std::vector<std::thread> m_threads;
};
