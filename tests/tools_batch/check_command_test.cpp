/*
 * Runs the check command of the command line program as a separate process and looks at its exit
 * status and its three kinds of report. The fixture writes one intact file and one with its end
 * cut off, and the tests pass them in different combinations. The expected texts and counts follow
 * from the default StreamSpec, so a change there reaches these tests.
 */
#include "batch_fixtures.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

class CheckCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The angle brackets are there for the HTML report, which has to escape them.
        clean = dir.path() + "/clean <1>.mp3";
        broken = dir.path() + "/broken.mp3";
        const ByteVector chain = frames(StreamSpec{});
        ASSERT_TRUE(writeFile(clean, cat({id3v2(), chain, id3v1()})));
        // The last of the 20 frames is not padded, so 407 of its 417 bytes are left and the chain
        // ends inside a frame.
        ASSERT_TRUE(writeFile(broken, ByteVector(chain.begin(), chain.end() - 10)));
    }
    QTemporaryDir dir;
    QString clean, broken;
};

TEST_F(CheckCommandTest, ExitStatusSaysWhetherAnyFileHasAProblem)
{
    const struct {
        QStringList args;
        int exitCode;
    } cases[] = {
        {{"check", clean}, 0},
        {{"check", broken}, 1},
        {{"check", clean, broken}, 1},
        {{"check", dir.path() + "/missing.mp3"}, 1},
        {{"check", dir.path()}, 1}, // a folder without -r
        {{"check", "-r", dir.path()}, 1},
        {{"check"}, 2},
        {{"check", "--bogus", clean}, 2},
        {{"check", clean, "--html"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    }
}

TEST_F(CheckCommandTest, TextJsonAndHtmlReports)
{
    const CliRun text = runCli({"check", clean, broken});
    EXPECT_TRUE(text.out.contains(clean + ": Ok\n"));
    EXPECT_TRUE(text.out.contains(broken + ": Could not read MPEG header\n  The last frame at"));

    const CliRun json = runCli({"check", "--json", clean, broken});
    const QJsonArray files = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Asserted, not just expected, because the lines below index into the array. The entries stand
    // in the order of the arguments.
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0]["ok"].toBool());
    EXPECT_EQ(files[0]["version"].toString(), "MPEG-1");
    EXPECT_EQ(files[0]["frames"].toInt(), 20);
    EXPECT_FALSE(files[1]["ok"].toBool());
    EXPECT_EQ(files[1]["problems"][0]["kind"].toString(), "truncated");

    const QString report = dir.path() + "/report.html";
    const CliRun html = runCli({"check", "--html", report, clean});
    EXPECT_EQ(html.exitCode, 0);
    const ByteVector page = readFile(report);
    // The page is raw bytes without a closing zero, so the length has to be passed along.
    const QString pageText = QString::fromUtf8(reinterpret_cast<const char*>(page.data()),
                                               static_cast<int>(page.size()));
    EXPECT_TRUE(pageText.contains("clean &lt;1&gt;.mp3</td>"));
    EXPECT_TRUE(pageText.contains("1 file(s) checked."));
}

} // namespace
