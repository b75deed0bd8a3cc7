/*
 * Checks the language table's size, ends and duplicates, then lookups in both directions. Some
 * codes carry two names and some names two codes, so a lookup that goes one way need not lead back
 * to where it started.
 */
#include "tags/tables/lan_object.h"

#include <gtest/gtest.h>

#include <set>

TEST(LanObject, TableHoldsEveryPairInOrderWithDuplicates)
{
    TLANObject languages;
    // The old entry must be gone after the copy; appending would give 428 names.
    std::vector<std::string> names{"left over"};
    languages.CopyNamesTo(names);
    ASSERT_EQ(names.size(), 427u);
    ASSERT_EQ(languages.Codes().size(), 427u);
    EXPECT_EQ(names.front(), "Afar");
    EXPECT_EQ(languages.Codes().front(), "aar");
    EXPECT_EQ(names.back(), "Zuni");
    EXPECT_EQ(languages.Codes().back(), "zun");

    const std::set<std::string> distinctNames(names.begin(), names.end());
    // 427 names with 25 repeats leave 402 distinct ones; the codes below leave 424.
    EXPECT_EQ(names.size() - distinctNames.size(), 25u);
    const std::set<std::string> distinctCodes(languages.Codes().begin(), languages.Codes().end());
    EXPECT_EQ(languages.Codes().size() - distinctCodes.size(), 3u);
    EXPECT_TRUE(distinctNames.count("Iroquoian uages"));
    EXPECT_TRUE(distinctNames.count("Prakrit uages"));
}

TEST(LanObject, LookupsIgnoreCaseAndTakeTheFirstMatch)
{
    TLANObject languages;
    struct Case
    {
        const char* code;
        const char* name;
    };
    const Case byCode[] = {
        {"eng", "English"},
        {"ENG", "English"},
        {"eNg", "English"},
        {"ine", "Indo-European (Other)"},
        {"mak", "Macedonian"},
        {"ssw", "Siswant"},
        {"vol", "Volapük"},
        {"xxx", ""},
        {"", ""},
        {"en", ""},
        {"engl", ""},
    };
    for (const auto& c : byCode)
        EXPECT_EQ(languages.NameOfCode(c.code), c.name) << c.code;

    // "ssw" reads as Siswant above, yet Swazi must still find "ssw": the second name of a code
    // stays searchable. VOLAPÜK needs case folding beyond ASCII.
    const Case byName[] = {
        {"ssw", "Swazi"},   {"cym", "Welsh"},   {"alb", "ALBANIAN"}, {"ine", "interlingue"},
        {"mak", "Makasar"}, {"vol", "VOLAPÜK"}, {"deu", "German"},   {"", "Klingon"},
        {"", ""},           {"", "Englis"},
    };
    for (const auto& c : byName)
        EXPECT_EQ(languages.CodeOfName(c.name), c.code) << c.name;
}
