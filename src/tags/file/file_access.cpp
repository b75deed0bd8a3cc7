/*
 * Wraps POSIX file calls so that failures come back as values: a Status, a bool, -1 or a text
 * taken from errno. Reading has two routes: FileReader keeps one descriptor open for positional
 * reads and caches the start of the file, while readWholeFile opens, checks and loads a file under
 * a cap in one call. The path-based writers share writeWithFlags, which hands the bytes to
 * writeAllAt. A new file takes two calls in order, createLockedFile and then nameLockedFile with
 * the same descriptor and path, because that path tells whether the file already has a name.
 */
#include "tags/file/file_access.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

FileReader::FileReader(const std::string& path)
    : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
{
    // Not blocking: opening a named pipe would otherwise wait for a writer forever.
    if (m_fd < 0) {
        m_error = systemErrorText();
        return;
    }
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file judged is the one that will be
    // read even if the path is replaced meanwhile.
    if (fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "Not a regular file";
        ::close(m_fd);
        // Marks the reader as closed: isOpen() turns false, reads return nothing and the
        // destructor does not close the descriptor a second time.
        m_fd = -1;
        return;
    }
    m_size = st.st_size;
    m_mode = st.st_mode & 07777;
    // Seconds and nanoseconds in one number: 2 s and 5 ns become 2000000005.
    m_modified = st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
    m_inode = st.st_ino;
}

