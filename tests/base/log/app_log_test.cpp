/*
 * Checks how AppLog formats its lines and looks after its file. FormatLine is tested as plain
 * text, while the other tests write through a log object and read the raw bytes back with readAll,
 * so the line ends count too. Each of those has its own ScopedOrvaneHome, declared ahead of the
 * log because the default path lies inside it.
 */
#include "base/log/app_log.h"
#include "support/test_home.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    // Without the Text flag, CRLF pairs arrive here unchanged.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

} // namespace

TEST(AppLog, LineIsTimestampSourceAndMessageEndedByCrLf)
{
    const QDateTime when(QDate(2001, 1, 31), QTime(14, 3, 9));
    const QString line = AppLog::FormatLine(when, "Orvane-DB", "Connection passed..");
    const QRegularExpression shape(R"(^\[([^\]]+)\]\[Orvane-DB\]Connection passed\.\.\r\n$)");
    const auto match = shape.match(line);
    ASSERT_TRUE(match.hasMatch()) << line.toStdString();
    // Short date and long time of the locale: the time carries its seconds.
    EXPECT_TRUE(match.captured(1).contains("14:03:09") || match.captured(1).contains("2:03:09"))
        << match.captured(1).toStdString();
    // The year 2001 ends in 01 whether the locale writes two digits or four.
    EXPECT_TRUE(match.captured(1).contains("01")) << match.captured(1).toStdString();
}

TEST(AppLog, RecreateEmptiesAndWritersAppendWholeLines)
{
    ScopedOrvaneHome home;
    const AppLog log;
    ASSERT_EQ(log.FilePath(), home.path() + "orvane.log");

    ASSERT_TRUE(log.Recreate());
    ASSERT_TRUE(log.Write("Orvane", "Log started."));
    ASSERT_TRUE(log.Write("Orvane-Close", QStringList{"Closing Orvane.", "Timemode set."}));
    // A line break inside a message is written as it stands, so its second half forms a line
    // without a prefix.
    ASSERT_TRUE(log.Write("Orvane", "two\r\nlines, Grüße"));

    const QString text = QString::fromUtf8(readAll(log.FilePath()));
    const QStringList lines = text.split("\r\n");
    // Five CRLF ends give six pieces, the last one empty.
    ASSERT_EQ(lines.size(), 6) << text.toStdString();
    EXPECT_TRUE(lines[0].endsWith("][Orvane]Log started."));
    EXPECT_TRUE(lines[1].endsWith("][Orvane-Close]Closing Orvane."));
    EXPECT_TRUE(lines[2].endsWith("][Orvane-Close]Timemode set."));
    EXPECT_TRUE(lines[3].endsWith("][Orvane]two"));
    EXPECT_EQ(lines[4], "lines, Grüße");
    EXPECT_EQ(lines[5], "");
    EXPECT_TRUE(lines[0].startsWith('['));

    // The next start empties the log of this one.
    ASSERT_TRUE(log.Recreate());
    EXPECT_EQ(readAll(log.FilePath()), "");
}

TEST(AppLog, WritersRecreateAMissingLog)
{
    ScopedOrvaneHome home;
    const AppLog log;
    QFile::remove(log.FilePath());
    ASSERT_TRUE(log.Write("Orvane-Close", "Closing Orvane."));
    EXPECT_TRUE(readAll(log.FilePath()).endsWith("][Orvane-Close]Closing Orvane.\r\n"));
}

TEST(AppLog, UnwritableLogIsReportedNotFatal)
{
    ScopedOrvaneHome home;
    QFile blocker(home.path() + "file");
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    // The parent of this path is a plain file, so opening fails whatever rights the user has.
    const AppLog log(home.path() + "file/orvane.log");
    EXPECT_FALSE(log.Recreate());
    EXPECT_FALSE(log.Write("Orvane", "Log started."));
}
