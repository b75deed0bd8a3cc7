// The real orvane-cli under faults: a preloaded shim fails or kills it at every call that
// changes a file, in turn. After each trial, and after the next run that touches the folder,
// the file must be the old one or the new one byte for byte, with no stray file left.
#include "raw_process_helpers.h"
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"

#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tagbytes;

namespace {

const std::string kMpeg = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

// One starting file and the set options applied to it. An empty second means the run saves a
// single file.
struct Scenario {
    const char* name;
    ByteVector original;
    std::vector<std::string> edit;
    bool hardLinked = false;
    // A second file saved in the same run (a batch commits its files together).
    ByteVector second;
};

// Gives each test a new Orvane home, a music folder and a folder for hard links. Keeping them
// apart lets entries() expect nothing but the music files, while leftInCache() searches the home
// for leftovers of a save.
class SaveFaultsTest : public ::testing::Test
{
protected:
    std::string home() const { return homeDir.path().toStdString(); }
    std::string music() const { return musicDir.path().toStdString(); }
    std::string secondFile() const { return music() + "/b.mp3"; }
    std::vector<std::pair<std::string, std::string>> baseEnv() const
    {
        return {{"ORVANE_HOME", home()}};
    }
    // Puts the options before the file names and adds the second file when the scenario has one.
    // The extra variables join ORVANE_HOME, which is how the fault settings reach this run and no
    // other.
    RawResult set(const Scenario& s, const std::string& file,
                  std::vector<std::pair<std::string, std::string>> env = {})
    {
        std::vector<std::string> args{"set"};
        args.insert(args.end(), s.edit.begin(), s.edit.end());
        args.push_back(file);
        if (!s.second.empty()) {
            args.push_back(secondFile());
        }
        auto all = baseEnv();
        all.insert(all.end(), env.begin(), env.end());
        return runCliRaw(args, all);
    }
    static std::vector<std::string> entries(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        // A directory iterator returns names in no fixed order, so they are sorted before being
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Tag cache files and save locks left in the Orvane home.
    std::vector<std::string> leftInCache() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::recursive_directory_iterator(home())) {
            const std::string n = e.path().filename().string();
            if (n.ends_with(".ID32") || n.ends_with(".ID31") || n.ends_with(".lock") ||
                n.starts_with(".orvane-save"))
                names.push_back(n);
        }
        return names;
    }
    QTemporaryDir homeDir, musicDir, linkDir;
};

} // namespace

