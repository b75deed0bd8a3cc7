/*
 * Checks how TID32Object::Read turns the bytes of an ID3v2 tag into frames and what it reports
 * when they are damaged. A test builds a tag with Tag, Frame and Cat or loads one with
 * ReadFixture, hands it to Read with a file name, then asks for frames by identifier through Find,
 * FramesOf or textOf. LastError and DecodeErrors tell what went wrong, even in cases where Read
 * returns true. Several tests go on to Render, to pin down how a tag read in one form is written.
 */
#include "id3v2_test_support.h"

#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/frames/user_text_frame.h"

#include <gtest/gtest.h>

using namespace id3v2test;

namespace {

// Gives "<absent>" both when Find returns null and when the frame exists but is not marked
// present, so a failed comparison prints a readable value instead of dereferencing null.
std::string textOf(const TID32Object& tag, std::string_view id)
{
    auto* frame = tag.Find<TTxtFrame>(id);
    return frame && frame->IsPresent() ? frame->GetText() : "<absent>";
}

// A frame of 16 bytes: a 10-byte frame header, the encoding byte 0 and the five characters of
// "Title". The size checks below depend on this length.
const ByteVector kTitle = Frame(3, "TIT2", Cat({{0}, B("Title")}));

} // namespace

TEST(ID32Read, HeaderFaultsLeaveTheTagAbsentWithTheirText)
{
    // The first two headers declare size zero and a size byte with its top bit set, which a
    // syncsafe size cannot have. Flag 0x10 is undefined in version 3 but marks the footer in
    // version 4, so version 4 needs 0x08 to get an unknown flag.
    struct Case
    {
        ByteVector tag;
        TID32ReadError error;
        std::string textStart;
    } cases[] = {
        {{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, TID32ReadError::IllegalSize, "Header size is below"},
        {{'I', 'D', '3', 3, 0, 0, 0x80, 0, 0, 1},
         TID32ReadError::IllegalSize,
         "Header size is below"},
        {Tag(3, kTitle, 0x10), TID32ReadError::HeaderOtherFlagFound, "Unrecognized header flag"},
        {Tag(4, kTitle, 0x08), TID32ReadError::HeaderOtherFlagFound, "Unrecognized header flag"},
        {Tag(5, kTitle), TID32ReadError::UnknownVersion, "Unsupported ID3v2 version"},
        {Tag(2, kTitle, 0x40), TID32ReadError::IllegalVersion, ""},
    };
    for (const auto& c : cases) {
        TID32Object tag;
        EXPECT_FALSE(tag.Read(c.tag, "/music/a.mp3")) << Hex(c.tag);
        EXPECT_FALSE(tag.IsPresent());
        EXPECT_EQ(tag.LastError(), c.error) << Hex(c.tag);
        // A case without a start text expects the error code alone, with nothing added to
        // DecodeErrors.
        if (c.textStart.empty()) {
            EXPECT_TRUE(tag.DecodeErrors().empty());
        } else {
            // The assertion stops the test here if the list is empty, since the next lines index
            // its first entry.
            ASSERT_EQ(tag.DecodeErrors().size(), 1u);
            // With a start position of 0, rfind can match only at the beginning, so a result of 0
            // means the message starts with the text.
            EXPECT_EQ(tag.DecodeErrors()[0].rfind(c.textStart, 0), 0u);
            EXPECT_NE(tag.DecodeErrors()[0].find("\rFile:\r\r/music/a.mp3\r\r"), std::string::npos);
        }
        EXPECT_TRUE(tag.Frames().empty());
    }
}

TEST(ID32Read, ReadsAVersion3TagAndReportsItsVersionAndSize)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, kTitle), "a.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
    EXPECT_EQ(tag.VersionText(), "2.3.0");
    // The reported tag size counts the 10-byte tag header, giving 26 here, while DeclaredSize is
    // the 16 bytes stored in the header.
    EXPECT_EQ(tag.TagSizeText(), std::to_string(10 + kTitle.size()));
    EXPECT_EQ(tag.DeclaredSize(), static_cast<std::int64_t>(kTitle.size()));
    EXPECT_FALSE(tag.HasDecodeErrors());
}

