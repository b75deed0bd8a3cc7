#pragma once

#include "tags/toolkit/bytes.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Hand-built tag bytes for tests that must not depend on the tag writers.
namespace tagbytes {

// An ID3v2 tag of exactly totalSize bytes: header, one TIT2 frame with title, zero padding.
ByteVector makeTag(std::uint8_t major, std::size_t totalSize, const std::string& title);
// n bytes of deterministic noise standing in for audio.
ByteVector makeAudio(std::size_t n);
// A 128-byte ID3v1 record with the title.
ByteVector makeV1(const std::string& title);
ByteVector concat(std::initializer_list<ByteVector> parts);
// The bytes of a text (embedded zeros included when the view is sized).
ByteVector B(std::string_view text);
// The parts one after another.
inline ByteVector Cat(std::initializer_list<ByteVector> parts) { return concat(parts); }
// A frame with a plain (version 3) or syncsafe (version 4) size and the given flag bytes.
ByteVector Frame(int version, std::string_view id, const ByteVector& body, std::uint8_t status = 0,
                 std::uint8_t format = 0);
ByteVector readAll(const std::string& path);

} // namespace tagbytes
