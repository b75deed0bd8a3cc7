/*
 * Runs the start-up step that empties the log, tests the database engines and logs the outcome.
 * Each test uses its own home and fixed detectors, then reads the log file back and compares its
 * entries.
 */
#include "base/log/app_log.h"
#include "app/startup/startup_checks.h"
#include "support/test_home.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

QString readLog(const AppLog& log)
{
    QFile file(log.FilePath());
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Only the presence of ADO varies; JET always answers with a version that passes, so adoPresent
// alone decides the outcome.
DatabaseEngineDetection detection(bool adoPresent)
{
    DatabaseEngineDetection d = SystemDatabaseEngineDetection();
    d.detectAdo = [adoPresent] {
        return adoPresent ? std::optional<QString>("6.4.2") : std::nullopt;
    };
    d.detectJet = [] { return std::optional<QString>("3.40.1"); };
    return d;
}

} // namespace

TEST(StartupChecks, FailedTestLeavesExactlyFourEntriesAfterEmptyingTheOldLog)
{
    ScopedOrvaneHome home;
    const AppLog log;
    // Gives the log some old content, so that the check for "previous run" shows it was emptied.
    log.Write("Orvane", "a line of the previous run");

    const DatabaseTestResult result = StartLogAndTestDatabase(log, detection(false));
    ASSERT_FALSE(result.passed);
    const QString text = readLog(log);
    // Each entry has "][" once, between its bracketed fields, which makes it a count of entries
    // and not of lines: the failure text is one entry spanning several lines.
    EXPECT_EQ(text.count("]["), 4) << text.toStdString();
    EXPECT_FALSE(text.contains("previous run"));
    const QStringList lines = text.split("\r\n");
    EXPECT_TRUE(lines[0].endsWith("][Orvane]Log started."));
    EXPECT_TRUE(lines[1].endsWith("][Orvane]Database test FAILED."));
    EXPECT_TRUE(lines[2].endsWith("][Orvane]Database error message report:"));
    // The failure text follows unchanged, with its own line breaks.
    EXPECT_TRUE(text.endsWith("][Orvane]" + result.failureText + "\r\n"));
    EXPECT_TRUE(result.failureText.startsWith("Orvane couldn't find any installed instance of "
                                              "ADO.\r\n"));
}

TEST(StartupChecks, PassedTestIsLogged)
{
    ScopedOrvaneHome home;
    const AppLog log;
    const DatabaseTestResult result = StartLogAndTestDatabase(log, detection(true));
    ASSERT_TRUE(result.passed);
    const QStringList lines = readLog(log).split("\r\n");
    // Two entries, each ended by a line break, split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("][Orvane]Log started."));
    EXPECT_TRUE(lines[1].endsWith("][Orvane]Database test passed."));
}
