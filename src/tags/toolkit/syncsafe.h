#pragma once

#include "tags/toolkit/bytes.h"

// ID3v2 syncsafe integers (7 bits per byte) and unsynchronisation.
namespace syncsafe {

// Decodes four syncsafe bytes at offset; bytes with the high bit set still decode (masked).
std::uint32_t decode(ByteView bytes, std::size_t offset = 0);
// True when all four bytes at offset have the high bit clear.
bool isValid(ByteView bytes, std::size_t offset = 0);
void append(ByteVector& out, std::uint32_t value);
// Removes the 0x00 that unsynchronisation inserted after every 0xFF.
ByteVector undoUnsynchronisation(ByteView data);

} // namespace syncsafe
