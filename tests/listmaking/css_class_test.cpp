// Style-sheet classes as property lines: written from the editor's settings, read back, and
// rewritten with lines of other properties kept.
#include "listmaking/css_class.h"
#include "listmaking/template_folder.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// No family is set, so the default one is written. The colour is put in upper case and filled with
// zeros on the left to six digits: ff0 becomes 000FF0, and that is what reading back gives.
TEST(CssClass, LinesFromSettingsAndBack)
{
    CssClassSettings s;
    s.name = "Big";
    s.size = "14";
    s.unit = "px";
    s.color = "ff0";
    s.bold = true;
    const QStringList lines = CssPropertyLines(s);
    EXPECT_EQ(lines, QStringList({"font-family: Verdana, Geneva;", "font-size: 14 px;",
                                  "color: #000FF0;", "font-weight: bold;", "font-style: none;",
                                  "text-decoration: none;"}));
    // The lines do not hold the class name, so it is passed in.
    const CssClassSettings back = CssSettingsFromLines("Big", lines);
    EXPECT_EQ(back.family, "Verdana, Geneva");
    EXPECT_EQ(back.size, "14");
    EXPECT_EQ(back.unit, "px");
    EXPECT_EQ(back.color, "000FF0");
    EXPECT_TRUE(back.bold);
    EXPECT_FALSE(back.italic);
}

// Lines of known properties are replaced where they stand, and margin passes through. The settings
// also cover size, colour and weight, but properties without a line get none.
TEST(CssClass, RewritingKeepsOtherLinesAndAddsNone)
{
    CssClassSettings s;
    s.family = "Arial";
    s.italic = true;
    EXPECT_EQ(RewriteCssLines({"margin: 0;", "font-family: Verdana;", "font-style: none;"}, s),
              QStringList({"margin: 0;", "font-family: Arial;", "font-style: italic;"}));
    // Hex digits are kept in upper case up to six: ab, cd and 12 fill them, so 99 is dropped, as
    // are x, y, z and the signs.
    EXPECT_EQ(CssColorText("#ab-cd xyz 12 99"), "ABCD12");
}

TEST(TemplateFolder, NamesDeleteAndRenameRefusingTakenNames)
{
    ScopedOrvaneHome home;
    const QString folder = home.path() + "t/";
    QDir().mkpath(folder);
    for (const char* name : {"b.hmt", "A.hmt", "c.hmh"})
        QFile(folder + name).open(QIODevice::WriteOnly);
    // Names come sorted and without their suffix; c.hmh has another suffix and is left out.
    EXPECT_EQ(TemplateNames(folder, ".hmt"), QStringList({"A", "b"}));
    const Result taken = RenameTemplate(folder, "A", "b", ".hmt");
    ASSERT_FALSE(taken.ok());
    EXPECT_EQ(taken.text(), "A template with the name\r\n\r\n  \"b\"\r\n\r\nalready exists.");
    // A new name that would lead out of the folder is refused.
    EXPECT_FALSE(RenameTemplate(folder, "A", "../x", ".hmt").ok());
    ASSERT_TRUE(RenameTemplate(folder, "A", "Z", ".hmt").ok());
    ASSERT_TRUE(DeleteTemplate(folder, "b", ".hmt").ok());
    EXPECT_EQ(TemplateNames(folder, ".hmt"), QStringList({"Z"}));
    // The template is already gone, so deleting it again fails.
    EXPECT_FALSE(DeleteTemplate(folder, "b", ".hmt").ok());
}
