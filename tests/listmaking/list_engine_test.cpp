// The list template engine: fields, row lines, substitution and HTML cells.
#include "listmaking/list_fields.h"
#include "listmaking/parse_object.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// Turns placeholder text such as "%Artist%" into the index that SetValue takes, so the cases below
// do not depend on the order of the fields.
int field(const char* placeholder)
{
    return FileListFields().IndexOfPlaceholder(QString::fromLatin1(placeholder));
}

// Sets only the listed fields. The rest stay as the constructor leaves them, and the cases on
// empty values rely on that.
TParseObject objectWith(std::initializer_list<std::pair<const char*, const char*>> values)
{
    TParseObject object;
    for (const auto& [placeholder, value] : values)
        object.SetValue(field(placeholder), value);
    return object;
}

} // namespace

TEST(ListFields, FiftySixFieldsWithDistinctNamesAndPlaceholders)
{
    const ListFieldSet& fields = FileListFields();
    ASSERT_EQ(fields.Count(), 56);
    QSet<QString> names, placeholders;
    for (int i = 0; i < fields.Count(); ++i) {
        names.insert(fields.At(i).name);
        // Substitution ignores case, so placeholders are compared in lower case: two that differed
        // only in case would make this set smaller than 56.
        placeholders.insert(fields.At(i).placeholder.toLower());
    }
    EXPECT_EQ(names.size(), 56);
    EXPECT_EQ(placeholders.size(), 56);
    const TParseObject object;
    EXPECT_EQ(object.PlaceholderOf("Whole Track"), "%WholeTrack%");
    // Field names, unlike placeholders, must match in case; a name that does not match gives an
    // empty string.
    EXPECT_EQ(object.PlaceholderOf("whole track"), "");
    EXPECT_EQ(object.PlaceholderOf("Undefined"), "");
}

struct LineCase {
    const char* what;
    QList<PlainRow> rows;
    bool excludeEmpty;
    const char* expected;
};

class BuildLineTest : public testing::TestWithParam<LineCase>
{
};

TEST_P(BuildLineTest, GivesTheRowLine)
{
    // Album gets no value here, so a row naming it is the empty one that excludeEmpty acts on.
    TParseObject object = objectWith({{"%Artist%", "Marta Vell"}, {"%Title%", "Small Rooms"}});
    const LineCase& c = GetParam();
    EXPECT_EQ(object.BuildLine(c.rows, c.excludeEmpty), c.expected) << c.what;
}

// In the first case Artist's own "<" and " - " go, and the one separator left is Title's prefix.
// With exclusion on, a last suffix of ", " is cut to "," while "." stays; with it off, ", " stays
// whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildLineTest,
    testing::Values(
        LineCase{"the first row's texts are dropped",
                 {{"Artist", "<", " - "}, {"Title", " - ", ""}}, true, "%Artist% - %Title%"},
        LineCase{"an empty album is left out", {{"Artist", "", ""}, {"Album", " [", "]"}}, true,
                 "%Artist%"},
        LineCase{"the last suffix keeps its first character",
                 {{"Artist", "", ""}, {"Title", " ", ", "}}, true, "%Artist% %Title%,"},
        LineCase{"a one-character suffix stays", {{"Artist", "", ""}, {"Title", " ", "."}}, true,
                 "%Artist% %Title%."},
        LineCase{"without exclusion the suffix stays whole",
                 {{"Artist", "", ""}, {"Title", " ", ", "}}, false, "%Artist% %Title%, "},
        LineCase{"an undefined row adds nothing",
                 {{"Undefined", "x", "y"}, {"Artist", "", ""}}, true, "%Artist%"},
        LineCase{"without exclusion an empty value is kept",
                 {{"Artist", "", ""}, {"Album", " [", "]"}}, false, "%Artist% [%Album%]"}));

TEST(ParseObject, EmptyValuesBecomeTheUnknownTextButFileNamesNever)
{
    TParseObject object = objectWith({{"%Artist%", "Marta Vell"}});
    object.SetUnknownText("?");
    // Exclusion is off so that the rows without values stay in the line: Title then shows "?",
    // while Filename leaves only its brackets, " ()".
    const QString line =
        object.BuildLine(QList<PlainRow>{{"Artist", "", ""}, {"Title", " - ", ""},
                                         {"Filename", " (", ")"}},
                         false);
    EXPECT_EQ(object.Substitute(line), "Marta Vell - ? ()");
}

TEST(ParseObject, SubstitutionIgnoresCaseAndNeverExpandsValues)
{
    // Title's value holds "%Path%", which has a value too, so a second pass over the result would
    // wrongly put "/music/" there.
    TParseObject object = objectWith({{"%Artist%", "AC/DC"}, {"%Title%", "%Path% 100%"},
                                      {"%Path%", "/music/"}});
    EXPECT_EQ(object.Substitute("%artist% - %TITLE% in %Path%"), "AC/DC - %Path% 100% in /music/");
    // The text between the first two percent signs names no field, yet %Artist%, which begins at
    // the second one, must still be found. Unknown names and single percent signs pass through
    // unchanged.
    EXPECT_EQ(object.Substitute("100% of %Artist%, %NoSuchField% %"),
              "100% of AC/DC, %NoSuchField% %");
}

TEST(ParseObject, PaddingAndSamples)
{
    TParseObject object = objectWith({{"%CurrentTrack%", "7"}, {"%MaxTrack%", "9"},
                                      {"%CurrentCD%", "0"}, {"%MaxCD%", "12"}});
    object.PadNumbers();
    EXPECT_EQ(object.Substitute("%CurrentTrack%/%MaxTrack% %CurrentCD% %MaxCD%"), "07/09 00 12");
    TParseObject samples;
    samples.LoadSampleValues();
    // The sample file name is empty, hence the two bars side by side.
    EXPECT_EQ(samples.Substitute("%Genre%|%BPM%|%FileName%|%WholeTrack%"), "Trance|136.05||3/15");
}

TEST(ParseObject, HtmlCellsEscapeValuesAndKeepTheTemplateMarkup)
{
    TParseObject object = objectWith({{"%Title%", "<b>Live</b> & \"Unplugged\""}});
    const HtmlRow title{"Title", "Default", "<i>", "</i>", "Title"};
    // Only the field's value is escaped; the row's "<i>" and "</i>" and the padding argument go in
    // as markup, with the padding last inside the cell.
    EXPECT_EQ(object.HtmlCell(title, "&nbsp;&nbsp;&nbsp;"),
              "<TD class=\"Default\"><i>&lt;b&gt;Live&lt;/b&gt; &amp; &quot;Unplugged&quot;</i>"
              "&nbsp;&nbsp;&nbsp;</TD>");
    // An undefined field and one without a value both give a bare "&nbsp;" without the row's texts
    // "a" and "b". The class attribute is written even when it is empty.
    EXPECT_EQ(object.HtmlCell({"Undefined", "x", "a", "b", "n"}, ""),
              "<TD class=\"x\">&nbsp;</TD>");
    EXPECT_EQ(object.HtmlCell({"Album", "", "a", "b", "n"}, ""), "<TD class=\"\">&nbsp;</TD>");
}
