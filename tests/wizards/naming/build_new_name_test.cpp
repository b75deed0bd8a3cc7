/*
 * Turns tags, template rows and naming options into new file names with BuildNewName and compares
 * the whole result, then asks FileNameProblem about names that can and cannot be used. Each table
 * case fills a tag in memory and copies its rows and flags into a TRenameTemplate, so separators,
 * cleaning, padding and empty fields are seen working together. The expected texts carry no
 * extension although the paths passed in end in ".mp3".
 */
#include "listmaking/parse_object.h"
#include "tags/mp3/mp3_object.h"
#include "wizards/naming/rename_plan.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// The keys are ID3v2 frame ids and the values UTF-8 text. A frame left out of the map is a field
// the tag does not have, which is how the cases with an unknown or skipped album are made.
std::unique_ptr<TMP3Object> tagged(const std::map<std::string, std::string>& frames)
{
    auto m = std::make_unique<TMP3Object>(TMP3Options{});
    for (const auto& [id, text] : frames)
        m->SetFrameText(id, text);
    return m;
}

TEST(BuildNewName, RowsOverTagsGiveTheName)
{
    // A row is a field name, the text before its value and the text after it: with "[" and "]" on
    // the second row the name becomes "A[B]".
    const QList<PlainRow> artistTitle = {{"Artist", "", ""}, {"Title", " - ", ""}};
    const QList<PlainRow> trackArtistTitle = {
        {"Current Track", "", ""}, {"Artist", " - ", ""}, {"Title", " - ", ""}};
    const struct {
        const char* name;
        std::map<std::string, std::string> frames;
        QList<PlainRow> rows;
        // With exclude a row without a value goes together with its separator, so artist, missing
        // album and title give "A - T". Without it the unknown text takes the place of the value.
        bool exclude;
        // Padding works on the part before the slash: "7/12" gives "07" with it and "7" without
        // it.
        bool padding;
        // The first member drops illegal characters, the second is what replaces them otherwise.
        // An empty initializer replaces with "_", so "AC/DC: Live" becomes "AC_DC_ Live" and the
        // space after the colon stays.
        IllegalCharOptions illegal;
        QString expected;
    } cases[] = {
        {"artist and title", {{"TPE1", "A"}, {"TIT2", "B"}}, artistTitle, false, false, {}, "A - B"},
        {"the first row's own texts are left out", {{"TPE1", "A"}, {"TIT2", "B"}},
         {{"Artist", "<", ">"}, {"Title", "[", "]"}}, false, false, {}, "A[B]"},
        {"illegal characters replaced", {{"TPE1", "X"}, {"TIT2", "AC/DC: Live"}},
         {{"Title", "", ""}}, false, false, {}, "AC_DC_ Live"},
        {"illegal characters dropped", {{"TIT2", "AC/DC: Live"}}, {{"Title", "", ""}}, false,
         false, {true, '_'}, "ACDC Live"},
        {"another replacement character", {{"TIT2", "a?b*c"}}, {{"Title", "", ""}}, false, false,
         {false, '-'}, "a-b-c"},
        {"an empty field gives the unknown text", {{"TPE1", "A"}}, {{"Artist", "", ""}, {"Album", " - ", ""}},
         false, false, {}, "A - Unknown"},
        {"an empty field left out", {{"TPE1", "A"}, {"TIT2", "T"}},
         {{"Artist", "", ""}, {"Album", " - ", ""}, {"Title", " - ", ""}}, true, false, {}, "A - T"},
        {"numbers padded", {{"TRCK", "7/12"}, {"TPE1", "A"}, {"TIT2", "T"}}, trackArtistTitle,
         false, true, {}, "07 - A - T"},
        {"numbers as they are", {{"TRCK", "7/12"}, {"TPE1", "A"}, {"TIT2", "T"}}, trackArtistTitle,
         false, false, {}, "7 - A - T"},
        {"non-ASCII kept", {{"TPE1", "Bj\xc3\xb6rk"}, {"TIT2", "J\xc3\xb3ga \xe6\x97\xa5"}},
         artistTitle, false, false, {}, "Bj\u00f6rk - J\u00f3ga \u65e5"},
        {"a separator inside a value stays", {{"TPE1", "A - B"}, {"TIT2", "C"}}, artistTitle,
         false, false, {}, "A - B - C"},
        {"a value that looks like a placeholder is not expanded", {{"TPE1", "%Title%"}, {"TIT2", "T"}},
         artistTitle, false, false, {}, "%Title% - T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRenameTemplate format;
        format.rows = c.rows;
        format.exclude = c.exclude;
        format.padding = c.padding;
        TParseObject parser;
        EXPECT_EQ(BuildNewName(*tagged(c.frames), "/music/old name.mp3", format, c.illegal, parser),
                  c.expected);
    }
}

TEST(BuildNewName, AConfiguredUnknownTextAndAPatternLine)
{
    TParseObject parser;
    TRenameTemplate format;
    format.rows = {{"Artist", "", ""}, {"Album", " - ", ""}};
    format.unknownText = "n/a";
    // The unknown text goes through the same cleaning as the values.
    EXPECT_EQ(BuildNewName(*tagged({{"TPE1", "A"}}), "/m/x.mp3", format, {}, parser), "A - n_a");

    // The rows are still set, yet the pattern decides the name. It expands to "/m/|A", and both
    // slashes and the bar are replaced one for one, which gives "_m__A".
    format.pattern = "%Path%|%Artist%";
    format.unknownText = "Unknown";
    // The folder of a file would make a path: its "/" are replaced like any other.
    EXPECT_EQ(BuildNewName(*tagged({{"TPE1", "A"}}), "/m/x.mp3", format, {}, parser), "_m__A");
}

TEST(FileNameProblem, NamesNoFileCanHave)
{
    // An empty text means that there is no problem.
    EXPECT_EQ(FileNameProblem("a.mp3"), QString());
    EXPECT_EQ(FileNameProblem(QString(255, 'x')), QString());
    // The limit of 255 counts UTF-8 bytes, not characters: 128 times U+00E9 is only 128 characters
    // but 256 bytes, and is refused like 256 plain letters.
    for (const QString& bad : {QString(), QString("."), QString(".."), QString("a/b.mp3"),
                               QString("a") + QChar(0) + "b", QString(256, 'x'),
                               QString(128, QChar(0xe9))})
        EXPECT_FALSE(FileNameProblem(bad).isEmpty()) << bad.toStdString();
}

} // namespace
