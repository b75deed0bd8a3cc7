#include "tags/file/safe_rewrite.h"

#include "tags/file/file_access.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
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

std::string folderOf(const std::string& path)
{
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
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

Status SafeRewrite::commit()
{
    // A link is followed: the file it names is rewritten and the link stays a link.
    if (char* real = ::realpath(m_path.c_str(), nullptr)) {
        m_path = real;
        std::free(real);
    }
    struct stat original {};
    bool hadOriginal = ::stat(m_path.c_str(), &original) == 0;
    // Renaming over a file needs only the folder's permission: honour the file's own.
    if (hadOriginal && (original.st_mode & S_IWUSR) == 0)
        return Status::failure(m_path + ": the file is write protected.");

    std::string pattern = m_path + ".orvane-XXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return Status::failure("Cannot create a temporary file in " + folderOf(m_path) + ": " +
                               systemErrorText());
    const std::string tempPath = pattern;
    auto fail = [&](const std::string& why) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return Status::failure(why);
    };

    int source = -1;
    ByteVector chunk;
    for (const auto& piece : m_pieces) {
        switch (piece.kind) {
        case Piece::Kind::Bytes:
            if (!writeAll(fd, piece.bytes.data(), piece.bytes.size()))
                return fail("Error writing " + tempPath + ": " + systemErrorText());
            break;
        case Piece::Kind::Zeros: {
            ByteVector zeros(static_cast<std::size_t>(std::min<std::int64_t>(piece.length, kCopyChunk)));
            for (std::int64_t left = piece.length; left > 0;) {
                auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, zeros.size()));
                if (!writeAll(fd, zeros.data(), n))
                    return fail("Error writing " + tempPath + ": " + systemErrorText());
                left -= static_cast<std::int64_t>(n);
            }
            break;
        }
        case Piece::Kind::Original: {
            if (source < 0)
                source = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
            if (source < 0)
                return fail("Error reading " + m_path + ": " + systemErrorText());
            chunk.resize(kCopyChunk);
            std::int64_t offset = piece.offset;
            for (std::int64_t left = piece.length; left > 0;) {
                auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
                ssize_t n = ::pread(source, chunk.data(), want, offset);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0 || !writeAll(fd, chunk.data(), static_cast<std::size_t>(n))) {
                    ::close(source);
                    return fail("Error copying the audio data of " + m_path + ": " +
                                (n == 0 ? std::string("the file is shorter than expected")
                                        : systemErrorText()));
                }
                offset += n;
                left -= n;
            }
            break;
        }
        }
    }
    if (source >= 0)
        ::close(source);
    if (hadOriginal) {
        // Best effort: an owner other than ours can only be kept when we may set it.
        [[maybe_unused]] int kept = ::fchown(fd, original.st_uid, original.st_gid);
        ::fchmod(fd, original.st_mode & 07777);
    }
    if (::fsync(fd) != 0)
        return fail("Error writing " + tempPath + ": " + systemErrorText());
    if (::close(fd) != 0) {
        ::unlink(tempPath.c_str());
        return Status::failure("Error writing " + tempPath + ": " + systemErrorText());
    }
    if (::rename(tempPath.c_str(), m_path.c_str()) != 0) {
        std::string why = systemErrorText();
        ::unlink(tempPath.c_str());
        return Status::failure("Cannot replace " + m_path + ": " + why);
    }
    return {};
}
