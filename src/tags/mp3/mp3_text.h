#pragma once

#include <string>
#include <string_view>

// Small text helpers of the audio file object.
namespace mp3text {

// Removes blanks and control characters (codes 0 to 32) from both ends.
std::string trim(std::string_view text);
// Every occurrence of what replaced by with.
std::string replaceAll(std::string text, std::string_view what, std::string_view with);
// Two digits at least: 3 -> "03".
std::string twoDigits(int n);
// The decimal number the text starts with (after blanks); fallback when there is none.
int toInt(std::string_view text, int fallback);
std::string toLower(std::string text);
std::string toUpper(std::string text);
// count characters (not bytes) of a UTF-8 text from character position start (1-based).
std::string midChars(std::string_view text, std::size_t start, std::size_t count);

} // namespace mp3text
