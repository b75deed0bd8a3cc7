/*
 * Checks orvane-cli against independent tools, in both directions. The first test writes tags with
 * set and has mutagen, a TagLib dump program, ffmpeg and mp3val read the file, comparing the audio
 * by hash as well. The second runs info over the fixtures and a file tagged by mutagen, then
 * compares the results with what mutagen reads. Text outside ASCII runs through both, so encoding
 * mistakes show up.
 */
#include "cli_helpers.h"
#include "support/test_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kFixture = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The audio between the ID3v2 tag and the trailing 128-byte ID3v1 tag.
QByteArray audioOf(const QByteArray& file)
{
    // The ID3v2 header takes 10 bytes, and bytes 6 to 9 hold the size of the rest with seven bits
    // each. Size bytes 00 00 02 01 mean 2 * 128 + 1 = 257, so the audio starts at 267. Without a
    // tag the start stays at 0. The mask also keeps a negative char from spreading its sign bits
    // into the sum.
    int tag = 0;
    if (file.startsWith("ID3"))
        tag = 10 + ((file[6] & 0x7f) << 21 | (file[7] & 0x7f) << 14 | (file[8] & 0x7f) << 7 |
                    (file[9] & 0x7f));
    int end = file.size();
    // The length check comes first so that a file shorter than 128 bytes is never searched for an
    // ID3v1 tag.
    if (file.size() >= 128 && file.mid(file.size() - 128, 3) == "TAG")
        end -= 128;
    return file.mid(tag, end - tag);
}

} // namespace

TEST(CliSetInterop, PeersReadWhatSetWritesAndTheAudioStaysIntact)
{
    // Each version gets its own home and a new copy, so the second pass doesn't start from the
    // tags of the first.
    for (const char* version : {"--v23", "--v24"}) {
        ScopedOrvaneHome home;
        const QString file = home.path() + "song.mp3";
        ASSERT_TRUE(QFile::copy(kFixture, file));
        // The whole fixture is hashed here, without audioOf. The comparison after the save
        // therefore needs a fixture that has no tags of its own.
        const QByteArray audioBefore = QCryptographicHash::hash(readFile(file),
                                                                QCryptographicHash::Sha256);
        auto r = runCli({"set", version, file, "--artist", "Björk Guðmundsdóttir", "--title",
                         "Jóga – 日本語", "--album", "Homogenic", "--track", "3/12", "--genre",
                         "Rock", "--comment", "Grüße ✓", "--year", "1997", "--frame",
                         "TPE2=Ensemble Ω"},
                        home.path());
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

        QJsonObject m = mutagenTags(file).object();
        QJsonObject frames = m["frames"].toObject();
        EXPECT_EQ(m["version"].toString(), version == QString("--v23") ? "2.3.0" : "2.4.0");
        EXPECT_EQ(frames["TPE1"].toArray()[0].toString(), "Björk Guðmundsdóttir") << version;
        EXPECT_EQ(frames["TIT2"].toArray()[0].toString(), "Jóga – 日本語") << version;
        EXPECT_EQ(frames["TALB"].toArray()[0].toString(), "Homogenic");
        EXPECT_EQ(frames["TRCK"].toArray()[0].toString(), "3/12");
        EXPECT_EQ(frames["TCON"].toArray()[0].toString(), "Rock");
        EXPECT_EQ(frames["TPE2"].toArray()[0].toString(), "Ensemble Ω");
        // Mutagen translates older frames to their ID3v2.4 names when it loads a tag, so the year
        // is found under TDRC for --v23 too.
        EXPECT_EQ(frames["TDRC"].toArray()[0].toString(), "1997");
        // Mutagen builds this key from the frame id, the description and the language; here the
        // description is empty and the language is eng.
        EXPECT_EQ(frames["COMM::eng"].toArray()[0].toString(), "Grüße ✓");

        ProcessResult taglib = runProgram(ORVANE_TAGLIB_DUMP, {file});
        QString dump = QString::fromUtf8(taglib.out);
        EXPECT_TRUE(dump.contains("TIT2\tJóga – 日本語")) << dump.toStdString();
        EXPECT_TRUE(dump.contains("TPE1\tBjörk Guðmundsdóttir"));

        const QByteArray after = readFile(file);
        EXPECT_EQ(QCryptographicHash::hash(audioOf(after), QCryptographicHash::Sha256),
                  audioBefore);
        // Decodes the file to nowhere and prints errors alone, so empty error output means ffmpeg
        // read the whole stream without complaint.
        ProcessResult decode =
            runProgram("ffmpeg", {"-v", "error", "-i", file, "-f", "null", "-"});
        EXPECT_EQ(decode.exitCode, 0);
        EXPECT_TRUE(decode.err.trimmed().isEmpty()) << decode.err.toStdString();
        // mp3val checks the frame stream and the tags' placement.
        ProcessResult check = runProgram("mp3val", {file});
        const QString report = QString::fromUtf8(check.out);
        // No option asked for ID3v1, so this also shows that set writes both tags by default.
        EXPECT_TRUE(report.contains("+ID3v1+ID3v2")) << report.toStdString();
        EXPECT_FALSE(report.contains("WARNING") || report.contains("ERROR")) << report.toStdString();
    }
}

