/*
 * Checks the text format in which rename templates are stored, in both directions. Rendering is
 * compared byte by byte, writing and reading are checked as a round trip through a real file, and
 * the parser gets small hand-made inputs. A template that is refused or can't be read has to leave
 * the caller's object as it was, so those tests start from one that is already filled.
 */
#include "wizards/naming/rename_template.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TRenameTemplate sample()
{
    TRenameTemplate t;
    t.unknownText = "Ohne";
    t.rows = {{"Current Track", "", ""}, {"Artist", " - ", ""}, {"Title", " - ", " (Live)"}};
    // The two switches differ, so a mix-up between them would show.
    t.padding = true;
    t.exclude = false;
    return t;
}

TEST(TRenameTemplate, IsWrittenLineByLineWithCrLf)
{
    // Each row takes three lines, with empty prefixes and suffixes written out, and the spaces
    // around " - " are kept. The last line ends with CR LF too.
    const QByteArray expected = "[OrvaneRenameTemplate]\r\n[UnknownText]\r\nOhne\r\n[DocRows]\r\n"
                                "Value=Current Track\r\nPrefix=\r\nSuffix=\r\n"
                                "Value=Artist\r\nPrefix= - \r\nSuffix=\r\n"
                                "Value=Title\r\nPrefix= - \r\nSuffix= (Live)\r\n"
                                "[Padding=Yes]\r\n[Exclude=No]\r\n";
    EXPECT_EQ(RenderRenameTemplate(sample()), expected);
}

TEST(TRenameTemplate, ReadsBackWhatItWrites)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/Tracks \u00e9.hrw";
    TRenameTemplate written = sample();
    // The prefix starts with "[" like a section line, yet has to be read as plain text. The dash
    // U+2013 does not exist in Latin-1, so the file needs a wider encoding.
    written.rows.append({"Album", "[\u00c4] ", " \u2013 "});
    ASSERT_TRUE(WriteRenameTemplate(file, written));
    TRenameTemplate read;
    ASSERT_TRUE(ReadRenameTemplate(file, read));
    EXPECT_EQ(read.rows, written.rows);
    EXPECT_EQ(read.unknownText, "Ohne");
    EXPECT_TRUE(read.padding);
    EXPECT_FALSE(read.exclude);
    // The name comes from the file name, extension included; it is not part of the stored text.
    EXPECT_EQ(read.name, "Tracks \u00e9.hrw");
}

TEST(TRenameTemplate, ReadingFollowsTheFileLineByLine)
{
    // Values that a file does not mention keep what the object held before, so "Before" and
    // exclude = true reappear in accepted cases. The rows are replaced instead of added to. Only
    // the first "=" splits a line: "Value=A=B" gives "A=B" and "Prefix==" gives "=".
    const struct {
        const char* name;
        QByteArray bytes;
        bool ok;
        QList<PlainRow> rows;
        QString unknown;
        bool padding;
        bool exclude;
    } cases[] = {
        {"header followed by a blank is refused", "[OrvaneRenameTemplate] \r\n[DocRows]\r\nValue=Title\r\n",
         false, {{"Old", "", ""}}, "Before", false, true},
        {"another format's header is refused", "[OrvanePlainTextTemplate]\r\n", false,
         {{"Old", "", ""}}, "Before", false, true},
        {"switches in any letter case, anywhere",
         "[OrvaneRenameTemplate]\r\n[padding=yes]\r\n[DocRows]\r\nValue=Title\r\n[EXCLUDE=no]\r\n",
         true, {{"Title", "", ""}}, "Before", true, false},
        {"prefix before the first value belongs to no row",
         "[OrvaneRenameTemplate]\r\n[DocRows]\r\nPrefix=x\r\nValue=Artist\r\nSuffix=!\r\n", true,
         {{"Artist", "", "!"}}, "Before", false, true},
        {"lines before any section and unknown keys are skipped",
         "[OrvaneRenameTemplate]\r\nstray\r\n[DocRows]\r\nColour=red\r\nValue=A\r\nnoequals\r\n",
         true, {{"A", "", ""}}, "Before", false, true},
        {"the last unknown text wins; LF ends lines too",
         "[OrvaneRenameTemplate]\n[UnknownText]\nOne\nTwo\n[DocRows]\nValue=B\nPrefix= - \n", true,
         {{"B", " - ", ""}}, "Two", false, true},
        {"a value keeps its \"=\" signs", "[OrvaneRenameTemplate]\r\n[DocRows]\r\nValue=A=B\r\nPrefix==\r\n",
         true, {{"A=B", "=", ""}}, "Before", false, true},
        {"an empty file is refused", "", false, {{"Old", "", ""}}, "Before", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRenameTemplate t;
        // Starting values that differ from the parsed ones, so an untouched field can be told from
        // one that was read.
        t.rows = {{"Old", "", ""}};
        t.unknownText = "Before";
        t.exclude = true;
        const Result r = ParseRenameTemplate(c.bytes, t);
        EXPECT_EQ(r.ok(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(r.text(), kInvalidRenameTemplate);
        }
        // Checked for refused inputs as well, where the old row has to be still there.
        EXPECT_EQ(t.rows, c.rows);
        EXPECT_EQ(t.unknownText, c.unknown);
        EXPECT_EQ(t.padding, c.padding);
        EXPECT_EQ(t.exclude, c.exclude);
    }
}

TEST(TRenameTemplate, AFileThatCannotBeReadSaysWhy)
{
    TRenameTemplate t = sample();
    const Result r = ReadRenameTemplate("/no/such/folder/x.hrw", t);
    EXPECT_FALSE(r.ok());
    // The message names the path, unlike the fixed text for a file that is no template.
    EXPECT_TRUE(r.text().contains("/no/such/folder/x.hrw"));
    EXPECT_EQ(t.rows, sample().rows);
}

} // namespace
