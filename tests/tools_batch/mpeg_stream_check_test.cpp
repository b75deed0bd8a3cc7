/*
 * Builds MP3 files byte by byte, runs them through CheckMpegStream and MpegChecker, and compares
 * verdicts, offsets and report text with what the bytes were put together to show. The stream
 * specs fix the shape of the frames, and offsetOf turns a frame number into the byte offset where
 * a problem is expected, so no frame size is written into the tests. The fixture's check() writes
 * one file and returns its result. The report and stop tests write their own files and go through
 * the batch class with a progress object.
 */
#include "batch_fixtures.h"
#include "tools/mpeg_checker.h"
#include "tools/mpeg_stream_check.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace batchfixtures;
using Kind = MpegCheckProblem::Kind;

namespace {

// The values are version, layer, bit-rate index, sample-rate index, frame count and mono; this one
// takes the defaults of StreamSpec. The indexes are those of the frame header, so their meaning
// depends on version and layer: 192 kbit/s is index 10 in MPEG-1 Layer II but index 6 in MPEG-1
// Layer I.
const StreamSpec kMpeg1L3{};
const StreamSpec kMpeg2L3{Version::Mpeg2, 3, 8, 0, 30};    // 64 kbit/s, 22050 Hz
const StreamSpec kMpeg25L3{Version::Mpeg25, 3, 4, 0, 30};  // 32 kbit/s, 11025 Hz
const StreamSpec kMpeg1L2{Version::Mpeg1, 2, 10, 1, 20};   // 192 kbit/s, 48000 Hz
const StreamSpec kMpeg1L1{Version::Mpeg1, 1, 6, 2, 20};    // 192 kbit/s, 32000 Hz
const StreamSpec kMpeg2L1{Version::Mpeg2, 1, 3, 1, 20};    // 56 kbit/s, 24000 Hz
// Mono matters for the Xing case: the header follows the side information, which in MPEG-1 Layer
// III takes 17 bytes in mono and 32 in stereo.
const StreamSpec kMpeg1L3Mono{Version::Mpeg1, 3, 5, 0, 20, true};

// Frames count from 0, and the index must lie within the spec's frames because it is not checked
// here. The base shifts the result by whatever stands before the first frame.
std::int64_t offsetOf(const StreamSpec& spec, int frame, std::int64_t base = 0)
{
    return base + frameOffsets(spec)[static_cast<std::size_t>(frame)];
}

ByteVector badHeaderAt(const StreamSpec& spec, int frame)
{
    ByteVector bytes = frames(spec);
    // The sync bits in the first two bytes stay as they are, so only the forbidden bit rate spoils
    // the header. No byte is added or removed, which keeps the later frames at their offsets.
    bytes[static_cast<std::size_t>(offsetOf(spec, frame)) + 2] |= 0xF0; // bit-rate index 15
    return bytes;
}

// An APEv2 tag: items of itemsSize bytes and a footer whose size counts them and itself.
ByteVector apeTag(std::uint32_t itemsSize)
{
    ByteVector tag(itemsSize, 'i');
    // With 64 bytes of items this is 96, the whole length built here: 64 of items, 8 of key, 16 of
    // numbers and 8 zeros. Without items it is 0 rather than 32, a footer that does not even count
    // itself.
    const std::uint32_t declared = itemsSize ? itemsSize + 32 : 0;
    const char* key = "APETAGEX";
    tag.insert(tag.end(), key, key + 8);
    // Version, size, item count and flags, each written low byte first: 2000 becomes D0 07 00 00.
    for (std::uint32_t v : {2000u, declared, 1u, 0u})
        for (int b = 0; b < 4; ++b)
            tag.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
    tag.resize(tag.size() + 8, 0);
    return tag;
}

// An empty problem list stands for a file that must pass; firstOffset is then not compared and the
// status stays "Ok".
struct Case {
    const char* name;
    ByteVector bytes;
    std::vector<Kind> problems;   // in report order
    std::int64_t firstOffset = 0; // where the first problem begins
    const char* status = "Ok";
};

class MpegStreamCheckTest : public ::testing::Test
{
protected:
    MpegCheckResult check(const ByteVector& bytes)
    {
        const QString path = dir.path() + "/file.mp3";
        // EXPECT rather than ASSERT, because the fatal form returns void and cannot be used in a
        // method that returns a value.
        EXPECT_TRUE(writeFile(path, bytes));
        return CheckMpegStream(path);
    }
    QTemporaryDir dir;
};

TEST_F(MpegStreamCheckTest, VerdictsAndOffsetsPerFile)
{
    const ByteVector tag = id3v2(100);
    const ByteVector clean = frames(kMpeg1L3);
    const ByteVector v1 = id3v1();
    const std::int64_t tenth = offsetOf(kMpeg1L3, 10);
    const std::int64_t last = offsetOf(kMpeg1L3, kMpeg1L3.frames - 1);
    const ByteVector bigTag = id3v2(4000);
    const ByteVector junked = insertAt(clean, tenth, junk(10));
    // Where a cut falls decides the kind: 100 bytes off the end leave the last header whole and
    // give TruncatedFrame, while two bytes of a header give ChainBreak, both at the start of that
    // frame. A Xing count may leave out its own frame, 19 for the 20 mono frames, or include it as
    // in the Info case; 50 fits neither. Offsets count from the start of the file, so a 100-byte
    // tag in front moves the junk to 100 + tenth.
    const Case cases[] = {
        {"tagged clean chain", cat({tag, clean, v1}), {}},
        {"MPEG-2 Layer III", frames(kMpeg2L3), {}},
        {"MPEG-2.5 Layer III", cat({tag, frames(kMpeg25L3), v1}), {}},
        {"MPEG-1 Layer II", frames(kMpeg1L2), {}},
        {"MPEG-1 Layer I", frames(kMpeg1L1), {}},
        {"MPEG-2 Layer I", frames(kMpeg2L1), {}},
        {"mono with Xing header", framesWithXing(kMpeg1L3Mono, 19), {}},
        {"Info header counting its own frame", framesWithXing(kMpeg1L3, 20, "Info"), {}},
        {"Lyrics3 block before the ID3v1 tag", cat({clean, lyrics3(), v1}), {}},
        {"two ID3v2 tags at the start", cat({tag, id3v2(40), clean}), {}},
        {"APEv2 tag before the ID3v1 tag", cat({clean, apeTag(64), v1}), {}},
        {"APEv2 footer declaring no size", cat({clean, apeTag(0)}), {Kind::ChainBreak},
         static_cast<std::int64_t>(clean.size()), "No MPEG Sync nibbles"},
        {"junk between two frames",
         cat({tag, insertAt(clean, tenth, junk(37)), v1}),
         {Kind::Junk},
         100 + tenth,
         "No MPEG Sync nibbles"},
        {"a frame with a bad header", badHeaderAt(kMpeg1L3, 5), {Kind::Junk},
         offsetOf(kMpeg1L3, 5), "No MPEG Sync nibbles"},
        {"last frame cut short", ByteVector(clean.begin(), clean.end() - 100),
         {Kind::TruncatedFrame}, last, "Could not read MPEG header"},
        {"last frame cut short before an ID3v1 tag",
         cat({ByteVector(clean.begin(), clean.end() - 100), v1}), {Kind::TruncatedFrame}, last,
         "Could not read MPEG header"},
        {"cut inside a frame header", ByteVector(clean.begin(), clean.begin() + last + 2),
         {Kind::ChainBreak}, last, "No MPEG Sync nibbles"},
        {"zeros behind the last frame", cat({clean, ByteVector(300, 0)}), {Kind::ChainBreak},
         static_cast<std::int64_t>(clean.size()), "No MPEG Sync nibbles"},
        {"wrong Xing frame count", framesWithXing(kMpeg1L3, 50), {Kind::FrameCount}, 0,
         "Wrong frame count in the VBR header"},
        {"ID3v2 tag inside the stream", insertAt(clean, tenth, id3v2(60)), {Kind::TagInStream},
         tenth, "Tag inside the MPEG stream"},
        {"ID3v1 tag inside the stream", insertAt(clean, tenth, id3v1()), {Kind::TagInStream},
         tenth, "Tag inside the MPEG stream"},
        {"no audio at all", junk(5000), {Kind::NoFrames}, 0, "No MPEG Sync nibbles"},
        {"empty file", {}, {Kind::NoFrames}, 0, "No MPEG Sync nibbles"},
        {"tags only", cat({tag, v1}), {Kind::NoFrames}, 100, "No MPEG Sync nibbles"},
        {"ID3v2 tag larger than the file", ByteVector(bigTag.begin(), bigTag.begin() + 500),
         {Kind::TruncatedFrame}, 0, "Could not read MPEG header"},
        {"junk and a truncated end", ByteVector(junked.begin(), junked.end() - 50),
         {Kind::Junk, Kind::TruncatedFrame}, tenth, "No MPEG Sync nibbles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MpegCheckResult r = check(c.bytes);
        std::vector<Kind> kinds;
        for (const auto& p : r.problems)
            kinds.push_back(p.kind);
        // Comparing whole lists checks number and order as well as kind. The status follows the
        // first problem: the last case reports Junk before TruncatedFrame and expects the text of
        // the junk.
        EXPECT_EQ(kinds, c.problems);
        EXPECT_EQ(r.Status(), c.status);
        EXPECT_EQ(r.ok(), c.problems.empty());
        if (!c.problems.empty()) {
            EXPECT_EQ(r.problems.front().offset, c.firstOffset);
        }
    }
}

TEST_F(MpegStreamCheckTest, JunkReportsItsLengthAndTheChainGoesOn)
{
    const ByteVector clean = frames(kMpeg1L3);
    const std::int64_t tenth = offsetOf(kMpeg1L3, 10);
    const MpegCheckResult r = check(insertAt(clean, tenth, junk(37)));
    // Fatal, since the next line reads the first problem. The 37 bytes must come out as one
    // problem, and the full frame count shows that the frames behind them were found again.
    ASSERT_EQ(r.problems.size(), 1u);
    EXPECT_EQ(r.problems[0].length, 37);
    EXPECT_EQ(r.frames, kMpeg1L3.frames);
    // The Part's information: the offset behind the four bytes that were no header.
    EXPECT_TRUE(r.InformationHtml().startsWith(
        QString("Offset %1 of %2<br>").arg(tenth + 4).arg(clean.size() + 37)));
}

TEST_F(MpegStreamCheckTest, StreamFactsOfTheFirstFrame)
{
    const MpegCheckResult r = check(cat({id3v2(100), frames(kMpeg25L3), lyrics3(), id3v1()}));
    EXPECT_EQ(r.version, "MPEG-2.5");
    EXPECT_EQ(r.layer, "Layer III");
    EXPECT_EQ(r.frames, kMpeg25L3.frames);
    EXPECT_EQ(r.audioStart, 100);
    // The audio ends before both trailing blocks: the 128 bytes of the ID3v1 tag and the Lyrics3
    // block in front of it.
    EXPECT_EQ(r.audioEnd, r.size - 128 - static_cast<std::int64_t>(lyrics3().size()));
}

TEST_F(MpegStreamCheckTest, AFileThatCannotBeReadIsAProblemOfItsOwn)
{
    // Nothing was written at this path. The result is told apart from that of an empty file, which
    // can be read and yields NoFrames.
    const MpegCheckResult r = CheckMpegStream(dir.path() + "/missing.mp3");
    EXPECT_FALSE(r.readable);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.Status(), "Could not open the file");
    EXPECT_FALSE(r.error.isEmpty());
}

TEST_F(MpegStreamCheckTest, ReportHasThePartsLayoutAndEscapesNames)
{
    // Both tags in the name are opening ones because a slash would start a new folder. The name
    // holds the characters that HTML needs escaped: angle brackets and an ampersand.
    const QString odd = dir.path() + "/<b>Tom & Jerry<b>.mp3";
    ASSERT_TRUE(writeFile(odd, frames(kMpeg1L3)));
    const QString bad = dir.path() + "/bad.mp3";
    ASSERT_TRUE(writeFile(bad, cat({frames(kMpeg1L3), ByteVector(300, 0)})));
    SilentProgress progress;
    const auto results = MpegChecker({odd, bad}).Perform(progress);
    const QString html = MpegCheckReportHtml(results);
    EXPECT_TRUE(html.startsWith("<html>\r\n<head>\r\n\t<title>Orvane - MPEG Sync check report"
                                "</title>\r\n"));
    EXPECT_TRUE(html.contains("\t<tr>\r\n\t\t<td class=\"stitle\">Filename</td>\r\n"
                              "\t\t<td class=\"stitle\">Status</td>\r\n"
                              "\t\t<td class=\"stitle\">Information</td>\r\n\t</tr>\r\n"));
    EXPECT_TRUE(html.contains("\t\t<td>" + dir.path() +
                              "/&lt;b&gt;Tom &amp; Jerry&lt;b&gt;.mp3</td>\r\n\t\t<td>Ok</td>\r\n"
                              "\t\t<td>&nbsp;</td>\r\n"));
    EXPECT_FALSE(html.contains("<b>Tom"));
    EXPECT_TRUE(html.contains("\t\t<td>No MPEG Sync nibbles</td>\r\n"));
    EXPECT_TRUE(html.endsWith("\t\t<td class=\"stitle2\" colspan=3>2 file(s) checked.</td>\r\n"
                              "\t</tr>\r\n\t</table>\r\n</body>\r\n</html>\r\n"));
}

TEST_F(MpegStreamCheckTest, AStopEndsTheBatchBetweenFiles)
{
    // The stop is asked for as soon as one step has been reported. With the same file listed three
    // times, a single result shows that the finished file is kept and the other two are not begun.
    struct StopAfterFirst : SilentProgress {
        int steps = 0;
        void StepFile(int, int) override { ++steps; }
        bool StopRequested() const override { return steps >= 1; }
    } progress;
    const QString a = dir.path() + "/a.mp3";
    ASSERT_TRUE(writeFile(a, frames(kMpeg1L3)));
    const auto results = MpegChecker({a, a, a}).Perform(progress);
    EXPECT_EQ(results.size(), 1u);
}

} // namespace
