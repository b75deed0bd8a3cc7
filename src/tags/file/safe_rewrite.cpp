#include "tags/file/safe_rewrite.h"

#include "tags/file/file_access.h"
#include "tags/file/save_intent.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr std::size_t kCopyChunk = 256 * 1024;

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Extended attributes (access lists, desktop metadata) of the original go to the new file; a
// name the file system refuses is skipped.
void copyExtendedAttributes(int from, int to)
{
    ssize_t size = ::flistxattr(from, nullptr, 0);
    if (size <= 0)
        return;
    std::string names(static_cast<std::size_t>(size), '\0');
    size = ::flistxattr(from, names.data(), names.size());
    if (size <= 0)
        return;
    names.resize(static_cast<std::size_t>(size));
    std::string value;
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            continue;
        value.resize(static_cast<std::size_t>(length));
        length = ::fgetxattr(from, name, value.data(), value.size());
        if (length >= 0)
            ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0);
    }
}

// Copies the finished temporary file into the original's own inode, for files whose identity a
// rename would break: more than one hard link, or an owner the new file could not be given.
// The space is reserved first, so a full disk fails before the original is touched; a record
// naming the complete temporary file is synced before the first byte changes.
Status copyIntoOriginal(int temp, const std::string& tempPath, const std::string& path,
                        std::int64_t size)
{
    int out = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (out < 0)
        return Status::failure("Cannot write " + path + ": " + systemErrorText() + ".");
    struct stat st {};
    if (::fstat(out, &st) != 0 ||
        (size > 0 && ::fallocate(out, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno == ENOSPC)) {
        std::string why = systemErrorText();
        ::close(out);
        return Status::failure("Cannot write " + path + ": " + why + ".");
    }
    SaveIntent intent;
    intent.kind = SaveIntent::Kind::CopyBack;
    intent.target = path;
    intent.device = st.st_dev;
    intent.inode = st.st_ino;
    intent.oldSize = st.st_size;
    intent.newSize = size;
    intent.source = tempPath;
    Status recordError;
    auto record = IntentRecord::Write(folderOf(path), tempPath, intent, recordError);
    if (!record) {
        ::close(out);
        return Status::failure(recordError.message() + ".");
    }
    Status copied = CopyFileInto(temp, out, size);
    // One more try from the record: a passing fault must not leave the file half copied.
    if (!copied && intent.Apply())
        copied = Status();
    ::close(out);
    if (!copied) {
        // The original is part old, part new now: the record and the complete new file stay,
        // and the next save in this folder finishes the copy.
        record->Keep();
        return Status::failure("Error writing " + path + ": " + copied.message() +
                               ". The complete new file is kept as " + tempPath +
                               " and is copied in the next time Orvane saves in this folder.");
    }
    ::unlink(tempPath.c_str());
    return {};
}

} // namespace

void SafeRewrite::addBytes(ByteVector bytes)
{
    if (!bytes.empty())
        m_pieces.push_back({Piece::Kind::Bytes, std::move(bytes), 0, 0});
}

void SafeRewrite::addZeros(std::size_t count)
{
    if (count > 0)
        m_pieces.push_back({Piece::Kind::Zeros, {}, 0, static_cast<std::int64_t>(count)});
}

void SafeRewrite::addOriginalRange(std::int64_t offset, std::int64_t length)
{
    if (length > 0)
        m_pieces.push_back({Piece::Kind::Original, {}, offset, length});
}

void SafeRewrite::expectUnchanged(std::int64_t size, std::int64_t modified, std::uint64_t inode)
{
    m_checkUnchanged = true;
    m_size = size;
    m_modified = modified;
    m_inode = inode;
}

