/*
 * Checks makelist from template to finished list, for files on disk and for records in a
 * catalogue. The tests write a small template into a scratch home, tag copies of a fixture with
 * set, run makelist and compare the result with the expected text. The catalogue test first builds
 * a database through further commands. Refused templates and options are checked by exit code, and
 * in one case by the absence of the output file.
 */
#include "cli_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Writes the bytes as they are, with no newline translation, so the \r\n in the templates stays. A
// failed ASSERT returns from this helper alone, not from the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    in.open(QIODevice::ReadOnly);
    return in.readAll();
}

} // namespace

TEST(CliMakelist, WritesAPlainListOfAFolderAndAnHtmlPage)
{
    ScopedOrvaneHome home;
    QDir().mkpath(home.path() + "music");
    // The copies are made in the order b, a while the expected list starts with a, so the list
    // doesn't follow the order of creation.
    for (const char* name : {"b.mp3", "a.mp3"}) {
        const QString file = home.path() + "music/" + name;
        ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", file));
        // QFile::copy takes over the fixture's permissions, so a read-only fixture would give a
        // copy that set can't write to.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        // name[0] gives each file its own artist, Artist a for a.mp3, which ties every row of the
        // list to its file.
        ASSERT_EQ(runCli({"set", file, "--artist", QString("Artist ") + name[0]}, home.path())
                      .exitCode,
                  0);
    }
    writeFile(home.path() + "t.hmt", "[OrvanePlainTextTemplate]\r\n[DocHead]\r\nSongs\r\n"
                                     "[DocRows]\r\nValue=Filename\r\nValue=Artist\r\nPrefix=: \r\n"
                                     "[Exclude=Yes]\r\n");
    const ProcessResult plain = runCli({"makelist", "--template", home.path() + "t.hmt", "--out",
                                        home.path() + "list.txt", "-r", home.path() + "music"},
                                       home.path());
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    // The whole output is compared byte for byte. The heading Songs comes first, then the rows,
    // where the prefix ": " joins the file name and the artist, and an empty line ends the list.
    EXPECT_EQ(readFile(home.path() + "list.txt"),
              "Songs\r\na.mp3: Artist a\r\nb.mp3: Artist b\r\n\r\n");

    writeFile(home.path() + "t.hmh", "[OrvaneHTMLTemplate]\r\n[DocRows]\r\nValue=Artist\r\n");
    // This run names a single file, so it needs no -r.
    const ProcessResult html =
        runCli({"makelist", "--template", home.path() + "t.hmh", "--out",
                home.path() + "list.html", home.path() + "music/a.mp3"},
               home.path());
    ASSERT_EQ(html.exitCode, 0) << html.err.toStdString();
    EXPECT_TRUE(readFile(home.path() + "list.html").contains("<TD class=\"\">Artist a</TD>"));
}

TEST(CliMakelist, BadTemplatesAndOptionsAreRefusedWithoutWriting)
{
    ScopedOrvaneHome home;
    writeFile(home.path() + "bad.hmt", "not a template\r\n");
    const ProcessResult bad = runCli({"makelist", "--template", home.path() + "bad.hmt", "--out",
                                      home.path() + "list.txt", home.path()},
                                     home.path());
    // A template that can't be used gives exit code 1, while leaving out --template below is a
    // usage error with code 2.
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains("The template file you selected is not valid."));
    EXPECT_FALSE(QFile::exists(home.path() + "list.txt"));
    EXPECT_EQ(runCli({"makelist", "--out", home.path() + "x.txt", home.path()}, home.path())
                  .exitCode,
              2);
}

TEST(CliMakelist, ListsTheRecordsOfACatalogueAlias)
{
    ScopedOrvaneHome home;
    QDir().mkpath(home.path() + "music/sub");
    const QString file = home.path() + "music/sub/a.mp3";
    ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3", file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_EQ(runCli({"set", file, "--artist", "Marta Vell", "--track", "7"}, home.path()).exitCode,
              0);
    // Each command is a process of its own, so the collection and the alias reach makelist through
    // this database file. They have to be added before the list is made.
    const QString db = home.path() + "cat.sqlite";
    ASSERT_EQ(runCli({"catalogue", "--database", db, "add-collection", "Mine"}, home.path())
                  .exitCode,
              0);
    ASSERT_EQ(runCli({"catalogue", "--database", db, "add-alias", "Mine", "Disk",
                      home.path() + "music"},
                     home.path())
                  .exitCode,
              0);
    // Every row of a catalogue list keeps its texts, the first one too.
    writeFile(home.path() + "t.dmt", "[OrvaneDBEPlainTextTemplate]\r\n[DocRows]\r\n"
                                     "Value=Track\r\nPrefix=[\r\nSuffix=] \r\n"
                                     "Value=Artist\r\nPrefix=\r\nSuffix=\r\n"
                                     "Value=Filename (Full)\r\nPrefix= (\r\nSuffix=)\r\n"
                                     "[Padding=Yes]\r\n[Exclude=Yes]\r\n");
    // For the file tagged above, the template turns track 7 into "[07] " with padding on, adds the
    // artist with an empty prefix and suffix, then puts the full path between " (" and ")".
    const ProcessResult made =
        runCli({"catalogue", "--database", db, "makelist", "--template", home.path() + "t.dmt",
                "--out", home.path() + "list.txt", "Mine", "Disk"},
               home.path());
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // The template has no heading section, and the expected list starts with an empty line.
    EXPECT_EQ(QString::fromUtf8(readFile(home.path() + "list.txt")),
              "\r\n[07] Marta Vell (" + file + ")\r\n\r\n");

    // A file template is refused for records, and an unknown alias named.
    writeFile(home.path() + "t.hmt", "[OrvanePlainTextTemplate]\r\n");
    const ProcessResult wrong =
        runCli({"catalogue", "--database", db, "makelist", "--template", home.path() + "t.hmt",
                "--out", home.path() + "x.txt", "Mine"},
               home.path());
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains("not valid"));
    // The template is the one that worked above, so the failure comes from the alias name.
    EXPECT_EQ(runCli({"catalogue", "--database", db, "makelist", "--template",
                      home.path() + "t.dmt", "--out", home.path() + "x.txt", "Mine", "Nope"},
                     home.path())
                  .exitCode,
              1);
}
