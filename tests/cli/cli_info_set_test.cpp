/*
 * Drives the set and info commands as separate processes and checks their exit codes, JSON, text
 * listing and error messages. Each test makes a scratch home and passes it to its runs, so nothing
 * is shared between tests. Files to be changed are copies or new files inside that home. State
 * passes from one run to the next through the tagged file itself.
 */
#include "cli_helpers.h"
#include "support/test_home.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kFixture = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

} // namespace

TEST(CliInfoSet, SetThenInfoShowsTheNewValuesAndOnlyChosenTags)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "a.mp3";
    ASSERT_TRUE(QFile::copy(kFixture, file));
    // With --no-v1 the file gets an ID3v2 tag alone, which info later shows as tags "2" and a null
    // id3v1.
    ASSERT_EQ(runCli({"set", "--no-v1", file, "--title", "T", "--frame", "WOAR=http://x.org/",
                      "--genre", "Chiptune"},
                     home.path())
                  .exitCode,
              0);
    auto r = runCli({"info", "--json", file}, home.path());
    ASSERT_EQ(r.exitCode, 0);
    QJsonObject o = QJsonDocument::fromJson(r.out).array()[0].toObject();
    EXPECT_EQ(o["tags"].toString(), "2");
    EXPECT_EQ(o["title"].toString(), "T");
    EXPECT_EQ(o["genre"].toString(), "Chiptune");
    EXPECT_TRUE(o["id3v1"].isNull());
    EXPECT_TRUE(o["lyrics3"].isNull());
    QStringList ids;
    for (const auto& f : o["id3v2"].toObject()["frames"].toArray())
        ids.append(f.toObject()["id"].toString());
    EXPECT_TRUE(ids.contains("WOAR"));

    // This run leaves out --no-v1 and sets an ID3v1 field, so tags goes from "2" to "21". Rock
    // goes into the ID3v1 tag, apart from the Chiptune set earlier.
    ASSERT_EQ(runCli({"set", file, "--remove", "WOAR", "--v1", "genre=Rock"}, home.path()).exitCode,
              0);
    o = QJsonDocument::fromJson(runCli({"info", "--json", file}, home.path()).out)
            .array()[0]
            .toObject();
    EXPECT_EQ(o["tags"].toString(), "21");
    EXPECT_EQ(o["id3v1"].toObject()["genre"].toString(), "Rock");
    for (const auto& f : o["id3v2"].toObject()["frames"].toArray())
        EXPECT_NE(f.toObject()["id"].toString(), "WOAR");
    // The cache files are gone once the tags are written.
    EXPECT_TRUE(QDir(home.path() + "data/tagcache").entryList(QDir::Files).isEmpty());
}

TEST(CliInfoSet, TextListingShowsTheValuesOfCounterRatingAndOwnershipFrames)
{
    ScopedOrvaneHome home;
    // Builds an ID3v2.3 frame: a four-letter id, the body size as four plain big-endian bytes, two
    // zero flag bytes, then the body. A 9-byte body gives the size bytes 00 00 00 09.
    const auto frame = [](const char* id, const QByteArray& body) {
        QByteArray bytes(id, 4);
        for (int shift : {24, 16, 8, 0})
            bytes.append(char((body.size() >> shift) & 0xff));
        return bytes + QByteArray(2, '\0') + body;
    };
    // The lengths are spelled out because the bodies hold zero bytes, which would otherwise end
    // the text early. In POPM 0xc4 is the rating 196, and 0x2a in PCNT is 42. OWNE counts 1 + 7 +
    // 1 + 8 + 4 = 21 bytes. Its literal is split before the date, because \0 followed by 20 would
    // be read as one octal escape.
    const QByteArray frames =
        frame("POPM", QByteArray("a@b\0\xc4\0\0\0\x07", 9)) +
        frame("PCNT", QByteArray("\0\0\0\x2a", 4)) +
        frame("OWNE", QByteArray("\0EUR9.99\0" "20240131" "Shop", 21));
    QByteArray tag("ID3\x03\0\0", 6);
    // The tag size, unlike the frame sizes, keeps seven bits per byte. The frames take 19 + 14 +
    // 31 = 64 bytes, so the size bytes are 00 00 00 40.
    for (int shift : {21, 14, 7, 0})
        tag.append(char((frames.size() >> shift) & 0x7f));
    QFile fixture(kFixture);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString file = home.path() + "a.mp3";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(tag + frames + fixture.readAll());
    out.close();

    const auto r = runCli({"info", file}, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString listing = QString::fromUtf8(r.out);
    // The line ends right after the rating, so the POPM counter of 7 must not follow it.
    EXPECT_TRUE(listing.contains("    POPM: a@b, rating 196\n")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("    PCNT: 42\n")) << listing.toStdString();
    EXPECT_TRUE(listing.contains("    OWNE: EUR9.99, 20240131, Shop\n")) << listing.toStdString();
}

TEST(CliInfoSet, BadInputIsRefusedWithAMessage)
{
    ScopedOrvaneHome home;
    const QString file = home.path() + "a.mp3";
    ASSERT_TRUE(QFile::copy(kFixture, file));
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each row holds the arguments of one run and a piece of text its error output must contain.
    // The rows cover malformed values, missing values, missing files and folders given in place of
    // files.
    const Case cases[] = {
        {{"set", file, "--track", "x"}, "--track takes N or N/M"},
        {{"set", file, "--frame", "COMM=x"}, "--frame sets text"},
        {{"set", file, "--v1", "mood=x"}, "--v1 field must be"},
        {{"set", "--title", "x"}, "set needs at least one file"},
        {{"info", home.path()}, "is a folder (use -r)"},
        {{"set", file, "--v1", "year=soon"}, "--v1 year takes a year"},
        {{"set", file, "--remove"}, "--remove needs a value"},
        {{"set", file, "--remove", "tit2 x"}, "--remove takes a frame id"},
        {{"set", home.path() + "none.mp3", "--title", "x"}, "none.mp3"},
        {{"set", home.path(), "--title", "x"}, "Is a directory"},
    };
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // All the rows work on the same file, so one comparison after the loop shows that no refused
    // run changed it.
    const QByteArray bytes = original.readAll();
    for (const auto& c : cases) {
        auto r = runCli(c.args, home.path());
        EXPECT_NE(r.exitCode, 0) << c.message;
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(c.message)) << r.err.toStdString();
    }
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(home.path() + "none.mp3"));
    // A missing file doesn't stop info: it exits with 1 but still lists both files in the order
    // given, the first with an error entry.
    auto missing = runCli({"info", "--json", home.path() + "none.mp3", file}, home.path());
    EXPECT_EQ(missing.exitCode, 1);
    QJsonArray out = QJsonDocument::fromJson(missing.out).array();
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].toObject().contains("error"));
    EXPECT_EQ(out[1].toObject()["tags"].toString(), "None");
}

TEST(CliInfoSet, FoldersAreWalkedWithR)
{
    ScopedOrvaneHome home;
    QDir().mkpath(home.path() + "m/sub");
    // The upper-case extension and the subfolder check that the walk ignores case and goes down
    // more than one level.
    ASSERT_TRUE(QFile::copy(kFixture, home.path() + "m/one.MP3"));
    ASSERT_TRUE(QFile::copy(kFixture, home.path() + "m/sub/two.mp3"));
    auto r = runCli({"info", "--json", "-r", home.path() + "m"}, home.path());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(QJsonDocument::fromJson(r.out).array().size(), 2);
}
