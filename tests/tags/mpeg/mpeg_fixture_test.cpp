/*
 * Runs TMPEGObject over whole fixture files from the test data directory and compares what it
 * reports with a table of expected values. One object is used per file, and the getters are read
 * after the file is closed, so they answer from facts stored by Analyse.
 */
#include "tags/mpeg/mpeg_object.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// The encoder-made fixtures: which frame-count header each carries and what it makes of the
// stream. Agreement with the peer tools is checked by the interop tests.
TEST(MpegFixtures, FrameCountHeadersOfEncoderMadeFiles)
{
    struct Case
    {
        const char* file;
        // Empty when no frame-count header is expected. In this table "Xing" goes with a variable
        // bitrate and "Info" with a constant one.
        const char* kind;
        bool vbr;
        const char* version;
        const char* layer;
        int sampleRate;
        const char* mode;
    };
    const Case cases[] = {
        {"cbr128_plain.mp3", "", false, "MPEG-1", "Layer III", 44100, "Joint Stereo"},
        {"cbr128_info.mp3", "Info", false, "MPEG-1", "Layer III", 44100, "Joint Stereo"},
        {"vbr_xing.mp3", "Xing", true, "MPEG-1", "Layer III", 44100, "Joint Stereo"},
        {"vbr_xing_mono.mp3", "Xing", true, "MPEG-1", "Layer III", 44100, "Mono"},
        {"mpeg2_22050.mp3", "Info", false, "MPEG-2", "Layer III", 22050, "Joint Stereo"},
        {"mpeg2_24000_vbr.mp3", "Xing", true, "MPEG-2", "Layer III", 24000, "Mono"},
        {"mpeg2_16000.mp3", "", false, "MPEG-2", "Layer III", 16000, "Mono"},
        {"mpeg25_11025.mp3", "", false, "MPEG-2.5", "Layer III", 11025, "Mono"},
        {"mpeg25_8000.mp3", "", false, "MPEG-2.5", "Layer III", 8000, "Mono"},
        {"layer2_48000.mp2", "", false, "MPEG-1", "Layer II", 48000, "Stereo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(ORVANE_TEST_DATA) + "/mpeg/" + c.file;
        std::FILE* f = std::fopen(path.c_str(), "rb");
        // Ends the whole test, so a missing fixture also keeps the later rows from running.
        ASSERT_NE(f, nullptr);
        std::fseek(f, 0, SEEK_END);
        const long size = std::ftell(f);
        TMPEGObject mpeg;
        // The result is the offset of the first frame: 0 means that audio starts at the first
        // byte.
        EXPECT_EQ(mpeg.Analyse(f, 0, size), 0);
        std::fclose(f);
        EXPECT_EQ(mpeg.Facts().VbrHeaderKind, c.kind);
        EXPECT_EQ(mpeg.IsVBR(), c.vbr);
        EXPECT_EQ(mpeg.Version(), c.version);
        EXPECT_EQ(mpeg.Layer(), c.layer);
        EXPECT_EQ(mpeg.SampleRate(), c.sampleRate);
        EXPECT_EQ(mpeg.Mode(), c.mode);
        EXPECT_EQ(mpeg.AudioEnd(), size);
        // A loose range of about two to three seconds, shared by all rows.
        EXPECT_GT(mpeg.DurationMs(), 1900);
        EXPECT_LT(mpeg.DurationMs(), 3200);
    }
}
