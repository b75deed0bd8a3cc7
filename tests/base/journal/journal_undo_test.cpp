// Undo round trips through the real recording places: the tag commit and the file operations
// record their changes; undoing the batch must give back every file byte for byte.
#include "base/journal/expected_moves.h"
#include "base/journal/journal_recorder.h"
#include "base/journal/move_list.h"
#include "base/journal/undo/journal_undo.h"
#include "base/settings/reg_object.h"
#include "explorer/explorer_files.h"
#include "support/tag_bytes.h"
#include "support/test_home.h"
#include "tagging/tag_commit.h"
#include "tags/file/file_access.h"
#include "tools/file_placement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

using namespace tagbytes;

namespace {

// Holds what the journal tests share: a home and a music folder for each test, whole-file reads
// and writes, a tag commit fed from cache files, and an undo that hands back its report. Commits
// and undos both go through the process journal, so a test only has to commit, undo and compare
// bytes.
class JournalUndoTest : public ::testing::Test
{
protected:
    // Returns the full path even when the write fails; the failure is only recorded.
    QString write(const QString& name, const ByteVector& bytes)
    {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(writeWholeFile(p.toStdString(), bytes).ok());
        return p;
    }
    static ByteVector read(const QString& p) { return readAll(p.toStdString()); }

    // Commits new tags into target from cache files made of v2 / tail bytes.
    TagCommitResult commit(const QString& target, const ByteVector* v2, const ByteVector* tail,
                           bool removeV2 = false)
    {
        // A null v2 or tail leaves that part of the target alone, while an empty tail asks for the
        // old one to be cut off. The cache files have fixed names in dir, so each commit
        // overwrites those of the commit before.
        CachedTagFiles files;
        files.fileName = target;
        if (v2)
            files.id3v2CacheFile = write("cache.ID32", *v2);
        if (tail)
            files.tailCacheFile = write("cache.ID3L", *tail);
        files.removeID3v2 = removeV2;
        TagCommitOptions options;
        options.padding = 2048;
        return CommitCachedTags(files, options, [](const QString&) { return true; });
    }

    // Batch 0 stands for the newest batch not yet undone, so repeated calls walk back through the
    // journal. A batch whose files were skipped still gives an ok result; only the report tells
    // what happened to them.
    journal::UndoReport undoLast(std::int64_t batch = 0)
    {
        journal::UndoReport report;
        SilentProgress progress;
        const Result r = journal::UndoBatch(*journal::ProcessJournal(), batch, progress, report);
        EXPECT_TRUE(r.ok()) << r.text().toStdString();
        return report;
    }

    ScopedOrvaneHome home;
    QTemporaryDir dir;
    ByteVector audio = makeAudio(5000);
};

TEST_F(JournalUndoTest, EveryKindOfTagWriteIsUndoneByteForByte)
{
    // The fields are 11 bytes of LYRICSBEGIN, 10 of IND and 13 of LYR, 34 in all, so the block
    // below ends in "000034LYRICS200". The size leaves out its own six digits and the end mark.
    const ByteVector fields = B("LYRICSBEGININD0000210LYR00005hello");
    const ByteVector lyrics =
        concat({fields, B(QString::number(fields.size()).rightJustified(6, '0').toStdString() +
                          "LYRICS200")});
    struct Case {
        const char* name;
        ByteVector original;
        // No value means that the commit does not touch this part; an empty tail, as in the
        // cut-off case, means that it is removed.
        std::optional<ByteVector> v2;
        std::optional<ByteVector> tail;
        bool removeV2;
    } cases[] = {
        {"in place", concat({makeTag(3, 1500, "old"), audio, makeV1("old")}), makeTag(4, 400, "new"),
         std::nullopt, false},
        {"rewrite, larger tag", concat({makeTag(3, 300, "old"), audio}), makeTag(4, 4000, "new"),
         std::nullopt, false},
        {"tag added to a bare file", audio, makeTag(3, 200, "new"), makeV1("new"), false},
        {"ID3v2 removed", concat({makeTag(3, 800, "old"), audio, makeV1("old")}), std::nullopt,
         std::nullopt, true},
        {"Lyrics3 and ID3v1 cut off", concat({makeTag(3, 500, "old"), audio, lyrics, makeV1("x")}),
         std::nullopt, ByteVector{}, false},
        {"tail grows", concat({audio, makeV1("x")}), std::nullopt, concat({lyrics, makeV1("y")}),
         false},
    };
    for (const Case& c : cases) {
        const QString target = write(QString(c.name) + ".mp3", c.original);
        const TagCommitResult r =
            commit(target, c.v2 ? &*c.v2 : nullptr, c.tail ? &*c.tail : nullptr, c.removeV2);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.messages.join("|").toStdString();
        // Without this a commit that changed nothing would let the comparison after the undo pass.
        ASSERT_NE(read(target), c.original) << c.name;
        const journal::UndoReport report = undoLast();
        EXPECT_EQ(report.restored, 1) << c.name;
        EXPECT_EQ(read(target), c.original) << c.name;
        // QDir::Hidden is needed because the names looked for start with a dot. Neither the commit
        // nor the undo may leave a working file beside the target.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(".orvane-").size(),
                  0)
            << c.name;
    }
}

