/*
 * Appends JSON tokens to the caller's string and works out the commas itself. Keys, values and
 * opening brackets first pass through separate(), which reads two pieces of state: a stack with
 * one flag per open container, and a mark that a key has just been written. Strings go through
 * appendString, which escapes them and replaces malformed UTF-8. Begin and end calls must pair up,
 * since an end call pops the stack unchecked.
 */
#include "json_text.h"

#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence at i, or 0.
std::size_t sequenceAt(std::string_view s, std::size_t i)
{
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = at(i);
    // The lead byte gives the length: 0xC3 means 2, 0xE2 means 3, 0xF0 means 4. Below 0xC2 it is a
    // continuation byte or could only start an overlong form, so 0.
    std::size_t length = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (length == 0 || i + length > s.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((at(i + k) & 0xC0) != 0x80)
            return 0;
    if ((c == 0xE0 && at(i + 1) < 0xA0) || (c == 0xED && at(i + 1) > 0x9F) ||
        (c == 0xF0 && at(i + 1) < 0x90) || (c == 0xF4 && at(i + 1) > 0x8F))
        return 0; // overlong, surrogate or beyond U+10FFFF
    return length;
}

bool plain(unsigned char c)
{
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

void appendString(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (std::size_t i = 0; i < text.size();) {
        // Runs of characters that need no escape go in at once.
        std::size_t run = i;
        while (run < text.size() && plain(static_cast<unsigned char>(text[run])))
            ++run;
        if (run > i) {
            out.append(text.substr(i, run - i));
            i = run;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = sequenceAt(text, i);
            if (length == 0) {
                // One bad byte becomes one replacement character and only that byte is skipped, so
                // the next is judged afresh: 0xE2 followed by 'A' keeps the 'A'.
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", c);
                out += escape;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
        ++i;
    }
    out.push_back('"');
}

} // namespace

void JsonText::separate()
{
    // For {"a":1,"b":2}: key a finds the flag true and clears it without a comma, value 1 only
    // clears m_afterKey, and key b finds the flag false and writes the comma.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_first.empty()) {
        if (!m_first.back())
            m_out.push_back(',');
        m_first.back() = false;
    }
}

JsonText& JsonText::beginObject()
{
    separate();
    m_out.push_back('{');
    // Pushed after separate(), which must still see the flag of the enclosing container.
    m_first.push_back(true);
    return *this;
}

JsonText& JsonText::endObject()
{
    m_out.push_back('}');
    m_first.pop_back();
    return *this;
}

JsonText& JsonText::beginArray()
{
    separate();
    m_out.push_back('[');
    m_first.push_back(true);
    return *this;
}

JsonText& JsonText::endArray()
{
    m_out.push_back(']');
    m_first.pop_back();
    return *this;
}

JsonText& JsonText::key(std::string_view name)
{
    separate();
    appendString(m_out, name);
    m_out.push_back(':');
    m_afterKey = true;
    return *this;
}

JsonText& JsonText::value(std::string_view text)
{
    separate();
    appendString(m_out, text);
    return *this;
}

JsonText& JsonText::value(std::int64_t number)
{
    separate();
    m_out += std::to_string(number);
    return *this;
}

JsonText& JsonText::value(bool flag)
{
    separate();
    m_out += flag ? "true" : "false";
    return *this;
}

JsonText& JsonText::null()
{
    separate();
    m_out += "null";
    return *this;
}
