#pragma once

#include "explorer/list_file_reader.h"

#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Reads the files of a list add on a worker thread, in order and a bounded way ahead of the
// rows being filled on the user-interface thread, so that reading and filling overlap.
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

private:
    static constexpr std::size_t kAhead = 256;
    void work();

    const QStringList m_files;
    const int m_readTags;
    const TMP3Options m_options;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<ListFileRead> m_ready;
    bool m_stop = false;
    std::thread m_worker;
};
