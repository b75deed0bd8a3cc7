#include "support/test_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Starts the desktop program in the given home and waits until its log holds the text.
QString startAndWaitForLog(const QString& home, const QString& awaited)
{
    QProcess orvane;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    orvane.setProcessEnvironment(env);
    orvane.start(ORVANE_BINARY_DIR "/orvane", {});
    EXPECT_TRUE(orvane.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    QString log;
    while (timer.elapsed() < 20000) {
        log = readFile(home + "orvane.log");
        if (log.contains(awaited) || orvane.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    orvane.kill();
    orvane.waitForFinished(5000);
    return log;
}

} // namespace

TEST(OrvaneStart, StartWritesTheStartupLinesAndOpensTheMainWindow)
{
    ScopedOrvaneHome home;
    QFile old(home.path() + "orvane.log");
    old.open(QIODevice::WriteOnly);
    old.write("[x][Orvane]an earlier run\r\n");
    old.close();

    const QString log = startAndWaitForLog(home.path(), "Connection passed..");
    const QStringList lines = log.split("\r\n");
    ASSERT_EQ(lines.size(), 8) << log.toStdString();
    EXPECT_TRUE(lines[0].endsWith("][Orvane]Log started."));
    EXPECT_TRUE(lines[1].endsWith("][Orvane]Database test passed."));
    EXPECT_TRUE(lines[2].endsWith("][Orvane]Application initiated."));
    EXPECT_TRUE(lines[3].endsWith("][Orvane]Mainform created."));
    EXPECT_TRUE(lines[4].endsWith("][Orvane]Data module created."));
    EXPECT_TRUE(lines[5].endsWith("][Orvane-DB]Connecting to Access2k database."));
    EXPECT_TRUE(lines[6].endsWith("][Orvane-DB]Connection passed.."));
    EXPECT_TRUE(QFile::exists(home.path() + "data/Databases/Orvane.sqlite"));
}

TEST(OrvaneStart, DamagedSettingsFileIsKeptAndReported)
{
    ScopedOrvaneHome home;
    QFile settings(home.path() + "orvane.ini");
    settings.open(QIODevice::WriteOnly);
    settings.write("[Preferences\nPadding=4096\n");
    settings.close();

    const QString log = startAndWaitForLog(home.path(), "Error starting registry. Message: ");
    EXPECT_TRUE(log.contains("][Orvane]Error starting registry. Message: ")) << log.toStdString();
    EXPECT_EQ(readFile(home.path() + "orvane.ini.damaged"), "[Preferences\nPadding=4096\n");
}

TEST(OrvaneStart, UnopenableCatalogueLogsFailureAndEndsTheProgram)
{
    ScopedOrvaneHome home;
    QDir().mkpath(home.path() + "data/Databases/Orvane.sqlite"); // a folder, not a database
    const QString log = startAndWaitForLog(home.path(), "Connection FAILED..");
    EXPECT_TRUE(log.contains("][Orvane-DB]Connection FAILED..")) << log.toStdString();
    EXPECT_FALSE(log.contains("Connection passed.."));
}
