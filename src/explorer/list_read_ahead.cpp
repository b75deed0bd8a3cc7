#include "explorer/list_read_ahead.h"

#include <algorithm>

ListReadAhead::ListReadAhead(QStringList files, int readTags, const TMP3Options& options)
    : m_files(std::move(files)), m_readTags(readTags), m_options(options), m_slots(kAhead)
{
    // Two readers keep up with the rows being filled; more only crowd a small machine.
    const qsizetype workers = std::clamp<qsizetype>(std::thread::hardware_concurrency(), 1, 2);
    for (qsizetype w = 0; w < workers; ++w)
        m_workers.emplace_back([this, w, workers] { work(w, workers); });
}

ListReadAhead::~ListReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_hasRoom.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

ListFileRead ListReadAhead::Next()
{
    std::unique_lock lock(m_mutex);
    std::optional<ListFileRead>& slot = m_slots[std::size_t(m_next % kAhead)];
    if (!slot) {
        m_readerWaits = true;
        m_hasRead.wait(lock, [&slot] { return slot.has_value(); });
        m_readerWaits = false;
    }
    ListFileRead read = std::move(*slot);
    slot.reset();
    ++m_next;
    const bool wake = m_workersWaiting > 0 && m_next % kGroup == 0;
    lock.unlock();
    if (wake)
        m_hasRoom.notify_all();
    return read;
}

void ListReadAhead::Recycle(std::vector<ListFileRead>&& reads)
{
    std::lock_guard lock(m_mutex);
    for (ListFileRead& read : reads)
        m_used.push_back(std::move(read));
    reads.clear();
}

void ListReadAhead::work(qsizetype first, qsizetype step)
{
    std::vector<ListFileRead> used;
    for (qsizetype i = first; i < m_files.size(); i += step) {
        used.clear(); // reads given back, freed outside the lock
        ListFileRead read = ReadListFile(m_files[i], m_readTags, m_options);
        std::unique_lock lock(m_mutex);
        used.swap(m_used);
        if (i >= m_next + kAhead && !m_stop) {
            ++m_workersWaiting;
            m_hasRoom.wait(lock, [this, i] { return m_stop || i < m_next + kAhead; });
            --m_workersWaiting;
        }
        if (m_stop)
            return;
        m_slots[std::size_t(i % kAhead)] = std::move(read);
        // The reader waits for file m_next only; it is woken once a group beyond it is ready,
        // or at once near the end.
        const bool wake = m_readerWaits && m_slots[std::size_t(m_next % kAhead)].has_value() &&
                          (i >= m_next + kGroup || i + step >= m_files.size());
        lock.unlock();
        if (wake)
            m_hasRead.notify_one();
    }
    // The last files: make sure a waiting reader sees them.
    std::lock_guard lock(m_mutex);
    m_hasRead.notify_one();
}
