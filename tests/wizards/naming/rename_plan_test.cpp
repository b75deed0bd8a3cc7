/*
 * Checks how a batch of renames is planned and carried out. A plan is made from full paths and
 * bare new names, or from tags, and gives each file a step with a note; Perform then moves the
 * files and returns a result for each step. The test files hold their own original name as
 * content, so contents() shows where each file went and whether one was overwritten. Several tests
 * change the folder between planning and Perform, because a plan can be out of date by the time it
 * runs.
 */
#include "tools_batch/batch_fixtures.h"
#include "wizards/naming/rename_plan.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

using Note = RenamePlan::Step::Note;

// A folder of small files, each holding its own name, so that every file can be followed.
class RenamePlanTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    void make(const QStringList& names)
    {
        // Writes over a file that exists, so a test may call it again later to add more files.
        for (const QString& name : names)
            ASSERT_TRUE(writeFile(path(name), bytesOf(name)));
    }
    static ByteVector bytesOf(const QString& name)
    {
        const QByteArray utf8 = name.toUtf8();
        return ByteVector(utf8.begin(), utf8.end());
    }
    // Each name maps to the original file whose content it holds.
    std::map<QString, QString> contents() const
    {
        std::map<QString, QString> out;
        // Hidden files are included, so a temporary dot name left by a rename would show up.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            const ByteVector b = readFile(path(name));
            out[name] = QString::fromUtf8(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        }
        return out;
    }
    RenamePlan plan(const QStringList& from, const QStringList& to) const
    {
        // Only the sources become full paths. The targets stay bare names, which is why
        // "sub/x.mp3" can be tested as an invalid one.
        QStringList files;
        for (const QString& f : from)
            files.append(path(f));
        return RenamePlan::FromNames(files, to);
    }
    QTemporaryDir dir;
};

