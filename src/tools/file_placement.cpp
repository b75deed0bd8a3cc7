/*
 * Copies and moves files on Linux so that an existing target makes the operation fail instead of
 * being replaced. Each public function opens a journal record, lets the helper of the same name in
 * lower case do the work, and closes the record with the outcome. The move helper tries an
 * exclusive rename, then a hard link, and uses the copy helper only across file systems. Copies
 * are filled under a temporary identity and named by a hard link, which fails on a taken name.
 */
#include "tools/file_placement.h"

#include "base/files/local_path.h"
#include "base/journal/journal_recorder.h"
#include "tags/file/file_access.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace placement {
namespace {

constexpr const char* kTempPrefix = ".orvane-copy-";

std::string why(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + systemErrorText();
}

// Gives the written file its name; fails when the name is taken.
Status nameNoReplace(int fd, const std::string& tempPath, const std::string& target)
{
    // An empty path means the file has no name yet, so it is reached through its descriptor.
    // AT_SYMLINK_FOLLOW is needed because the /proc entry is a symbolic link: without it the link
    // itself would be the thing linked, not the file.
    if (tempPath.empty()) {
        char self[64];
        std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
        if (::linkat(AT_FDCWD, self, AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
            return Status::failure(why("Cannot create", target));
        return {};
    }
    // A link and not a rename, since a plain rename would replace the target. The temporary name
    // goes whether or not this works.
    const int linked = ::link(tempPath.c_str(), target.c_str());
    // unlink may overwrite errno, so the error of link is kept and put back before the message is
    // built.
    const int error = errno;
    ::unlink(tempPath.c_str());
    if (linked != 0) {
        errno = error;
        return Status::failure(why("Cannot create", target));
    }
    return {};
}

Status copyInto(int from, int to, std::int64_t size, const std::string& source)
{
    std::vector<char> buffer(1 << 20);
    // Reads may be short, so the offset advances by what was really read. A 2,500,000 byte file
    // takes at least three rounds: 1,048,576, 1,048,576 and 402,848. An interrupted read is
    // repeated at the same offset, and an end of file before size is an error, so a cut-off copy
    // never gets its name.
    for (std::int64_t done = 0; done < size;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Status::failure(why("Cannot read", source));
        if (n == 0)
            return Status::failure("Cannot read " + source + ": it became shorter while it was "
                                   "copied");
        Status written = writeAllAt(to, done, ByteView(reinterpret_cast<const std::uint8_t*>(
                                                           buffer.data()),
                                                       static_cast<std::size_t>(n)));
        if (!written)
            return written;
        done += n;
    }
    return {};
}

Status copyNoReplace(const std::string& source, const std::string& target)
{
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        return Status::failure(why("Cannot open", source));
    struct stat st {};
    // Asked of the open descriptor, not the path, so the file checked is the file that is copied.
    if (::fstat(from, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(from);
        return Status::failure("Cannot copy " + source + ": it is not a regular file");
    }
    std::string error, tempPath;
    const int to = createLockedFile(folderOf(target), kTempPrefix, error, tempPath,
                                    st.st_mode & 07777);
    if (to < 0) {
        ::close(from);
        return Status::failure("Cannot create a file in " + folderOf(target) + ": " + error);
    }
    Status done = copyInto(from, to, st.st_size, source);
    // The mode is set again because the umask can strip bits when a file is created. Syncing comes
    // before naming, so the target name does not appear before its contents are on disk.
    if (done && (::fchmod(to, st.st_mode & 07777) != 0 || ::fsync(to) != 0))
        done = Status::failure(why("Cannot write", target));
    if (done) {
        // Set after the last write, which would change the modification time. A failure here does
        // not fail the copy.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(to, times);
        done = nameNoReplace(to, tempPath, target);
    } else if (!tempPath.empty()) {
        ::unlink(tempPath.c_str());
    }
    ::close(to);
    ::close(from);
    // Syncing the file does not cover its new directory entry, so the folder is synced as well.
    if (done)
        syncFolder(folderOf(target));
    return done;
}

Status moveNoReplace(const std::string& source, const std::string& target, MoveKind* kind)
{
    if (kind)
        *kind = MoveKind::Renamed;
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    // If the link fails, errno is now that of the link, and the EXDEV test below judges it. Both
    // ways can therefore lead to the copy.
    if (errno == EINVAL || errno == ENOSYS) {
        // No exclusive rename on this file system: a second name, then the old one goes.
        if (::link(source.c_str(), target.c_str()) == 0) {
            ::unlink(source.c_str());
            return {};
        }
    }
    if (errno != EXDEV)
        return Status::failure(why("Cannot move " + source + " to", target));
    // Another file system: the whole file is copied and synced before the source goes.
    Status copied = copyNoReplace(source, target);
    if (!copied)
        return copied;
    // Set before the source is removed, so the caller sees that a copy was made even when the
    // removal fails.
    if (kind)
        *kind = MoveKind::CopiedAndRemoved;
    if (::unlink(source.c_str()) != 0)
        return Status::failure("The file was copied to " + target + " but " + source +
                               " could not be removed: " + systemErrorText());
    return {};
}

} // namespace

// Every copy and move is recorded in the undo journal before it is made.
Status CopyNoReplace(const std::string& source, const std::string& target)
{
    journal::PendingChange change =
        journal::RecordCopy(PathFromLocal(source), PathFromLocal(target));
    Status done = copyNoReplace(source, target);
    change.Finish(bool(done));
    return done;
}

Status MoveNoReplace(const std::string& source, const std::string& target, MoveKind* kind)
{
    journal::PendingChange change =
        journal::RecordMove(PathFromLocal(source), PathFromLocal(target));
    Status done = moveNoReplace(source, target, kind);
    change.Finish(bool(done));
    return done;
}

} // namespace placement
