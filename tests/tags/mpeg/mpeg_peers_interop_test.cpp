/*
 * Runs each fixture through TMPEGObject, then through mutagen and ffprobe as child processes, and
 * compares the three results. Both tools deliver JSON, which runForJson turns into an object, and
 * small helpers translate our texts into the numbers mutagen uses. Version, layer, sample rate and
 * channel mode must match exactly; bitrate and duration only within a tolerance.
 */
#include "tags/mpeg/mpeg_object.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "support/peer_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

// Our analysis of the encoder-made fixtures against ffprobe and mutagen.
namespace {

// Returns an empty object on failure, which callers must test for. The error text is set only when
// the process itself fails; output that is not a JSON object also gives an empty result but leaves
// it untouched.
QJsonObject runForJson(const QString& program, const QStringList& args, QString* error)
{
    QProcess process;
    process.start(program, args);
    // Also false when the program could not be started, so a missing tool ends up here as well as
    // one that runs beyond 30 seconds.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = program + " failed: " + QString::fromUtf8(process.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Run with -c, so sys.argv[1] is the file path. The keys printed here are the ones the test looks
// up.
const char* const kMutagenScript = R"(
import json, sys
from mutagen.mp3 import MP3
i = MP3(sys.argv[1]).info
print(json.dumps({"version": i.version, "layer": i.layer, "bitrate": i.bitrate,
                  "sample_rate": i.sample_rate, "mode": i.mode, "length": i.length}))
)";

struct Fixture
{
    const char* file;
    // Selects the bitrate tolerance only; it is not compared with IsVBR.
    bool vbr;
};

// The same files and flags as in the fixture test's table.
const Fixture kFixtures[] = {
    {"cbr128_plain.mp3", false}, {"cbr128_info.mp3", false},  {"vbr_xing.mp3", true},
    {"vbr_xing_mono.mp3", true}, {"mpeg2_22050.mp3", false},  {"mpeg2_24000_vbr.mp3", true},
    {"mpeg2_16000.mp3", false},  {"mpeg25_11025.mp3", false}, {"mpeg25_8000.mp3", false},
    {"layer2_48000.mp2", false},
};

// Unknown texts give 0, which is no MPEG version, so the comparison fails visibly.
double versionNumber(const std::string& text)
{
    return text == "MPEG-1" ? 1.0 : text == "MPEG-2" ? 2.0 : text == "MPEG-2.5" ? 2.5 : 0.0;
}

int layerNumber(const std::string& text)
{
    return text == "Layer I" ? 1 : text == "Layer II" ? 2 : text == "Layer III" ? 3 : 0;
}

int modeIndex(const std::string& text)
{
    // The order is that of the mode field in the frame header, which mutagen reports as a number.
    // An unknown text gives 4, one past the last mode.
    const char* const names[] = {"Stereo", "Joint Stereo", "Dual Channel", "Mono"};
    return static_cast<int>(std::find(std::begin(names), std::end(names), text) - names);
}

} // namespace

TEST(MpegPeers, StreamFactsAgreeWithFfprobeAndMutagen)
{
    const QString python = pythonWithMutagen();
    // A missing peer fails the test instead of skipping it.
    ASSERT_FALSE(python.isEmpty()) << "python3 with mutagen is needed (python3-mutagen)";

    for (const Fixture& fixture : kFixtures) {
        SCOPED_TRACE(fixture.file);
        const std::string path = std::string(ORVANE_TEST_DATA) + "/mpeg/" + fixture.file;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        TMPEGObject ours;
        ours.Analyse(f, 0, size);
        std::fclose(f);

        QString error;
        const QJsonObject mutagen =
            runForJson(python, {"-c", kMutagenScript, QString::fromStdString(path)}, &error);
        ASSERT_FALSE(mutagen.isEmpty()) << error.toStdString();
        const QJsonObject probe = runForJson(
            "ffprobe",
            {"-v", "error", "-show_streams", "-of", "json", QString::fromStdString(path)}, &error);
        ASSERT_FALSE(probe.isEmpty()) << error.toStdString();
        const QJsonObject stream = probe["streams"].toArray().at(0).toObject();

        EXPECT_EQ(versionNumber(ours.Version()), mutagen["version"].toDouble());
        EXPECT_EQ(layerNumber(ours.Layer()), mutagen["layer"].toInt());
        // Anything but "mp2" counts as Layer III, which suffices because the fixtures contain no
        // Layer I.
        EXPECT_EQ(layerNumber(ours.Layer()), stream["codec_name"].toString() == "mp2" ? 2 : 3);
        EXPECT_EQ(ours.SampleRate(), mutagen["sample_rate"].toInt());
        // ffprobe writes sample rate, bitrate and duration as JSON strings, so they go through
        // toString first; toInt on the string value itself would give 0.
        EXPECT_EQ(ours.SampleRate(), stream["sample_rate"].toString().toInt());
        EXPECT_EQ(modeIndex(ours.Mode()), mutagen["mode"].toInt());
        EXPECT_EQ(ours.Mode() == "Mono" ? 1 : 2, stream["channels"].toInt());

        // The peers differ from each other in whether they count the encoder's delay and padding
        // (up to about two frames) and in how they average a variable bitrate.
        const double bitrate = ours.Bitrate() * 1000.0;
        // Our bitrate is in whole kbit/s, so a constant one may be off by up to 1000 bit/s. A
        // variable one gets 5 percent, 5000 bit/s at 100 kbit/s.
        const double bitrateTolerance = fixture.vbr ? 0.05 * bitrate : 1000.0;
        EXPECT_NEAR(bitrate, mutagen["bitrate"].toDouble(), bitrateTolerance);
        EXPECT_NEAR(bitrate, stream["bit_rate"].toString().toDouble(), bitrateTolerance);

        const double seconds = ours.DurationMs() / 1000.0;
        const double frameSeconds =
            (ours.Version() == "MPEG-1" || ours.Layer() != "Layer III" ? 1152.0 : 576.0) /
            ours.SampleRate();
        // For short clips the three frames decide: at 8000 Hz a frame lasts 576 / 8000 = 72 ms,
        // allowing 216 ms, while 2 percent of two seconds is only 40 ms.
        const double durationTolerance = std::max(0.02 * seconds, 3 * frameSeconds);
        EXPECT_NEAR(seconds, mutagen["length"].toDouble(), durationTolerance);
        EXPECT_NEAR(seconds, stream["duration"].toString().toDouble(), durationTolerance);
    }
}
