/*
 * Checks our ID3v1 code against mutagen in both directions. In one test our record is appended to
 * an MP3 and a Python script prints what mutagen finds as JSON; in the other mutagen writes the
 * tag and TID31Object reads it. Without a Python that has mutagen the tests fail and are not
 * skipped. The files written to are in a temporary directory, so the test data stays as it is.
 */
#include "tags/id3v1/id3v1_object.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "support/peer_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Tags we write, read back by mutagen's ID3v1 reader.
namespace {

// Mutagen presents ID3v1 fields under ID3v2 frame names. An absent field is printed as null, which
// Qt's toString() turns into an empty string, so the comparison shows it as a mismatch.
const char* const kScript = R"(
import json, sys
from mutagen.id3 import ID3
t = ID3(sys.argv[1])
def text(frame):
    return str(t[frame]) if frame in t else None
print(json.dumps({"title": text("TIT2"), "artist": text("TPE1"), "album": text("TALB"),
                  "year": text("TDRC"), "track": text("TRCK"), "genre": text("TCON"),
                  "comment": str(t.getall("COMM")[0]) if t.getall("COMM") else None}))
)";

} // namespace

TEST(ID3v1Peers, MutagenReadsTheTagsWeWrite)
{
    const QString python = pythonWithMutagen();
    ASSERT_FALSE(python.isEmpty()) << "python3 with mutagen is needed (python3-mutagen)";

    QFile audio(QString(ORVANE_TEST_DATA) + "/mpeg/cbr128_plain.mp3");
    ASSERT_TRUE(audio.open(QIODevice::ReadOnly));
    const QByteArray audioBytes = audio.readAll();

    TID31Object tag;
    tag.SetTitle("Déjà Vu – Live"); // the dash is outside Latin-1
    tag.SetArtist("Ångström Ensemble");
    tag.SetAlbum("An album title much longer than thirty bytes");
    tag.SetComment("Grüße");
    tag.SetYear(1998);
    tag.SetTrack(12);
    tag.SetGenre(147);
    const ByteVector record = tag.Render();

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("tagged.mp3");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(audioBytes);
    // The record must be the last 128 bytes of the file, because that is where readers look for
    // it.
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<qint64>(record.size()));
    // Closing flushes the buffered bytes; the script would otherwise see a shorter file.
    out.close();

    QProcess process;
    process.start(python, {"-c", kScript, path});
    // This is false both when Python cannot be started and when it runs longer than 30 seconds.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonObject read = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

    EXPECT_EQ(read["title"].toString().toStdString(), "Déjà Vu ? Live");
    EXPECT_EQ(read["artist"].toString().toStdString(), "Ångström Ensemble");
    // Exactly 30 bytes remain of the longer title, the width of the field.
    EXPECT_EQ(read["album"].toString().toStdString(), "An album title much longer tha");
    EXPECT_EQ(read["comment"].toString().toStdString(), "Grüße");
    EXPECT_EQ(read["year"].toString().toStdString(), "1998");
    EXPECT_EQ(read["track"].toString().toStdString(), "12");
    EXPECT_EQ(read["genre"].toString().toStdString(), "Synthpop");
}

TEST(ID3v1Peers, WeReadTheTagsMutagenWrites)
{
    const QString python = pythonWithMutagen();
    ASSERT_FALSE(python.isEmpty()) << "python3 with mutagen is needed (python3-mutagen)";

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("peer.mp3");
    ASSERT_TRUE(QFile::copy(QString(ORVANE_TEST_DATA) + "/mpeg/cbr128_plain.mp3", path));
    // QFile::copy takes the permissions along, so a read-only source would keep mutagen from
    // saving.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    // The argument v1=2 makes mutagen create an ID3v1 tag where there is none; its default only
    // updates an existing one.
    const char* const script = R"(
import sys
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TDRC, TRCK, TCON
t = ID3()
t.add(TIT2(encoding=3, text="Café au lait"))
t.add(TPE1(encoding=3, text="Peer Artist"))
t.add(TALB(encoding=3, text="Peer Album"))
t.add(TDRC(encoding=3, text="2004"))
t.add(TRCK(encoding=3, text="5/9"))
t.add(TCON(encoding=3, text="Jazz"))
t.save(sys.argv[1], v1=2)
)";
    QProcess process;
    process.start(python, {"-c", script, path});
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    std::FILE* f = std::fopen(path.toLocal8Bit().constData(), "rb");
    ASSERT_NE(f, nullptr);
    TID31Object tag;
    const bool detected = tag.Detect(f);
    // Detect finds the offset that Read needs, so Read is skipped when nothing was found. The
    // result is checked after fclose, so a failure does not leave the file open.
    const bool read = detected && tag.Read(f, tag.Offset());
    std::fclose(f);
    ASSERT_TRUE(read) << tag.ErrorText();
    EXPECT_EQ(tag.Title(), "Café au lait");
    EXPECT_EQ(tag.Artist(), "Peer Artist");
    EXPECT_EQ(tag.Album(), "Peer Album");
    EXPECT_EQ(tag.Year(), "2004");
    // ID3v1 has one byte for the track, so the total of "5/9" is lost.
    EXPECT_EQ(tag.TrackText(), "5");
    EXPECT_EQ(tag.GenreName(), "Jazz");
}
