/*
 * Replays saves that were cut off. A recovery test leaves a record on disk, puts the target into
 * the state a killed save would leave, and runs RecoverInterruptedSaves on the folder. The record
 * is made while the old file is still in place, because it identifies the target by device and
 * inode. Depending on the record and on what it finds, recovery restores old bytes, keeps a
 * finished file, completes a copy or just drops the record. The folder listing afterwards shows
 * whether records and temporary files went too.
 */
#include "tags/file/file_access.h"
#include "tags/file/save_intent.h"

#include "support/tag_bytes.h"

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tagbytes;

namespace {

class SaveIntentTest : public ::testing::Test
{
protected:
    std::string path(const std::string& name) { return dir.path().toStdString() + "/" + name; }
    std::string write(const std::string& name, const ByteVector& bytes)
    {
        EXPECT_TRUE(writeWholeFile(path(name), bytes).ok());
        return path(name);
    }
    // Hidden files are included so that leftover records and temporary files show up, and sorting
    // by name allows comparison with a fixed list.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Describes one changed region at offset 0. The old bytes are stored in full so they can be
    // put back; of the new ones a hash and a length are enough to tell whether the write finished.
    // For a path that does not exist, device and inode stay 0.
    SaveIntent restoreIntent(const std::string& target, const ByteVector& oldHead,
                             const ByteVector& newHead, std::int64_t oldSize,
                             std::int64_t newSize)
    {
        struct stat st {};
        ::stat(target.c_str(), &st);
        SaveIntent intent;
        intent.target = target;
        intent.device = st.st_dev;
        intent.inode = st.st_ino;
        intent.oldSize = oldSize;
        intent.newSize = newSize;
        intent.regions.push_back({0, oldHead, SaveIntent::Hash(newHead),
                                  static_cast<std::uint32_t>(newHead.size())});
        return intent;
    }
    // A record left behind by a save whose process is gone.
    void leaveRecord(const SaveIntent& intent, const std::string& companion = "")
    {
        Status error;
        auto record = IntentRecord::Write(dir.path().toStdString(), companion, intent, error);
        ASSERT_TRUE(record) << error.message();
        // Keep makes the record outlast this object, as it would outlast a killed process.
        record->Keep();
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SaveIntentTest, RecordsRoundTripAndDamagedOnesAreRejected)
{
    SaveIntent intent = restoreIntent("/music/a.mp3", {1, 2, 3}, {4, 5}, 10, 12);
    intent.source = "/music/.orvane-save-x";
    SaveIntent other = restoreIntent("/music/b.mp3", {9}, {8, 7, 6}, 20, 20);
    const ByteVector bytes = SaveIntent::Render({intent, other});
    auto back = SaveIntent::Parse(bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].target, intent.target);
    EXPECT_EQ((*back)[0].regions[0].oldBytes, intent.regions[0].oldBytes);
    EXPECT_EQ((*back)[0].newSize, 12);
    EXPECT_EQ((*back)[1].target, other.target);
    EXPECT_EQ((*back)[1].regions[0].newLength, 3u);
    // Cuts to nothing, to a few bytes and to one byte short of the end. Empty input must be
    // rejected too, not read as a list of no records.
    for (std::size_t cut : {std::size_t(0), std::size_t(5), bytes.size() - 1}) {
        ByteVector damaged(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(SaveIntent::Parse(damaged)) << cut;
    }
    ByteVector flipped = bytes;
    // One changed bit leaves the length as it was, so a length check alone would not notice it.
    flipped[30] ^= 1;
    EXPECT_FALSE(SaveIntent::Parse(flipped));
}

TEST_F(SaveIntentTest, InterruptedInPlaceSaveIsUndoneUnlessItFinished)
{
    // Both heads are 100 bytes, so with 1000 bytes of audio the old and the new file are both 1100
    // long.
    const ByteVector oldHead = makeTag(3, 100, "old"), newHead = makeTag(3, 100, "new");
    const ByteVector audio = makeAudio(1000);
    // Killed half way: part of the new tag written, the ID3v1 tag appended.
    auto target = write("a.mp3", concat({oldHead, audio}));
    leaveRecord(restoreIntent(target, oldHead, newHead, 1100, 1100));
    ByteVector half = concat({newHead, audio, makeV1("junk")});
    // The two heads differ only in the title, at bytes 21 to 23, so this head reads the same as
    // the complete new one. What marks the save as unfinished is the size, 1228 instead of 1100;
    // recovery must restore the old head and cut off the 128 bytes added at the end.
    std::copy(oldHead.begin() + 50, oldHead.end(), half.begin() + 50);
    write("a.mp3", half);
    EXPECT_TRUE(RecoverInterruptedSaves(dir.path().toStdString()).empty());
    EXPECT_EQ(readAll(target), concat({oldHead, audio}));
    EXPECT_EQ(entries(), QStringList{"a.mp3"});

    // Killed after every byte was written but before the record went: the new file stays.
    leaveRecord(restoreIntent(target, oldHead, newHead, 1100, 1100));
    // Size and head now both match the record's new state, so undoing would throw away a finished
    // save.
    write("a.mp3", concat({newHead, audio}));
    RecoverInterruptedSaves(dir.path().toStdString());
    EXPECT_EQ(readAll(target), concat({newHead, audio}));
    EXPECT_EQ(entries(), QStringList{"a.mp3"});
}

TEST_F(SaveIntentTest, InterruptedCopyBackIsFinishedFromTheCompleteNewFile)
{
    const ByteVector oldFile = concat({makeTag(3, 100, "old"), makeAudio(3000)});
    const ByteVector newFile = concat({makeTag(3, 2000, "new"), makeAudio(3000)});
    auto target = write("a.mp3", oldFile);
    auto temp = write(".orvane-save-AbCdEf", newFile);
    struct stat st {};
    ::stat(target.c_str(), &st);
    // A copy-back record has no regions here, so it holds no old bytes to restore. The way out is
    // forward, from the complete file named as its source.
    SaveIntent intent;
    intent.kind = SaveIntent::Kind::CopyBack;
    intent.target = target;
    intent.device = st.st_dev;
    intent.inode = st.st_ino;
    intent.oldSize = static_cast<std::int64_t>(oldFile.size());
    intent.newSize = static_cast<std::int64_t>(newFile.size());
    intent.source = temp;
    leaveRecord(intent, temp);
    // The copy was cut short: the start is new, the rest old.
    ByteVector torn = oldFile;
    // The torn file is still 3100 bytes long, with 1500 new bytes at the start. It holds neither
    // the old file nor the new one of 5000 bytes.
    std::copy(newFile.begin(), newFile.begin() + 1500, torn.begin());
    write("a.mp3", torn);

    RecoverInterruptedSaves(dir.path().toStdString());
    EXPECT_EQ(readAll(target), newFile);
    EXPECT_EQ(entries(), QStringList{"a.mp3"});
}

TEST_F(SaveIntentTest, RecordOfAFileReplacedSinceIsDroppedWithoutTouchingIt)
{
    auto target = write("a.mp3", makeAudio(500));
    leaveRecord(restoreIntent(target, makeTag(3, 100, "old"), makeTag(3, 100, "new"), 500, 500));
    // While the descriptor is open, the deleted file's inode cannot be given to the new a.mp3,
    // which would make the record seem to match it.
    const int old = ::open(target.c_str(), O_RDONLY); // its inode number stays taken
    ::unlink(target.c_str());
    const ByteVector other = makeAudio(700);
    write("a.mp3", other); // another file under the same name
    RecoverInterruptedSaves(dir.path().toStdString());
    ::close(old);
    EXPECT_EQ(readAll(target), other);
    EXPECT_EQ(entries(), QStringList{"a.mp3"});
}

TEST_F(SaveIntentTest, StaleTemporaryFilesGoAndLockedOnesStay)
{
    write(".orvane-save-stale1", makeAudio(100));
    auto running = write(".orvane-save-busy01", makeAudio(100));
    write("keep.mp3", makeAudio(100));
    int fd = ::open(running.c_str(), O_RDONLY);
    // A flock lock belongs to this one open of the file, so it also conflicts with a lock tried
    // through another open in the same process. That lets the test play the running save itself.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    RecoverInterruptedSaves(dir.path().toStdString());
    EXPECT_EQ(entries(), (QStringList{".orvane-save-busy01", "keep.mp3"}));
    ::close(fd);
    // Closing the descriptor released the lock, so the same file now counts as stale.
    RecoverInterruptedSaves(dir.path().toStdString());
    EXPECT_EQ(entries(), QStringList{"keep.mp3"});
}
