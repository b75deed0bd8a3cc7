#pragma once

#include "tags/toolkit/status.h"

#include <cstdint>
#include <string>

// Moving tags cached in side files (".ID32" holds one rendered ID3v2 tag, ".ID31" one 128-byte
// ID3v1 record) into an audio file.
namespace tagcache {

enum class WriteVersion { V3, V4 };

// Length of the ID3v2 tag at the start of the file (header, body and a version 4 footer), or -1
// when the file does not start with "ID3".
std::int64_t ID3v2SizeOnDisk(const std::string& fileName);

// The cached tag is shorter than the target's: written in place, zero-filled to the old length,
// under a fresh header without flags.
Status ApplyCachedID3v2Smaller(const std::string& target, const std::string& cacheFile,
                               std::int64_t cacheSize, std::int64_t targetSize, WriteVersion v);
Status ApplyCachedID3v2Equal(const std::string& target, const std::string& cacheFile,
                             std::int64_t size, WriteVersion v);
// The cached tag is longer, or the target has none (targetSize -1): the file is rewritten safely
// with padding zero bytes after the frames; the audio is streamed unchanged.
Status ApplyCachedID3v2Larger(const std::string& target, const std::string& cacheFile,
                              std::int64_t padding, std::int64_t cacheSize,
                              std::int64_t targetSize, WriteVersion v);
// The cache file holds no tag (a tag without frames): every frame of the target's tag goes, the
// tag keeps its length as padding.
Status RemoveAllFramesInPlace(const std::string& target, std::int64_t targetSize, WriteVersion v);
// The 128 bytes replace the target's ID3v1 tag or are appended.
Status ApplyCachedID3v1(const std::string& target, const std::string& cacheFile);

} // namespace tagcache
