/*
 * Runs the sync command of the command-line program, first as a preview and then for real on one
 * tagged file, and feeds it argument lists it must refuse.
 */
#include "batch_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

TEST(SyncCommandTest, PreviewShowsTheCopyAndChangesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.path() + "/a.mp3";
    const ByteVector original =
        cat({tagV23({frameV23("TIT2", textBody("Song"))}, 100), frames(StreamSpec{})});
    ASSERT_TRUE(writeFile(file, original));
    const CliRun run = runCli({"sync", "--to-v1", "--preview", file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, file + ":\n  ID3v1 tag added\n  ID3v1 title: \"\" -> \"Song\"\n");
    EXPECT_EQ(readFile(file), original);

    // The file has no ID3v1 tag to copy from, so the other direction finds nothing to do. The real
    // run has to come last, as it appends the 128-byte tag that the earlier checks need absent.
    EXPECT_EQ(runCli({"sync", "--to-v2", "--preview", file}).out, file + ": unchanged\n");
    EXPECT_EQ(runCli({"sync", "--to-v1", file}).exitCode, 0);
    EXPECT_EQ(readFile(file).size(), original.size() + 128);
}

TEST(SyncCommandTest, BadOptionsAreRefusedWithAReason)
{
    // All refusals end with exit code 2. Genre is refused for this direction, although an ID3v1
    // genre can be copied to ID3v2.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"sync", "a.mp3"}, "one of --to-v1 and --to-v2"},
        {{"sync", "--to-v1", "--to-v2", "a.mp3"}, "one of --to-v1 and --to-v2"},
        {{"sync", "--to-v1", "--existing", "maybe", "a.mp3"}, "--existing takes keep"},
        {{"sync", "--to-v1", "--field", "comment", "a.mp3"}, "--field takes title"},
        {{"sync", "--to-v1", "--field", "genre", "a.mp3"}, "not copied into the ID3v1 tag"},
        {{"sync", "--to-v2"}, "sync needs at least one file"},
        {{"sync", "--to-v2", "--bogus", "a.mp3"}, "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

} // namespace
