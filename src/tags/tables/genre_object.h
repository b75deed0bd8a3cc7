#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The genre table shared by ID3v1 (by index) and the ID3v2 genre frame: 148 names, indexes 0 to
// 147; 255 stands for "no genre".
class TGenreObject
{
public:
    TGenreObject();

    std::uint8_t MaxIndex() const { return 147; }
    // Empty for an index above MaxIndex (so 255 gives an empty text).
    std::string NameOf(int index) const;
    // First entry equal to name without regard to case; 255 when empty or unknown.
    std::uint8_t IndexOfName(std::string_view name) const;
    const std::vector<std::string>& Names() const { return m_names; }

private:
    // The same, unchanging table for every instance, built once.
    static const std::vector<std::string>& table();
    const std::vector<std::string>& m_names;
};