FileReader::~FileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::size_t FileReader::readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count)
{
    if (m_fd < 0 || m_size < 0 || offset >= static_cast<std::uint64_t>(m_size) || count == 0)
        return 0;
    // Clipped to the end of the file: with 100 bytes, 20 asked for at offset 90 become 10. This
    // also keeps offset + count below from overflowing.
    count = static_cast<std::size_t>(
        std::min<std::uint64_t>(count, static_cast<std::uint64_t>(m_size) - offset));
    if (!m_headLoaded && offset < kHeadSize) {
        // Set before the read, so a failed load is not tried again; the head then stays empty and
        // requests go to the file directly.
        m_headLoaded = true;
        m_head.resize(static_cast<std::size_t>(std::min<std::int64_t>(m_size, kHeadSize)));
        ssize_t n = ::pread(m_fd, m_head.data(), m_head.size(), 0);
        m_head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    // Only a request lying wholly in the head is served from it. With a full head of 8192 bytes,
    // 10 bytes at 8180 are copied, but 10 at 8190 end at 8200 and are read from the file.
    if (offset + count <= m_head.size()) {
        std::memcpy(out, m_head.data() + offset, count);
        return count;
    }
    std::size_t done = 0;
    // pread may deliver less than asked, so the loop goes on until all is there. An error or an
    // early end just stops it, and the caller sees only a short count.
    while (done < count) {
        ssize_t n = ::pread(m_fd, out + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

ByteVector FileReader::read(std::int64_t offset, std::size_t length)
{
    ByteVector out;
    if (m_fd < 0 || offset < 0 || offset >= m_size)
        return out;
    out.resize(static_cast<std::size_t>(
        std::min<std::uint64_t>(length, static_cast<std::uint64_t>(m_size - offset))));
    // Cut to what was really read, so a file that shrank or failed midway leaves no zero bytes at
    // the end.
    out.resize(readAt(static_cast<std::uint64_t>(offset), out.data(), out.size()));
    return out;
}

namespace {

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

} // namespace

WholeFileRead readWholeFile(const std::string& path, std::int64_t limit)
{
    WholeFileRead result;
    // Each failure leaves through here: bytes already read are dropped, while a size set before
    // the call stays in the result for the message.
    auto fail = [&](WholeFileRead::Problem problem, std::string error) {
        result.problem = problem;
        result.error = std::move(error);
        result.bytes.clear();
        return std::move(result);
    };
    // O_NOCTTY keeps a terminal opened by mistake from becoming the controlling terminal of the
    // process.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(WholeFileRead::Problem::Unreadable, systemErrorText());
    // Closes the descriptor on each of the returns below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(WholeFileRead::Problem::Unreadable, systemErrorText());
    if (!S_ISREG(st.st_mode))
        return fail(WholeFileRead::Problem::NotRegular,
                    std::string("it is not a regular file but ") + kindOf(st.st_mode));
    result.size = st.st_size;
    // Refused before the buffer is allocated, so the size of a huge file never decides how much
    // memory is taken.
    if (st.st_size > limit)
        return fail(WholeFileRead::Problem::TooLarge, {});
    // One byte more than the size tells a file that grew while it was read.
    result.bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::int64_t total = 0;
    for (;;) {
        // A full buffer means the file outgrew its first size. With limit 1000 and size 300 the
        // buffer is 301; an unchanged file reads 300 and then 0. If 301 arrive, the buffer grows
        // to min(1001, 4698) = 1001, and filling that proves the file is over the limit.
        if (total == static_cast<std::int64_t>(result.bytes.size())) {
            if (total > limit) {
                result.size = total;
                return fail(WholeFileRead::Problem::TooLarge, {});
            }
            result.bytes.resize(static_cast<std::size_t>(
                std::min<std::int64_t>(limit + 1, total * 2 + 4096)));
        }
        const ssize_t got = ::read(fd, result.bytes.data() + total,
                                   result.bytes.size() - static_cast<std::size_t>(total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return fail(WholeFileRead::Problem::Unreadable, systemErrorText());
        if (got == 0)
            break;
        total += got;
    }
    if (total > limit) {
        result.size = total;
        return fail(WholeFileRead::Problem::TooLarge, {});
    }
    result.bytes.resize(static_cast<std::size_t>(total));
    return result;
}

bool readWholeFile(const std::string& path, std::int64_t limit, ByteVector& bytes,
                   std::string& error)
{
    WholeFileRead read = readWholeFile(path, limit);
    // TooLarge comes with an empty error text, so the wording is made here. On success error is
    // emptied too.
    if (read.problem == WholeFileRead::Problem::TooLarge)
        error = "it is larger than " + std::to_string(limit) + " bytes";
    else
        error = read.error;
    bytes = std::move(read.bytes);
    return read.ok();
}

bool fileExists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::int64_t fileSize(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// Call it right after the failing call, before another one can change errno.
std::string systemErrorText()
{
    return std::strerror(errno);
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // The root keeps its slash: "/a.mp3" gives "/", while "/music/a.mp3" gives "/music".
    return path.substr(0, slash == 0 ? 1 : slash);
}

std::string fileNameOf(const std::string& path)
{
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

std::string canonicalPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string out(real);
    std::free(real);
    return out;
}

namespace {

std::string randomLetters(int count)
{
    static const char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Process, time and the address of the thread's own state are mixed, so that processes and
    // threads tend to start on different sequences. A clash is still possible; nameLockedFile then
    // draws again.
    static thread_local std::uint64_t state =
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ static_cast<std::uint64_t>(::time(nullptr)) ^
        reinterpret_cast<std::uintptr_t>(&state);
    std::string out;
    for (int i = 0; i < count; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The high bits are used because the low bits of such a generator repeat in short cycles.
        // The - 1 leaves out the terminating zero of the array.
        out.push_back(kLetters[(state >> 33) % (sizeof kLetters - 1)]);
    }
    return out;
}

// An unnamed file can only be given a name through /proc.
bool canNameUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

} // namespace

int createLockedFile(const std::string& folder, const std::string& prefix, std::string& error,
                     std::string& path, unsigned mode)
{
    path.clear();
    // An unnamed file is tried only if it could be named later; otherwise the -1 leads straight to
    // the named one.
    int fd = canNameUnnamedFiles()
                 ? ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, static_cast<mode_t>(mode))
                 : -1;
    if (fd < 0) {
        // No unnamed files here: a named one, locked at once.
        std::string pattern = folder + "/" + prefix + "XXXXXX";
        // mkostemp replaces the X letters inside pattern, which afterwards holds the real path.
        fd = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd < 0) {
            error = systemErrorText();
            return -1;
        }
        path = pattern;
    }
    ::flock(fd, LOCK_EX);
    return fd;
}

Status nameLockedFile(int fd, const std::string& folder, const std::string& prefix,
                      const std::string& suffix, const std::string& name, std::string& path)
{
    // A path already set means the file was created under a name. It is then renamed, which keeps
    // the inode, so fd and its lock still belong to it.
    if (!path.empty()) {
        if (name.empty() && suffix.empty())
            return {};
        const std::string wanted = name.empty() ? path + suffix : folder + "/" + name;
        if (::rename(path.c_str(), wanted.c_str()) != 0)
            return Status::failure(systemErrorText());
        path = wanted;
        return {};
    }
    char source[64];
    std::snprintf(source, sizeof source, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + "/" + (name.empty() ? prefix + randomLetters(6) + suffix : name);
        if (::linkat(AT_FDCWD, source, AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return {};
        // Only a clash of a random name is worth another attempt; a given name would fail the same
        // way each time.
        if (errno != EEXIST || !name.empty()) {
            const std::string why = systemErrorText();
            path.clear();
            return Status::failure(why);
        }
    }
    path.clear();
    return Status::failure(std::strerror(EEXIST));
}

Status writeAllAt(int fd, std::int64_t offset, ByteView bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                             static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Status::failure(systemErrorText());
        // No progress without an error would loop forever, so it is reported as an I/O error.
        if (n == 0)
            return Status::failure(std::strerror(EIO));
        done += static_cast<std::size_t>(n);
    }
    return {};
}

Status syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Status::failure(systemErrorText());
    // Some file systems cannot sync a folder; their entries are as durable as they get.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
    // Taken before close, which may overwrite errno.
    std::string why = ok ? std::string() : systemErrorText();
    ::close(fd);
    return ok ? Status() : Status::failure(why);
}

namespace {

// offset -1 writes at the end of the file.
Status writeWithFlags(const std::string& path, int flags, std::int64_t offset, ByteView bytes)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return Status::failure(systemErrorText());
    if (offset < 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            std::string why = systemErrorText();
            ::close(fd);
            return Status::failure(why);
        }
        offset = st.st_size;
    }
    Status written = writeAllAt(fd, offset, bytes);
    // Some file systems report a failed write only at close. An earlier write error is kept, as it
    // is the first cause.
    if (::close(fd) != 0 && written)
        return Status::failure(systemErrorText());
    return written;
}

} // namespace

// The offset must not be negative: writeWithFlags takes that as a request to append.
Status writeInPlace(const std::string& path, std::int64_t offset, ByteView bytes)
{
    return writeWithFlags(path, O_WRONLY, offset, bytes);
}

Status appendToFile(const std::string& path, ByteView bytes)
{
    // No O_CREAT: a file that vanished must not come back as one holding only these bytes.
    return writeWithFlags(path, O_WRONLY, -1, bytes);
}

// The old content is gone once the file is opened, so a failure can leave it empty or partly
// written; TagWriter::prepare removes its cache files in that case.
Status writeWholeFile(const std::string& path, ByteView bytes)
{
    return writeWithFlags(path, O_WRONLY | O_CREAT | O_TRUNC, 0, bytes);
}

// Judged by the mode bits alone: 0444 is read-only, 0644 is not. A file that cannot be examined
// counts as not read-only.
bool isReadOnly(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool clearReadOnly(const std::string& path, unsigned& previousMode)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    // Stored before the change, for restoreMode: 0444 is remembered and the file becomes 0644. The
    // mask drops the file type but keeps the set-ID and sticky bits.
    previousMode = st.st_mode & 07777;
    return chmod(path.c_str(), static_cast<mode_t>(previousMode | S_IWUSR)) == 0;
}

bool restoreMode(const std::string& path, unsigned mode)
{
    return chmod(path.c_str(), static_cast<mode_t>(mode)) == 0;
}
