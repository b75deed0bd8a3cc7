/*
 * Runs orvane-cli wipe on a small MP3 and checks the exit code, the messages and the bytes left on
 * disk. The fixture writes the file anew for each test and keeps its bytes in original, which the
 * tests compare with what they read back. Exit code 0 stands for success, 2 for refused options
 * and 1 for a file that could not be read.
 */
#include "batch_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

class WipeCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: an ID3v1 tag is the last 128 bytes of a file, and a Lyrics3 block
        // stands right before it. The COMM body is an encoding byte (0, Latin-1), the language, an
        // empty description ended by 0, and the text.
        original = cat({tagV23({frameV23("TIT2", textBody("Title")),
                                frameV23("COMM", ByteVector{0, 'e', 'n', 'g', 0, 'c'})}),
                        frames(StreamSpec{}), lyrics3Fields("la", "Album", "W"), id3v1()});
        file = dir.path() + "/a.mp3";
        ASSERT_TRUE(writeFile(file, original));
    }
    QTemporaryDir dir;
    QString file;
    ByteVector original;
};

TEST_F(WipeCommandTest, PreviewSaysWhatGoesAndChangesNothing)
{
    // The sample has no picture, so the last case has nothing to remove and still succeeds.
    const struct {
        QStringList args;
        QString line;
    } cases[] = {
        {{"--v1", "--v2", "--lyrics3"},
         "ID3v2 tag removed; ID3v1 tag removed; Lyrics3 block removed"},
        {{"--v2", "--field", "comments", "--field", "title"}, "ID3v2 frames removed: COMM, TIT2"},
        {{"--v1", "--lyrics3", "--field", "title", "--field", "lyrics3:album"},
         "ID3v1 fields emptied: Title; Lyrics3 fields emptied: Album"},
        {{"--v2", "--field", "attached-pictures"}, "unchanged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(QStringList{"wipe", "--preview"} + c.args + QStringList{file});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, file + ": " + c.line + "\n");
        EXPECT_EQ(readFile(file), original);
    }
}

TEST_F(WipeCommandTest, BadOptionsAreRefusedWithAReason)
{
    // With --v1 and --v2 both chosen, year alone is refused because it gives ID3v2 no field.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"wipe", "a.mp3"}, "wipe needs --v1, --v2 or --lyrics3"},
        {{"wipe", "--v1"}, "wipe needs at least one file"},
        {{"wipe", "--v1", "--field", "bogus", "a.mp3"}, "--field bogus names no field"},
        {{"wipe", "--v1", "--field", "v2:comments", "a.mp3"}, "which --v2 does not choose"},
        {{"wipe", "--v1", "--v2", "--field", "year", "a.mp3"},
         "no --field names a field of the ID3v2 tag"},
        {{"wipe", "--v1", "--bogus", "a.mp3"}, "unknown option --bogus"},
        {{"wipe", "--v1", "a.mp3", "--field"}, "--field needs a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

TEST_F(WipeCommandTest, WipesAndReportsFilesItCannotRead)
{
    const CliRun run = runCli({"wipe", "--v1", file, dir.path() + "/missing.mp3"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("missing.mp3")) << run.err.toStdString();
    // The missing file does not undo the work on the first one, which loses exactly its ID3v1 tag.
    EXPECT_EQ(readFile(file), ByteVector(original.begin(), original.end() - 128));
}

} // namespace
