/*
 * Checks TMPEGObject on synthetic streams assembled in memory from a header spec, so that frame
 * counts, durations and offsets can be worked out by hand. Most tests join junk, a frame-count
 * frame and constant-bitrate audio with concat, call Analyse and then read the getters. Analyse is
 * exercised on a byte view, on a RecordingSource that shows which reads took place, and on an open
 * FILE. It returns the offset of the first accepted frame or -1, and the getters must match that
 * outcome.
 */
#include "mpeg_stream_helpers.h"
#include "tags/mpeg/mpeg_object.h"
#include "tags/toolkit/buffer_byte_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using V = MpegVersion;
using M = MpegChannelMode;

// Joins the parts in the given order, so a part's offset in the result is the summed size of those
// before it.
ByteVector concat(std::initializer_list<ByteVector> parts)
{
    ByteVector out;
    for (const ByteVector& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The getters do not turn empty when no frame is found: they give MPEG-2, 22050 Hz and one frame.
// Only the offset of -1, the zero bitrate and the unknown layer tell this apart from a real
// stream. Size is not checked here because it follows the input.
void expectNoStreamFacts(const TMPEGObject& mpeg)
{
    EXPECT_EQ(mpeg.Version(), "MPEG-2");
    EXPECT_EQ(mpeg.Layer(), "Unknown");
    EXPECT_EQ(mpeg.Bitrate(), 0);
    EXPECT_EQ(mpeg.SampleRate(), 22050);
    EXPECT_EQ(mpeg.Mode(), "Stereo");
    EXPECT_EQ(mpeg.Emphasis(), "None");
    EXPECT_EQ(mpeg.Padding(), "No");
    EXPECT_EQ(mpeg.Private(), "No");
    EXPECT_EQ(mpeg.Copyrighted(), "No");
    EXPECT_EQ(mpeg.Original(), "No");
    EXPECT_EQ(mpeg.Frames(), "1");
    EXPECT_EQ(mpeg.Length(), "00:00");
    EXPECT_FALSE(mpeg.IsVBR());
    EXPECT_EQ(mpeg.FirstFrameOffset(), -1);
    EXPECT_EQ(mpeg.DurationMs(), 0);
}

} // namespace

TEST(MpegObject, ConstantBitrateCountsFramesAndTimeFromTheAudioSize)
{
    struct Case
    {
        bool padding;
        const char* frames;
    };
    // The count is whole frames in the audio size: 4,000,000 / 417 = 9592.3 gives 9592, and with
    // the padding byte 4,000,000 / 418 = 9569.4 gives 9569.
    for (const Case c : {Case{false, "9592"}, Case{true, "9569"}}) {
        SCOPED_TRACE(c.padding);
        const ByteVector stream = cbrStream({V::Mpeg1, 3, 9, 0, c.padding, M::Stereo}, 4000000);
        TMPEGObject mpeg;
        EXPECT_EQ(mpeg.Analyse(stream), 0);
        EXPECT_EQ(mpeg.Size(), 4000000);
        EXPECT_FALSE(mpeg.IsVBR());
        EXPECT_EQ(mpeg.Version(), "MPEG-1");
        EXPECT_EQ(mpeg.Layer(), "Layer III");
        EXPECT_EQ(mpeg.Bitrate(), 128);
        EXPECT_EQ(mpeg.SampleRate(), 44100);
        EXPECT_EQ(mpeg.Frames(), c.frames);
        // Time comes from bytes and bitrate, not from the frame count, so padding does not change
        // it: 4,000,000 x 8 / 128,000 = 250 s.
        EXPECT_EQ(mpeg.DurationMs(), 250000);
        EXPECT_EQ(mpeg.Length(), "04:10");
        EXPECT_EQ(mpeg.Padding(), c.padding ? "Yes" : "No");
        EXPECT_EQ(mpeg.Mode(), "Stereo");
        EXPECT_EQ(mpeg.AudioEnd(), 4000000);
        EXPECT_EQ(mpeg.Facts().VbrHeaderKind, "");
    }
}

TEST(MpegObject, FrameCountHeadersGiveExactCountsAndDurations)
{
    const HeaderSpec cd{V::Mpeg1, 3, 9, 0, false, M::JointStereo};
    const HeaderSpec low{V::Mpeg2, 3, 8, 0, false, M::Mono}; // 22050 Hz, 576 samples per frame
    struct Case
    {
        ByteVector firstFrame;
        HeaderSpec rest;
        bool vbr;
        const char* kind;
        const char* frames;
        std::int64_t ms;
        const char* length;
        // Truncated, not rounded: 3000 x 576 / 22050 = 78.37 s, and 300,000 bytes over that is
        // 30.6 kbit/s, reported as 30.
        int kbps;
    };
    const Case cases[] = {
        // 10,000 x 1152 / 44100 = 261.22 s; 5,000,000 bytes over it = 153 kbit/s.
        {xingFrame(cd, "Xing", 10000, 5000000), cd, true, "Xing", "10000", 261224, "04:21", 153},
        {vbriFrame(cd, 5000, 2000000), cd, true, "VBRI", "5000", 130612, "02:11", 122},
        // "Info" marks a constant-bitrate stream: its bitrate is the header's.
        {xingFrame(cd, "Info", 1000, 417000), cd, false, "Info", "1000", 26122, "00:26", 128},
        {xingFrame(low, "Xing", 3000, 300000), low, true, "Xing", "3000", 78367, "01:18", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.frames);
        // The real data is far shorter than the header claims: 417 + 20,000 bytes hold 48 frames
        // of 417 bytes. Expected counts such as 10000 can therefore only come from the header.
        const ByteVector stream = concat({c.firstFrame, cbrStream(c.rest, 20000)});
        TMPEGObject mpeg;
        EXPECT_EQ(mpeg.Analyse(stream), 0);
        EXPECT_EQ(mpeg.IsVBR(), c.vbr);
        EXPECT_EQ(mpeg.Facts().VbrHeaderKind, c.kind);
        EXPECT_EQ(mpeg.Frames(), c.frames);
        EXPECT_EQ(mpeg.DurationMs(), c.ms);
        // Rounded to the nearest second: 130.612 s reads 02:11.
        EXPECT_EQ(mpeg.Length(), c.length);
        // For the "Info" row, 417,000 bytes over 26.122 s would truncate to 127, so 128 shows that
        // the frame header's bitrate is used.
        EXPECT_EQ(mpeg.Bitrate(), c.kbps);
    }
}

TEST(MpegObject, XingHeaderIsLookedForBehindTheSideInformationOfTheFrame)
{
    struct Case
    {
        HeaderSpec spec;
        // Four header bytes plus the side information, which takes 32 bytes for MPEG-1 stereo, 17
        // for MPEG-1 mono and MPEG-2 stereo, and 9 for the lower versions in mono.
        int offset;
    };
    const Case cases[] = {
        {{V::Mpeg1, 3, 9, 0, false, M::Stereo}, 36},
        {{V::Mpeg1, 3, 9, 0, false, M::Mono}, 21},
        {{V::Mpeg2, 3, 8, 0, false, M::JointStereo}, 21},
        {{V::Mpeg25, 3, 8, 0, false, M::Mono}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        ByteVector frame = xingFrame(c.spec, "Xing", 100, 40000);
        // Checks the helper's frame first; otherwise a misplaced tag would look like a fault of
        // the analysis.
        ASSERT_EQ(frame[c.offset], 'X');
        TMPEGObject mpeg;
        mpeg.Analyse(concat({frame, cbrStream(c.spec, 5000)}));
        EXPECT_TRUE(mpeg.IsVBR());
        EXPECT_EQ(mpeg.Frames(), "100");

        // The same bytes one position further on are not a header of this frame layout.
        frame.insert(frame.begin() + c.offset, 0);
        // Dropping the last byte keeps the frame length, so the next frame still starts where the
        // first header says and only the tag has moved.
        frame.pop_back();
        // The same object is used again, so the variable-bitrate flag of the first run must be
        // cleared by the second.
        mpeg.Analyse(concat({frame, cbrStream(c.spec, 5000)}));
        EXPECT_FALSE(mpeg.IsVBR());
    }
}

TEST(MpegObject, XingHeaderWithoutFrameCountFallsBackToTheFirstFrameBitrate)
{
    const HeaderSpec spec{V::Mpeg1, 3, 9, 0, false, M::Stereo};
    // A frame count of 0 stands for a header without one. The first frame's 417 bytes and 39,583
    // more make 40,000.
    const ByteVector stream = concat({xingFrame(spec, "Xing", 0, 90000), cbrStream(spec, 39583)});
    TMPEGObject mpeg;
    mpeg.Analyse(stream);
    // The "Xing" tag alone still marks the stream as variable, even though count and time are
    // estimated from 128 kbit/s.
    EXPECT_TRUE(mpeg.IsVBR());
    EXPECT_EQ(mpeg.Bitrate(), 128);
    EXPECT_EQ(mpeg.Frames(), "95"); // 40,000 bytes of 417-byte frames
    EXPECT_EQ(mpeg.DurationMs(), 2500);
    // 40,000 x 8 / 128,000 = 2.5 s, and the half second rounds up.
    EXPECT_EQ(mpeg.Length(), "00:03");
}

TEST(MpegObject, RangeWithoutAFrameGivesTheEmptyStreamFacts)
{
    const ByteVector zeros(5000, 0);
    // Opens with a valid header for a 417-byte frame, but only 14 bytes exist, so the frame
    // neither fits nor has a successor. The run of FF has the sync bits but an invalid bitrate
    // index.
    const ByteVector junk = {0xFF, 0xFB, 0x90, 0x00, 1, 2, 3, 0xFF, 0xFF, 0xFF, 0xFF, 9, 9, 9};
    for (const ByteVector* data : {&zeros, &junk}) {
        TMPEGObject mpeg;
        EXPECT_EQ(mpeg.Analyse(*data), -1);
        expectNoStreamFacts(mpeg);
        // The size is that of the range examined, even when nothing was found in it.
        EXPECT_EQ(mpeg.Size(), static_cast<std::int64_t>(data->size()));
    }
    TMPEGObject empty;
    EXPECT_EQ(empty.Analyse(ByteView()), -1);
    expectNoStreamFacts(empty);
}

TEST(MpegObject, SkipsJunkAndFalseSyncBeforeTheFirstFrame)
{
    const HeaderSpec spec{V::Mpeg1, 3, 9, 0, false, M::Stereo};
    // A valid-looking header whose successor is missing, and one followed by a header of a
    // different sampling rate, must both be passed over.
    ByteVector junk(1000, 0x20);
    // At 10 the next header would be due at 10 + 417 = 427, where only filler stands. At 500 it is
    // due at 917, where a valid header for 48000 Hz stands instead of 44100 Hz.
    const ByteVector lone = headerBytes(spec);
    std::copy(lone.begin(), lone.end(), junk.begin() + 10);
    const ByteVector other = headerBytes({V::Mpeg1, 3, 9, 1, false, M::Stereo});
    std::copy(lone.begin(), lone.end(), junk.begin() + 500);
    std::copy(other.begin(), other.end(), junk.begin() + 500 + 417);

    const ByteVector stream = concat({junk, cbrStream(spec, 417 * 10)});
    TMPEGObject mpeg;
    EXPECT_EQ(mpeg.Analyse(stream), 1000);
    EXPECT_EQ(mpeg.FirstFrameOffset(), 1000);
    // 4170 / 417 = 10; with the 1000 junk bytes counted in, it would be 12.
    EXPECT_EQ(mpeg.Frames(), "10"); // the junk is not audio
    EXPECT_EQ(mpeg.SampleRate(), 44100);
}

TEST(MpegObject, FindsAFrameWhoseHeaderStraddlesTheReadBuffer)
{
    const HeaderSpec spec{V::Mpeg2, 3, 8, 0, false, M::Mono};
    // With reads of 64 KiB, 65534 leaves two header bytes on each side of the boundary, 65536
    // starts the header exactly on it, and 200001 needs several reads first. The filler 0x55 can
    // never begin a sync.
    for (std::size_t junkSize : {65534u, 65536u, 200001u}) {
        SCOPED_TRACE(junkSize);
        const ByteVector stream = concat({ByteVector(junkSize, 0x55), cbrStream(spec, 208 * 50)});
        RecordingSource source(stream);
        TMPEGObject mpeg;
        EXPECT_EQ(mpeg.Analyse(source, 0, static_cast<std::int64_t>(stream.size())),
                  static_cast<std::int64_t>(junkSize));
        EXPECT_EQ(mpeg.Frames(), "50");
        // Caps a single read at 64 KiB, so a large file is not loaded in one piece.
        EXPECT_LE(source.largestRead, 64u * 1024u);
    }
}

TEST(MpegObject, ReadsOnlyTheRangeItIsGiven)
{
    const HeaderSpec spec{V::Mpeg1, 3, 9, 0, false, M::Stereo};
    // Before the range a valid stream the search must not see; after it bytes that would change
    // the frame count.
    const ByteVector before = cbrStream(spec, 417 * 3);
    const ByteVector audio = cbrStream(spec, 417 * 20);
    const ByteVector after = cbrStream(spec, 417 * 5);
    const ByteVector file = concat({before, audio, after});
    RecordingSource source(file);
    TMPEGObject mpeg;
    const auto start = static_cast<std::int64_t>(before.size());
    // The result counts from the start of the source, not of the range: 3 x 417 = 1251 here.
    EXPECT_EQ(mpeg.Analyse(source, start, static_cast<std::int64_t>(audio.size())), start);
    EXPECT_EQ(mpeg.Frames(), "20");
    EXPECT_EQ(mpeg.AudioEnd(), start + static_cast<std::int64_t>(audio.size()));
    // The recorded reads prove what the results alone cannot: no byte outside the range was
    // touched, not even to look for a following header.
    EXPECT_GE(source.lowestOffset, before.size());
    EXPECT_LE(source.highestEnd, before.size() + audio.size());
}

TEST(MpegObject, AcceptsAFrameThatTheDataEndsBehindButNotOneCutShort)
{
    const HeaderSpec spec{V::Mpeg1, 3, 9, 0, false, M::Stereo};
    struct Case
    {
        std::size_t bytes;
        std::int64_t offset;
        const char* frames;
    };
    // A frame is accepted if a matching header follows, or if it is complete and fewer than four
    // bytes remain behind it. The partial third frame in the first row is not counted: 1034 / 417
    // gives 2.
    const Case cases[] = {
        {417 * 2 + 200, 0, "2"}, // the file ends inside the third frame
        {417, 0, "1"},           // one whole frame, then the end of the data
        {417 + 3, 0, "1"},       // too few bytes behind it for another header
        {300, -1, "1"},          // a lone frame cut short is no evidence of a stream
        {3, -1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TMPEGObject mpeg;
        EXPECT_EQ(mpeg.Analyse(cbrStream(spec, c.bytes)), c.offset);
        // Frames reads "1" for a single real frame and for no frame at all, so the version is what
        // separates the two outcomes.
        EXPECT_EQ(mpeg.Version(), c.offset == 0 ? "MPEG-1" : "MPEG-2");
        EXPECT_EQ(mpeg.Frames(), c.frames);
    }
}

TEST(MpegObject, AnalysesAnOpenFileAtAnOffsetAndCopiesItsFacts)
{
    const HeaderSpec spec{V::Mpeg25, 3, 4, 0, false, M::Mono}; // 11025 Hz, 208-byte frames
    const ByteVector tagLike(300, 0x41);
    const ByteVector audio = cbrStream(spec, 208 * 40);
    const ByteVector file = concat({tagLike, audio});
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(file.data(), 1, file.size(), f), file.size());

    TMPEGObject mpeg;
    // The file was just written and stands at its end, so the analysis must do its own positioning
    // from the offset passed in.
    EXPECT_EQ(mpeg.Analyse(f, 300, static_cast<std::int64_t>(audio.size())), 300);
    // Closed before the getters and CopyTo are used: neither may depend on the file.
    std::fclose(f);
    EXPECT_EQ(mpeg.Version(), "MPEG-2.5");
    EXPECT_EQ(mpeg.SampleRate(), 11025);
    EXPECT_EQ(mpeg.Bitrate(), 32);
    EXPECT_EQ(mpeg.Mode(), "Mono");
    EXPECT_EQ(mpeg.Frames(), "40");

    TMPEGObject copy;
    mpeg.CopyTo(copy);
    EXPECT_EQ(copy.Version(), "MPEG-2.5");
    EXPECT_EQ(copy.Frames(), "40");
    EXPECT_EQ(copy.FirstFrameOffset(), 300);
}

TEST(MpegObject, LengthTextHasTwoDigitsEachAndLongMinutesInFull)
{
    // Minutes are never folded into hours: 3600 s is 60:00, and 6007 s is 100 x 60 + 7, which
    // widens the minutes to three digits.
    const std::pair<std::int64_t, const char*> cases[] = {{0, "00:00"},    {9, "00:09"},
                                                          {61, "01:01"},   {599, "09:59"},
                                                          {3600, "60:00"}, {6007, "100:07"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(mpegLengthText(seconds), text) << seconds;
}
