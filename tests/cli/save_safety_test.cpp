// What a hostile user does to orvane-cli set: damaged tags, two saves at once, long and
// non-UTF-8 names, read-only mounts and immutable files. Nothing may lose an audio byte.
#include "raw_process_helpers.h"
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace tagbytes;

namespace {

// ORVANE_TEST_DATA has to be a string literal, because the path is joined to it by the compiler.
// The bytes of this file are the audio that the tests put behind handmade tags.
const std::string kMpeg = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

// GoogleTest builds a fresh fixture for each test, so the tests share no files or settings. The
// home and the music folder are separate directories: what a run or a test keeps in the home
// cannot turn up in a walk of folder().
class SaveSafetyTest : public ::testing::Test
{
protected:
    std::string folder() const { return music.path().toStdString() + "/"; }
    // Concurrent runs within a test are given the same ORVANE_HOME, as two runs of one user would
    // be.
    RawResult cli(std::vector<std::string> args)
    {
        return runCliRaw(args, {{"ORVANE_HOME", home.path().toStdString()}});
    }
    // info --json prints an array even for a single file, so the object wanted is its first
    // element.
    QJsonObject info(const std::string& file)
    {
        const RawResult r = cli({"info", "--json", file});
        return QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).array()[0].toObject();
    }
    // Looks for the needle as one unbroken run at any offset. The audio may move when a tag grows
    // or shrinks, but a split, shortened or altered copy is not found.
    static bool contains(const ByteVector& haystack, const ByteVector& needle)
    {
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
               haystack.end();
    }
    QTemporaryDir home, music;
    const ByteVector mpeg = readAll(kMpeg);
};

} // namespace

TEST_F(SaveSafetyTest, UnreadableTagIsKeptUnlessReplacingIsAsked)
{
    struct Case {
        const char* name;
        std::function<void(ByteVector&)> damage;
    };
    // The offsets are those of the ID3v2 header: byte 3 is the major version, byte 5 the flags,
    // bytes 6 to 9 the size with seven bits in each. Setting byte 6 to 0x10 adds 0x10 << 21, or 32
    // MiB, to the size. Version 3 defines only the top three flag bits, so 0x1f sets just
    // undefined ones.
    const Case cases[] = {
        {"size beyond the end of the file", [](ByteVector& t) { t[6] = 0x10; }},
        {"major version 0", [](ByteVector& t) { t[3] = 0; }},
        {"major version 5", [](ByteVector& t) { t[3] = 5; }},
        {"major version 255", [](ByteVector& t) { t[3] = 255; }},
        {"undefined flags", [](ByteVector& t) { t[5] = 0x1f; }},
    };
    const std::string file = folder() + "a.mp3";
    for (const Case& c : cases) {
        // Built anew for each case, so that one kind of damage is tested at a time.
        ByteVector tag = makeTag(3, 700, "precious");
        c.damage(tag);
        const ByteVector original = concat({tag, mpeg, makeV1("v1")});
        ASSERT_TRUE(writeWholeFile(file, original).ok());
        // Without the option the save must be refused and the file left byte for byte as it was,
        // the damaged tag included.
        RawResult r = cli({"set", "--title", "X", file});
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << c.name << r.err;
        EXPECT_EQ(readAll(file), original) << c.name;

        r = cli({"set", "--replace-broken-tag", "--title", "X", file});
        EXPECT_EQ(r.exitCode, 0) << c.name << r.err;
        const ByteVector after = readAll(file);
        // The old tag may go once replacing is asked for, so only the audio and the new title are
        // checked.
        EXPECT_TRUE(contains(after, mpeg)) << c.name;
        EXPECT_EQ(info(file)["title"].toString(), "X") << c.name;
    }
}