TEST_F(JournalUndoTest, ABatchOfManyFilesIsOneUndoAndEarlierBatchesFollow)
{
    std::vector<QString> targets;
    std::vector<ByteVector> originals;
    for (int i = 0; i < 5; ++i) {
        originals.push_back(concat({makeTag(3, 600, "old" + std::to_string(i)), audio}));
        targets.push_back(write(QString("f%1.mp3").arg(i), originals.back()));
    }
    // Writes one new tag to all five files as a single batch, which ends when the lambda returns.
    // A failed ASSERT in here leaves the lambda only, not the test.
    const auto commitAll = [&](const std::string& title, std::size_t size) {
        journal::BatchScope batch("test");
        std::vector<CachedTagFiles> files;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            // The originals have tags of 600: a new one of 500 fits in their place, one of 3000
            // does not and forces the file to be rewritten.
            const QString cache = write(QString("c%1.ID32").arg(i), makeTag(4, size, title));
            files.push_back({targets[i], cache, {}});
        }
        for (const TagCommitResult& r : CommitCachedTagsTogether(
                 files, TagCommitOptions{}, [](const QString&) { return true; }))
            ASSERT_TRUE(r.ok) << r.messages.join("|").toStdString();
    };
    commitAll("first", 500);   // in place
    // The state between the two batches, which the first undo must bring back before the second
    // undo returns to the originals.
    std::vector<ByteVector> afterFirst;
    for (const QString& t : targets)
        afterFirst.push_back(read(t));
    commitAll("second", 3000); // rewrites
    const auto batches = journal::ProcessJournal()->Batches();
    ASSERT_EQ(batches.size(), 2u);
    // The scope's own text comes first, then a summary with the number of files.
    EXPECT_EQ(batches.back().caption, "test: Write tags of 5 files");

    EXPECT_EQ(undoLast().restored, 5);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(read(targets[i]), afterFirst[i]);
    // The first batch's files are as it left them, though the undo rewrote them since.
    EXPECT_EQ(undoLast().restored, 5);
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(read(targets[i]), originals[i]);
}

TEST_F(JournalUndoTest, AFileChangedAfterTheBatchIsSkippedAndLeftAsItIs)
{
    const ByteVector original = concat({makeTag(3, 1000, "old"), audio});
    const QString changed = write("changed.mp3", original);
    const QString kept = write("kept.mp3", original);
    {
        // Joins the two commits into one batch. Without the scope each commit would be a batch of
        // its own, and undoLast would reach only the second.
        journal::BatchScope batch;
        const ByteVector v2 = makeTag(4, 300, "new");
        ASSERT_TRUE(commit(changed, &v2, nullptr).ok);
        ASSERT_TRUE(commit(kept, &v2, nullptr).ok);
    }
    // Another program edits one file: same size, but a new modification time.
    ByteVector edited = read(changed);
    // Flips one bit inside the tag, so the content differs while the size stays the same and
    // cannot give the change away.
    edited[20] ^= 1;
    struct stat st {};
    ::stat(changed.toLocal8Bit().constData(), &st);
    ASSERT_TRUE(writeInPlace(changed.toStdString(), 0, edited).ok());
    // The time is set by hand, five seconds past the one read before the edit, since an edit made
    // at once could fall on the same clock tick and go unnoticed.
    const timespec later[2] = {{st.st_atim.tv_sec, 0}, {st.st_mtim.tv_sec + 5, 0}};
    ::utimensat(AT_FDCWD, changed.toLocal8Bit().constData(), later, 0);

    const journal::UndoReport report = undoLast();
    // One changed file must not hold up the rest of its batch: kept.mp3 is restored while
    // changed.mp3 keeps the edit.
    EXPECT_EQ(report.restored, 1);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(read(changed), edited);
    EXPECT_EQ(read(kept), original);
    bool reported = false;
    for (const FileResult& r : report.results)
        reported |= !r.result.ok() && r.result.text().contains("was changed after the batch");
    EXPECT_TRUE(reported);
}

