// orvane-cli wipe under faults: a preloaded shim fails or kills it at every call that changes a
// file, in turn. After the next run, the file must be the old one or the new one byte for byte,
// with nothing left beside it: cutting the end of a file is recorded like any in-place write.
#include "batch_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace batchfixtures;

namespace {

// Each scenario first runs without a fault to learn the new bytes, then repeats with the fault at
// call 1, 2, 3 and so on until the run ends before the fault is reached.
TEST(WipeFaultsTest, EveryKillAndFailureLeavesTheOldFileOrTheNewOne)
{
    const ByteVector tag = tagV23({frameV23("TIT2", textBody("Title")),
                                   frameV23("COMM", ByteVector{0, 'e', 'n', 'g', 0, 'c'})},
                                  200);
    const ByteVector audio = frames(StreamSpec{});
    const ByteVector original = cat({tag, audio, lyrics3Fields("la la", "Album", "W"), id3v1()});
    const struct {
        const char* name;
        QStringList args;
    } scenarios[] = {
        {"ID3v1 removed", {"--v1"}},
        {"Lyrics3 and ID3v1 removed", {"--v1", "--lyrics3"}},
        {"Lyrics3 field emptied", {"--lyrics3", "--field", "lyrics-text"}},
        {"ID3v2 removed", {"--v2"}},
        {"ID3v2 frame removed", {"--v2", "--field", "comments"}},
    };
    // All runs share this home. Without it runCli would take a fresh one each time, and the run
    // after a kill would not see what the killed run left there.
    QTemporaryDir home, music;
    const QString file = music.path() + "/a.mp3";
    // The mark lies outside the music folder, which must hold nothing but a.mp3 when it is listed
    // below.
    const QString mark = home.path() + "/fault-injected";
    for (const auto& s : scenarios) {
        ASSERT_TRUE(writeFile(file, original));
        ASSERT_EQ(runCli(QStringList{"wipe"} + s.args + QStringList{file}, home.path()).exitCode, 0)
            << s.name;
        const ByteVector updated = readFile(file);
        // If wipe changed nothing, the old and the new file would be the same and the checks below
        // would prove little.
        ASSERT_NE(updated, original) << s.name;
        for (const char* mode : {"kill", "fail"}) {
            int trials = 0;
            for (int n = 1; n < 200; ++n) {
                // A mark left from the trial before would make a run without a fault look like a
                // faulted one.
                QFile::remove(mark);
                ASSERT_TRUE(writeFile(file, original));
                const CliRun r = runCli(QStringList{"wipe"} + s.args + QStringList{file},
                                        home.path(),
                                        {"LD_PRELOAD=" ORVANE_FAULT_SHIM,
                                         "ORVANE_FAULT_AT=" + QString::number(n),
                                         QString("ORVANE_FAULT_MODE=") + mode,
                                         "ORVANE_FAULT_MARK=" + mark});
                // No mark means that n is past the last call that changes a file. With five such
                // calls, n = 6 ends the loop after five trials.
                if (!QFile::exists(mark)) {
                    EXPECT_EQ(r.exitCode, 0) << s.name << " " << mode << " past the last call";
                    break;
                }
                ++trials;
                const std::string at = std::string(s.name) + ", " + mode + " at call " +
                                       std::to_string(n) + ": " + r.err.toStdString();
                if (std::string(mode) == "fail") {
                    const ByteVector now = readFile(file);
                    // A run may get over a failed call, but if it reports success the file must be
                    // completely updated.
                    if (r.exitCode == 0)
                        EXPECT_EQ(now, updated) << at;
                    else
                        EXPECT_TRUE(now == original || now == updated) << at;
                } else {
                    // The file is not compared yet, since a killed run may leave it half written
                    // until the next run.
                    EXPECT_TRUE(r.killed) << at;
                }
                // The next run finishes or undoes what was cut short.
                runCli({"info", file}, home.path());
                const ByteVector after = readFile(file);
                EXPECT_TRUE(after == original || after == updated) << at;
                // Hidden entries are listed too, so a leftover whose name starts with a dot is
                // also found.
                EXPECT_EQ(QDir(music.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::NoDotAndDotDot),
                          QStringList{"a.mp3"})
                    << at;
            }
            // Guards against an empty test: if the shim were not loaded, no mark would appear at n
            // = 1 and the loop would end with no trials.
            EXPECT_GT(trials, 2) << s.name << " " << mode;
            std::cout << "[ faults   ] " << s.name << ", " << mode << ": " << trials
                      << " trials\n";
        }
    }
}

} // namespace
