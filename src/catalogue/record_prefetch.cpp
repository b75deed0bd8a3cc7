/*
 * Up to four worker threads claim folder indexes from an atomic counter, read that folder's
 * records without holding the lock, then publish them under the mutex and wake the waiting caller.
 * The result and ready vectors get their full size before a thread starts and are not resized.
 */
#include "catalogue/record_prefetch.h"

#include <algorithm>
#include <exception>

RecordPrefetch::RecordPrefetch(CatalogueRecordReader reader, std::vector<Folder> folders,
                               Fingerprint fingerprint)
    : m_reader(std::move(reader)), m_fingerprint(std::move(fingerprint)),
      m_folders(std::move(folders)), m_results(m_folders.size()),
      m_ready(m_folders.size(), 0)
{
    // hardware_concurrency may return 0 when the count is unknown; the clamp then still gives one
    // worker.
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    for (std::size_t i = 0; i < std::min(workers, m_folders.size()); ++i)
        m_threads.emplace_back([this] { run(); });
}

RecordPrefetch::~RecordPrefetch()
{
    // The flag is tested between folders, so joining may wait for the folders being read to
    // finish.
    m_stop = true;
    for (auto& t : m_threads)
        t.join();
}

void RecordPrefetch::run()
{
    for (std::size_t i = m_nextFolder++; i < m_folders.size() && !m_stop; i = m_nextFolder++) {
        std::vector<Result> results;
        results.reserve(static_cast<std::size_t>(m_folders[i].names.size()));
        for (const QString& name : m_folders[i].names) {
            Result r;
            // An exception escaping a worker would end the program: report it as this file's error.
            try {
                r.ok = m_reader(m_folders[i].path + name, r.record, r.error);
                if (r.ok && m_fingerprint)
                    r.fingerprint = m_fingerprint(name, r.record);
            } catch (const std::exception& e) {
                r.ok = false;
                r.error = QString::fromLocal8Bit(e.what());
            }
            results.push_back(std::move(r));
        }
        std::lock_guard lock(m_mutex);
        m_results[i] = std::move(results);
        m_ready[i] = 1;
        m_readyChanged.notify_all();
    }
}

// The index must be below Count(). The reference stays valid after unlocking because a folder's
// slot is written once, before its ready flag is set.
const std::vector<RecordPrefetch::Result>& RecordPrefetch::WaitFor(std::size_t i)
{
    std::unique_lock lock(m_mutex);
    m_readyChanged.wait(lock, [&] { return m_ready[i] != 0; });
    return m_results[i];
}