TEST_F(RenamePlanTest, ProblemsAreFoundBeforeAnythingHappens)
{
    // "existing" is what lies in the folder, while "from" is what the plan is told about. In the
    // second case x.mp3 is in the folder but not in the batch, so its name is not going to become
    // free.
    const struct {
        const char* name;
        QStringList existing;
        QStringList from;
        QStringList to;
        // One entry per file of "from". A file that stays blocks those behind it: z.mp3 is outside
        // the batch, so c.mp3 can't move there, b.mp3 can't take c.mp3 and a.mp3 can't take b.mp3.
        // An invalid target has the same effect in the last case, where b.mp3 stays and a.mp3 is
        // refused. The long name has 252 + 4 = 256 characters, one over the limit in the message.
        std::vector<Note> notes;
        const char* problem; // of the first skipped file
    } cases[] = {
        {"two files, one name", {"a.mp3", "b.mp3", "c.mp3"}, {"a.mp3", "b.mp3", "c.mp3"},
         {"x.mp3", "x.mp3", "y.mp3"}, {Note::Duplicate, Note::Duplicate, Note::None},
         "would get the name x.mp3"},
        {"a name another file has", {"a.mp3", "x.mp3"}, {"a.mp3"}, {"x.mp3"}, {Note::Taken},
         "exists already"},
        {"a slash", {"a.mp3"}, {"a.mp3"}, {"sub/x.mp3"}, {Note::Invalid}, "holds a \"/\""},
        {"a NUL", {"a.mp3"}, {"a.mp3"}, {QString("x") + QChar(0) + ".mp3"}, {Note::Invalid}, "NUL"},
        {"too long", {"a.mp3"}, {"a.mp3"}, {QString(252, 'x') + ".mp3"}, {Note::Invalid}, "255"},
        {"empty", {"a.mp3"}, {"a.mp3"}, {""}, {Note::Invalid}, "empty"},
        {"dot", {"a.mp3"}, {"a.mp3"}, {"."}, {Note::Invalid}, "cannot be the name"},
        {"dot dot", {"a.mp3"}, {"a.mp3"}, {".."}, {Note::Invalid}, "cannot be the name"},
        {"no change", {"a.mp3"}, {"a.mp3"}, {"a.mp3"}, {Note::Unchanged}, nullptr},
        {"a chain hangs on a file that stays", {"a.mp3", "b.mp3", "c.mp3", "z.mp3"},
         {"a.mp3", "b.mp3", "c.mp3"}, {"b.mp3", "c.mp3", "z.mp3"},
         {Note::Taken, Note::Taken, Note::Taken}, "exists already"},
        {"a name held by a file of the batch that keeps its name", {"a.mp3", "b.mp3"},
         {"a.mp3", "b.mp3"}, {"b.mp3", "b/.mp3"}, {Note::Taken, Note::Invalid}, "exists already"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's folder, so the files of the case before have to go first.
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(path(f));
        make(c.existing);
        const auto before = contents();
        const RenamePlan p = plan(c.from, c.to);
        // Has to stop the test on a mismatch, as the loops below use the same index for notes,
        // steps and results.
        ASSERT_EQ(p.steps().size(), c.notes.size());
        bool first = true;
        for (std::size_t i = 0; i < c.notes.size(); ++i) {
            EXPECT_EQ(int(p.steps()[i].note), int(c.notes[i])) << i;
            // Only the first file with a note other than None has its text compared; the table
            // holds one text per case.
            if (c.problem && first && c.notes[i] != Note::None) {
                EXPECT_TRUE(p.steps()[i].problem.contains(c.problem))
                    << p.steps()[i].problem.toStdString();
                first = false;
            }
        }
        SilentProgress progress;
        const auto results = p.Perform(progress);
        // A file that already has its name counts as a success although nothing is moved. Every
        // other note except None has to give a failed result.
        for (std::size_t i = 0; i < c.notes.size(); ++i)
            EXPECT_EQ(results[i].result.ok(), c.notes[i] == Note::None || c.notes[i] == Note::Unchanged);
        // Only the files without a problem moved; nothing was overwritten or lost.
        auto expected = before;
        // Moving the entries one by one works here because no file that moves takes the old name
        // of another. The test of chains below needs a fresh map instead.
        for (std::size_t i = 0; i < c.notes.size(); ++i)
            if (c.notes[i] == Note::None) {
                expected[c.to[int(i)]] = expected[c.from[int(i)]];
                expected.erase(c.from[int(i)]);
            }
        EXPECT_EQ(contents(), expected);
    }
}

TEST_F(RenamePlanTest, ChainsAndCyclesEndWhereThePlanSays)
{
    // Order matters in these cases: with a to b and b to c, b.mp3 has to move before a.mp3 can
    // take its name. In a cycle no file can go first, so one has to step aside under a temporary
    // name. The last case needs a file system that tells a.mp3 from A.mp3, or its two files would
    // be one.
    const struct {
        const char* name;
        QStringList from;
        QStringList to;
    } cases[] = {
        {"a chain", {"a.mp3", "b.mp3"}, {"b.mp3", "c.mp3"}},
        {"a longer chain listed backwards", {"c.mp3", "b.mp3", "a.mp3"}, {"d.mp3", "c.mp3", "b.mp3"}},
        {"a swap", {"a.mp3", "b.mp3"}, {"b.mp3", "a.mp3"}},
        {"a cycle of three", {"a.mp3", "b.mp3", "c.mp3"}, {"b.mp3", "c.mp3", "a.mp3"}},
        {"a cycle and a chain together", {"a.mp3", "b.mp3", "c.mp3", "d.mp3"},
         {"b.mp3", "a.mp3", "d.mp3", "e.mp3"}},
        {"letter case only", {"a.mp3", "B.mp3"}, {"A.mp3", "b.mp3"}},
        {"names swapped by letter case", {"a.mp3", "A.mp3"}, {"A.mp3", "a.mp3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(path(f));
        make(c.from);
        const RenamePlan p = plan(c.from, c.to);
        // Every file moves in each of these cases, so a name held by another file of the batch
        // must not be noted as taken.
        EXPECT_EQ(p.MovingCount(), c.from.size());
        SilentProgress progress;
        std::vector<std::pair<int, QString>> rows;
        // The callback gets the row of a file and its new full path. The pairs are collected and
        // checked by row afterwards, because the files need not move in the order they are listed.
        for (const FileResult& r : p.Perform(progress, [&](int row, const QString& file) {
                 rows.emplace_back(row, file);
             }))
            EXPECT_TRUE(r.result.ok()) << r.result.text().toStdString();
        // Built from nothing, since in a swap an update in place would overwrite an entry that is
        // still needed.
        std::map<QString, QString> expected;
        for (int i = 0; i < c.from.size(); ++i)
            expected[c.to[i]] = c.from[i];
        EXPECT_EQ(contents(), expected); // no temporary name is left either
        ASSERT_EQ(rows.size(), std::size_t(c.from.size()));
        for (const auto& [row, file] : rows)
            EXPECT_EQ(file, path(c.to[row]));
    }
}

TEST_F(RenamePlanTest, AFailureLeavesEachFileUnderItsOldOrItsNewName)
{
    // A chain whose last link is taken after the plan was made: the files before it stay.
    make({"a.mp3", "b.mp3", "x.mp3"});
    // x.mp3 to y.mp3 has nothing to do with the chain of the other two, so it has to succeed even
    // when the chain fails.
    RenamePlan chain = plan({"x.mp3", "a.mp3", "b.mp3"}, {"y.mp3", "b.mp3", "c.mp3"});
    ASSERT_EQ(chain.MovingCount(), 3);
    // The plan still counts three moves. Perform has to notice the new file by itself: b.mp3 can't
    // become c.mp3, so a.mp3 can't become b.mp3, and c.mp3 keeps its content.
    make({"c.mp3"});
    SilentProgress progress;
    auto results = chain.Perform(progress);
    EXPECT_TRUE(results[0].result.ok());
    EXPECT_FALSE(results[1].result.ok());
    EXPECT_FALSE(results[2].result.ok());
    EXPECT_TRUE(results[2].result.text().contains("Error renaming file:")) << results[2].result.text().toStdString();
    EXPECT_EQ(contents(), (std::map<QString, QString>{
                              {"a.mp3", "a.mp3"}, {"b.mp3", "b.mp3"}, {"c.mp3", "c.mp3"},
                              {"y.mp3", "x.mp3"}}));

    // A cycle that cannot be closed is undone: both files keep their old names.
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(path(f));
    make({"a.mp3", "b.mp3", "c.mp3"});
    RenamePlan cycle = plan({"a.mp3", "b.mp3", "c.mp3"}, {"b.mp3", "c.mp3", "a.mp3"});
    ASSERT_EQ(cycle.MovingCount(), 3);
    // Removed after planning, so one link of the cycle has no source any more and none of the
    // three renames may count as done.
    QFile::remove(path("b.mp3"));
    results = cycle.Perform(progress);
    for (const FileResult& r : results)
        EXPECT_FALSE(r.result.ok());
    EXPECT_EQ(contents(), (std::map<QString, QString>{{"a.mp3", "a.mp3"}, {"c.mp3", "c.mp3"}}));
}

// Asks for a stop once the number last passed to StepFile reaches the limit. With a limit of 1 the
// request stands from StepFile(1) on; with 0 it would stand from the start.
class StopAfter : public SilentProgress
{
public:
    explicit StopAfter(int files) : m_files(files) {}
    void StepFile(int number, int) override { m_done = number; }
    bool StopRequested() const override { return m_done >= m_files; }

private:
    int m_files;
    int m_done = 0;
};

TEST_F(RenamePlanTest, AStopEndsTheBatchBetweenFilesAndSaysWhichKeptTheirNames)
{
    make({"a.mp3", "b.mp3", "c.mp3"});
    const RenamePlan p = plan({"a.mp3", "b.mp3", "c.mp3"}, {"x.mp3", "y.mp3", "z.mp3"});
    StopAfter progress(1);
    const auto results = p.Perform(progress);
    // The files that were not reached still get a result each, so rows and results stay in step
    // after a stop.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].result.ok());
    EXPECT_TRUE(results[1].result.text().contains("stopped"));
    EXPECT_EQ(contents(), (std::map<QString, QString>{
                              {"x.mp3", "a.mp3"}, {"b.mp3", "b.mp3"}, {"c.mp3", "c.mp3"}}));
}

TEST_F(RenamePlanTest, AnEditedNameIsCheckedWithTheWholePlan)
{
    make({"a.mp3", "b.mp3"});
    RenamePlan p = plan({"a.mp3", "b.mp3"}, {"x.mp3", "y.mp3"});
    EXPECT_EQ(p.MovingCount(), 2);
    // The edited row now clashes with row 0, and both lose their move: the count falls from 2 to
    // 0, not to 1. Giving row 1 another free name has to clear the note of row 0 too, although
    // that row was never edited.
    p.SetNewName(1, "x.mp3");
    EXPECT_EQ(p.MovingCount(), 0);
    p.SetNewName(1, "x2.mp3");
    EXPECT_EQ(p.MovingCount(), 2);
}

TEST_F(RenamePlanTest, NamesFromTagsAndAFileThatCannotBeRead)
{
    ASSERT_TRUE(writeFile(path("one.mp3"), cat({tagV23({frameV23("TPE1", textBody("A")),
                                                         frameV23("TIT2", textBody("B"))}),
                                                 frames(StreamSpec{})})));
    RenameOptions options;
    options.format.rows = {{"Artist", "", ""}, {"Title", " - ", ""}};
    // The second list gives each file the caller's own row number, 4 for one.mp3 and 9 for
    // gone.mp3. gone.mp3 is never created, so its tags can't be read; it still gets a step, with
    // the reason in its problem text.
    const RenamePlan p = RenamePlan::Plan({path("one.mp3"), path("gone.mp3")}, {4, 9}, options);
    ASSERT_EQ(p.steps().size(), 2u);
    EXPECT_EQ(p.steps()[0].newName, "A - B.mp3");
    EXPECT_EQ(p.steps()[0].row, 4);
    EXPECT_EQ(int(p.steps()[1].note), int(Note::Unreadable));
    EXPECT_FALSE(p.steps()[1].problem.isEmpty());
}

} // namespace