TEST(ID32Read, UndoesVersion3UnsynchronisationOverTheWholeTag)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(ReadFixture("unsynchronised_v23.id3"), "u.mp3"));
    // The bytes FF E0 in the single-byte encoding come back as the UTF-8 text "ÿà".
    EXPECT_EQ(textOf(tag, "TIT2"), "ÿà");
    EXPECT_EQ(textOf(tag, "TPE1"), "Artist");
    // Unsynchronisation is never written.
    const ByteVector out = tag.Render(TID32WriteVersion::Version3).Bytes;
    // Byte 5 of the tag header holds the flags, so zero means the unsynchronisation bit is off.
    EXPECT_EQ(out[5], 0);
    // FF followed by E0 is a pair that unsynchronisation would split with a zero byte. Finding it
    // intact in the 13 bytes of this frame (10 header, 3 body) proves the text went out unchanged.
    EXPECT_EQ(Hex(ByteView(out).mid(10, 13).toVector()), Hex(Frame(3, "TIT2", {0, 0xff, 0xe0})));
}

TEST(ID32Read, Version4SizesAreSyncsafe)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(ReadFixture("v24_frame_200_bytes.id3"), "s.mp3"));
    EXPECT_FALSE(tag.HasDecodeErrors());
    auto texts = tag.FramesOf<TTXXXFrame>("TXXX");
    ASSERT_EQ(texts.size(), 1u);
    // Read as a plain number, 00 00 01 48 would be 328 instead of 200 and run past the end of this
    // frame, so the exact length of the value and the title after it both depend on the right
    // decoding.
    EXPECT_EQ(texts[0]->Value(), std::string(195, 'x'));
    EXPECT_EQ(textOf(tag, "TIT2"), "After");
    // 200 is 00 00 01 48 syncsafe in version 4 and 00 00 00 C8 in version 3; the title is
    // written first (16 bytes).
    const ByteVector v4 = tag.Render(TID32WriteVersion::Version4).Bytes;
    // Offset 26 is the 10-byte tag header plus the 16-byte title frame. The size field follows the
    // four identifier bytes, at 30.
    EXPECT_EQ(ByteView(v4).mid(26, 4).toString(), "TXXX");
    EXPECT_EQ(Hex(ByteView(v4).mid(30, 4).toVector()), "00 00 01 48 ");
    const ByteVector v3 = tag.Render(TID32WriteVersion::Version3).Bytes;
    EXPECT_EQ(Hex(ByteView(v3).mid(30, 4).toVector()), "00 00 00 C8 ");
}

TEST(ID32Read, AcceptsPlainFrameSizesInAVersion4TagWhenOnlyTheyFit)
{
    // A 200-byte frame with a plain size (00 00 00 C8) as some writers put it.
    const ByteVector body = Cat({{0}, B(std::string(199, 'p'))});
    // C8 has its top bit set, so it is no valid syncsafe byte; dropping that bit would give 72 and
    // land inside the text. Only a size of 200 (encoding byte plus 199 characters) leads exactly
    // to the TPE1 header.
    ByteVector bad = Cat({B("TIT2"), {0, 0, 0, 0xc8, 0, 0}, body, Frame(4, "TPE1", {0, 'X'})});
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(4, bad), "p.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), std::string(199, 'p'));
    EXPECT_EQ(textOf(tag, "TPE1"), "X");
}

TEST(ID32Read, ReadsAUtf16CommentAndTheFrameAfterIt)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(ReadFixture("utf16_comm_v23.id3"), "c.mp3"));
    auto comments = tag.FramesOf<TCOMMFrame>("COMM");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0]->Language(), "eng");
    EXPECT_EQ(comments[0]->Description(), "Desc");
    // Text stored as UTF-16 is returned as UTF-8, also outside Latin-1.
    EXPECT_EQ(comments[0]->Text(), "Grüße 日本");
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
}