TEST_F(SaveSafetyTest, MutatedTagsNeverLoseAnAudioByte)
{
    // A fixed seed, with the raw numbers reduced by % instead of a library distribution, gives the
    // same mutations on each run, so a round number in a failure message can be reproduced.
    std::mt19937 random(20261215);
    const std::string file = folder() + "m.mp3";
    const ByteVector base = concat({makeTag(3, 900, "mutant"), mpeg, makeV1("v1")});
    int refused = 0, written = 0;
    for (int round = 0; round < 300; ++round) {
        ByteVector bytes = base;
        // The damage follows round % 4 and the option round % 3. As 4 and 3 share no factor, every
        // kind of damage is tried with and without the option in each 12 rounds: size bytes with
        // it in round 0, without it in round 4.
        switch (round % 4) {
        case 0: // a size byte, as damaged downloads have
            // Hits one of bytes 6 to 9. The new value may have its top bit set, which a valid size
            // byte never has.
            bytes[6 + random() % 4] = static_cast<std::uint8_t>(random());
            break;
        case 1:
            bytes[3] = static_cast<std::uint8_t>(random());
            break;
        case 2:
            bytes[5] = static_cast<std::uint8_t>(random());
            break;
        // Up to three bytes among the first 120, in the header or the frames. The tag must stay
        // longer than that, or the mutation itself would change the audio and the check below
        // would fail.
        default:
            for (int i = 0; i < 3; ++i)
                bytes[random() % 120] = static_cast<std::uint8_t>(random());
        }
        ASSERT_TRUE(writeWholeFile(file, bytes).ok());
        std::vector<std::string> args{"set", "--title", "T"};
        if (round % 3 == 0)
            args.push_back("--replace-broken-tag");
        args.push_back(file);
        const RawResult r = cli(args);
        const ByteVector after = readAll(file);
        ASSERT_TRUE(contains(after, mpeg)) << "round " << round << ": " << r.err;
        // A refusal must leave the file untouched, not merely keep its audio.
        if (r.exitCode != 0) {
            EXPECT_EQ(after, bytes) << "round " << round;
            ++refused;
        } else {
            ++written;
        }
    }
    // Both outcomes must have occurred, or the loop would have tested just one of the two
    // branches.
    EXPECT_GT(refused, 0);
    EXPECT_GT(written, 0);
}

TEST_F(SaveSafetyTest, SameNamedFilesInTwoFoldersSavedAtOnceKeepTheirOwnTags)
{
    // The base names are equal and only the folders differ, so anything shared between runs and
    // keyed by the bare file name would mix the two up.
    QTemporaryDir albumA, albumB;
    const std::string a = albumA.path().toStdString() + "/01.mp3";
    const std::string b = albumB.path().toStdString() + "/01.mp3";
    const ByteVector original = concat({makeTag(3, 300, "t"), mpeg});
    ASSERT_TRUE(writeWholeFile(a, original).ok());
    ASSERT_TRUE(writeWholeFile(b, original).ok());
    for (int round = 0; round < 200; ++round) {
        // The letter and the round make each title unique, so a tag from the other file or from an
        // earlier round is noticed.
        const std::string titleA = "A" + std::to_string(round), titleB = "B" + std::to_string(round);
        // Alternately growing and shrinking titles: rewrites and in-place saves meet.
        const std::string pad(static_cast<std::size_t>(round % 2 ? 400 : 1), 'x');
        RawResult ra, rb;
        std::thread other([&] { rb = cli({"set", "--title", titleB + pad, b}); });
        ra = cli({"set", "--title", titleA + pad, a});
        // Joining comes before the assertions for two reasons: rb may be read only once the thread
        // is done, and a failed ASSERT returns from the test, where destroying a joinable thread
        // would end the program.
        other.join();
        ASSERT_EQ(ra.exitCode, 0) << ra.err;
        ASSERT_EQ(rb.exitCode, 0) << rb.err;
        ASSERT_EQ(info(a)["title"].toString().toStdString(), titleA + pad) << round;
        ASSERT_EQ(info(b)["title"].toString().toStdString(), titleB + pad) << round;
    }
}

TEST_F(SaveSafetyTest, TwoSavesOfOneFileAtOnceKeepBothChanges)
{
    const std::string file = folder() + "shared.mp3";
    for (int round = 0; round < 30; ++round) {
        // Starts again from a tag without the two fields, so a change lost in this round cannot be
        // hidden by the previous one.
        ASSERT_TRUE(writeWholeFile(file, concat({makeTag(3, 200, "t"), mpeg})).ok());
        RawResult r1, r2;
        std::thread other([&] { r2 = cli({"set", "--no-v1", "--album", "Album", file}); });
        r1 = cli({"set", "--no-v1", "--artist", std::string(500, 'a'), file});
        other.join();
        ASSERT_EQ(r1.exitCode, 0) << r1.err;
        ASSERT_EQ(r2.exitCode, 0) << r2.err;
        // The runs set different fields. If one wrote back tags it had read before the other
        // saved, the other's field would be missing here.
        const QJsonObject o = info(file);
        EXPECT_EQ(o["album"].toString(), "Album") << round;
        EXPECT_EQ(o["artist"].toString().size(), 500) << round;
    }
}

