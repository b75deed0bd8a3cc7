#include "tags/file/tag_cache.h"

#include "tags/file/file_access.h"
#include "tags/file/safe_rewrite.h"
#include "tags/id3v2/id3v2_object.h"
#include "tags/toolkit/syncsafe.h"

#include <algorithm>

namespace tagcache {
namespace {

constexpr std::size_t kHeaderSize = 10;
// The largest body a header can declare: 28 bits, syncsafe.
constexpr std::int64_t kMaxBodySize = 0x0FFFFFFF;

std::uint8_t majorOf(WriteVersion v)
{
    return v == WriteVersion::V3 ? 3 : 4;
}

ByteVector freshHeader(WriteVersion v, std::int64_t bodySize)
{
    ByteVector header{'I', 'D', '3', majorOf(v), 0, 0};
    syncsafe::append(header, static_cast<std::uint32_t>(bodySize));
    return header;
}

// Reads exactly size bytes of a cache file; an empty result means nothing could be read.
ByteVector readCache(const std::string& cacheFile, std::int64_t size)
{
    FileReader reader(cacheFile);
    if (!reader.isOpen() || size <= 0)
        return {};
    ByteVector bytes = reader.read(0, static_cast<std::size_t>(size));
    if (static_cast<std::int64_t>(bytes.size()) != size)
        return {};
    return bytes;
}

} // namespace

std::int64_t ID3v2SizeOnDisk(const std::string& fileName)
{
    return TID32Object::SizeOnDisk(fileName);
}

Status ApplyCachedID3v2Smaller(const std::string& target, const std::string& cacheFile,
                               std::int64_t cacheSize, std::int64_t targetSize, WriteVersion v)
{
    ByteVector cached = readCache(cacheFile, cacheSize);
    if (cached.size() < kHeaderSize)
        return Status::failure("Error reading tag. 0 bytes read.");
    ByteVector tag = freshHeader(v, targetSize - static_cast<std::int64_t>(kHeaderSize));
    tag.insert(tag.end(), cached.begin() + kHeaderSize, cached.end());
    tag.resize(static_cast<std::size_t>(targetSize), 0);
    if (!writeInPlace(target, 0, tag))
        return Status::failure("Error writing cached tag. 0 bytes written.");
    return {};
}

Status ApplyCachedID3v2Equal(const std::string& target, const std::string& cacheFile,
                             std::int64_t size, WriteVersion v)
{
    ByteVector cached = readCache(cacheFile, size);
    if (cached.size() < kHeaderSize)
        return Status::failure("Error reading tag. 0 bytes read.");
    cached[3] = majorOf(v);
    if (!writeInPlace(target, 0, cached))
        return Status::failure("Error writing cached tag. 0 bytes written.");
    return {};
}

Status ApplyCachedID3v2Larger(const std::string& target, const std::string& cacheFile,
                              std::int64_t padding, std::int64_t cacheSize,
                              std::int64_t targetSize, WriteVersion v)
{
    ByteVector cached = readCache(cacheFile, cacheSize);
    if (cached.size() < kHeaderSize)
        return Status::failure("Error reading tag. 0 bytes read.");
    std::int64_t keepFrom = targetSize < 0 ? 0 : targetSize;
    std::int64_t total = fileSize(target);
    if (total < keepFrom)
        return Status::failure("Error reading MPEG. 0 bytes read.");

    // Padding beyond what a header can declare would leave a tag no reader could delimit.
    const std::int64_t body = cacheSize - static_cast<std::int64_t>(kHeaderSize);
    if (body > kMaxBodySize)
        return Status::failure("Error writing cached tag. 0 bytes written.");
    padding = std::clamp<std::int64_t>(padding, 0, kMaxBodySize - body);

    SafeRewrite rewrite(target);
    rewrite.addBytes(freshHeader(v, padding + body));
    rewrite.addBytes(ByteVector(cached.begin() + kHeaderSize, cached.end()));
    rewrite.addZeros(static_cast<std::size_t>(padding));
    rewrite.addOriginalRange(keepFrom, total - keepFrom);
    return rewrite.commit();
}

Status RemoveAllFramesInPlace(const std::string& target, std::int64_t targetSize, WriteVersion v)
{
    if (targetSize < static_cast<std::int64_t>(kHeaderSize))
        return {};
    ByteVector tag = freshHeader(v, targetSize - static_cast<std::int64_t>(kHeaderSize));
    tag.resize(static_cast<std::size_t>(targetSize), 0);
    if (!writeInPlace(target, 0, tag))
        return Status::failure("Error writing cached tag. 0 bytes written.");
    return {};
}

Status ApplyCachedID3v1(const std::string& target, const std::string& cacheFile)
{
    ByteVector record = readCache(cacheFile, 128);
    if (record.size() != 128)
        return Status::failure("Error reading ID3v1.x tag. 0 bytes read.");
    std::int64_t size = fileSize(target);
    FileReader reader(target);
    bool hasTag = size >= 128 && ByteView(reader.read(size - 128, 3)).startsWith("TAG");
    Status written = hasTag ? writeInPlace(target, size - 128, record) : appendToFile(target, record);
    if (!written)
        return Status::failure("Error writing cached ID3v1 tag. 0 bytes written.");
    return {};
}

} // namespace tagcache
