/*
 * Runs the command-line program's organize command on a small tagged MP3 file and judges it by
 * exit code, output and the files left on disk. The fixture gives each test its own source and
 * destination folder, with the tagged file in the source. Previews, moves, copies and refused
 * arguments go through runCli; the test of a move that cannot finish starts the program from a
 * shell script inside its own mount namespace.
 */
#include "batch_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

class OrganizeCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tag has an artist and a year but no album, so a pattern with an album level has to
        // fall back to its placeholder folder.
        file = source.path() + "/a.mp3";
        ASSERT_TRUE(writeFile(file, cat({tagV23({frameV23("TPE1", textBody("Band")),
                                                 frameV23("TYER", textBody("1999"))}),
                                         frames(StreamSpec{})})));
    }
    QTemporaryDir source, dest;
    QString file;
};

TEST_F(OrganizeCommandTest, PreviewNamesTargetsAndChangesNothing)
{
    const CliRun run = runCli({"organize", "--pattern", "artist/year/album", "--to", dest.path(),
                               "--preview", file});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, file + " -> " + dest.path() + "/Band/1999/_undefined (Album)/a.mp3\n");
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_TRUE(QDir(dest.path()).isEmpty());

    // Without --preview and --copy the same file is moved. This run comes second because it takes
    // away the source file that the preview checks need.
    const CliRun moved = runCli({"organize", "--pattern", "artist", "--to", dest.path(), file});
    EXPECT_EQ(moved.exitCode, 0) << moved.err.toStdString();
    EXPECT_TRUE(QFile::exists(dest.path() + "/Band/a.mp3"));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(OrganizeCommandTest, ATakenTargetIsReportedAndTheFileStays)
{
    QDir().mkpath(dest.path() + "/Band");
    // Three junk bytes differ from the source file, so the last check would notice if the copy had
    // replaced them.
    ASSERT_TRUE(writeFile(dest.path() + "/Band/a.mp3", junk(3)));
    const CliRun preview =
        runCli({"organize", "--pattern", "artist", "--to", dest.path(), "--preview", file});
    EXPECT_TRUE(preview.out.contains("exists already")) << preview.out.toStdString();
    const CliRun run =
        runCli({"organize", "--pattern", "artist", "--to", dest.path(), "--copy", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("exists already")) << run.err.toStdString();
    EXPECT_EQ(readFile(dest.path() + "/Band/a.mp3"), junk(3));
}

TEST_F(OrganizeCommandTest, BadOptionsAreRefusedWithAReason)
{
    // Exit code 2 goes with arguments that are refused as such, 1 with well-formed arguments whose
    // destination folder is missing.
    const struct {
        QStringList args;
        const char* message;
        int exitCode;
    } cases[] = {
        {{"organize", "--to", "/x", "a.mp3"}, "organize needs --pattern and --to", 2},
        {{"organize", "--pattern", "title", "--to", "/x", "a.mp3"}, "\"title\" is not one of", 2},
        {{"organize", "--pattern", "genre/genre", "--to", "/x", "a.mp3"}, "same field twice", 2},
        {{"organize", "--pattern", "genre", "--to", "/x"}, "at least one file", 2},
        {{"organize", "--pattern", "genre", "--to", "/no/such/folder", "a.mp3"},
         "does not exist", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
}

// Root ignores permissions: a read-only bind mount of the source folder, in a mount namespace
// of its own, makes the original impossible to remove after its copy to another mount.
TEST_F(OrganizeCommandTest, AMoveWhoseOriginalCannotBeRemovedKeepsBothAndSaysSo)
{
    QTemporaryDir home;
    const QString script = home.path() + "/ro.sh";
    // The bind mount is made first and turned read-only by the remount; if either step fails the
    // script exits with 77. Standard error is merged into the output, and the program's exit code
    // is printed as text because the script's own exit code is that of echo.
    const std::string text =
        "mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" \"$1\" || exit 77\n"
        "ORVANE_HOME=\"$2\" \"$3\" organize --pattern artist --to \"$4\" \"$5\" 2>&1\n"
        "echo \"status $?\"\n";
    ASSERT_TRUE(writeFile(script, ByteVector(text.begin(), text.end())));
    QProcess p;
    // The script's $1 to $5 are the source folder, the settings home, the program, the destination
    // and the file. Passing the script to sh spares it an execute permission.
    p.start("unshare", {"--mount", "sh", script, source.path(), home.path(),
                        QString(ORVANE_BINARY_DIR) + "/orvane-cli", dest.path(), file});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAll());
    // A missing status line means the script never got to its end, for instance because unshare
    // was refused, so the test is skipped rather than failed.
    if (p.exitCode() == 77 || !out.contains("status"))
        GTEST_SKIP() << "no mount namespace here: " << out.toStdString();
    EXPECT_TRUE(out.contains("could not be removed")) << out.toStdString();
    EXPECT_TRUE(out.contains("status 1")) << out.toStdString();
    // The mounts belonged to the namespace, so these checks see the ordinary folders again.
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(readFile(dest.path() + "/Band/a.mp3"), readFile(file));
}

} // namespace