TEST_F(SaveSafetyTest, NamesOfEveryLengthAndNonUtf8NamesAreSaved)
{
    std::vector<std::string> names;
    // The lengths include ".mp3": 251 is 247 letters plus 4. Linux file systems commonly allow 255
    // bytes, so a temporary name made by adding a suffix has room for four, two or no more bytes.
    for (std::size_t length : {251, 253, 255})
        names.push_back(std::string(length - 4, 'n') + ".mp3");
    names.push_back("caf\xe9 \xff.mp3"); // Latin-1 bytes, not UTF-8
    for (const std::string& name : names) {
        // The path stays a std::string, as a conversion to QString would not keep the bytes that
        // are not UTF-8.
        const std::string file = folder() + name;
        ASSERT_TRUE(writeWholeFile(file, concat({makeTag(3, 200, "t"), mpeg})).ok());
        RawResult r = cli({"set", "--title", "Saved", file});
        ASSERT_EQ(r.exitCode, 0) << name.size() << ": " << r.err;
        const QJsonObject o = info(file);
        EXPECT_EQ(o["title"].toString(), "Saved") << name.size();
        EXPECT_TRUE(contains(readAll(file), mpeg));
    }
    // A folder walk finds the non-UTF-8 name and reads it.
    const RawResult walk = cli({"info", "--json", "-r", folder()});
    EXPECT_EQ(walk.exitCode, 0) << walk.err;
    const QJsonArray all = QJsonDocument::fromJson(QByteArray::fromStdString(walk.out)).array();
    // Four names give four entries: a skipped name, or a leftover that the walk lists, changes the
    // count.
    ASSERT_EQ(all.size(), static_cast<qsizetype>(names.size()));
    for (const auto& entry : all)
        EXPECT_EQ(entry.toObject()["title"].toString(), "Saved");
}

