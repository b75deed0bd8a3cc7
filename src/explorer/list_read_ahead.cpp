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
    m_changed.notify_all();
    m_worker.join();
}

ListFileRead ListReadAhead::Next()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_ready.empty(); });
    ListFileRead read = std::move(m_ready.front());
    m_ready.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return read;
}

void ListReadAhead::work()
{
    for (const QString& file : m_files) {
        ListFileRead read = ReadListFile(file, m_readTags, m_options);
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kAhead; });
        if (m_stop)
            return;
        m_ready.push_back(std::move(read));
        lock.unlock();
        m_changed.notify_all();
    }
}
