#include "tools/text_transforms.h"

#include <gtest/gtest.h>

namespace {

const QString kStarts = QStringLiteral(" /-.(");

struct CaseCase {
    const char* text;
    CapitalizeMode mode;
    const char* expected;
};

class CapitalizeTest : public testing::TestWithParam<CaseCase>
{
};

TEST_P(CapitalizeTest, GivesTheExpectedText)
{
    const CaseCase& c = GetParam();
    EXPECT_EQ(Capitalize(QString::fromUtf8(c.text), c.mode, kStarts), QString::fromUtf8(c.expected))
        << c.text;
}

using M = CapitalizeMode;
INSTANTIATE_TEST_SUITE_P(
    Cases, CapitalizeTest,
    testing::Values(
        CaseCase{"the BEATLES / help", M::Sentence, "The beatles / help"},
        CaseCase{"the BEATLES / help", M::Words, "The Beatles / Help"},
        CaseCase{"rock'n'roll (live)", M::Words, "Rock'n'roll (Live)"},
        // Apostrophes do not start words, hyphens do (the default word starts).
        CaseCase{"o'BRIEN don't rock-n-roll", M::Words, "O'brien Don't Rock-N-Roll"},
        // All-caps words are lowered too: the transforms keep no word as typed.
        CaseCase{"live AT THE BBC", M::Words, "Live At The Bbc"},
        CaseCase{"ÉCOLE", M::Sentence, "École"},
        CaseCase{"ärla-öga", M::Words, "Ärla-Öga"},
        CaseCase{"ärla", M::Upper, "ÄRLA"},
        CaseCase{"straße", M::Upper, "STRASSE"},
        CaseCase{"STRASSE", M::Lower, "strasse"},
        // The final sigma at the end of a Greek word, the medial one inside.
        CaseCase{"ΟΔΟΣ ΣΟΦΙΑΣ", M::Lower, "οδος σοφιας"},
        CaseCase{"ΟΔΟΣ ΣΟΦΙΑΣ", M::Words, "Οδος Σοφιας"},
        // The Turkish dotted and dotless i follow the language-neutral mapping.
        CaseCase{"istanbul", M::Words, "Istanbul"},
        CaseCase{"ıi", M::Upper, "II"},
        // A digraph starts a word in its title case form.
        CaseCase{"ǆungla", M::Words, "ǅungla"},
        CaseCase{"xiv. century", M::Words, "Xiv. Century"},
        CaseCase{"hello WORLD", M::FirstCharacter, "Hello WORLD"},
        // A leading blank is the first character: nothing to capitalise.
        CaseCase{" hello", M::Sentence, " hello"},
        CaseCase{"", M::Words, ""},
        // Combining marks, emoji and right-to-left texts pass through unharmed.
        CaseCase{"e\u0301cole", M::Sentence, "E\u0301cole"},
        CaseCase{"😀 happy 😀day", M::Words, "😀 Happy 😀day"},
        CaseCase{"שלום עולם", M::Words, "שלום עולם"},
        CaseCase{"𐐨𐐨 𐐨", M::Words, "𐐀𐐨 𐐀"}));

TEST(CapitalizeWords, UsesTheGivenWordStarts)
{
    EXPECT_EQ(Capitalize("a_b c", CapitalizeMode::Words, " _"), "A_B C");
    EXPECT_EQ(Capitalize("a-b", CapitalizeMode::Words, " "), "A-b");
}

struct RuleCase {
    const char* text;
    QStringList originals;
    QStringList replacements;
    bool caseInsensitive;
    const char* expected;
};

class ReplaceWordsTest : public testing::TestWithParam<RuleCase>
{
};

TEST_P(ReplaceWordsTest, GivesTheExpectedText)
{
    const RuleCase& c = GetParam();
    EXPECT_EQ(ReplaceWords(QString::fromUtf8(c.text), WordRules{c.originals, c.replacements},
                           c.caseInsensitive),
              QString::fromUtf8(c.expected))
        << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceWordsTest,
    testing::Values(
        RuleCase{"dj shadow", {"dj"}, {"DJ"}, false, "DJ shadow"},
        RuleCase{"Dj dJ DJ", {"dj"}, {"DJ"}, true, "DJ DJ DJ"},
        RuleCase{"Dj dJ", {"dj"}, {"DJ"}, false, "Dj dJ"},
        // Later rules act on the result of earlier ones, each once, left to right.
        RuleCase{"a", {"a", "b"}, {"b", "c"}, false, "c"},
        RuleCase{"a", {"b", "a"}, {"c", "b"}, false, "b"},
        // Rules that feed each other end: each is tried once per word.
        RuleCase{"a b", {"a", "b"}, {"b", "a"}, false, "a a"},
        // Inner runs of blanks and leading blanks are kept, trailing blanks dropped.
        RuleCase{"hello  world ", {}, {}, false, "hello  world"},
        RuleCase{"  x", {}, {}, false, "  x"},
        // Whole words only; punctuation belongs to the word; a replacement may hold blanks.
        RuleCase{"feat. feat featuring", {"feat"}, {"ft."}, false, "feat. ft. featuring"},
        RuleCase{"vs Live", {"vs"}, {"versus the"}, false, "versus the Live"},
        // Rule texts are literal, never patterns.
        RuleCase{"a.c abc (x)", {"a.c", "(x)"}, {"1", "2"}, false, "1 abc 2"},
        // A rule without an original matches nothing, not the empty words between blanks.
        RuleCase{"a  b", {""}, {"X"}, false, "a  b"},
        RuleCase{"short", {"a much longer rule than the text"}, {"x"}, false, "short"},
        // A shorter replacement list pairs only as many rules.
        RuleCase{"a b", {"a", "b"}, {"1"}, false, "1 b"},
        RuleCase{"björk BJÖRK", {"björk"}, {"Björk"}, true, "Björk Björk"},
        RuleCase{"", {"a"}, {"b"}, false, ""}));

TEST(ApplyTextTransforms, RunsTheActionsInOrder)
{
    const WordRules rules{{"Dj"}, {"DJ"}};
    TextTransformSettings settings;
    settings.actions = "20";
    EXPECT_EQ(ApplyTextTransforms("dj shadow", rules, settings), "DJ Shadow");
    settings.actions = "02";
    EXPECT_EQ(ApplyTextTransforms("dj shadow", rules, settings), "Dj Shadow");
    settings.actions = "";
    EXPECT_EQ(ApplyTextTransforms("dj shadow", rules, settings), "dj shadow");
    settings.actions = "3";
    EXPECT_EQ(ApplyTextTransforms("dj shadow", rules, settings), "DJ SHADOW");
    settings.actions = "34x5";
    EXPECT_EQ(ApplyTextTransforms("dj Shadow", rules, settings), "Dj shadow");
    settings.actions = "1";
    EXPECT_EQ(ApplyTextTransforms("dj SHADOW", rules, settings), "Dj shadow");
}

} // namespace