TEST_F(SaveFaultsTest, EveryKillAndFailureLeavesTheOldFileOrTheNewOne)
{
    const ByteVector mpeg = readAll(kMpeg);
    const std::string longTitle(300, 'L');
    // The rewrite rows pair a small tag with a title of 300 letters, and the in-place rows pair a
    // tag made with 4000 with a short title. That contrast has to stay if the rows are to take
    // different ways of saving. The batch uses one album text of 600 letters on a file of each
    // kind, so both ways meet in one run.
    const Scenario scenarios[] = {
        {"rewrite", concat({makeTag(3, 60, "t"), mpeg, makeV1("old")}), {"--title", longTitle},
         false, {}},
        {"in place", concat({makeTag(3, 4000, "t"), mpeg, makeV1("old")}), {"--title", "New"},
         false, {}},
        {"in place, ID3v1 appended", concat({makeTag(3, 4000, "t"), mpeg}), {"--title", "New"},
         false, {}},
        {"hard-linked rewrite", concat({makeTag(3, 60, "t"), mpeg, makeV1("old")}),
         {"--title", longTitle}, true, {}},
        {"batch of an in-place save and a rewrite",
         concat({makeTag(3, 4000, "t"), mpeg, makeV1("old")}), {"--album", std::string(600, 'A')},
         false, concat({makeTag(3, 60, "t"), mpeg})},
    };
    const std::string file = music() + "/a.mp3";
    const std::string link = linkDir.path().toStdString() + "/b.mp3";
    // The mark lies in the home, so it doesn't upset the listing of the music folder, and its name
    // matches none of the patterns in leftInCache().
    const std::string mark = home() + "/fault-injected";
    for (const Scenario& s : scenarios) {
        // The new files, as a run without faults writes them.
        ASSERT_TRUE(writeWholeFile(file, s.original).ok());
        if (!s.second.empty()) {
            ASSERT_TRUE(writeWholeFile(secondFile(), s.second).ok());
        }
        ASSERT_EQ(set(s, file).exitCode, 0) << s.name;
        const ByteVector updated = readAll(file);
        const ByteVector secondUpdated = s.second.empty() ? ByteVector() : readAll(secondFile());
        // The checks below tell old from new by content, so the edit must really change the file.
        ASSERT_NE(updated, s.original) << s.name;
        std::vector<std::string> expectedEntries{"a.mp3"};
        if (!s.second.empty())
            expectedEntries.push_back("b.mp3");

        for (const char* mode : {"kill", "fail"}) {
            int trials = 0, keptOld = 0, gotNew = 0;
            // n is the number of the call to disturb. If a save makes 12 such calls, trials 1 to
            // 12 meet a fault, and run 13 finishes untouched and ends the loop. The bound of 200
            // keeps the loop finite.
            for (int n = 1; n < 200; ++n) {
                ::unlink(mark.c_str());
                ::unlink(link.c_str());
                ::unlink(file.c_str());
                // The old names were removed first, so this creates a new file instead of writing
                // into one that the last trial may have left linked.
                ASSERT_TRUE(writeWholeFile(file, s.original).ok());
                if (!s.second.empty()) {
                    ASSERT_TRUE(writeWholeFile(secondFile(), s.second).ok());
                }
                if (s.hardLinked) {
                    // Hard links work within one file system, so the link folder and the music
                    // folder have to be on the same one.
                    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
                }
                const RawResult r = set(s, file,
                                        {{"LD_PRELOAD", ORVANE_FAULT_SHIM},
                                         {"ORVANE_FAULT_AT", std::to_string(n)},
                                         {"ORVANE_FAULT_MODE", mode},
                                         {"ORVANE_FAULT_MARK", mark}});
                // No mark means no fault was injected because n is past the last call. The run
                // then has to succeed like the one without faults.
                if (::access(mark.c_str(), F_OK) != 0) {
                    EXPECT_EQ(r.exitCode, 0) << s.name << " " << mode << " past the last call";
                    break;
                }
                ++trials;
                const std::string at = std::string(s.name) + ", " + mode + " at call " +
                                       std::to_string(n) + ": " + r.err;
                if (std::string(mode) == "fail") {
                    // A failure is undone at once, with the system's reason, and a success is
                    // never reported for a file left as it was.
                    const ByteVector now = readAll(file);
                    // Without a second file this is true, so the checks that use it pass for
                    // single saves.
                    const bool secondOld =
                        s.second.empty() || readAll(secondFile()) == s.second;
                    // A run may succeed despite the fault, but then both files must hold the new
                    // content.
                    if (r.exitCode == 0) {
                        EXPECT_EQ(now, updated) << at;
                        EXPECT_TRUE(s.second.empty() || readAll(secondFile()) == secondUpdated)
                            << at;
                    } else {
                        // A file said to be unchanged is; one of them at least failed.
                        EXPECT_TRUE(now == s.original || now == updated) << at;
                        // In the batch, two new files would contradict the failing exit code, so
                        // at least one must still be old.
                        EXPECT_TRUE(now == s.original || secondOld) << at;
                        // This check applies when the message is there. A file reported as
                        // unchanged has to match its original bytes at once, before any later run
                        // could repair it.
                        if (r.err.find("The file " + file + " was not changed") !=
                            std::string::npos) {
                            EXPECT_EQ(now, s.original) << at;
                        }
                        if (!s.second.empty() &&
                            r.err.find("The file " + secondFile() + " was not changed") !=
                                std::string::npos) {
                            EXPECT_TRUE(secondOld) << at;
                        }
                        // The message must carry the system's text for ENOSPC, the error the test
                        // expects to see in fail mode.
                        EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << at;
                    }
                } else {
                    // Dying from the signal is the expected end in kill mode; an ordinary exit
                    // would mean the fault was not deadly.
                    EXPECT_TRUE(r.killed) << at;
                }
                // The next run that touches the folder finishes or undoes what was cut short.
                runCliRaw({"info", file}, baseEnv());
                // This is read after a run without the shim, so in kill mode it shows the state
                // after recovery. Either version is accepted, but never a mix of the two.
                const ByteVector after = readAll(file);
                EXPECT_TRUE(after == s.original || after == updated) << at;
                if (!s.second.empty()) {
                    const ByteVector second = readAll(secondFile());
                    // The second file is judged by itself, so after a kill one file of the batch
                    // may be old and the other new.
                    EXPECT_TRUE(second == s.second || second == secondUpdated) << at;
                }
                // The two versions differ, so a trial adds to one counter at most.
                keptOld += after == s.original;
                gotNew += after == updated;
                // Any temporary file or record left beside the music would show up as an extra
                // name.
                EXPECT_EQ(entries(music()), expectedEntries) << at;
                EXPECT_EQ(leftInCache(), std::vector<std::string>{}) << at;
                if (s.hardLinked) {
                    // Both names must still show the same bytes, so a rewrite may not leave the
                    // other link behind with the old content.
                    EXPECT_EQ(readAll(link), after) << at;
                }
            }
            // If the shim were not loaded, no mark would appear and the loop would end with zero
            // trials. This keeps such a run from passing.
            EXPECT_GT(trials, 3) << s.name << " " << mode;
            std::cout << "[ faults   ] " << s.name << ", " << mode << ": " << trials
                      << " trials, " << keptOld << " old, " << gotNew << " new\n";
        }
    }
}

