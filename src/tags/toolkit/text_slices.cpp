/*
 * Cuts, checks and trims short texts; only midCharacters counts characters, the rest works on
 * single bytes.
 */
#include "tags/toolkit/text_slices.h"

#include "tags/toolkit/text_codec.h"

namespace textslices {

std::string midCharacters(std::string_view utf8, std::size_t from, std::size_t count)
{
    // The byte length of head is where the slice starts. With from past the end, head is the whole
    // text and the rest is empty.
    std::string head = textcodec::leftCharacters(utf8, from);
    return textcodec::leftCharacters(utf8.substr(head.size()), count);
}

bool isDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

long long toNumber(std::string_view text, long long fallback)
{
    // Eighteen digits always fit in a long long; leading zeros count towards the limit.
    if (!isDigits(text) || text.size() > 18)
        return fallback;
    long long value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

std::string trimmed(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; };
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    return std::string(text.substr(b, e - b));
}

} // namespace textslices
