// The checker's verdicts against mp3val's on files made by lame and ffmpeg and on broken copies
// of them: truncated at several points, junk between frames, a frame with a bad header, a wrong
// Xing count, an ID3v2 tag in the middle. Every file mp3val calls clean must be clean for us,
// and the verdicts must agree file by file.
#include "support/peer_required.h"
#include "batch_fixtures.h"
#include "tools/mpeg_stream_check.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>

using namespace batchfixtures;

namespace {

bool run(const QString& program, const QStringList& args, QByteArray* out = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
        return false;
    if (out)
        *out = p.readAll();
    return p.exitCode() == 0;
}

// mp3val's warnings about damage; "No supported tags" and "Non-layer-III frame" describe what
// a file is, not what is wrong with it.
QStringList mp3valProblems(const QString& file)
{
    QByteArray out;
    run("mp3val", {file}, &out);
    QStringList problems;
    for (const QString& line : QString::fromUtf8(out).split('\n'))
        if (line.startsWith("WARNING") && !line.contains("No supported tags in the file") &&
            !line.contains("Non-layer-III frame encountered"))
            problems.append(line.mid(line.indexOf("\"", line.indexOf("\"") + 1) + 1)
                                .remove(QRegularExpression("^:? *"))
                                .trimmed());
    return problems;
}

// The offsets of the frames of a clean file, walked with our own check's rules.
std::vector<std::int64_t> offsetsOf(const ByteVector& bytes, std::int64_t start)
{
    std::vector<std::int64_t> offsets;
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int kRates[4][3] = {
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    std::int64_t at = start;
    while (at + 4 <= static_cast<std::int64_t>(bytes.size()) && bytes[at] == 0xFF) {
        const int version = (bytes[at + 1] >> 3) & 3;
        const bool mpeg1 = version == 3;
        const int kbps = kBitrates[mpeg1 ? 0 : 1][bytes[at + 2] >> 4];
        const int rate = kRates[version][(bytes[at + 2] >> 2) & 3];
        if (!kbps || !rate)
            break;
        offsets.push_back(at);
        at += (mpeg1 ? 144 : 72) * kbps * 1000 / rate + ((bytes[at + 2] >> 1) & 1);
    }
    return offsets;
}

class MpegCheckerPeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* tool : {"mp3val", "lame", "sox"})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                ORVANE_SKIP_WITHOUT_PEER(tool << " is not installed");
    }

    QString make(const QString& name, const ByteVector& bytes)
    {
        const QString path = dir.path() + "/" + name;
        EXPECT_TRUE(writeFile(path, bytes));
        files.append(path);
        return path;
    }

    // A two-second tone encoded by lame with the given options.
    ByteVector encode(const QString& name, int rate, int channels, const QStringList& options)
    {
        const QString wav = dir.path() + "/" + name + ".wav";
        const QString mp3 = dir.path() + "/" + name + ".src";
        EXPECT_TRUE(run("sox", {"-n", "-r", QString::number(rate), "-c",
                                QString::number(channels), wav, "synth", "2", "sine", "440"}));
        EXPECT_TRUE(run("lame", QStringList{"--quiet"} + options + QStringList{wav, mp3}));
        return readFile(mp3);
    }

    QTemporaryDir dir;
    QStringList files;
};

TEST_F(MpegCheckerPeerTest, VerdictsAgreeWithMp3val)
{
    const ByteVector cbr = encode("cbr", 44100, 2, {"-b", "128"});
    const ByteVector vbr = encode("vbr", 44100, 2, {"-V", "4"});
    const ByteVector mpeg2 = encode("mpeg2", 22050, 1, {"-b", "64"});
    const ByteVector mpeg25 = encode("mpeg25", 11025, 1, {"-b", "32"});
    ASSERT_FALSE(cbr.empty());
    const auto frames = offsetsOf(cbr, 0);
    ASSERT_GT(frames.size(), 40u);
    const ByteVector tag = id3v2(200, "Title");
    const ByteVector v1 = id3v1("Title");

    make("clean_cbr.mp3", cbr);
    make("clean_vbr_xing.mp3", vbr);
    make("clean_mpeg2.mp3", mpeg2);
    make("clean_mpeg25.mp3", mpeg25);
    make("clean_tagged.mp3", cat({tag, cbr, v1}));
    make("clean_mpeg2_tagged.mp3", cat({tag, mpeg2, v1}));
    make("truncated_mid_frame.mp3", ByteVector(cbr.begin(), cbr.end() - 200));
    make("truncated_half.mp3", ByteVector(cbr.begin(), cbr.begin() + cbr.size() / 2 + 7));
    make("truncated_in_header.mp3", ByteVector(cbr.begin(), cbr.begin() + frames[30] + 2));
    make("truncated_before_id3v1.mp3", cat({ByteVector(cbr.begin(), cbr.end() - 300), v1}));
    make("junk_between_frames.mp3", insertAt(cbr, frames[10], junk(80)));
    ByteVector badHeader = cbr;
    badHeader[frames[20] + 2] |= 0xF0;
    make("bad_frame_header.mp3", badHeader);
    ByteVector wrongXing = cbr;
    const auto info = std::search(wrongXing.begin(), wrongXing.end(), "Info", "Info" + 4);
    ASSERT_NE(info, wrongXing.end());
    wrongXing[info - wrongXing.begin() + 11] ^= 0x20; // the frame count's low byte
    make("wrong_xing_count.mp3", wrongXing);
    make("id3v2_in_the_middle.mp3", insertAt(cbr, frames[30], id3v2(60)));
    make("garbage_at_end.mp3", cat({cbr, ByteVector(300, 0)}));
    make("mpeg2_truncated.mp3", ByteVector(mpeg2.begin(), mpeg2.end() - 50));
    make("mpeg25_junk.mp3", insertAt(mpeg25, offsetsOf(mpeg25, 0)[5], junk(40)));
    // mp3val knows no Lyrics3 and calls the block garbage; we read it as the tag it is.
    const QString lyrics = make("lyrics3_before_id3v1.mp3", cat({cbr, lyrics3(), v1}));

    std::printf("| file | mp3val | Orvane | mp3val's warnings | Orvane's report |\n"
                "|---|---|---|---|---|\n");
    for (const QString& file : files) {
        const QStringList peer = mp3valProblems(file);
        const MpegCheckResult ours = CheckMpegStream(file);
        QStringList texts;
        for (const auto& p : ours.problems)
            texts.append(p.text);
        std::printf("| %s | %s | %s | %s | %s |\n", qPrintable(QDir(file).dirName()),
                    peer.isEmpty() ? "clean" : "problem", ours.ok() ? "clean" : "problem",
                    qPrintable(peer.join("; ")), qPrintable(texts.join(" ")));
        if (file == lyrics) {
            EXPECT_TRUE(ours.ok());
            EXPECT_FALSE(peer.isEmpty()) << "mp3val learnt Lyrics3: make this an ordinary case";
            continue;
        }
        EXPECT_EQ(ours.ok(), peer.isEmpty()) << qPrintable(file) << "\nmp3val: "
                                             << qPrintable(peer.join("\n"))
                                             << "\nours: " << qPrintable(texts.join("\n"));
        if (QDir(file).dirName().startsWith("clean")) {
            EXPECT_TRUE(ours.ok()) << qPrintable(file);
        }
    }
}

} // namespace