TEST(CliSetInterop, InfoAgreesWithMutagenOnTheFixtures)
{
    QStringList files;
    for (const QString& name : QDir(ORVANE_TEST_DATA "/mpeg").entryList({"*.mp3"}))
        files.append(ORVANE_TEST_DATA "/mpeg/" + name);
    ASSERT_FALSE(files.isEmpty());
    // One tagged file with unusual frames too, written by mutagen itself.
    ScopedOrvaneHome home;
    const QString tagged = home.path() + "tagged.mp3";
    ASSERT_TRUE(QFile::copy(files[0], tagged));
    // The frames are created with three encodings, UTF-16 (1), UTF-8 (3) and Latin-1 (0), and the
    // tag is saved as ID3v2.3.
    runProgram(pythonWithMutagen(),
               {"-c",
                "import sys\nfrom mutagen.id3 import ID3, TIT2, TPE1, TALB\nt = ID3()\n"
                "t.add(TIT2(encoding=1, text=['Ça va']))\nt.add(TPE1(encoding=3, text=['Ünï']))\n"
                "t.add(TALB(encoding=0, text=['Alb']))\nt.save(sys.argv[1], v2_version=3)",
                tagged});
    files.append(tagged);

    auto r = runCli(QStringList{"info", "--json"} + files, home.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonArray info = QJsonDocument::fromJson(r.out).array();
    ASSERT_EQ(info.size(), files.size());
    for (const auto& entry : info) {
        QJsonObject ours = entry.toObject();
        // The mutagen result is looked up by the path info reports, so the check doesn't depend on
        // the order of the entries.
        QJsonObject theirs = mutagenTags(ours["file"].toString()).object();
        const QString name = ours["file"].toString();
        QJsonObject mpeg = ours["mpeg"].toObject();
        EXPECT_EQ(mpeg["samplerate"].toInt(), theirs["samplerate"].toInt()) << name.toStdString();
        double ms = mpeg["duration_ms"].toDouble();
        double theirMs = theirs["length"].toDouble() * 1000;
        // The tolerance is 200 ms or 3 percent, whichever is larger. A 3 second file gets 200 ms,
        // a 10 second file 300 ms.
        EXPECT_NEAR(ms, theirMs, std::max(200.0, theirMs * 0.03)) << name.toStdString();
        QJsonObject frames = theirs["frames"].toObject();
        // Files without a title skip the text checks. The block reads TPE1 and TALB too, so a
        // fixture with TIT2 must carry them as the tagged copy does.
        if (frames.contains("TIT2")) {
            EXPECT_EQ(ours["title"].toString(), frames["TIT2"].toArray()[0].toString());
            EXPECT_EQ(ours["artist"].toString(), frames["TPE1"].toArray()[0].toString());
            EXPECT_EQ(ours["album"].toString(), frames["TALB"].toArray()[0].toString());
            EXPECT_EQ(ours["id3v2"].toObject()["version"].toString(), theirs["version"].toString());
        }
    }
}