TEST_F(JournalUndoTest, RenamesMovesCopiesAndTrashComeBack)
{
    // Another file system for the move when the machine has one (tmpfs in /dev/shm).
    QTemporaryDir shm("/dev/shm/orvane-journal-XXXXXX");
    struct stat a {}, b {};
    ::stat(dir.path().toLocal8Bit().constData(), &a);
    // Different device numbers mean that rename cannot move the file, so the move has to copy it
    // and remove the source. Where there is no second file system, the plain rename is tested
    // instead.
    const bool acrossFileSystems =
        shm.isValid() && ::stat(shm.path().toLocal8Bit().constData(), &b) == 0 && a.st_dev != b.st_dev;
    const QString elsewhere = acrossFileSystems ? shm.path() : dir.filePath("other");
    QDir().mkpath(elsewhere);
    QTemporaryDir dataHome;
    // Set before anything is trashed, so that the trash of this test lies in a temporary folder
    // and not in the user's own.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    const ByteVector one = concat({makeTag(3, 100, "1"), audio}), two = concat({audio, makeV1("2")}),
                     three = makeAudio(700), four = makeAudio(900);
    const QString renamed = write("one.mp3", one), moved = write("two.mp3", two),
                  copied = write("three.mp3", three), trashed = write("four.mp3", four);
    {
        journal::BatchScope batch;
        ASSERT_TRUE(RenameFileInFolder(renamed, "uno.mp3"));
        placement::MoveKind kind{};
        ASSERT_TRUE(placement::MoveNoReplace(moved.toStdString(),
                                             (elsewhere + "/two.mp3").toStdString(), &kind)
                        .ok());
        // Makes sure that the move took the way the two device numbers call for, so that the undo
        // below is tested for that way.
        EXPECT_EQ(kind == placement::MoveKind::CopiedAndRemoved, acrossFileSystems);
        ASSERT_TRUE(CopyFileToFolder(copied, elsewhere).ok);
        ASSERT_TRUE(MoveFileToTrash(trashed));
    }
    ASSERT_FALSE(QFile::exists(trashed));
    // The trash keeps a small record beside each trashed file; the undo must remove this record as
    // well as bring the file back.
    const QString trashInfo = dataHome.path() + "/Trash/info/four.mp3.trashinfo";
    ASSERT_TRUE(QFile::exists(trashInfo));

    const journal::UndoReport report = undoLast();
    EXPECT_EQ(report.restored, 4);
    EXPECT_EQ(read(renamed), one);
    EXPECT_EQ(read(moved), two);
    EXPECT_EQ(read(copied), three);
    EXPECT_EQ(read(trashed), four);
    EXPECT_FALSE(QFile::exists(dir.filePath("uno.mp3")));
    // The moved file has left and the copy has been deleted, so nothing remains in the other
    // folder.
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(QFile::exists(trashInfo));
    qunsetenv("XDG_DATA_HOME");
}

// The renames are a to parked, b to a, parked to b. Undone from the last, b goes to parked, a to b
// and parked to a, and each target is free when its turn comes. From the first, the undo would
// look for parked, which no longer exists.
TEST_F(JournalUndoTest, ARenameCycleWithAParkedNameIsUndoneInReverse)
{
    const QString a = write("a.mp3", makeAudio(10)), b = write("b.mp3", makeAudio(20));
    {
        journal::BatchScope batch;
        ASSERT_TRUE(RenameFileInFolder(a, "parked"));
        ASSERT_TRUE(RenameFileInFolder(b, "a.mp3"));
        ASSERT_TRUE(RenameFileInFolder(dir.filePath("parked"), "b.mp3"));
    }
    // Counts renames, not files: two files took part in three renames.
    EXPECT_EQ(undoLast().restored, 3);
    EXPECT_EQ(read(a), makeAudio(10));
    EXPECT_EQ(read(b), makeAudio(20));
}

