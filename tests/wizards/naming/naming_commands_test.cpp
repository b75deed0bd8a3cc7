/*
 * Runs the rename and fn2tag commands through runCli on a folder with two small tagged MP3 files,
 * built anew for each test. Exit codes and messages are checked first, then the effect on disk: a
 * hash snapshot of the folder from before a run is compared with one from after it, or the tags
 * are loaded again with TMP3Object. A snapshot has to be taken after the last setup step, since
 * anything added later would count as a change. In these tests exit code 2 stands for a command
 * line that is refused, and 1 for a run that could not do everything it was asked.
 */
#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"
#include "tools_batch/batch_fixtures.h"
#include "wizards/naming/rename_template.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;

namespace {

// Every file of a folder by name with the hash of its bytes.
std::map<QString, QByteArray> snapshot(const QString& folder)
{
    std::map<QString, QByteArray> out;
    // Hidden files are listed too, so a dot file left behind by a command would make the
    // comparison fail.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        const ByteVector b = readFile(folder + "/" + name);
        out[name] = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())),
            QCryptographicHash::Sha256);
    }
    return out;
}

class NamingCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The composer is in no pattern used here; it shows later that a frame outside the pattern
        // survives.
        add("one.mp3", {frameV23("TPE1", textBody("Band")), frameV23("TIT2", textBody("First")),
                        frameV23("TRCK", textBody("1/2")), frameV23("TCOM", textBody("Comp"))});
        // "/" and "?" in the title test how characters unfit for a file name are replaced.
        add("two.mp3", {frameV23("TPE1", textBody("Band")), frameV23("TIT2", textBody("AC/DC?")),
                        frameV23("TRCK", textBody("2/2"))});
    }
    void add(const QString& name, std::initializer_list<ByteVector> frameList)
    {
        // ASSERT_TRUE returns from add() only, so a failed write is recorded but does not by
        // itself end the calling function.
        ASSERT_TRUE(writeFile(path(name), cat({tagV23(frameList, 64), frames(StreamSpec{})})));
    }
    QString path(const QString& name) const { return dir.path() + "/" + name; }
    QTemporaryDir dir;
};

