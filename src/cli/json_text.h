#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes compact JSON text straight into a string: no document is built first, which makes
// the command line's output as cheap as its reading. Text that is not valid UTF-8 is written
// with replacement characters, so the output always parses.
class JsonText
{
public:
    explicit JsonText(std::string& out) : m_out(out) {}

    JsonText& beginObject();
    JsonText& endObject();
    JsonText& beginArray();
    JsonText& endArray();
    // The name of the next member of an object.
    JsonText& key(std::string_view name);
    JsonText& value(std::string_view text);
    JsonText& value(const char* text) { return value(std::string_view(text)); }
    JsonText& value(std::int64_t number);
    JsonText& value(int number) { return value(static_cast<std::int64_t>(number)); }
    JsonText& value(bool flag);
    JsonText& null();

    // A member with a value, in one call.
    template <class T> JsonText& member(std::string_view name, const T& v)
    {
        return key(name).value(v);
    }

private:
    void separate();
    std::string& m_out;
    std::vector<bool> m_first; // per open object or array: no member written yet
    bool m_afterKey = false;
};
