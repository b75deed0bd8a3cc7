/*
 * Starts the built command-line program as a child process and checks exit code and standard
 * output for the version, the help and an unknown command.
 */
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct CliRun {
    int exitCode;
    QString out;
};

CliRun runCli(const QStringList& args)
{
    QProcess p;
    p.start(ORVANE_BINARY_DIR "/orvane-cli", args);
    // Exit code and output are read after this wait of up to 30 seconds.
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

} // namespace

TEST(CliBasics, VersionPrintsTheProjectVersion)
{
    auto r = runCli({"--version"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out.trimmed(), QString("orvane-cli ") + ORVANE_VERSION);
}

TEST(CliBasics, HelpListsOptionsAndUnknownCommandFails)
{
    auto help = runCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--version"));
    EXPECT_NE(runCli({"no-such-command"}).exitCode, 0);
}
