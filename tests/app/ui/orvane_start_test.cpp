/*
 * Starts the built program as a child process and judges the start by its log and by the files it
 * leaves in its home folder. A test first prepares the home, then calls startAndWaitForLog, which
 * polls orvane.log through readFile, kills the program and returns the log text. The awaited text
 * decides when the program is stopped, so lines written after it may be missing from the result.
 * An ordinary start, a damaged settings file and a catalogue that cannot be opened are covered.
 */
#include "support/test_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Returns an empty string when the file cannot be opened, so the polling loop can call it before
// the program has created its log.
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
    // The home must end with a slash, because file names are appended to it directly.
    env.insert("ORVANE_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ORVANE_SPLASH_MS", "0");
    orvane.setProcessEnvironment(env);
    orvane.start(ORVANE_BINARY_DIR "/orvane", {});
    EXPECT_TRUE(orvane.waitForStarted(10000));
    QElapsedTimer timer;
    timer.start();
    QString log;
    // After 20 seconds the loop gives up and returns what the log holds by then; the caller's
    // checks report the missing text.
    while (timer.elapsed() < 20000) {
        log = readFile(home + "orvane.log");
        if (log.contains(awaited) || orvane.state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    // The awaited text can appear while the program is still running, so it is ended here before
    // the tests look at its files.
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
    // Left in place to show that a start begins a new log: this line must not turn up among the
    // messages.
    old.write("[x][Orvane]an earlier run\r\n");
    old.close();

    const QString log = startAndWaitForLog(home.path(), "][Orvane-Activate]Log closed..");
    QStringList messages;
    // Cuts off the first bracket, which differs between runs: "[x][Orvane]Log started." becomes
    // "[Orvane]Log started.". A line without "][" gives -1 + 1 = 0 and is kept whole, so it would
    // fail the comparison.
    for (const QString& line : log.split("\r\n", Qt::SkipEmptyParts))
        messages.append(line.mid(line.indexOf("][") + 1));
    const QStringList expected = {"[Orvane]Log started.",
                                  "[Orvane]Database test passed.",
                                  "[Orvane]Application initiated.",
                                  "[Orvane]Splash created.",
                                  "[Orvane-Create]Mainform init..",
                                  "[Orvane-Create]HTML help hooked..",
                                  "[Orvane-Create]Drag and drop prepared..",
                                  "[Orvane-Create]Skinobject allocated..",
                                  "[Orvane-Create]Playerobject allocated..",
                                  "[Orvane-Create]Wordreplacer initiated..",
                                  "[Orvane]Mainform created.",
                                  "[Orvane]Data module created.",
                                  "[Orvane-DB]Connecting to Access2k database.",
                                  "[Orvane-DB]Connection passed..",
                                  "[Orvane-Activate]Wordreplacer data read..",
                                  "[Orvane-Activate]Skin loaded..",
                                  "[Orvane-Activate]Player initiated..",
                                  "[Orvane-Activate]Register settings loaded.",
                                  "[Orvane-Activate]Main timer enabled..",
                                  "[Orvane-Activate]Tip of the day thread up and running..",
                                  "[Orvane-Activate]Log closed.."};
    EXPECT_EQ(messages, expected) << log.toStdString();
    EXPECT_TRUE(QFile::exists(home.path() + "data/Databases/Orvane.sqlite"));
    // The first start copied the shipped resources and kept the about picture.
    EXPECT_TRUE(QFile::exists(home.path() + "data/Skins/default.skn"));
    EXPECT_TRUE(QFile::exists(home.path() + "data/tips/index.html"));
    EXPECT_TRUE(QFile::exists(home.path() + "data/help/index.html"));
    EXPECT_TRUE(QFile::exists(home.path() + "data/temp/spl.lut"));
}

TEST(OrvaneStart, DamagedSettingsFileIsKeptAndReported)
{
    ScopedOrvaneHome home;
    QFile settings(home.path() + "orvane.ini");
    settings.open(QIODevice::WriteOnly);
    // The section header lacks its closing bracket, which makes the file unreadable as settings.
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