TEST(ID32Read, KeepsAnUnknownFrameAndWritesItBackAfterTheKnownOnes)
{
    const ByteVector fixture = ReadFixture("unknown_frame_between_text_frames.id3");
    TID32Object tag;
    ASSERT_TRUE(tag.Read(fixture, "x.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), "One");
    EXPECT_EQ(textOf(tag, "TPE1"), "Two");
    auto* unknown = tag.Find<TUndefinedFrame>("XYZW");
    ASSERT_NE(unknown, nullptr);
    // Data holds the body without the frame header, which is why Frame can rebuild the whole frame
    // from it below.
    EXPECT_EQ(unknown->Data().size(), 20u);
    const ByteVector out = tag.Render(TID32WriteVersion::Version3).Bytes;
    ByteVector expected =
        Tag(3, Cat({Frame(3, "TIT2", Cat({{0}, B("One")})), Frame(3, "TPE1", Cat({{0}, B("Two")})),
                    Frame(3, "XYZW", unknown->Data())}));
    EXPECT_EQ(Hex(out), Hex(expected));
}

TEST(ID32Read, SlidesOverBytesThatDoNotFormAFrameHeader)
{
    // Lowercase letters and the byte 1 cannot begin a frame identifier, so the reader has to move
    // on three bytes before TPE1 lines up.
    const ByteVector body =
        Cat({Frame(3, "TIT2", Cat({{0}, B("A")})), {'x', 'y', 1}, Frame(3, "TPE1", {0, 'B'})});
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, body), "g.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), "A");
    EXPECT_EQ(textOf(tag, "TPE1"), "B");
}

TEST(ID32Read, ATruncatedTagKeepsTheFramesThatAreWholeAndReportsTheRest)
{
    TID32Object tag;
    // Read returns true although it records an error: the return value says that a tag was found,
    // not that it was complete. A caller that needs to know must also look at LastError.
    EXPECT_TRUE(tag.Read(ReadFixture("truncated_tag.id3"), "t.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), "Kept");
    EXPECT_EQ(tag.Find<TTxtFrame>("TPE1"), nullptr);
    EXPECT_EQ(tag.LastError(), TID32ReadError::TagBuffer);
    ASSERT_EQ(tag.DecodeErrors().size(), 1u);
    EXPECT_EQ(tag.DecodeErrors()[0].rfind("Error allocating memory for ID3v2 tag.", 0), 0u);
}

TEST(ID32Read, AFrameSizeBeyondTheBodyEndsTheParse)
{
    // The size 00 00 10 00 claims 4096 bytes, but a single byte follows the frame header. Frames
    // before it are kept.
    ByteVector body = Cat({kTitle, B("TPE1"), {0, 0, 0x10, 0, 0, 0, 0, 'x'}});
    TID32Object tag;
    EXPECT_TRUE(tag.Read(Tag(3, body), "b.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
    EXPECT_EQ(tag.Find<TTxtFrame>("TPE1"), nullptr);
    EXPECT_EQ(tag.LastError(), TID32ReadError::TagBuffer);
}

TEST(ID32Read, StopsAtPaddingAndSkipsEmptyFrames)
{
    // TIT1 has size zero and yields no frame object. The identifier after the 20 zero bytes must
    // not be reached, because padding ends the frame list without counting as an error.
    ByteVector body = Cat({Frame(3, "TIT1", {}), kTitle, ByteVector(20, 0), B("TPE1")});
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, body), "p.mp3"));
    EXPECT_EQ(tag.Frames().size(), 1u);
    EXPECT_FALSE(tag.HasDecodeErrors());
}

TEST(ID32Read, TyerFillsTheRecordingTimeAndTheLaterOfTwoSingleFramesWins)
{
    ByteVector body = Cat({Frame(3, "TYER", Cat({{0}, B("1999")})), kTitle,
                           Frame(3, "TIT2", Cat({{0}, B("Second")}))});
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, body), "y.mp3"));
    // The version 3 year is stored under the version 4 identifier, so callers look for TDRC
    // whichever version was read.
    auto* date = tag.Find<TTxtDateFrame2>("TDRC");
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(date->Year(), "1999");
    EXPECT_EQ(textOf(tag, "TIT2"), "Second");
    // Written as TDRC 1999 in version 4, as TYER 1999 in version 3.
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version4).Bytes),
              Hex(Tag(4, Cat({Frame(4, "TDRC", Cat({{0}, B("1999")})),
                              Frame(4, "TIT2", Cat({{0}, B("Second")}))}))));
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes),
              Hex(Tag(3, Cat({Frame(3, "TYER", Cat({{0}, B("1999")})),
                              Frame(3, "TIT2", Cat({{0}, B("Second")}))}))));
}

TEST(ID32Read, KeepsEveryCommercialAndArtistUrl)
{
    // Unlike TIT2, where a later frame replaces the earlier one, these URL frames form lists.
    // Comparing the whole rendered tag also checks that their order is kept.
    const ByteVector body =
        Cat({Frame(3, "WCOM", B("http://shop.one/")), Frame(3, "WCOM", B("http://shop.two/")),
             Frame(3, "WOAR", B("http://artist.one/")), Frame(3, "WOAR", B("http://artist.two/"))});
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, body), "w.mp3"));
    EXPECT_EQ(tag.Frames().size(), 4u);
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes), Hex(Tag(3, body)));
}

