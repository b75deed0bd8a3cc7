#pragma once

#include <string>
#include <string_view>

// Character-based slicing of UTF-8 texts (positions count characters, from 0).
namespace textslices {

// At most count characters starting at character position from; empty past the end.
std::string midCharacters(std::string_view utf8, std::size_t from, std::size_t count);
// Whether every byte is an ASCII decimal digit (false for an empty text).
bool isDigits(std::string_view text);
// The decimal value of a text of digits, or fallback when it is empty, not digits or too big.
long long toNumber(std::string_view text, long long fallback);
// Blanks and control characters removed from both ends.
std::string trimmed(std::string_view text);

} // namespace textslices
