/*
 * Feeds four-byte frame headers to MpegHeader::parse and checks the decoded fields and the values
 * derived from them. Valid headers are built from a HeaderSpec by headerBytes, while the rejected
 * ones and the flag test spell out their raw bytes. parse returns an optional, so a header it
 * cannot accept shows as an empty result.
 */
#include "mpeg_stream_helpers.h"
#include "tags/mpeg/mpeg_header.h"

#include <gtest/gtest.h>

namespace {

struct HeaderCase
{
    // In order: version, layer, bitrate index, sampling index, padding, channel mode. The two
    // indices are raw table positions, so their meaning depends on version and layer.
    HeaderSpec spec;
    const char* version;
    const char* layer;
    int kbps;
    int sampleRate;
    // In bytes, header included, rounded down before padding is added: 144 x 128000 / 44100 =
    // 417.96 gives 417, and 418 with padding.
    int frameLength;
    int samplesPerFrame;
};

using V = MpegVersion;
using M = MpegChannelMode;

// Index 8 alone yields 64 or 128 kbit/s depending on version and layer. Layer III drops to 576
// samples per frame below MPEG-1, while Layer II stays at 1152.
const HeaderCase kHeaderCases[] = {
    {{V::Mpeg1, 3, 9, 0, false, M::Stereo}, "MPEG-1", "Layer III", 128, 44100, 417, 1152},
    {{V::Mpeg1, 3, 9, 0, true, M::Stereo}, "MPEG-1", "Layer III", 128, 44100, 418, 1152},
    {{V::Mpeg1, 3, 14, 2, false, M::Mono}, "MPEG-1", "Layer III", 320, 32000, 1440, 1152},
    {{V::Mpeg1, 2, 8, 1, false, M::Stereo}, "MPEG-1", "Layer II", 128, 48000, 384, 1152},
    {{V::Mpeg1, 2, 14, 2, true, M::Stereo}, "MPEG-1", "Layer II", 384, 32000, 1729, 1152},
    // Layer I counts in 4-byte slots, the padding slot included.
    {{V::Mpeg1, 1, 12, 0, false, M::Stereo}, "MPEG-1", "Layer I", 384, 44100, 416, 384},
    {{V::Mpeg1, 1, 12, 0, true, M::Stereo}, "MPEG-1", "Layer I", 384, 44100, 420, 384},
    {{V::Mpeg2, 3, 8, 0, false, M::Stereo}, "MPEG-2", "Layer III", 64, 22050, 208, 576},
    {{V::Mpeg2, 3, 14, 1, true, M::Stereo}, "MPEG-2", "Layer III", 160, 24000, 481, 576},
    {{V::Mpeg2, 2, 8, 1, false, M::Stereo}, "MPEG-2", "Layer II", 64, 24000, 384, 1152},
    {{V::Mpeg2, 1, 8, 2, false, M::Mono}, "MPEG-2", "Layer I", 128, 16000, 384, 384},
    {{V::Mpeg25, 3, 2, 2, false, M::Mono}, "MPEG-2.5", "Layer III", 16, 8000, 144, 576},
    {{V::Mpeg25, 3, 4, 0, false, M::Mono}, "MPEG-2.5", "Layer III", 32, 11025, 208, 576},
    {{V::Mpeg25, 3, 4, 1, true, M::Mono}, "MPEG-2.5", "Layer III", 32, 12000, 193, 576},
    {{V::Mpeg25, 2, 14, 2, false, M::Mono}, "MPEG-2.5", "Layer II", 160, 8000, 2880, 1152},
};

} // namespace

TEST(MpegHeader, DecodesEveryVersionAndLayerWithItsOwnTables)
{
    for (const HeaderCase& c : kHeaderCases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.layer + " " + std::to_string(c.kbps));
        const auto h = MpegHeader::parse(headerBytes(c.spec));
        // Must stop here on failure, because the lines below dereference the optional.
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(h->versionText(), c.version);
        EXPECT_EQ(h->layerText(), c.layer);
        EXPECT_EQ(h->bitrateKbps(), c.kbps);
        EXPECT_EQ(h->sampleRate(), c.sampleRate);
        EXPECT_EQ(h->frameLength(), c.frameLength);
        EXPECT_EQ(h->samplesPerFrame(), c.samplesPerFrame);
    }
}

TEST(MpegHeader, RejectsHeadersWithoutAComputableFrame)
{
    // FF FB 90 00 is a valid header, 128 kbit/s at 44100 Hz, and serves as the pattern. In the
    // third byte the upper four bits are the bitrate index and the next two the sampling index, so
    // 9C reads as 9 and 3.
    const ByteVector bad[] = {
        {0xFF, 0xEB, 0x90, 0x00}, // reserved version
        {0xFF, 0xF9, 0x90, 0x00}, // layer 0
        {0xFF, 0xFB, 0x00, 0x00}, // free-format bitrate
        {0xFF, 0xFB, 0xF0, 0x00}, // bitrate index 15
        {0xFF, 0xFB, 0x9C, 0x00}, // sampling index 3
        {0xFF, 0xFF, 0xFF, 0xFF}, {0xFE, 0xFB, 0x90, 0x00},
        {0xFF, 0xCB, 0x90, 0x00}, // sync bits incomplete
        {0xFF, 0xFB, 0x90},       // too short
    };
    for (const ByteVector& bytes : bad)
        EXPECT_FALSE(MpegHeader::parse(bytes).has_value()) << int(bytes[1]) << " " << int(bytes[2]);
}

TEST(MpegHeader, ReadsTheFlagAndModeFields)
{
    // MPEG-1 Layer III, private bit, dual channel, mode extension 2, copyright, original,
    // emphasis CCITT j.17.
    const auto h = MpegHeader::parse(ByteVector{0xFF, 0xFB, 0x91, 0xAF});
    ASSERT_TRUE(h.has_value());
    EXPECT_TRUE(h->privateBit());
    EXPECT_FALSE(h->padding());
    EXPECT_EQ(h->modeText(), "Dual Channel");
    EXPECT_EQ(h->modeExtension(), 2);
    EXPECT_TRUE(h->copyrighted());
    EXPECT_TRUE(h->original());
    EXPECT_EQ(h->emphasisText(), "CCITT j.17");
}
