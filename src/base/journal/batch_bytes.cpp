/*
 * Keeps old tag bytes in one file per batch and hands back the offset at which each append begins.
 * Append goes through openFor, which keeps the batch's file open and its length in m_end; Read
 * keeps a descriptor of its own, so a run of reads from one batch opens the file once. Switching
 * the append to another batch closes both. The caller must keep batch number, offset and length,
 * as the files hold nothing but the bytes.
 */
#include "base/journal/batch_bytes.h"

#include "base/files/local_path.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace journal {

bool ReadBytesAt(int fd, std::int64_t offset, std::int64_t length, QByteArray& out)
{
    // A negative length reads nothing and succeeds.
    out.resize(qsizetype(std::max<std::int64_t>(length, 0)));
    std::int64_t done = 0;
    while (done < length) {
        const ssize_t n = ::pread(fd, out.data() + done, std::size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the end of the file: the bytes asked for are not all there, and out is filled just
        // in part.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

BatchBytes::BatchBytes(const QString& journalPath) : m_folder(journalPath + "-bytes") {}

BatchBytes::~BatchBytes()
{
    close();
}

QString BatchBytes::fileOf(std::int64_t batch) const
{
    return m_folder + "/" + QString::number(batch);
}

void BatchBytes::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_readFd >= 0)
        ::close(m_readFd);
    m_fd = m_readFd = -1;
    m_batch = m_readBatch = 0;
}

bool BatchBytes::openFor(std::int64_t batch)
{
    if (m_fd >= 0 && m_batch == batch)
        return true;
    close();
    QDir().mkpath(m_folder);
    m_fd = ::open(LocalPath(fileOf(batch)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return false;
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        close();
        return false;
    }
    m_batch = batch;
    // Appending goes on after what the file already holds.
    m_end = st.st_size;
    return true;
}

std::int64_t BatchBytes::Append(std::int64_t batch, const std::vector<const QByteArray*>& pieces)
{
    if (!openFor(batch))
        return -1;
    const std::int64_t at = m_end;
    std::int64_t done = 0;
    std::size_t next = 0;        // the first piece not wholly written
    std::int64_t nextStart = 0;  // where it begins among the bytes appended
    while (next < pieces.size()) {
        // Up to IOV_MAX pieces per call, the first one from where the last call stopped.
        std::vector<iovec> vector;
        for (std::size_t i = next; i < pieces.size() && vector.size() < IOV_MAX; ++i) {
            // With pieces of 10 and 20 bytes and a first write of 15, next is 1 and nextStart 10,
            // so 5 bytes of the second piece are skipped.
            const std::int64_t skip = i == next ? done - nextStart : 0;
            const QByteArray& piece = *pieces[i];
            if (piece.size() > skip)
                vector.push_back({const_cast<char*>(piece.constData()) + skip,
                                  std::size_t(piece.size() - skip)});
        }
        // Just empty pieces are left.
        if (vector.empty())
            break;
        const ssize_t n = ::pwritev(m_fd, vector.data(), int(vector.size()), at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A disk filled midway: what was appended is cut off again.
            if (::ftruncate(m_fd, at) != 0)
                close();
            // m_end still equals at, so the next append starts there; after a failed cut, close()
            // makes openFor read the length anew.
            return -1;
        }
        done += n;
        while (next < pieces.size() && nextStart + pieces[next]->size() <= done)
            nextStart += pieces[next++]->size();
    }
    m_end = at + done;
    return at;
}

bool BatchBytes::Read(std::int64_t batch, std::int64_t offset, std::int64_t length,
                      QByteArray& out) const
{
    if (m_readFd < 0 || m_readBatch != batch) {
        if (m_readFd >= 0)
            ::close(m_readFd);
        m_readFd = ::open(LocalPath(fileOf(batch)).c_str(), O_RDONLY | O_CLOEXEC);
        m_readBatch = m_readFd >= 0 ? batch : 0;
        if (m_readFd < 0)
            return false;
    }
    return ReadBytesAt(m_readFd, offset, length, out);
}

void BatchBytes::Remove(std::int64_t batch)
{
    // A kept descriptor would go on reaching the deleted file if the same id is used again.
    if (m_batch == batch || m_readBatch == batch)
        close();
    ::unlink(LocalPath(fileOf(batch)).c_str());
}

void BatchBytes::RemoveAll()
{
    close();
    QDir(m_folder).removeRecursively();
}

} // namespace journal
