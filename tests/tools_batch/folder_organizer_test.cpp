/*
 * Tests how the folder organizer turns tags into folder names and how it copies or moves files
 * into those folders. The first test needs no files: it fills a TMP3Object and asks for the name
 * of one level. The others write small MP3 files into a source folder, make a plan with Plan and
 * carry it out with Perform, then compare the results with what is on disk. Between them they hold
 * the organizer to two rules: an existing file is not overwritten, and a failed move leaves the
 * original where it was.
 */
#include "base/files/local_path.h"
#include "batch_fixtures.h"
#include "tags/mp3/mp3_object.h"
#include "tools/folder_organizer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace batchfixtures;

namespace {

// The cases below fill this by position, so the order of the members matters: {"", "", "", "1999"}
// sets v1year and nothing else. The default values allow the trailing members to be left out.
struct Tags {
    std::string artist = {}, album = {}, year = {}, v1year = {}, mood = {}, bpm = {};
};

// Writes only the texts that are not empty, so an empty member means a missing frame and not an
// empty one.
void fill(TMP3Object& m, const Tags& t)
{
    const std::pair<const char*, std::string> frames[] = {
        {"TPE1", t.artist}, {"TALB", t.album}, {"TMOO", t.mood}, {"TBPM", t.bpm}};
    for (const auto& [id, text] : frames)
        if (!text.empty())
            m.SetFrameText(id, text);
    if (!t.year.empty())
        m.SetRecordingYear(t.year);
    // With only v1year given, the ID3v2 tag is marked absent, so the year can come from ID3v1
    // alone.
    m.ID3v2().SetPresent(!t.artist.empty() || !t.album.empty() || !t.year.empty() ||
                         !t.mood.empty() || !t.bpm.empty());
    if (!t.v1year.empty()) {
        // std::stoi throws on text that does not start with a number, so v1year must be numeric or
        // empty.
        m.SetV1Year(std::stoi(t.v1year));
        m.ID3v1().SetPresent(true);
    }
}

TEST(FolderOrganizerTest, LevelNamesStayOneFolderBelowTheirParent)
{
    // Longer than the 255 bytes that common file systems allow for one name.
    const std::string longName(300, 'x');
    const struct {
        const char* name;
        Tags tags;
        QString field;
        bool ignoreIllegal;
        QString undefinedName;
        QString expected;
    } cases[] = {
        {"illegal characters replaced", {"AC/DC"}, "Artist", false, "_undefined", "AC_DC"},
        {"illegal characters dropped", {"AC/DC"}, "Artist", true, "_undefined", "ACDC"},
        {"empty album", {"AC/DC"}, "Album", false, "_undefined", "_undefined (Album)"},
        {"year from ID3v1", {"", "", "", "1999"}, "Release Year", false, "_undefined", "1999"},
        {"no year", {"A"}, "Release Year", false, "_undefined", "_undefined (Year)"},
        {"mood", {"A", "", "", "", "Calm: *very*"}, "Mood", false, "-", "Calm_ _very_"},
        {"dot dot", {".."}, "Artist", false, "_undefined", "_undefined (Artist)"},
        {"dot", {"."}, "Artist", false, "none", "none (Artist)"},
        {"slashes dropped leave dots", {"../"}, "Artist", true, "_undefined",
         "_undefined (Artist)"},
        {"name too long", {longName}, "Artist", false, "_undefined", "_undefined (Artist)"},
        {"a year with a slash is not cleaned, so not used", {"A", "", "1999/2000"},
         "Release Year", false, "_undefined", "_undefined (Year)"},
        {"an undefined name with a slash is cleaned", {"A"}, "Album", false, "../up",
         ".._up (Album)"},
        {"blanks around a value", {"  Band  "}, "Artist", false, "_undefined", "Band"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMP3Object m;
        fill(m, c.tags);
        FolderOrganizerOptions o;
        o.undefinedName = c.undefinedName;
        o.illegal.ignore = c.ignoreIllegal;
        EXPECT_EQ(FolderLevelName(m, c.field, o), c.expected);
    }
    // Names are matched without regard to case, with a hyphen accepted for the blank and "year" as
    // a short form. An unknown field gives an empty string.
    EXPECT_EQ(OrganizerFieldByName("year"), "Release Year");
    EXPECT_EQ(OrganizerFieldByName("release-year"), "Release Year");
    EXPECT_EQ(OrganizerFieldByName("BPM"), "BPM");
    EXPECT_EQ(OrganizerFieldByName("title"), "");
}

class OrganizeFilesTest : public ::testing::Test
{
protected:
    // Returns the path of a new file in the source folder, with the given tags in front of the
    // default frame chain.
    QString song(const QString& name, const std::string& artist, const std::string& album)
    {
        std::initializer_list<ByteVector> frames23 = {};
        (void)frames23;
        ByteVector tag = tagV23({frameV23("TPE1", textBody(artist)),
                                 frameV23("TALB", textBody(album))});
        // An empty album leaves the TALB frame out altogether, which tests the missing tag and not
        // an empty text.
        if (album.empty())
            tag = tagV23({frameV23("TPE1", textBody(artist))});
        const QString path = source.path() + "/" + name;
        EXPECT_TRUE(writeFile(path, cat({tag, frames(StreamSpec{})})));
        return path;
    }
    FolderOrganizerOptions options(FolderOrganizerOptions::Method method)
    {
        FolderOrganizerOptions o;
        // Two levels, so a song by Band from Record belongs in Band/Record below the destination.
        o.levels = {"Artist", "Album"};
        o.destination = dest.path();
        o.method = method;
        return o;
    }
    QTemporaryDir source, dest;
};

TEST_F(OrganizeFilesTest, CopyAndMoveIntoTagFoldersWithRowsFollowingMovedFiles)
{
    const QString a = song("a.mp3", "AC/DC", "");
    const QString b = song("b.mp3", "Band", "Record");
    // Read before anything runs, so that both the copy and the original can be compared with the
    // first state.
    const ByteVector aBytes = readFile(a);
    SilentProgress progress;
    auto copied = FolderOrganizer::Plan({a}, {0}, options(FolderOrganizerOptions::Method::Copy), {})
                      .Perform(progress);
    ASSERT_TRUE(copied[0].result.ok()) << copied[0].result.text().toStdString();
    const QString aTarget = dest.path() + "/AC_DC/_undefined (Album)/a.mp3";
    EXPECT_EQ(readFile(aTarget), aBytes);
    EXPECT_EQ(readFile(a), aBytes); // a copy leaves the original

    QList<QPair<int, QString>> rows;
    // The second list gives the row of each file. The number 7 differs from the file's index 0,
    // which shows that the callback gets the caller's row back. The folder it receives ends in a
    // slash.
    auto moved = FolderOrganizer::Plan({b}, {7}, options(FolderOrganizerOptions::Method::Move), {})
                     .Perform(progress, [&](int row, const QString& folder) {
                         rows.append({row, folder});
                     });
    ASSERT_TRUE(moved[0].result.ok());
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(QFile::exists(dest.path() + "/Band/Record/b.mp3"));
    EXPECT_EQ(rows, (QList<QPair<int, QString>>{{7, dest.path() + "/Band/Record/"}}));
}

TEST_F(OrganizeFilesTest, NothingIsEverOverwritten)
{
    const QString a = song("a.mp3", "Band", "Record");
    const QString b = song("b.mp3", "Band", "Record");
    QDir().mkpath(source.path() + "/other");
    const QString c = source.path() + "/other/a.mp3"; // same name, same tags as a
    // The copy has the same name and tags as a, so both files aim at the same target even though
    // they lie in different folders.
    ASSERT_TRUE(QFile::copy(a, c));
    QDir().mkpath(dest.path() + "/Band/Record");
    const QString existing = dest.path() + "/Band/Record/b.mp3";
    ASSERT_TRUE(writeFile(existing, junk(100)));

    for (auto method : {FolderOrganizerOptions::Method::Copy, FolderOrganizerOptions::Method::Move}) {
        // The copy round leaves its a.mp3 in the destination. Without this line the move round
        // would find the target of a occupied as well.
        QFile::remove(dest.path() + "/Band/Record/a.mp3");
        QList<int> movedRows;
        const FolderOrganizer plan = FolderOrganizer::Plan({a, b, c}, {0, 1, 2}, options(method), {});
        // The plan knows beforehand: b's target exists, c's is taken by a.
        EXPECT_EQ(plan.steps()[1].note, FolderOrganizer::Step::Note::Taken);
        EXPECT_EQ(plan.steps()[2].note, FolderOrganizer::Step::Note::Taken);
        SilentProgress progress;
        const auto results =
            plan.Perform(progress, [&](int row, const QString&) { movedRows.append(row); });
        // One result for each file, refused ones included, in the order in which the files were
        // given.
        ASSERT_EQ(results.size(), 3u);
        EXPECT_TRUE(results[0].result.ok());
        EXPECT_FALSE(results[1].result.ok());
        EXPECT_TRUE(results[1].result.text().contains("exists already"));
        EXPECT_FALSE(results[2].result.ok());
        EXPECT_EQ(readFile(existing), junk(100));
        EXPECT_TRUE(QFile::exists(b));
        EXPECT_TRUE(QFile::exists(c));
        // Rows are reported only for files that really moved: none for a copy, and just row 0
        // here, since b and c were refused.
        EXPECT_EQ(movedRows, method == FolderOrganizerOptions::Method::Move ? QList<int>{0}
                                                                            : QList<int>{});
        if (method == FolderOrganizerOptions::Method::Move) {
            // Puts a back in the source folder, so that any round after a move would find it
            // there.
            ASSERT_TRUE(QFile::rename(dest.path() + "/Band/Record/a.mp3", a));
        }
    }
}

TEST_F(OrganizeFilesTest, AMissingDestinationOrAFolderThatCannotBeMadeIsReported)
{
    const QString a = song("a.mp3", "Band", "Record");
    FolderOrganizerOptions o = options(FolderOrganizerOptions::Method::Move);
    o.destination = dest.path() + "/gone";
    SilentProgress progress;
    const FolderOrganizer plan = FolderOrganizer::Plan({a}, {0}, o, {});
    // The plan reports the missing destination before anything is carried out. Perform then fails
    // for the file and does not create the folder to get round it.
    EXPECT_FALSE(plan.destinationProblem().isEmpty());
    EXPECT_FALSE(plan.Perform(progress)[0].result.ok());
    EXPECT_TRUE(QFile::exists(a));

    // A file where the artist folder should be.
    ASSERT_TRUE(writeFile(dest.path() + "/Band", junk(10)));
    const auto results = FolderOrganizer::Plan({a}, {0}, options(FolderOrganizerOptions::Method::Move), {})
                             .Perform(progress);
    // The message names the first folder that could not be made, the artist level, and not the
    // full target path.
    EXPECT_EQ(results[0].result.text().toStdString(),
              ("Unable to create the dir: " + dest.path() + "/Band/").toStdString());
    EXPECT_TRUE(QFile::exists(a));
}

TEST_F(OrganizeFilesTest, AMoveToAnotherFileSystemCopiesWholeBeforeTheOriginalGoes)
{
    // This folder lies in memory on Linux and is usually a file system of its own. The device
    // numbers decide whether that holds, since only a move between two devices rules out a plain
    // rename; otherwise the test is skipped.
    QTemporaryDir other("/dev/shm/orvane-organize-XXXXXX");
    struct stat here {}, there {};
    if (!other.isValid() || ::stat(LocalPath(source.path()).c_str(), &here) != 0 ||
        ::stat(LocalPath(other.path()).c_str(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    const QString a = song("a.mp3", "Band", "Record");
    // A mode that new files seldom get by default, so finding 0640 on the target shows that the
    // permissions were carried over.
    ASSERT_EQ(::chmod(LocalPath(a).c_str(), 0640), 0);
    const ByteVector bytes = readFile(a);
    FolderOrganizerOptions o = options(FolderOrganizerOptions::Method::Move);
    o.destination = other.path();
    SilentProgress progress;
    QList<int> rows;
    const auto results = FolderOrganizer::Plan({a}, {3}, o, {}).Perform(
        progress, [&](int row, const QString&) { rows.append(row); });
    ASSERT_TRUE(results[0].result.ok()) << results[0].result.text().toStdString();
    const QString target = other.path() + "/Band/Record/a.mp3";
    EXPECT_EQ(readFile(target), bytes);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(rows, QList<int>{3});
    struct stat st {};
    ASSERT_EQ(::stat(LocalPath(target).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Hidden entries are listed too, so a temporary file left over from the copying would make
    // this fail.
    EXPECT_EQ(QDir(other.path() + "/Band/Record").entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::NoDotAndDotDot),
              QStringList{"a.mp3"});
}

} // namespace
