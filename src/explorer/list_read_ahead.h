#pragma once

#include "explorer/list_file_reader.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Reads the files of a list add on a worker thread, in order and a bounded way ahead of the
// rows being filled on the user-interface thread, so that reading and filling overlap. The two
// sides hand reads over in groups: waking the other thread for every file would cost more than
// reading it.
class ListReadAhead
{
public:
    ListReadAhead(QStringList files, int readTags, const TMP3Options& options);
    ~ListReadAhead(); // stops the worker; files not taken are dropped
    ListReadAhead(const ListReadAhead&) = delete;
    ListReadAhead& operator=(const ListReadAhead&) = delete;

    // The next file's read, waiting for it when the worker has not got there yet. Called once
    // per file, in order.
    ListFileRead Next();
    // Gives reads back once their rows are filled: the worker frees them, which costs the
    // user-interface thread nothing (and frees memory in the heap it came from).
    void Recycle(std::vector<ListFileRead>&& reads);

private:
    static constexpr std::size_t kAhead = 512;
    static constexpr std::size_t kGroup = 32;
    void work();

    const QStringList m_files;
    const int m_readTags;
    const TMP3Options m_options;
    std::mutex m_mutex;
    std::condition_variable m_hasReads, m_hasRoom;
    std::deque<ListFileRead> m_ready;
    std::vector<ListFileRead> m_used;
    bool m_readerWaits = false, m_workerWaits = false, m_done = false, m_stop = false;
    std::thread m_worker;
};