// The windows commit one file at a time, with the record beside the file and syncs of its own.
TEST_F(SaveFaultsTest, TheWindowsSingleCommitLeavesTheOldFileOrTheNewOne)
{
    const ByteVector mpeg = readAll(kMpeg);
    // Holds the finished tag bytes to commit, where Scenario holds options for set.
    struct Single {
        const char* name;
        ByteVector original, id3v2, id3v1;
        bool hardLinked;
    };
    // A tag made with 3000 replaces one made with 4000 in the first row, and one made with 100 in
    // the last, where the file has to grow.
    const Single cases[] = {
        {"in place", concat({makeTag(3, 4000, "old"), mpeg, makeV1("old")}),
         makeTag(3, 3000, "new"), makeV1("new"), false},
        {"in place, ID3v1 appended", concat({makeTag(3, 4000, "old"), mpeg}),
         makeTag(3, 4000, "new"), makeV1("new"), false},
        {"hard-linked rewrite", concat({makeTag(3, 100, "old"), mpeg, makeV1("old")}),
         makeTag(3, 3000, "new"), makeV1("new"), true},
    };
    const std::string file = music() + "/a.mp3";
    const std::string link = linkDir.path().toStdString() + "/b.mp3";
    const std::string cacheFolder = home() + "/cache";
    // The new tags are handed over as files. Their suffixes are among those leftInCache() looks
    // for, so that check has no place in this test.
    const std::string v2 = home() + "/a.ID32", v1 = home() + "/a.ID31";
    const std::string mark = home() + "/fault-injected";
    // Runs the commit program with the file, the two tag files and the cache folder, in that
    // order. Without extra variables it is the run without faults.
    auto commitOnce = [&](std::vector<std::pair<std::string, std::string>> env) {
        return runRaw(ORVANE_COMMIT_ONCE, {file, v2, v1, cacheFolder}, env);
    };
    for (const Single& c : cases) {
        // Restores the music file, the link and both tag files before each run, so a trial doesn't
        // depend on what the last one did with them. A failed ASSERT in here leaves the lambda,
        // not the test.
        auto fresh = [&] {
            ::unlink(link.c_str());
            ::unlink(file.c_str());
            ASSERT_TRUE(writeWholeFile(file, c.original).ok());
            ASSERT_TRUE(writeWholeFile(v2, c.id3v2).ok());
            ASSERT_TRUE(writeWholeFile(v1, c.id3v1).ok());
            if (c.hardLinked) {
                ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
            }
        };
        fresh();
        ASSERT_EQ(commitOnce({}).exitCode, 0) << c.name;
        // This result of the clean commit is the new version that the trials are compared with.
        const ByteVector updated = readAll(file);
        for (const char* mode : {"kill", "fail"}) {
            int trials = 0;
            for (int n = 1; n < 100; ++n) {
                ::unlink(mark.c_str());
                fresh();
                const RawResult r = commitOnce({{"LD_PRELOAD", ORVANE_FAULT_SHIM},
                                                {"ORVANE_FAULT_AT", std::to_string(n)},
                                                {"ORVANE_FAULT_MODE", mode},
                                                {"ORVANE_FAULT_MARK", mark}});
                // As above, a missing mark means n has passed the last call of the commit.
                if (::access(mark.c_str(), F_OK) != 0)
                    break;
                ++trials;
                const std::string at = std::string(c.name) + ", " + mode + " at call " +
                                       std::to_string(n) + ": " + r.err;
                if (std::string(mode) == "fail") {
                    // A failed commit must already have put the old bytes back, before the info
                    // run below can do any repair. A killed one gets no such check, because it had
                    // no chance to undo anything.
                    EXPECT_EQ(readAll(file), r.exitCode == 0 ? updated : c.original) << at;
                }
                runCliRaw({"info", file}, baseEnv()); // the next touch of the folder
                const ByteVector after = readAll(file);
                // The commit ran in one program and the recovery in orvane-cli, so this also shows
                // that the second can finish or undo what the first left.
                EXPECT_TRUE(after == c.original || after == updated) << at;
                EXPECT_EQ(entries(music()), std::vector<std::string>{"a.mp3"}) << at;
                if (c.hardLinked) {
                    // The link lies outside the music folder, yet it must follow the file to
                    // whichever version was kept.
                    EXPECT_EQ(readAll(link), after) << at;
                }
            }
            // As in the first test, a count this low would mean the faults never reached the
            // commit.
            EXPECT_GT(trials, 3) << c.name << " " << mode;
            std::cout << "[ faults   ] single commit, " << c.name << ", " << mode << ": "
                      << trials << " trials\n";
        }
    }
}
