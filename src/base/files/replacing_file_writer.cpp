/*
 * Gathers bytes in a buffer, sends them to a locked file beside the target and swaps that file in
 * at the end. The order is Open, any number of Write or WriteText calls, then Commit; Open may
 * follow again for another file. A failed write is kept in m_error, which stops later writes and
 * is turned into text by Commit. An open descriptor in m_fd marks a write in progress, and abandon
 * clears it up from Open, Commit or the destructor.
 */
#include "base/files/replacing_file_writer.h"

#include <QStringEncoder>

#include "base/files/local_path.h"
#include "tags/file/file_access.h"
#include "tags/file/save_intent.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBufferBytes = 1 << 16;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The file a write to path reaches: the target of a link, else path itself.
std::string resolvedTarget(const std::string& path)
{
    struct stat st
    {
    };
    // lstat looks at the link itself; a rename onto the link would replace it and not its target.
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved))
            return resolved;
    }
    return path;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done.
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

ReplacingFileWriter::~ReplacingFileWriter()
{
    abandon();
}

void ReplacingFileWriter::abandon()
{
    // Without a name there is nothing to unlink: closing the descriptor frees the file.
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

QString ReplacingFileWriter::Open(const QString& path)
{
    abandon();
    m_error = 0;
    m_buffer.clear();
    m_target = resolvedTarget(LocalPath(path));
    m_folder = folderOf(m_target);
    struct stat old
    {
    };
    m_replacing = ::stat(m_target.c_str(), &old) == 0;
    if (m_replacing && !S_ISREG(old.st_mode))
        return "it is not a regular file";
    // Stays 0 for a new file, whose mode Commit() leaves alone.
    m_mode = old.st_mode & 07777;
    // Written unnamed and locked, named only when complete: a kill leaves nothing, or a file the
    // next save in the folder recognises as left over and removes.
    std::string error;
    m_fd = createLockedFile(m_folder, kSaveTempPrefix, error, m_temporary, 0666);
    if (m_fd < 0)
        return QString::fromStdString(error);
    return {};
}

bool ReplacingFileWriter::Write(const QByteArray& bytes)
{
    if (m_fd < 0 || m_error != 0)
        return false;
    m_buffer += bytes;
    flushIfFull();
    return m_error == 0;
}

bool ReplacingFileWriter::WriteText(QStringView text)
{
    if (m_fd < 0 || m_error != 0)
        return false;
    QStringEncoder encoder(QStringEncoder::Utf8);
    const qsizetype used = m_buffer.size();
    // Room for the longest possible encoding, cut back below to the bytes written.
    m_buffer.resize(used + encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(m_buffer.data() + used, text);
    m_buffer.resize(end - m_buffer.constData());
    flushIfFull();
    return m_error == 0;
}

void ReplacingFileWriter::flushIfFull()
{
    if (m_buffer.size() < kBufferBytes)
        return;
    if (!writeAll(m_fd, m_buffer))
        m_error = errno;
    m_buffer.resize(0); // keeps its room for the next lines
}

QString ReplacingFileWriter::Commit()
{
    // Also the answer to a second Commit(), since success and failure both reset m_fd.
    if (m_fd < 0)
        return "the file was not opened";
    if (m_error == 0 && !writeAll(m_fd, m_buffer))
        m_error = errno;
    m_buffer.clear();
    // Synced before the rename, so that after a crash the target's name does not lead to missing
    // data.
    if (m_error == 0 && ((m_replacing && ::fchmod(m_fd, m_mode) != 0) || ::fsync(m_fd) != 0))
        m_error = errno;
    if (m_error == 0) {
        if (Status named = nameLockedFile(m_fd, m_folder, kSaveTempPrefix, "", "", m_temporary);
            !named) {
            abandon();
            return QString::fromStdString(named.message());
        }
        if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
            m_error = errno;
    }
    if (m_error != 0) {
        const int error = m_error;
        abandon();
        return systemError(error);
    }
    m_temporary.clear(); // it is the file now
    ::close(m_fd);
    m_fd = -1;
    // The rename itself is durable once the folder is synced.
    const int dir = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported: the new file is already in place.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}
