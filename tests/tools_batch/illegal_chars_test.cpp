/*
 * Pins down how text becomes folder names. ReplaceIllegalChars swaps nine characters for a
 * replacement or drops them, and IsSafeFolderLevel then decides whether a text can be one folder
 * below its parent. Both are tried as plain functions over small tables, without touching the
 * disk.
 */
#include "tools/illegal_chars.h"

#include <gtest/gtest.h>

namespace {

TEST(IllegalCharsTest, EachOfTheNineIsReplacedOrDropped)
{
    // Empty options mean replacing with an underscore. When the first option is true the
    // characters are dropped and the replacement plays no part.
    struct Case {
        QString text;
        IllegalCharOptions options;
        QString expected;
    } cases[] = {
        {"AC/DC: Live", {}, "AC_DC_ Live"},
        {"AC/DC: Live", {true, '_'}, "ACDC Live"},
        {"a\\b/c:d*e?f\"g<h>i|j", {}, "a_b_c_d_e_f_g_h_i_j"},
        {"a\\b/c:d*e?f\"g<h>i|j", {true, '_'}, "abcdefghij"},
        {"What?", {false, '-'}, "What-"},
        {"Plain name", {}, "Plain name"},
        // A replacement that is itself illegal would bring back what was taken out.
        {"AC/DC", {false, '/'}, "AC_DC"},
        {"AC/DC", {false, QChar(0)}, "AC_DC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ReplaceIllegalChars(c.text, c.options), c.expected);
    }
}

TEST(IllegalCharsTest, FolderLevelsThatCannotLeaveTheirParent)
{
    EXPECT_TRUE(IsSafeFolderLevel("AC_DC"));
    EXPECT_TRUE(IsSafeFolderLevel(".hidden"));
    EXPECT_TRUE(IsSafeFolderLevel(QString(255, 'a')));
    // 128 two-byte characters: 256 bytes on disk.
    EXPECT_FALSE(IsSafeFolderLevel(QString(128, QChar(0xE9))));
    // The zero character is joined on separately because a string literal would end at it. 256
    // letters are one more than the longest accepted name.
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("a/b"),
                               QString("a") + QChar(0) + "b", QString(256, 'a')})
        EXPECT_FALSE(IsSafeFolderLevel(bad)) << bad.toStdString();
}

} // namespace
