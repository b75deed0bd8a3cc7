#pragma once

#include "tags/id3v2/id3v2_object.h"
#include "tags/toolkit/bytes.h"

#include <string>
#include <string_view>

// Byte-literal builders for ID3v2 tests.
namespace id3v2test {

// The bytes of a string literal (embedded zeros included when the view is sized).
ByteVector B(std::string_view text);
ByteVector Cat(std::initializer_list<ByteVector> parts);
// A frame with a plain (version 3) or syncsafe (version 4) size and the given flag bytes.
ByteVector Frame(int version, std::string_view id, const ByteVector& body, std::uint8_t status = 0,
                 std::uint8_t format = 0);
// A tag header with the syncsafe size of body, then body.
ByteVector Tag(int version, const ByteVector& body, std::uint8_t flags = 0);
// Reads bytes into a fresh tag and renders it again in the given version.
ByteVector Reread(const ByteVector& tag, TID32WriteVersion version);
ByteVector ReadFixture(const std::string& name);
std::string Hex(const ByteVector& bytes);

} // namespace id3v2test
