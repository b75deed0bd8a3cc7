#pragma once

#include <string>
#include <string_view>
#include <vector>

// The ISO 639-2 language codes that COMM, USLT and USER frames carry, with their English names.
// Both the bibliographic and the terminology codes are present, so some names occur twice, and
// three codes (ine, mak, ssw) occur twice with different names; lookups take the first match.
class TLANObject
{
public:
    TLANObject();
    virtual ~TLANObject() = default;

    // The name of the first entry whose code equals code without regard to case; empty if none.
    std::string NameOfCode(std::string_view code) const;
    // The code of the first entry whose name equals name without regard to case; empty if none.
    std::string CodeOfName(std::string_view name) const;
    // Replaces the contents of names with every name in table order, duplicates included.
    void CopyNamesTo(std::vector<std::string>& names) const;

    const std::vector<std::string>& Codes() const { return m_table.codes; }
    const std::vector<std::string>& LanguageNames() const { return m_table.names; }

private:
    // The table is the same for every instance and never changes: it is built once.
    struct Table {
        std::vector<std::string> codes;
        std::vector<std::string> names;
    };
    static const Table& table();
    const Table& m_table;
};