TEST_F(NamingCommandsTest, RenamePreviewPrintsThePlanAndChangesNothing)
{
    const auto before = snapshot(dir.path());
    const CliRun text = runCli({"rename", "--pattern", "%CurrentTrack% - %Artist% - %Title%",
                                "--pad", "--preview", path("one.mp3"), path("two.mp3")});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    // The number is the part of TRCK before the slash, padded by --pad: "1/2" gives "01". Each
    // unfit character becomes one underscore, so "AC/DC?" turns into "AC_DC_". The extension is
    // kept without being named in the pattern.
    EXPECT_EQ(text.out, path("one.mp3") + " -> 01 - Band - First.mp3\n" + path("two.mp3") +
                            " -> 02 - Band - AC_DC_.mp3\n");
    const CliRun json = runCli({"rename", "--pattern", "%Title%", "--preview", "--json",
                                path("one.mp3"), path("two.mp3")});
    // One object per file, in the order of the arguments. "newName" is the bare name and "target"
    // the full path.
    const QJsonArray steps = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].toObject()["newName"].toString(), "First.mp3");
    EXPECT_EQ(steps[1].toObject()["target"].toString(), path("AC_DC_.mp3"));
    EXPECT_EQ(steps[1].toObject()["action"].toString(), "rename");
    // One snapshot covers both previews, the plain one and the JSON one.
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(NamingCommandsTest, RenameWithATemplateFileMovesOnlyTheNames)
{
    TRenameTemplate format;
    // Each row holds a field, its prefix and its suffix, so "Band" and "First" join to "Band -
    // First".
    format.rows = {{"Artist", "", ""}, {"Title", " - ", ""}};
    const QString templateFile = dir.path() + "/names.hrw";
    ASSERT_TRUE(WriteRenameTemplate(templateFile, format));
    // Taken after the template is written: names.hrw lies in the same folder and has to be in both
    // maps.
    auto before = snapshot(dir.path());
    const CliRun run = runCli({"rename", "--template", templateFile, path("one.mp3"), path("two.mp3")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The hashes move to the new names unchanged, which shows that renaming does not touch the
    // content of the files.
    auto expected = before;
    expected["Band - First.mp3"] = before["one.mp3"];
    expected["Band - AC_DC_.mp3"] = before["two.mp3"];
    expected.erase("one.mp3");
    expected.erase("two.mp3");
    EXPECT_EQ(snapshot(dir.path()), expected);
}

TEST_F(NamingCommandsTest, RenameReportsTheFilesItSkips)
{
    // Occupies the name that one.mp3, titled "First", would get in the second run below.
    ASSERT_TRUE(writeFile(path("First.mp3"), junk(5)));
    const auto before = snapshot(dir.path());
    // Both files would be "Band"; a third is refused as its name is taken.
    const CliRun run = runCli({"rename", "--pattern", "%Artist%", path("one.mp3"), path("two.mp3")});
    EXPECT_EQ(run.exitCode, 1);
    // Both files are refused and named in the output; neither gets the name by being first.
    EXPECT_EQ(run.err.count("would get the name Band.mp3"), 2) << run.err.toStdString();
    const CliRun taken = runCli({"rename", "--pattern", "%Title%", path("one.mp3")});
    EXPECT_EQ(taken.exitCode, 1);
    EXPECT_TRUE(taken.err.contains("exists already")) << taken.err.toStdString();
    EXPECT_EQ(snapshot(dir.path()), before);
}

TEST_F(NamingCommandsTest, BadArgumentsAreRefusedWithAReason)
{
    // Mistakes in the arguments end with 2, while a template that can't be found or read ends with
    // 1. The test creates no a.mp3, so the expected message has to come from the arguments or the
    // template and not from the audio file.
    const struct {
        QStringList args;
        const char* message;
        int exitCode;
    } cases[] = {
        {{"rename", "a.mp3"}, "either --template or --pattern", 2},
        {{"rename", "--pattern", "x", "--template", "y.hrw", "a.mp3"}, "either --template or --pattern", 2},
        {{"rename", "--pattern", "%Title%"}, "at least one file", 2},
        {{"rename", "--pattern"}, "needs a value", 2},
        {{"rename", "--pattern", "x", "--bogus", "a.mp3"}, "unknown option --bogus", 2},
        {{"rename", "--template", "/no/such.hrw", "a.mp3"}, "Cannot read the template", 1},
        {{"fn2tag", "a.mp3"}, "either --template or --pattern", 2},
        {{"fn2tag", "--pattern", "%00"}, "at least one file", 2},
        {{"fn2tag", "--pattern", "%00", "--no-v1", "--no-v2", "a.mp3"}, "nothing to write", 2},
        {{"fn2tag", "--template", "Missing", "a.mp3"}, "FN2TWiz/Missing not found!", 1},
    };
    for (const auto& c : cases) {
        // Puts the arguments of the failing case into the test output, since all cases share the
        // same checks.
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliRun run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    const QString bad = dir.path() + "/bad.hrw";
    // This template can be read but is no valid one, so the message differs from that for
    // /no/such.hrw above.
    ASSERT_TRUE(writeFile(bad, ByteVector{'[', 'x', ']'}));
    const CliRun run = runCli({"rename", "--template", bad, path("one.mp3")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("The template file you selected is not valid.")) << run.err.toStdString();
}

TEST_F(NamingCommandsTest, Fn2tagPreviewChangesNothingAndTheRunWritesOnlyTheParsedFields)
{
    // one.mp3 gets a name that fits the pattern and brings along its TRCK "1/2" and composer,
    // which are checked after the run.
    ASSERT_TRUE(QFile::rename(path("one.mp3"), path("07. Sänger - Das Lied.mp3")));
    ASSERT_TRUE(QFile::rename(path("two.mp3"), path("not numbered.mp3")));
    const QString named = path("07. Sänger - Das Lied.mp3");
    const auto before = snapshot(dir.path());
    const CliRun preview = runCli({"fn2tag", "--pattern", "%09. %00 - %01", "--preview", "--json",
                                   named, path("not numbered.mp3")});
    // A name that does not fit the pattern is no error in a preview; the real run below returns 1
    // for the same two files.
    EXPECT_EQ(preview.exitCode, 0) << preview.err.toStdString();
    const QJsonArray steps = QJsonDocument::fromJson(preview.out.toUtf8()).array();
    ASSERT_EQ(steps.size(), 2);
    const QJsonObject fields = steps[0].toObject()["fields"].toObject();
    EXPECT_EQ(fields["Artist/Group"].toString(), "Sänger");
    EXPECT_EQ(fields["Title"].toString(), "Das Lied");
    // The preview shows the text as it stands in the name. Once written, it is read back as the
    // number 7.
    EXPECT_EQ(fields["Current Track"].toString(), "07");
    EXPECT_FALSE(steps[1].toObject()["matched"].toBool());
    EXPECT_EQ(snapshot(dir.path()), before);

    const CliRun run = runCli({"fn2tag", "--pattern", "%09. %00 - %01", named, path("not numbered.mp3")});
    // The file that does not match makes the exit code 1, yet the other file is still written, as
    // the checks below show.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("Format not valid")) << run.err.toStdString();
    EXPECT_EQ(snapshot(dir.path())["not numbered.mp3"], before.at("not numbered.mp3"));
    TMP3Object m{TMP3Options{}};
    ASSERT_TRUE(m.LoadFromFile(LocalPath(named), false));
    EXPECT_EQ(m.GetArtist(), "Sänger");
    EXPECT_EQ(m.GetTitle(), "Das Lied");
    EXPECT_EQ(m.TrackNo(), 7);
    EXPECT_EQ(m.TrackOf(), 2); // the file's own total stays
    EXPECT_EQ(m.GetFrameText("TCOM"), "Comp");
    // The command ran without --no-v1, so the ID3v1 tag has to carry the new artist as well.
    EXPECT_EQ(m.GetV1Artist(), "Sänger");
}

TEST_F(NamingCommandsTest, Fn2tagTakesAStoredTemplateAndCountsTheFilesForAMissingTotal)
{
    // Passed to runCli as the home folder, so the template is looked up below this folder and not
    // in the user's own data.
    QTemporaryDir home;
    QDir().mkpath(home.path() + "/data/Templates/FN2TWiz");
    QFile t(home.path() + "/data/Templates/FN2TWiz/Track - Title");
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    // Only the first line is the format, and its CR must not become part of it. A second line that
    // was taken in would keep the names from matching.
    t.write("%09 - %01\r\nsecond line is no part of the format\r\n");
    t.close();
    // Neither new file has a TRCK frame, so there is no total to keep.
    add("3 - Three.mp3", {frameV23("TIT2", textBody("old"))});
    add("4 - Four.mp3", {frameV23("TIT2", textBody("old"))});
    const CliRun run = runCli({"fn2tag", "--template", "Track - Title", path("3 - Three.mp3"),
                               path("4 - Four.mp3")},
                              home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    TMP3Object m{TMP3Options{}};
    ASSERT_TRUE(m.LoadFromFile(LocalPath(path("4 - Four.mp3")), false));
    EXPECT_EQ(m.GetTitle(), "Four");
    EXPECT_EQ(m.TrackNo(), 4);
    // The total is the number of files given to the command. The folder holds four MP3 files by
    // now, so counting those would give 4.
    EXPECT_EQ(m.TrackOf(), 2);
}

} // namespace
