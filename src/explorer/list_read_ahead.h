#pragma once

#include "explorer/list_file_reader.h"

#include <QStringList>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// Reads the files of a list add on worker threads, a bounded way ahead of the rows being filled
// on the user-interface thread, so that reading and filling overlap; the reads are taken in the
// files' order. The sides wake each other only when one waits, and then for a group of files:
// waking another thread for every file would cost more than reading it.
class ListReadAhead
{
public:
    ListReadAhead(QStringList files, int readTags, const TMP3Options& options);
    ~ListReadAhead(); // stops the workers; files not taken are dropped
    ListReadAhead(const ListReadAhead&) = delete;
    ListReadAhead& operator=(const ListReadAhead&) = delete;

    // The next file's read, waiting for it when no worker has got there yet. Called once per
    // file, in order.
    ListFileRead Next();
    // Gives reads back once their rows are filled: a worker frees them, which costs the
    // user-interface thread nothing (and frees memory in the heap it came from).
    void Recycle(std::vector<ListFileRead>&& reads);

private:
    static constexpr qsizetype kAhead = 512;
    static constexpr qsizetype kGroup = 32;
    void work(qsizetype first, qsizetype step);

    const QStringList m_files;
    const int m_readTags;
    const TMP3Options m_options;
    std::mutex m_mutex;
    std::condition_variable m_hasRead, m_hasRoom;
    std::vector<std::optional<ListFileRead>> m_slots; // file i in slot i % kAhead
    std::vector<ListFileRead> m_used;
    qsizetype m_next = 0; // the file Next gives
    bool m_readerWaits = false, m_stop = false;
    int m_workersWaiting = 0;
    std::vector<std::thread> m_workers;
};
