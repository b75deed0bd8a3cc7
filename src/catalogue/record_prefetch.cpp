#include "catalogue/record_prefetch.h"

RecordPrefetch::RecordPrefetch(CatalogueRecordReader reader, std::vector<Folder> folders)
    : m_reader(std::move(reader)), m_folders(std::move(folders)), m_results(m_folders.size()),
      m_thread([this] { run(); })
{
}

RecordPrefetch::~RecordPrefetch()
{
    m_stop = true;
    m_thread.join();
}

void RecordPrefetch::run()
{
    for (std::size_t i = 0; i < m_folders.size() && !m_stop; ++i) {
        std::vector<Result> results;
        results.reserve(static_cast<std::size_t>(m_folders[i].names.size()));
        for (const QString& name : m_folders[i].names) {
            Result r;
            r.ok = m_reader(m_folders[i].path + name, r.record, r.error);
            results.push_back(std::move(r));
        }
        std::lock_guard lock(m_mutex);
        m_results[i] = std::move(results);
        m_ready = i + 1;
        m_readyChanged.notify_all();
    }
}

const std::vector<RecordPrefetch::Result>& RecordPrefetch::WaitFor(std::size_t i)
{
    std::unique_lock lock(m_mutex);
    m_readyChanged.wait(lock, [&] { return m_ready > i; });
    return m_results[i];
}
