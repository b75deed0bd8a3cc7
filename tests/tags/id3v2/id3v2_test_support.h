#pragma once

#include "tags/id3v2/id3v2_object.h"
#include "support/tag_bytes.h"
#include "tags/toolkit/bytes.h"

#include <string>
#include <string_view>

// Byte-literal builders for ID3v2 tests.
namespace id3v2test {

using tagbytes::B;
using tagbytes::Cat;
using tagbytes::Frame;
// A tag header with the syncsafe size of body, then body.
ByteVector Tag(int version, const ByteVector& body, std::uint8_t flags = 0);
// Reads bytes into a fresh tag and renders it again in the given version.
ByteVector Reread(const ByteVector& tag, TID32WriteVersion version);
ByteVector ReadFixture(const std::string& name);
std::string Hex(const ByteVector& bytes);

} // namespace id3v2test