TEST(ID32Read, ReadsVersion22TagsUnderTheirLaterNames)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(ReadFixture("v22_tag.id3"), "v22.mp3"));
    EXPECT_EQ(tag.ReadVersion(), 2);
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
    EXPECT_EQ(tag.Find<TTxtDateFrame2>("TDRC")->Year(), "1999");
    ASSERT_EQ(tag.FramesOf<TCOMMFrame>("COMM").size(), 1u);
    EXPECT_EQ(tag.FramesOf<TCOMMFrame>("COMM")[0]->Text(), "Hello");
    auto pictures = tag.FramesOf<TAPICFrame>("APIC");
    ASSERT_EQ(pictures.size(), 1u);
    // Version 2.2 pictures carry a three-letter image format instead of a MIME type, so this value
    // is the result of a conversion.
    EXPECT_EQ(pictures[0]->MIMEType(), "image/png");
    EXPECT_EQ(pictures[0]->PictureType(), 3);
    EXPECT_EQ(pictures[0]->Description(), "d");
    EXPECT_EQ(pictures[0]->PictureData(), (ByteVector{0x89, 'P'}));
    // XYZ has no later name and cannot go into a version 3 or 4 tag.
    EXPECT_EQ(tag.Frames().size(), 4u);
    TID32Object again;
    ASSERT_TRUE(again.Read(tag.Render(TID32WriteVersion::Version4).Bytes, "v24.mp3"));
    // Renders as version 4 and reads that back, which shows that the converted picture is stored
    // in a form the reader accepts.
    EXPECT_EQ(again.FramesOf<TAPICFrame>("APIC")[0]->PictureData(), (ByteVector{0x89, 'P'}));
}

TEST(ID32Read, SkipsTheExtendedHeaderUndoesFrameUnsynchronisationAndAcceptsTheFooter)
{
    const ByteVector fixture = ReadFixture("v24_extended_header_footer.id3");
    // SizeOnDisk has to include the footer, which the size in the tag header leaves out.
    EXPECT_EQ(TID32Object::SizeOnDisk(fixture), static_cast<std::int64_t>(fixture.size()));
    TID32Object tag;
    ASSERT_TRUE(tag.Read(fixture, "e.mp3"));
    EXPECT_FALSE(tag.HasDecodeErrors());
    EXPECT_EQ(textOf(tag, "TIT2"), "ÿàok");
    EXPECT_EQ(textOf(tag, "TPE1"), "Footer");
    const ByteVector out = tag.Render(TID32WriteVersion::Version4).Bytes;
    EXPECT_EQ(out[5], 0);
    // The 15 bytes are the frame header and a 5-byte body. They match a frame built without flags,
    // so the frame's own unsynchronisation is gone from both data and flags.
    EXPECT_EQ(Hex(ByteView(out).mid(10, 15).toVector()),
              Hex(Frame(4, "TIT2", {0, 0xff, 0xe0, 'o', 'k'})));
}

TEST(ID32Read, AVersion3ExtendedHeaderIsSkippedByItsSize)
{
    // In version 3 the extended header size does not count its own four bytes: the value 10 means
    // that 14 bytes are skipped before the title.
    ByteVector body = Cat({{0, 0, 0, 10, 0x80, 0, 0, 0, 0, 0, 1, 2, 3, 4}, kTitle});
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, body, 0x40), "x.mp3"));
    EXPECT_EQ(textOf(tag, "TIT2"), "Title");
    TID32Object broken;
    // Here the extended header claims 256 bytes in a body of 6. No frame can be located after it,
    // so Read fails outright, unlike for an oversized frame.
    EXPECT_FALSE(broken.Read(Tag(3, {0, 0, 1, 0, 0, 0}, 0x40), "x.mp3"));
    EXPECT_EQ(broken.LastError(), TID32ReadError::TagBuffer);
}

TEST(ID32Read, ReadClearsTheFramesOfAnEarlierTag)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, Frame(3, "TPE1", {0, 'A'})), "1.mp3"));
    // Uses the same object for a second tag. If Read merely added to the list, the TPE1 of the
    // first tag would survive.
    ASSERT_TRUE(tag.Read(Tag(3, kTitle), "2.mp3"));
    EXPECT_EQ(tag.Frames().size(), 1u);
    EXPECT_EQ(tag.Find<TTxtFrame>("TPE1"), nullptr);
}
