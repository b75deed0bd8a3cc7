#pragma once

#include "tags/toolkit/bytes.h"

#include <initializer_list>
#include <string>

// Hand-built tag bytes for tests that must not depend on the tag writers.
namespace tagbytes {

// An ID3v2 tag of exactly totalSize bytes: header, one TIT2 frame with title, zero padding.
ByteVector makeTag(std::uint8_t major, std::size_t totalSize, const std::string& title);
// n bytes of deterministic noise standing in for audio.
ByteVector makeAudio(std::size_t n);
// A 128-byte ID3v1 record with the title.
ByteVector makeV1(const std::string& title);
ByteVector concat(std::initializer_list<ByteVector> parts);
ByteVector readAll(const std::string& path);

} // namespace tagbytes
