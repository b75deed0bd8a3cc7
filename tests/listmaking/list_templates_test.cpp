// The two template formats: what they read, what they refuse, and round trips byte for byte.
#include "listmaking/list_templates.h"
#include "support/test_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Leaves exclude at its default, which the round trip expects to read back as true. The
// "Undefined" row covers a row that stands for no field.
PlainTemplate samplePlain()
{
    PlainTemplate plain;
    plain.header = {"My music", "=========="};
    plain.footer = {"-- end --"};
    plain.unknownText = "n/a";
    plain.rows = {{"Artist", "", " - "}, {"Title", " - ", ""}, {"Undefined", "", ""}};
    plain.padding = false;
    return plain;
}

// Takes the default classes so that the round trip can compare what it reads with
// DefaultCssClasses() directly.
HtmlTemplate sampleHtml()
{
    HtmlTemplate html;
    html.classes = DefaultCssClasses();
    html.docTitle = "Songs";
    html.useStripes = false;
    html.padSpaces = 3;
    html.tableWidth = 0;
    html.docHead = {"<h1>Songs</h1>"};
    html.rows = {{"Artist", "default", "", "", "Artist"}, {"Title", "Header", "<i>", "</i>", "Title"}};
    return html;
}

} // namespace

TEST(ListTemplates, PlainTemplatesRoundTripByteForByte)
{
    const QByteArray bytes = RenderPlainTemplate(samplePlain());
    // The first line names the format, and lines end in CR LF.
    EXPECT_TRUE(bytes.startsWith("[OrvanePlainTextTemplate]\r\n[DocHead]\r\nMy music\r\n"));
    PlainTemplate read;
    QStringList warnings;
    ASSERT_TRUE(ParsePlainTemplate(bytes, read, warnings).ok());
    // The "Undefined" row must read back without a warning, unlike the unknown names tested
    // further down.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("; ").toStdString();
    EXPECT_EQ(read.rows, samplePlain().rows);
    EXPECT_EQ(read.unknownText, "n/a");
    EXPECT_FALSE(read.padding);
    EXPECT_TRUE(read.exclude);
    // Rendering what was read also covers the parts not compared above, such as the header and
    // footer.
    EXPECT_EQ(RenderPlainTemplate(read), bytes);
}

TEST(ListTemplates, HtmlTemplatesRoundTripByteForByte)
{
    const QByteArray bytes = RenderHtmlTemplate(sampleHtml());
    HtmlTemplate read;
    QStringList warnings;
    ASSERT_TRUE(ParseHtmlTemplate(bytes, read, warnings).ok());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join("; ").toStdString();
    EXPECT_EQ(read.classes, DefaultCssClasses());
    EXPECT_EQ(read.rows, sampleHtml().rows);
    EXPECT_EQ(read.padSpaces, 3);
    EXPECT_EQ(read.tableWidth, 0);
    EXPECT_FALSE(read.useStripes);
    EXPECT_EQ(RenderHtmlTemplate(read), bytes);
}

TEST(ListTemplates, ReadingDropsEmptyLinesAndWarnsOfWhatItDoesNotKnow)
{
    PlainTemplate read;
    QStringList warnings;
    // The three warnings answer to the text before any section, the unknown key Colour and the
    // placeholder %Artst%, which names no field. Reading goes on past each of them, and the suffix
    // is kept as written. Plain LF line ends are accepted too.
    ASSERT_TRUE(ParsePlainTemplate("[OrvanePlainTextTemplate]\nstray\n[DocHead]\nA\n\nB\n"
                                   "[DocRows]\nValue=Artist\nColour=red\nSuffix=%Artst%\n",
                                   read, warnings)
                    .ok());
    EXPECT_EQ(read.header, QStringList({"A", "B"}));
    ASSERT_EQ(read.rows.size(), 1);
    EXPECT_EQ(read.rows[0].suffix, "%Artst%");
    EXPECT_EQ(warnings.size(), 3) << warnings.join("; ").toStdString();

    // A template in the old single-byte code page reads as Latin-1.
    ASSERT_TRUE(ParsePlainTemplate("[OrvanePlainTextTemplate]\r\n[DocHead]\r\nMot\xf6rhead\r\n",
                                   read, warnings)
                    .ok());
    // The byte F6 followed by "r" is not valid UTF-8, while in Latin-1 it is "ö". The same object
    // is read into twice, and the header now holds one line, so parsing replaces the earlier "A"
    // and "B" rather than adding to them.
    EXPECT_EQ(read.header, QStringList{QString::fromUtf8("Motörhead")});
}

TEST(ListTemplates, AnotherFirstLineIsRefusedNamingTheFile)
{
    ScopedOrvaneHome home;
    // The extension is the one for plain templates but the content starts with the HTML marker:
    // the first line decides, not the file name.
    const QString file = home.path() + "songs.hmt";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[OrvaneHTMLTemplate]\r\n");
    out.close();
    PlainTemplate plain = samplePlain();
    QStringList warnings;
    const Result read = ReadPlainTemplate(file, plain, warnings);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.text(), QString(kInvalidTemplate) + "\r\n\r\n" + file);
    // A refused read must leave the caller's template as it was; samplePlain's header would be
    // gone if parsing had cleared it first.
    EXPECT_EQ(plain.header, samplePlain().header);
    HtmlTemplate html;
    // Empty input has no marker line either, so it is refused rather than read as an empty
    // template.
    EXPECT_FALSE(ParseHtmlTemplate("", html, warnings).ok());
}

TEST(ListTemplates, WritingAddsTheExtension)
{
    ScopedOrvaneHome home;
    QString saved;
    // The path has no extension; the third argument receives the path really written, which is the
    // one to read back.
    ASSERT_TRUE(WriteHtmlTemplate(home.path() + "songs", sampleHtml(), &saved).ok());
    EXPECT_EQ(saved, home.path() + "songs.hmh");
    HtmlTemplate read;
    QStringList warnings;
    ASSERT_TRUE(ReadHtmlTemplate(saved, read, warnings).ok());
    EXPECT_EQ(read.docHead, sampleHtml().docHead);
}