// CI runs as root, which ignores permissions: a read-only bind mount in a mount namespace and
// the immutable mark hold for root as well.
TEST_F(SaveSafetyTest, ReadOnlyMountAndImmutableFileAreReportedWithTheSystemsReason)
{
    const std::string file = folder() + "ro.mp3";
    const ByteVector original = concat({makeTag(3, 300, "t"), mpeg});
    ASSERT_TRUE(writeWholeFile(file, original).ok());
    const std::string script = home.path().toStdString() + "/ro.sh";
    // Binding the folder to itself makes it a mount of its own, which can then be made read-only
    // alone; the home stays writable. Exit code 77 marks a failed mount, and the last line reports
    // the exit code of the save.
    const std::string text =
        "mount --bind \"$1\" \"$1\" && mount -o remount,ro,bind \"$1\" \"$1\" || exit 77\n"
        "ORVANE_HOME=\"$2\" \"$3\" set --title X \"$4\" 2>&1\n"
        "echo \"status $?\"\n";
    ASSERT_TRUE(writeWholeFile(script, ByteView(reinterpret_cast<const std::uint8_t*>(text.data()),
                                                text.size()))
                    .ok());
    // The mounts exist only in the namespace made by unshare and end with it, so the folder is
    // writable again for the second half. The paths stand in single quotes and must not contain
    // one.
    const std::string command = "unshare --mount sh '" + script + "' '" + folder() + "' '" +
                                home.path().toStdString() + "' '" ORVANE_BINARY_DIR
                                "/orvane-cli' '" + file + "' 2>&1";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p))
            out += buffer;
        const int status = ::pclose(p);
        // Without a "status" line the script never got to its end, for instance because unshare
        // was not permitted.
        if (WEXITSTATUS(status) == 77 || out.find("status") == std::string::npos)
            GTEST_SKIP() << "no mount namespace here: " << out;
    }
    EXPECT_NE(out.find("Read-only file system"), std::string::npos) << out;
    EXPECT_NE(out.find("status 1"), std::string::npos) << out;
    EXPECT_EQ(readAll(file), original);

    if (std::system(("chattr +i '" + file + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "the file system has no immutable mark";
    // On Linux an immutable file can neither be opened for writing nor be replaced by a rename, so
    // EPERM is expected whichever way a save takes.
    for (const char* title : {"short", "a much longer title that needs a rewrite of the file"}) {
        RawResult r = cli({"set", "--title", title, file});
        // EXPECT, not ASSERT: the test has to reach the chattr -i below, or the temporary folder
        // could not be removed.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(std::strerror(EPERM)), std::string::npos) << r.err;
    }
    std::system(("chattr -i '" + file + "'").c_str());
    EXPECT_EQ(readAll(file), original);
}

// info writes each file's object as its turn comes: a file that cannot be read, in the middle
// of a walk, still gives a valid array with its error object in its place.
TEST_F(SaveSafetyTest, InfoStreamsAValidArrayWithUnreadableFilesInTheirPlace)
{
    const std::string sub = folder() + "album/";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    for (const char* name : {"a.mp3", "c.mp3"})
        ASSERT_TRUE(writeWholeFile(sub + name, concat({makeTag(3, 200, name), mpeg})).ok());
    ASSERT_EQ(::symlink((sub + "gone").c_str(), (sub + "b.mp3").c_str()), 0); // dangling
    // Opening a FIFO for reading normally waits for a writer, so a walk that simply opened it
    // would hang here.
    ASSERT_EQ(::mkfifo((sub + "b2.mp3").c_str(), 0644), 0);                   // never written
    const RawResult r = cli({"info", "--json", "-r", folder()});
    EXPECT_NE(r.exitCode, 0);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out;
    const QJsonArray all = doc.array();
    ASSERT_EQ(all.size(), 4);
    // The order is by name, byte by byte: "b.mp3" comes before "b2.mp3" because '.' (0x2e) is less
    // than '2' (0x32).
    const char* names[] = {"a.mp3", "b.mp3", "b2.mp3", "c.mp3"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(all[i].toObject()["file"].toString().endsWith(names[i])) << i;
    EXPECT_EQ(all[0].toObject()["title"].toString(), "a.mp3");
    EXPECT_TRUE(all[1].toObject().contains("error"));
    EXPECT_TRUE(all[2].toObject().contains("error"));
    EXPECT_EQ(all[3].toObject()["title"].toString(), "c.mp3");
    // The offset counts from the start of the file, so it includes the tag.
    EXPECT_GE(all[3].toObject()["mpeg"].toObject()["first_frame"].toInteger(), 200);
}

// A batch holds the locks of a group of files at once: two batches over the same files in
// opposite orders must both finish, and a file named twice is saved twice.
TEST_F(SaveSafetyTest, BatchesOverTheSameFilesInOtherOrdersBothFinish)
{
    std::vector<std::string> files;
    for (int i = 0; i < 12; ++i) {
        files.push_back(folder() + "f" + std::to_string(i) + ".mp3");
        ASSERT_TRUE(writeWholeFile(files.back(), concat({makeTag(3, 300, "t"), mpeg})).ok());
    }
    for (int round = 0; round < 10; ++round) {
        std::vector<std::string> forward{"set", "--no-v1", "--artist", "Forward"};
        std::vector<std::string> backward{"set", "--no-v1", "--album", "Backward"};
        forward.insert(forward.end(), files.begin(), files.end());
        // One run goes from f0 to f11, the other from f11 to f0. If each held its first files
        // while waiting for the other's, neither would end.
        backward.insert(backward.end(), files.rbegin(), files.rend());
        RawResult a, b;
        std::thread other([&] { b = cli(backward); });
        a = cli(forward);
        other.join();
        ASSERT_EQ(a.exitCode, 0) << a.err;
        ASSERT_EQ(b.exitCode, 0) << b.err;
    }
    for (const std::string& file : files) {
        const QJsonObject o = info(file);
        EXPECT_EQ(o["artist"].toString(), "Forward");
        EXPECT_EQ(o["album"].toString(), "Backward");
    }
    // The same file twice in one run: the second save sees the first.
    const RawResult twice = cli({"set", "--no-v1", "--comment", std::string(3000, 'c'), files[0],
                                 files[0]});
    EXPECT_EQ(twice.exitCode, 0) << twice.err;
    // Exactly 3000 characters: the second save replaced the comment and did not add to it.
    EXPECT_EQ(info(files[0])["comment"].toString().size(), 3000);
}