TEST_F(JournalUndoTest, TheJournalKeepsTheNewestBatchesWithinTheCap)
{
    TRegObject().SetUndoJournalBatches(3);
    const QString target = write("t.mp3", concat({makeTag(3, 2000, "old"), audio}));
    // With no scope open each commit is a batch of its own, so ids 1 to 5 are given out and a
    // limit of 3 keeps 3, 4 and 5.
    for (int i = 0; i < 5; ++i) {
        const ByteVector v2 = makeTag(4, 200 + std::size_t(i), "v" + std::to_string(i));
        ASSERT_TRUE(commit(target, &v2, nullptr).ok);
    }
    auto batches = journal::ProcessJournal()->Batches();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches.front().id, 3);

    // The byte cap: room for the old tag bytes of the newest two batches only.
    ASSERT_GT(batches[0].bytes, 0);
    // The first number limits the batches, the second their bytes. 50 is far above the three
    // present, so only the byte cap can drop one, and the oldest goes first.
    journal::ProcessJournal()->Trim({50, batches[1].bytes + batches[2].bytes});
    batches = journal::ProcessJournal()->Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches.front().id, 4);

    ASSERT_TRUE(journal::ProcessJournal()->Clear().ok());
    EXPECT_TRUE(journal::ProcessJournal()->Batches().empty());
    journal::UndoReport report;
    SilentProgress progress;
    // Batch 0 with an empty journal must give a plain message rather than a report of nothing
    // done.
    EXPECT_EQ(journal::UndoBatch(*journal::ProcessJournal(), 0, progress, report).text(),
              "There is nothing to undo.");
}

TEST_F(JournalUndoTest, AnUndoneBatchIsNotUndoneTwice)
{
    const QString target = write("t.mp3", concat({makeTag(3, 1000, "old"), audio}));
    const ByteVector v2 = makeTag(4, 300, "new");
    ASSERT_TRUE(commit(target, &v2, nullptr).ok);
    const std::int64_t id = journal::ProcessJournal()->Batches().back().id;
    undoLast(id);
    journal::UndoReport report;
    SilentProgress progress;
    // Calls UndoBatch directly because undoLast expects success, and here the second attempt must
    // be refused.
    const Result again = journal::UndoBatch(*journal::ProcessJournal(), id, progress, report);
    EXPECT_FALSE(again.ok());
    EXPECT_TRUE(again.text().contains("already been undone"));
}

TEST_F(JournalUndoTest, RenamesRecordedAheadComeBackAfterALaterBatchOfTheirFilesIsUndone)
{
    std::vector<ByteVector> originals;
    std::vector<std::pair<QString, QString>> moves;
    for (int i = 0; i < 3; ++i) {
        originals.push_back(concat({makeTag(3, 400, "t" + std::to_string(i)), audio}));
        moves.emplace_back(write(QString("f%1.mp3").arg(i), originals.back()),
                           dir.filePath(QString("g%1.mp3").arg(i)));
    }
    // One rename planned but never made: it is marked failed and not counted.
    moves.emplace_back(dir.filePath("absent.mp3"), dir.filePath("never.mp3"));
    {
        journal::BatchScope batch("rename");
        // Records all four moves before the first rename is made. Declared after the scope, it is
        // destroyed first, while the batch is still open.
        const journal::ExpectedMoves recorded(moves);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(RenameFileInFolder(moves[std::size_t(i)].first, QString("g%1.mp3").arg(i)));
    }
    const std::int64_t renames = journal::ProcessJournal()->Batches().back().id;
    // Four moves were planned, but the one that was never made does not count.
    EXPECT_EQ(journal::ProcessJournal()->Batches().back().files, 3);
    // A later batch rewrites a renamed file's tags; its undo gives the file a new stamp.
    const ByteVector v2 = makeTag(4, 3000, "new");
    // A tag of 3000 does not fit in place of one of 400, so the file is rewritten. The commit
    // stands outside the scope above and becomes a later batch.
    ASSERT_TRUE(commit(moves[0].second, &v2, nullptr).ok);
    EXPECT_EQ(undoLast().restored, 1);

    // g0.mp3 no longer has the stamp it had after its rename, since a commit and an undo have
    // rewritten it. That change came from the journal itself, so the file must not be skipped as
    // edited by another program.
    const journal::UndoReport report = undoLast(renames);
    EXPECT_EQ(report.restored, 3);
    EXPECT_EQ(report.skipped, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read(moves[std::size_t(i)].first), originals[std::size_t(i)]);
        EXPECT_FALSE(QFile::exists(moves[std::size_t(i)].second));
    }
    // The states must agree with the count: three entries undone, and the planned move still
    // marked as failed.
    int undone = 0, failed = 0;
    for (const journal::Entry& e : journal::ProcessJournal()->Entries(renames)) {
        undone += e.state == journal::EntryState::Undone;
        failed += e.state == journal::EntryState::Failed;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(failed, 1);
}

