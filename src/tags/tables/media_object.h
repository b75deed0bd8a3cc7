#pragma once

#include <string>
#include <string_view>
#include <vector>

// The media types of the ID3v2 media frame (TMED): 67 pairs of a code ("CD/DD") and its name
// ("CD (DDD)"). Both lookups ignore letter case.
class TMediaObject
{
public:
    TMediaObject();

    // Empty for an unknown code.
    std::string NameOfCode(std::string_view code) const;
    // Empty for an unknown name.
    std::string CodeOfName(std::string_view name) const;
    // The names in alphabetical order.
    const std::vector<std::string>& Names() const { return m_sortedNames; }

private:
    std::vector<std::string> m_sortedNames;
};
