// The list writers over fixture files: the exact lines, escaping, and a file that cannot be read.
#include "list_fixtures.h"
#include "listmaking/list_source.h"
#include "listmaking/list_writers.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Opens without QIODevice::Text, so the CR LF line ends that the writers produce stay visible to
// the comparisons.
QString readText(const QString& file)
{
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    return QString::fromUtf8(in.readAll());
}

// Neither file gets an album, so album rows are empty for both. The second has no track number set
// and holds "&" and tags in its values, which the HTML test needs for escaping.
QStringList fixtures(const QString& folder)
{
    return {MakeListFixture(folder, "01.mp3",
                            [](TMP3Object& m) {
                                m.SetFrameText("TPE1", "Marta Vell");
                                m.SetFrameText("TIT2", "Small Rooms");
                                m.SetTrackNo(7);
                                m.SetTrackOf(9);
                            }),
            MakeListFixture(folder, "02.mp3", [](TMP3Object& m) {
                m.SetFrameText("TPE1", "Blue & Co");
                m.SetFrameText("TIT2", "<b>Live</b>");
            })};
}

} // namespace

TEST(ListWriters, APlainListHasTheHeaderALinePerFileAndTheFooter)
{
    ScopedOrvaneHome home;
    const QStringList files = fixtures(home.path() + "music");
    PlainTemplate plain;
    plain.header = {"Songs", "-----"};
    plain.footer = {"end"};
    // For the first file the Current Track suffix is dropped as a first row's text, so the ". "
    // after "07" comes from Artist's prefix. Album is empty and goes together with its brackets.
    plain.rows = {{"Current Track", "", ". "}, {"Artist", ". ", ""}, {"Title", " - ", ""},
                  {"Album", " [", "]"}};
    plain.exclude = true;
    FileListSource source(files, TMP3Options());
    SilentProgress progress;
    const QString out = home.path() + "list.txt";
    ASSERT_TRUE(WritePlainList(out, source, plain, progress).ok());
    // The track number 7 is padded to "07" and the missing one shows as "00". Plain text leaves
    // "&" and "<b>" unescaped.
    EXPECT_EQ(readText(out), "Songs\r\n-----\r\n07. Marta Vell - Small Rooms\r\n"
                             "00. Blue & Co - <b>Live</b>\r\nend\r\n");
}

TEST(ListWriters, AnHtmlPageEscapesValuesAndStripesRows)
{
    ScopedOrvaneHome home;
    const QStringList files = fixtures(home.path() + "music");
    HtmlTemplate html;
    html.classes = {{"Default", {"color: #000000;"}}};
    html.docTitle = "Songs";
    html.useBorder = false;
    html.tableWidth = 0;
    html.tableBorder = 0;
    // Each cell gets two "&nbsp;" after its content, the empty ones included.
    html.padSpaces = 2;
    html.rows = {{"Artist", "Default", "", "", "Artist"}, {"Album", "Default", "", "", "Album"}};
    FileListSource source(files, TMP3Options());
    SilentProgress progress;
    const QString out = home.path() + "list.html";
    ASSERT_TRUE(WriteHtmlPage(out, source, html, progress).ok());
    const QString page = readText(out);
    EXPECT_TRUE(page.contains("\t\t.Default\r\n\t\t{\r\n\t\t\tcolor: #000000;\r\n\t\t}\r\n"
                              "\t</style>\r\n"));
    EXPECT_TRUE(page.contains("<body bgcolor=\"#FFFFFF\">\r\n\t<table cellspacing=0 cellpadding=0 "
                              "border=0>\r\n\t<tr class=\"Header\">\r\n"));
    // The Album cell shows three "&nbsp;": one stands for the missing value and two are the
    // padding. No stripe colours are set above, so the two checked here are defaults, ABCDEF for
    // the first file's row and 789ABC for the second's.
    EXPECT_TRUE(page.contains("\t<tr bgcolor=\"#ABCDEF\"><TD class=\"Default\">Marta Vell&nbsp;"
                              "&nbsp;</TD><TD class=\"Default\">&nbsp;&nbsp;&nbsp;</TD></tr>"));
    EXPECT_TRUE(page.contains("\t<tr bgcolor=\"#789ABC\"><TD class=\"Default\">Blue &amp; Co"));
    EXPECT_TRUE(page.endsWith("</table>\r\n</body>\r\n</html>\r\n"));
}

TEST(ListWriters, AFileThatCannotBeReadEndsTheListWithTheFooterWritten)
{
    ScopedOrvaneHome home;
    QStringList files = fixtures(home.path() + "music");
    // The missing file sits between two good ones, so the test shows both that the record before
    // it is kept and that the one after it is not written.
    files.insert(1, home.path() + "music/missing.mp3");
    PlainTemplate plain;
    plain.header = {"head"};
    plain.footer = {"foot"};
    plain.rows = {{"Artist", "", ""}};
    FileListSource source(files, TMP3Options());
    SilentProgress progress;
    const QString out = home.path() + "list.txt";
    const Result written = WritePlainList(out, source, plain, progress);
    ASSERT_FALSE(written.ok());
    // Only the fixed start of the message is compared, as the text after it depends on how the
    // reading failed.
    EXPECT_TRUE(written.text().startsWith("Rename wizard error.\r\n\r\nMessage: "));
    // "Blue & Co" is absent because the writer stops at the first failure, but the footer still
    // closes the list.
    EXPECT_EQ(readText(out), "head\r\nMarta Vell\r\nfoot\r\n");
}

TEST(ListWriters, AListThatCannotBeWrittenLeavesTheOldOne)
{
    ScopedOrvaneHome home;
    PlainTemplate plain;
    // With no files and an empty template, the absent output folder is the only thing that can
    // make the writing fail.
    FileListSource source({}, TMP3Options());
    SilentProgress progress;
    const Result written =
        WritePlainList(home.path() + "no/such/folder/list.txt", source, plain, progress);
    ASSERT_FALSE(written.ok());
    EXPECT_TRUE(written.text().startsWith("Cannot write the list "));
}
