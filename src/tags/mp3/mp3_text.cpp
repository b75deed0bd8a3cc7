/*
 * Byte-level helpers for trimming, replacing, number conversion and case change, plus a UTF-8
 * aware substring.
 */
#include "tags/mp3/mp3_text.h"

#include <cctype>
#include <charconv>

#include "tags/toolkit/text_codec.h"

namespace mp3text {

std::string trim(std::string_view text)
{
    std::size_t b = 0;
    std::size_t e = text.size();
    // Without the cast, bytes of 128 and above would be negative where char is signed and would be
    // trimmed as blanks.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}

std::string replaceAll(std::string text, std::string_view what, std::string_view with)
{
    // An empty search text matches everywhere, so the loop below would never end.
    if (what.empty())
        return text;
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends.
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string twoDigits(int n)
{
    if (n >= 0 && n < 10)
        return std::string{'0', static_cast<char>('0' + n)};
    return std::to_string(n);
}

// The whole trimmed text has to be the number: " 12 " gives 12, but "3/12" and values too large
// for int give the fallback.
int toInt(std::string_view text, int fallback)
{
    std::string t = trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() && !t.empty() ? value : fallback;
}

std::string toLower(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string toUpper(std::string text)
{
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string midChars(std::string_view text, std::size_t start, std::size_t count)
{
    // Position 0 is treated as 1, which keeps start - 1 from wrapping around.
    if (start == 0)
        start = 1;
    std::size_t skip = textcodec::leftCharacters(text, start - 1).size();
    return textcodec::leftCharacters(text.substr(skip), count);
}

} // namespace mp3text