// A move list as the layouts before 6 kept it in its row: each path as its length and local
// bytes, then the stamp.
QByteArray localMoveList(const std::string& from, const std::string& to)
{
    QByteArray blob;
    // Appends the value's bytes as they lie in memory, so the type given to each call fixes the
    // width of the field. For "/music/e.mp3" the length takes 4 bytes and the path 12; two such
    // paths and the 24 bytes of the stamp make 56.
    const auto put = [&blob](auto value) {
        blob.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    for (const std::string& path : {from, to}) {
        put(std::uint32_t(path.size()));
        blob.append(path.data(), qsizetype(path.size()));
    }
    // The same three numbers are expected back as the stamp of the listed move after the upgrade.
    put(std::int64_t(1000));
    put(std::int64_t(2000));
    put(std::uint64_t(3000));
    return blob;
}

TEST_F(JournalUndoTest, AJournalOfAnEarlierLayoutKeepsItsBatches)
{
    // Each earlier layout, made from a journal of today's by SQL: where it kept the old tag
    // bytes of an entry that had many, and its tables.
    const std::string beforeBytesFiles =
        "ALTER TABLE entries DROP COLUMN bytes_at; ALTER TABLE entries DROP COLUMN head_bytes;"
        " ALTER TABLE batches DROP COLUMN restamp_floor;"
        " CREATE INDEX entries_by_stamp ON entries(after_size, after_mtime);";
    // Each row holds the SQL that takes a fresh journal back to an older layout, and what must be
    // found after the upgrade. The two layouts without bytes files get 3000 letters 'h' by SQL:
    // hex of 3000 zero bytes is 6000 digits, and each pair becomes one letter.
    const struct {
        const char* name;
        std::string toLayout;
        bool bytesFiles;
        // Two entries are added through the journal and one move by SQL. Layout 3 has no move
        // lists and drops that table again, so only two remain.
        int files;
    } layouts[] = {
        {"move lists in their rows (5)", "PRAGMA user_version=5;", true, 3},
        {"bytes in their own table (4)",
         beforeBytesFiles +
             "INSERT INTO entry_bytes(entry, old_head, old_tail) SELECT id,"
             " CAST(replace(hex(zeroblob(3000)), '00', 'h') AS BLOB), CAST('old tail' AS BLOB)"
             " FROM entries WHERE kind = 1; PRAGMA user_version=4;",
         false, 3},
        {"bytes in the row, no move lists (3)",
         beforeBytesFiles +
             "UPDATE entries SET old_head = CAST(replace(hex(zeroblob(3000)), '00', 'h') AS BLOB),"
             " old_tail = CAST('old tail' AS BLOB) WHERE kind = 1;"
             " DROP TABLE entry_bytes; DROP TABLE move_marks; DROP TABLE move_lists;"
             " DROP TABLE restamps; PRAGMA user_version=3;",
         false, 2},
    };
    // Runs before the SQL of each layout: it removes the newer columns and puts one move into the
    // row itself, as a hex literal. Its first entry is 100, clear of the ids of the two entries
    // added before.
    const std::string listedMove =
        "ALTER TABLE batches DROP COLUMN files; ALTER TABLE batches DROP COLUMN kept_bytes;"
        " ALTER TABLE move_lists DROP COLUMN moves_at; ALTER TABLE move_lists DROP COLUMN"
        " moves_length; INSERT INTO move_lists(first_entry, batch, count, moves, restamp_floor)"
        " VALUES(100, 1, 1, x'" +
        localMoveList("/music/e.mp3", "/music/f.mp3").toHex().toStdString() + "', 0);";
    int made = 0;
    for (const auto& layout : layouts) {
        const QString file = dir.filePath(QString("old-journal-%1.sqlite").arg(++made));
        {
            // The inner scope closes this journal before the file is changed through SQLite
            // directly.
            journal::UndoJournal old(file);
            journal::Entry move, tags;
            move.kind = journal::ChangeKind::Move;
            move.path = "/music/a.mp3";
            move.newPath = "/music/b.mp3";
            tags.kind = journal::ChangeKind::Tags;
            tags.path = "/music/c.mp3";
            // Recorded as 'x' here, while the SQL for the older layouts writes 'h': the letter
            // read back later shows which place the bytes came from.
            tags.oldHead = QByteArray(3000, 'x');
            tags.oldTail = "old tail";
            move.batch = tags.batch = old.BeginBatch("changes");
            std::vector<journal::Entry*> entries{&move, &tags};
            ASSERT_TRUE(old.AddEntries(entries));
            old.FinishBatch(move.batch, "changes: Change 3 files");
        }
        // With this folder gone, the old bytes can come only from the database, as in the layouts
        // that knew no bytes files.
        if (!layout.bytesFiles)
            QDir(file + "-bytes").removeRecursively();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.toLocal8Bit().constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, (listedMove + layout.toLayout).c_str(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << layout.name << ": " << sqlite3_errmsg(db);
        // Closed before the journal opens the same file again, so that the upgrade does not meet a
        // second connection.
        sqlite3_close(db);

        journal::UndoJournal reopened(file);
        ASSERT_TRUE(reopened.isOpen()) << layout.name << ": " << reopened.error().toStdString();
        const auto batches = reopened.Batches();
        ASSERT_EQ(batches.size(), 1u) << layout.name;
        // The files column was dropped above, so this number has to be worked out again during the
        // upgrade.
        EXPECT_EQ(batches.front().files, layout.files) << layout.name;
        const std::vector<journal::Entry> entries = reopened.Entries(batches.front().id);
        ASSERT_EQ(entries.size(), std::size_t(layout.files)) << layout.name;
        EXPECT_EQ(entries[0].newPath, "/music/b.mp3") << layout.name;
        EXPECT_EQ(entries[1].oldHead, QByteArray(3000, layout.bytesFiles ? 'x' : 'h'))
            << layout.name;
        EXPECT_EQ(entries[1].oldTail, "old tail") << layout.name;
        if (layout.files == 3) {
            EXPECT_EQ(entries[2].path, "/music/e.mp3") << layout.name;
            EXPECT_EQ(entries[2].newPath, "/music/f.mp3") << layout.name;
            EXPECT_EQ(entries[2].before, (journal::FileStamp{1000, 2000, 3000})) << layout.name;
        }

        // New batches go on in the upgraded journal, with their bytes and move lists in a
        // bytes file.
        journal::Entry more;
        more.kind = journal::ChangeKind::Tags;
        more.path = "/music/d.mp3";
        more.oldHead = QByteArray(2000, 'n');
        more.batch = reopened.BeginBatch("more");
        std::vector<journal::Entry*> added{&more};
        ASSERT_TRUE(reopened.AddEntries(added)) << layout.name;
        // A return of 0 means that the list was not stored; the journal's error text tells why.
        ASSERT_NE(reopened.AddMoveList(more.batch, {{"/music/g.mp3", "/music/h.mp3"}}, {}), 0)
            << layout.name << ": " << reopened.error().toStdString();
        const std::vector<journal::Entry> now = reopened.Entries(more.batch);
        // One tag entry and one move from the list: Entries gives both kinds in a single sequence.
        ASSERT_EQ(now.size(), 2u) << layout.name;
        EXPECT_EQ(now[0].oldHead, QByteArray(2000, 'n')) << layout.name;
        EXPECT_EQ(now[1].newPath, "/music/h.mp3") << layout.name;
    }
}

TEST_F(JournalUndoTest, OldTagBytesLiveInTheirBatchsFileAndGoWithIt)
{
    // Three commits follow, so the oldest batch is trimmed and its bytes file must disappear too.
    TRegObject().SetUndoJournalBatches(2);
    const ByteVector original = concat({makeTag(3, 3000, "old"), audio});
    const QString target = write("t.mp3", original);
    // Each tag outgrows the last one's room: the whole old tag is kept, in the bytes file.
    for (int i = 0; i < 3; ++i) {
        // The sizes are 5000, 9000 and 13000, each larger than the tag before it, and the first
        // larger than the original's 3000.
        const ByteVector v2 = makeTag(4, 5000 + 4000 * std::size_t(i), "v" + std::to_string(i));
        ASSERT_TRUE(commit(target, &v2, nullptr).ok);
    }
    const QDir bytes(journal::JournalFileName() + "-bytes");
    const auto batches = journal::ProcessJournal()->Batches();
    ASSERT_EQ(batches.size(), 2u);
    // Each bytes file bears the id of its batch, so the folder listing must equal the ids of the
    // batches still kept.
    QStringList kept;
    for (const journal::BatchInfo& b : batches)
        kept << QString::number(b.id);
    // The trimmed batch's file went with it.
    EXPECT_EQ(bytes.entryList(QDir::Files, QDir::Name), kept);

    // Bytes lost (a file removed by hand) are never replaced by anything else.
    const ByteVector latest = read(target);
    ASSERT_TRUE(QFile::remove(bytes.filePath(kept.back())));
    journal::UndoReport report = undoLast();
    // With its old bytes gone the change cannot be undone. The file must then stay as the last
    // commit left it, and the report must say so, rather than a guess being written.
    EXPECT_EQ(report.restored, 0);
    EXPECT_EQ(read(target), latest);
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_TRUE(report.results[0].result.text().contains("cannot be put back"))
        << report.results[0].result.text().toStdString();

    ASSERT_TRUE(journal::ProcessJournal()->Clear().ok());
    EXPECT_TRUE(bytes.entryList(QDir::Files).isEmpty());
}

TEST_F(JournalUndoTest, RenamesWhoseListIsLostAreReportedAndLeftAsTheyAre)
{
    std::vector<std::pair<QString, QString>> moves;
    for (int i = 0; i < 2; ++i)
        moves.emplace_back(write(QString("f%1.mp3").arg(i), concat({makeTag(3, 400, "t"), audio})),
                           dir.filePath(QString("g%1.mp3").arg(i)));
    {
        journal::BatchScope batch("rename");
        const journal::ExpectedMoves recorded(moves);
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(RenameFileInFolder(moves[std::size_t(i)].first, QString("g%1.mp3").arg(i)));
    }
    // A batch's move list lies in the same kind of file as old tag bytes, named after the batch
    // id.
    const QString list = journal::JournalFileName() + "-bytes/" +
                         QString::number(journal::ProcessJournal()->Batches().back().id);
    ASSERT_TRUE(QFile::remove(list));
    const journal::UndoReport report = undoLast();
    EXPECT_EQ(report.restored, 0);
    // The lost list gives one result for the whole batch, not one for each rename, since the paths
    // themselves can no longer be read.
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_TRUE(report.results[0].result.text().contains(list))
        << report.results[0].result.text().toStdString();
    // The renames stay in force: each file is still under its new name and none has gone back.
    for (const auto& [from, to] : moves) {
        EXPECT_FALSE(QFile::exists(from));
        EXPECT_TRUE(QFile::exists(to));
    }
}

// Works on a journal of its own, with paths that need not exist, because only the records are
// tested: how the marks set after a change show up when the entries are read again.
TEST_F(JournalUndoTest, DoneMarksGiveEachEntryItsStateStampAndNameAndAnUndoOverrulesThem)
{
    journal::UndoJournal j(dir.filePath("marks.sqlite"));
    journal::Entry made, failed, planned, trashed;
    made.path = "/music/made.mp3";
    failed.path = "/music/failed.mp3";
    planned.path = "/music/planned.mp3";
    trashed.kind = journal::ChangeKind::Trash;
    trashed.path = "/music/trashed.mp3";
    made.oldHead = failed.oldHead = planned.oldHead = "old";
    const std::int64_t batch = j.BeginBatch("marks");
    std::vector<journal::Entry*> all{&made, &failed, &planned, &trashed};
    for (journal::Entry* e : all)
        e->batch = batch;
    ASSERT_TRUE(j.AddEntries(all));

    made.state = trashed.state = journal::EntryState::Done;
    failed.state = journal::EntryState::Failed;
    made.after = {10, 20, 30};
    // The order made differs from the order recorded: trashed was added last but made first, so it
    // must be read back first.
    made.doneOrder = 2;
    trashed.doneOrder = 1;
    // The place in the trash is known only after the move, so the mark has to carry the new name
    // as well as the state.
    trashed.newPath = "/trash/files/trashed.mp3";
    j.SetStates({&made, &failed});
    std::vector<journal::Entry*> none;
    // No new entries are passed, only a mark, which must be stored all the same.
    ASSERT_TRUE(j.AddEntries(none, {&trashed})); // marks written with a later group

    std::vector<journal::Entry> read = j.Entries(batch);
    ASSERT_EQ(read.size(), 4u);
    // Made changes in the order made, then the rest in the order recorded.
    EXPECT_EQ(read[0].path, trashed.path);
    EXPECT_EQ(read[0].newPath, trashed.newPath);
    EXPECT_EQ(read[1].path, made.path);
    EXPECT_EQ(read[1].after, made.after);
    EXPECT_EQ(read[1].oldHead, "old");
    EXPECT_EQ(read[2].state, journal::EntryState::Failed);
    EXPECT_EQ(read[3].state, journal::EntryState::Planned);
    // made, trashed and planned count.
    EXPECT_EQ(j.Batches().at(0).files, 3); // the failed change counts for nothing

    // The entry already carries a Done mark; the undo must win over it when the entries are read
    // again.
    j.MarkEntryUndone(read[1].id);
    read = j.Entries(batch);
    // Searched by path, as the test does not rely on the place an undone entry takes in the order.
    const auto undone = std::find_if(read.begin(), read.end(),
                                     [&](const journal::Entry& e) { return e.path == made.path; });
    ASSERT_NE(undone, read.end());
    EXPECT_EQ(undone->state, journal::EntryState::Undone);
}

} // namespace

// Packs moves into one blob and unpacks them again. The pairs are chosen for what neighbouring
// paths have in common: nearly all, all but one character, only a part, nothing, or a beginning
// that ends inside a surrogate pair.
TEST(MoveList, EveryPathComesBackWhateverItSharesWithThePathBefore)
{
    // In UTF-16 this is D834 DD1E. A shared part measured in single units could end between the
    // two, as it would between this character and another with the same first half.
    const QString clef = QString::fromUcs4(U"\U0001D11E"); // a surrogate pair in UTF-16
    const std::vector<std::pair<QString, QString>> moves = {
        {"/music/a/01.mp3", "/music/a/One.mp3"},
        {"/music/a/01.mp3x", "/music/a/01.mp3"}, // the path before, and one longer
        {"/music/a/0", "/other/place.mp3"},       // a part of the path before; nothing shared
        {"/music/" + clef + "1.mp3", "/music/" + clef + "2.mp3"},
        {"/music/" + clef + "1.mp3", "/music/" + QString(QChar(0xDCE9)) + ".mp3"}, // a byte escape
        {"relative.mp3", ""},
    };
    // Fewer stamps than moves are allowed: the first two moves get one each and the other four
    // come back without.
    const std::vector<journal::FileStamp> stamps = {{1, 2, 3}, {4, 5, 6}};
    const QByteArray blob = journal::PackMoveList(moves, stamps);
    // 10 is the id of the first entry and also of the list, 7 the batch. The six moves get the ids
    // 10 to 15.
    const std::vector<journal::Entry> back = journal::UnpackMoveList(blob, 10, 7);
    ASSERT_EQ(back.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(back[i].path, moves[i].first) << i;
        EXPECT_EQ(back[i].newPath, moves[i].second) << i;
        EXPECT_EQ(back[i].id, std::int64_t(10 + i));
        EXPECT_EQ(back[i].list, 10);
        EXPECT_EQ(back[i].batch, 7);
    }
    EXPECT_EQ(back[1].before, (journal::FileStamp{4, 5, 6}));
    EXPECT_FALSE(back[2].before.exists());
    // A list cut off in its third move gives the two before it.
    const QByteArray firstTwo = journal::PackMoveList({moves[0], moves[1]}, stamps);
    EXPECT_EQ(journal::UnpackMoveList(blob.left(firstTwo.size() + 5), 10, 7).size(), 2u);
}