Status SafeRewrite::write()
{
    // A link is followed: the file it names is rewritten and the link stays a link.
    if (char* real = ::realpath(m_path.c_str(), nullptr)) {
        m_path = real;
        std::free(real);
    }
    struct stat original {};
    const bool hadOriginal = ::stat(m_path.c_str(), &original) == 0;
    // Renaming over a file needs only the folder's permission: honour the file's own.
    if (hadOriginal && (original.st_mode & S_IWUSR) == 0)
        return Status::failure(m_path + ": the file is write protected.");

    if (hadOriginal && m_checkUnchanged &&
        (original.st_size != m_size || original.st_ino != m_inode ||
         original.st_mtim.tv_sec * 1000000000LL + original.st_mtim.tv_nsec != m_modified))
        return Status::failure("Cannot write " + m_path +
                               ": the file changed while its tags were saved.");

    // Unnamed while it is written where the file system allows: a kill leaves nothing behind.
    std::string error;
    std::string tempPath; // empty while unnamed
    const int fd = createLockedFile(folderOf(m_path), kSaveTempPrefix, error, tempPath);
    if (fd < 0)
        return Status::failure("Cannot create a temporary file in " + folderOf(m_path) + ": " +
                               error + ".");
    auto fail = [&](const std::string& why) {
        if (!tempPath.empty())
            ::unlink(tempPath.c_str());
        ::close(fd);
        return Status::failure(why);
    };

    int source = -1;
    auto closeSource = [&] {
        if (source >= 0)
            ::close(source);
        source = -1;
    };
    ByteVector chunk;
    std::int64_t written = 0;
    for (const auto& piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Bytes:
            if (!writeAll(fd, piece.bytes.data(), piece.bytes.size())) {
                closeSource();
                return fail("Error writing a temporary file in " + folderOf(m_path) + ": " +
                            systemErrorText() + ".");
            }
            written += static_cast<std::int64_t>(piece.bytes.size());
            break;
        case Piece::Kind::Zeros: {
            ByteVector zeros(static_cast<std::size_t>(std::min<std::int64_t>(piece.length, kCopyChunk)));
            for (std::int64_t left = piece.length; left > 0;) {
                auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, zeros.size()));
                if (!writeAll(fd, zeros.data(), n)) {
                    closeSource();
                    return fail("Error writing a temporary file in " + folderOf(m_path) + ": " +
                            systemErrorText() + ".");
                }
                left -= static_cast<std::int64_t>(n);
            }
            written += piece.length;
            break;
        }
        case Piece::Kind::Original: {
            if (source < 0)
                source = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
            if (source < 0)
                return fail("Error reading " + m_path + ": " + systemErrorText() + ".");
            chunk.resize(kCopyChunk);
            std::int64_t offset = piece.offset;
            for (std::int64_t left = piece.length; left > 0;) {
                auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
                ssize_t n = ::pread(source, chunk.data(), want, offset);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || !writeAll(fd, chunk.data(), static_cast<std::size_t>(n))) {
                    std::string why = n == 0 ? std::string("the file is shorter than expected")
                                             : systemErrorText();
                    closeSource();
                    return fail("Error copying the audio data of " + m_path + ": " + why + ".");
                }
                offset += n;
                left -= n;
            }
            written += piece.length;
            break;
        }
        }
    }
    closeSource();
    bool keepInode = false;
    if (hadOriginal) {
        // An owner other than ours can only be kept when we may set it; where we may not, and
        // where other hard links share the file, the original inode itself is rewritten.
        keepInode = original.st_nlink > 1 ||
                    ::fchown(fd, original.st_uid, original.st_gid) != 0;
        ::fchmod(fd, original.st_mode & 07777);
        if (!keepInode && (source = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC)) >= 0) {
            copyExtendedAttributes(source, fd);
            closeSource();
        }
    }
    // The complete file gets its name now, already locked.
    if (Status named = nameLockedFile(fd, folderOf(m_path), kSaveTempPrefix, "", "", tempPath);
        !named)
        return fail("Cannot create a temporary file in " + folderOf(m_path) + ": " +
                    named.message() + ".");
    m_tempFd = fd;
    m_tempPath = tempPath;
    m_written = written;
    m_keepInode = keepInode;
    return {};
}

SafeRewrite::~SafeRewrite()
{
    if (m_tempFd >= 0) { // written but never replaced: the new file is of no use
        ::unlink(m_tempPath.c_str());
        ::close(m_tempFd);
    }
}

Status SafeRewrite::replace(Sync sync)
{
    const int fd = m_tempFd;
    const std::string tempPath = m_tempPath;
    m_tempFd = -1;
    if (sync == Sync::Now && ::fsync(fd) != 0) {
        std::string why = systemErrorText();
        ::unlink(tempPath.c_str());
        ::close(fd);
        return Status::failure("Error writing " + tempPath + ": " + why + ".");
    }
    if (m_keepInode) {
        Status copied = copyIntoOriginal(fd, tempPath, m_path, m_written);
        m_touched = !copied && ::access((tempPath + kIntentSuffix).c_str(), F_OK) == 0;
        if (!copied && !m_touched)
            ::unlink(tempPath.c_str()); // nothing was touched: the new file is of no use
        ::close(fd);
        return copied;
    }
    // Renamed while still locked, so no sweep can take it between the two steps.
    if (::rename(tempPath.c_str(), m_path.c_str()) != 0) {
        std::string why = systemErrorText();
        ::unlink(tempPath.c_str());
        ::close(fd);
        return Status::failure("Cannot replace " + m_path + ": " + why + ".");
    }
    ::close(fd);
    if (sync == Sync::Now)
        syncFolder(folderOf(m_path));
    return {};
}

Status SafeRewrite::commit()
{
    Status written = write();
    return written ? replace(Sync::Now) : written;
}
