#include "explorer/list_read_ahead.h"

ListReadAhead::ListReadAhead(QStringList files, int readTags, const TMP3Options& options)
    : m_files(std::move(files)), m_readTags(readTags), m_options(options),
      m_worker([this] { work(); })
{
}

ListReadAhead::~ListReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_hasRoom.notify_one();
    m_worker.join();
}

ListFileRead ListReadAhead::Next()
{
    std::unique_lock lock(m_mutex);
    if (m_ready.empty()) {
        m_readerWaits = true;
        m_hasReads.wait(lock, [this] { return !m_ready.empty(); });
        m_readerWaits = false;
    }
    ListFileRead read = std::move(m_ready.front());
    m_ready.pop_front();
    const bool wake = m_workerWaits && m_ready.size() <= kAhead - kGroup;
    lock.unlock();
    if (wake)
        m_hasRoom.notify_one();
    return read;
}

void ListReadAhead::Recycle(std::vector<ListFileRead>&& reads)
{
    std::lock_guard lock(m_mutex);
    for (ListFileRead& read : reads)
        m_used.push_back(std::move(read));
    reads.clear();
}

void ListReadAhead::work()
{
    std::vector<ListFileRead> used;
    for (qsizetype i = 0; i < m_files.size(); ++i) {
        used.clear(); // the reads given back, freed outside the lock
        ListFileRead read = ReadListFile(m_files[i], m_readTags, m_options);
        std::unique_lock lock(m_mutex);
        used.swap(m_used);
        if (m_ready.size() >= kAhead && !m_stop) {
            m_workerWaits = true;
            m_hasRoom.wait(lock, [this] { return m_stop || m_ready.size() < kAhead; });
            m_workerWaits = false;
        }
        if (m_stop)
            return;
        m_ready.push_back(std::move(read));
        const bool last = i + 1 == m_files.size();
        const bool wake = m_readerWaits && (m_ready.size() >= kGroup || last);
        lock.unlock();
        if (wake)
            m_hasReads.notify_one();
    }
}
