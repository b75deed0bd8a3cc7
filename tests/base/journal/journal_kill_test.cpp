// A batch cut off by SIGKILL: orvane-cli is killed by a preloaded shim at one call that changes a
// file after another (journal writes included). Undoing then must give back every file the
// batch reached, byte for byte, and touch no other.
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace tagbytes;

namespace {

// The defaults describe a run that did not finish in time: not killed, exit code -1 and no output.
struct CliRun {
    bool killed = false;
    int exitCode = -1;
    QString out, err;
};

// Runs orvane-cli to its end with its data under home. The entries of environment are "NAME=value"
// strings laid over the inherited environment.
CliRun runCli(const QStringList& args, const QString& home, const QStringList& environment = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVANE_HOME", home);
    // Splits at the first '=' only: "A=b=c" sets A to "b=c".
    for (const QString& entry : environment)
        env.insert(entry.section('=', 0, 0), entry.section('=', 1));
    p.setProcessEnvironment(env);
    p.start(QString(ORVANE_BINARY_DIR) + "/orvane-cli", args);
    CliRun run;
    // After two minutes the default run is returned, and the destructor of QProcess kills the
    // process that still runs.
    if (!p.waitForFinished(120000))
        return run;
    run.killed = p.exitStatus() != QProcess::NormalExit;
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

TEST(JournalKillTest, ABatchKilledAtAnyCallIsUndoneForTheFilesItReached)
{
    QTemporaryDir music;
    // Tags that the new title fits in (written in place) and tags too small (rewritten).
    std::vector<ByteVector> originals;
    QStringList files;
    for (int i = 0; i < 4; ++i) {
        // Odd files get the roomy tag and even ones the small tag, so one batch takes both ways of
        // writing. The audio lengths 4000 to 4003 keep the files distinct.
        originals.push_back(concat({makeTag(3, i % 2 ? 1200 : 40, "old" + std::to_string(i)),
                                    makeAudio(4000 + std::size_t(i)), makeV1("old")}));
        files.append(music.filePath(QString("s%1.mp3").arg(i)));
    }
    const auto writeCorpus = [&] {
        for (std::size_t i = 0; i < originals.size(); ++i)
            ASSERT_TRUE(writeWholeFile(files[int(i)].toStdString(), originals[i]).ok());
    };
    const QStringList set = QStringList{"set", "--title", "A new title", "--artist", "Someone"} +
                            files;
    int trials = 0, reached = 0;
    // Each round kills one call later than the round before. The loop normally ends at the first n
    // the batch does not reach; 600 only bounds it.
    for (int n = 1; n < 600; ++n) {
        // A new home for each round means a new journal, so the undo below can find no batch but
        // the one just killed.
        QTemporaryDir home;
        const QString mark = home.filePath("fault-injected");
        writeCorpus();
        const CliRun killed = runCli(set, home.path(),
                                  {"LD_PRELOAD=" ORVANE_FAULT_SHIM,
                                   "ORVANE_FAULT_AT=" + QString::number(n),
                                   "ORVANE_FAULT_MODE=kill", "ORVANE_FAULT_MARK=" + mark});
        // Without the mark no kill took place: n lies past the last call, and the batch must have
        // ended normally.
        if (!QFile::exists(mark)) {
            EXPECT_EQ(killed.exitCode, 0) << "past the last call: " << killed.err.toStdString();
            break;
        }
        ++trials;
        const std::string at = "killed at call " + std::to_string(n);
        ASSERT_TRUE(killed.killed) << at;
        // Counted before the undo, straight from the files: this tells a kill that came before any
        // file was changed from one that left work to undo.
        int changed = 0;
        for (std::size_t i = 0; i < originals.size(); ++i)
            changed += readAll(files[int(i)].toStdString()) != originals[i];
        reached += changed > 0;
        // Runs without the shim, in a new process that knows of the batch only through what the
        // killed one left on disk.
        const CliRun undo = runCli({"undo", "--json"}, home.path());
        for (std::size_t i = 0; i < originals.size(); ++i)
            EXPECT_EQ(readAll(files[int(i)].toStdString()), originals[i])
                << at << ", file " << i << ": " << undo.out.toStdString()
                << undo.err.toStdString();
        // A kill before the first change may leave nothing to undo, so the exit code is checked
        // only when a file had changed. The contents are checked either way.
        if (changed > 0) {
            EXPECT_EQ(undo.exitCode, 0) << at << ": " << undo.err.toStdString();
        }
        // Hidden files are listed too, so a temporary file left by the kill or by the undo would
        // show as a fifth entry.
        EXPECT_EQ(QDir(music.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << at;
    }
    // Keeps the test from passing without proof, as it would if every kill came before the first
    // change.
    EXPECT_GT(reached, 3);
    std::cout << "[ kills    ] " << trials << " trials, " << reached
              << " with files already changed\n";
}

} // namespace

namespace {

TEST(JournalCliTest, ARenameWithACycleIsUndoneByOneCommand)
{
    QTemporaryDir music, home;
    // a.mp3 is titled "b" and b.mp3 "a": the rename swaps them through a parked name.
    const ByteVector a = concat({makeTag(3, 300, "b"), makeAudio(900)});
    // The three audio lengths differ, so the contents show which file ended up under which name.
    const ByteVector b = concat({makeTag(3, 300, "a"), makeAudio(700)});
    const ByteVector c = concat({makeTag(3, 300, "see"), makeAudio(500)});
    const QString pa = music.filePath("a.mp3"), pb = music.filePath("b.mp3"),
                  pc = music.filePath("c.mp3");
    ASSERT_TRUE(writeWholeFile(pa.toStdString(), a).ok());
    ASSERT_TRUE(writeWholeFile(pb.toStdString(), b).ok());
    ASSERT_TRUE(writeWholeFile(pc.toStdString(), c).ok());
    // By title, a.mp3 becomes b.mp3, b.mp3 becomes a.mp3 and c.mp3 becomes see.mp3. Neither of the
    // first two can take its name while the other still holds it.
    const CliRun renamed = runCli({"rename", "--pattern", "%Title%", pa, pb, pc}, home.path());
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err.toStdString();
    ASSERT_EQ(readAll(pa.toStdString()), b);
    ASSERT_TRUE(QFile::exists(music.filePath("see.mp3")));

    const CliRun undo = runCli({"undo"}, home.path());
    EXPECT_EQ(undo.exitCode, 0) << undo.err.toStdString();
    EXPECT_EQ(readAll(pa.toStdString()), a);
    EXPECT_EQ(readAll(pb.toStdString()), b);
    EXPECT_EQ(readAll(pc.toStdString()), c);
    // A parked name left behind would be a fourth entry.
    EXPECT_EQ(QDir(music.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_TRUE(runCli({"undo", "--list"}, home.path()).out.contains("(undone)"));
}

} // namespace
