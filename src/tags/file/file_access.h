#pragma once

#include "tags/toolkit/byte_source.h"
#include "tags/toolkit/bytes.h"
#include "tags/toolkit/status.h"

#include <cstdint>
#include <string>

// A regular file opened for reading with positional reads (no stdio buffering, one system call
// a read); anything else (a folder, a pipe, a device) fails to open. The first block of the
// file is kept after the first read at offset 0, since tag and stream parsers all start there.
class FileReader : public ByteSource
{
public:
    explicit FileReader(const std::string& path);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    const std::string& error() const { return m_error; }
    // The file's length in bytes, -1 when it could not be opened.
    std::int64_t length() const { return m_size; }
    // The permission bits at opening.
    unsigned mode() const { return m_mode; }
    // The modification time (nanoseconds) and inode at opening: with the length they tell
    // whether the file was changed or replaced later.
    std::int64_t modified() const { return m_modified; }
    std::uint64_t inode() const { return m_inode; }
    // Up to length bytes from offset; fewer at the end of the file, none past it.
    ByteVector read(std::int64_t offset, std::size_t length);

    std::size_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t count) override;
    std::uint64_t size() override { return m_size < 0 ? 0 : static_cast<std::uint64_t>(m_size); }

private:
    static constexpr std::size_t kHeadSize = 8 * 1024;
    int m_fd = -1;
    std::int64_t m_size = -1;
    unsigned m_mode = 0;
    std::int64_t m_modified = 0;
    std::uint64_t m_inode = 0;
    std::string m_error;
    ByteVector m_head;
    bool m_headLoaded = false;
};

// Reading a whole small file: only a regular file (opened without blocking, so a named pipe
// nobody writes to returns at once; its kind checked on what was opened), and only up to a cap,
// so that a link to /dev/zero never fills the memory. A file that grows past the cap while it
// is read is refused too.
struct WholeFileRead {
    enum class Problem { None, Unreadable, NotRegular, TooLarge };
    Problem problem = Problem::None;
    ByteVector bytes;
    // Unreadable: the system's reason; NotRegular: "it is not a regular file but a named pipe".
    std::string error;
    std::int64_t size = 0; // TooLarge: the size found
    bool ok() const { return problem == Problem::None; }
};
WholeFileRead readWholeFile(const std::string& path, std::int64_t limit);
// The same with the reason as text ("it is larger than N bytes" when too large).
bool readWholeFile(const std::string& path, std::int64_t limit, ByteVector& bytes,
                   std::string& error);

bool fileExists(const std::string& path);
std::int64_t fileSize(const std::string& path);
// The text of errno for messages.
std::string systemErrorText();

// The folder part of a path ("." when it has none) and the name after the last "/".
std::string folderOf(const std::string& path);
std::string fileNameOf(const std::string& path);
// The path with links and "." or ".." resolved when the file exists, else the path as given.
std::string canonicalPath(const std::string& path);

// A new file in folder for writing, already locked (flock) when any other process can see it:
// an unnamed file where the file system has them (it vanishes with a killed writer), else one
// named "<prefix>XXXXXX", whose path goes to path (left empty for an unnamed one). mode is that
// of an unnamed file before the umask (a named one is 0600). -1 with the reason on failure.
int createLockedFile(const std::string& folder, const std::string& prefix, std::string& error,
                     std::string& path, unsigned mode = 0600);
// Gives a file from createLockedFile its name: name when given (fails when it exists), else
// "<prefix>XXXXXX<suffix>" with random letters. path is the file's path so far (empty while
// unnamed) and receives its path now.
Status nameLockedFile(int fd, const std::string& folder, const std::string& prefix,
                      const std::string& suffix, const std::string& name, std::string& path);

// Writes all bytes at offset of an open file; the system's reason on failure.
Status writeAllAt(int fd, std::int64_t offset, ByteView bytes);
// Makes a folder's entries (a new, renamed or removed name) durable.
Status syncFolder(const std::string& folder);

// Writes bytes over the file starting at offset without changing anything else.
Status writeInPlace(const std::string& path, std::int64_t offset, ByteView bytes);
// Appends bytes at the end of an existing file.
Status appendToFile(const std::string& path, ByteView bytes);
// Creates (or empties) the file and writes the bytes.
Status writeWholeFile(const std::string& path, ByteView bytes);

// Linux has no read-only attribute: a file counts as read-only when its owner may not write it.
bool isReadOnly(const std::string& path);
// Gives the owner write permission; previousMode receives the permission bits to restore.
bool clearReadOnly(const std::string& path, unsigned& previousMode);
bool restoreMode(const std::string& path, unsigned mode);
