/*
 * Checks the bytes that TID32Object::Render produces for versions 3 and 4. Tags come from Read or
 * are put together with Single and Append, and the output is compared as hex text with a tag
 * spelled out by Tag and Frame. Reread does the reading and rendering in one step, which the
 * conversion and round-trip tests use. The main concerns are the fixed frame order, the
 * translation of dates and flags between versions, and that rendering a rendered tag again changes
 * nothing.
 */
#include "id3v2_test_support.h"

#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/track_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"

#include <gtest/gtest.h>

using namespace id3v2test;

namespace {

// Makes the body of a text frame: encoding byte 0 followed by the characters, with no terminator.
ByteVector text(std::string_view t)
{
    return Cat({{0}, B(t)});
}

} // namespace

TEST(ID32Write, ATagWithoutFramesRendersAsNothing)
{
    TID32Object tag;
    // Padding is not written on its own: even with 1024 bytes requested, a tag without frames
    // gives no output.
    EXPECT_TRUE(tag.Render(TID32WriteVersion::Version4, 1024).Bytes.empty());
    // Setting a text does not make a new frame present. Without SetPresent(true) Render leaves it
    // out.
    tag.Single<TTxtFrame>("TIT2").SetText("not present");
    EXPECT_TRUE(tag.Render(TID32WriteVersion::Version3).Bytes.empty());
}

TEST(ID32Write, WritesTheHeaderTheFramesInTheFixedOrderAndThePadding)
{
    TID32Object tag;
    // The frames are added as TIT2, COMM, TALB but expected as COMM, TALB, TIT2, so the order of
    // the calls must not show in the output.
    auto& title = tag.Single<TTxtFrame>("TIT2");
    title.SetText("T");
    title.SetPresent(true);
    auto& comment = tag.Append<TCOMMFrame>("COMM");
    comment.SetText("c");
    comment.SetPresent(true);
    auto& album = tag.Single<TTxtFrame>("TALB");
    album.SetText("A");
    album.SetPresent(true);
    const ByteVector out = tag.Render(TID32WriteVersion::Version4, 5).Bytes;
    // The comment's language was not set, so "eng" is its default; the zero after it ends an empty
    // description.
    const ByteVector frames = Cat({Frame(4, "COMM", Cat({{0}, B("eng"), {0}, B("c")})),
                                   Frame(4, "TALB", text("A")), Frame(4, "TIT2", text("T"))});
    // Padding counts in the size of the tag header: 40 bytes of frames and 5 of padding declare
    // 45, and the whole tag takes 55 bytes.
    EXPECT_EQ(Hex(out), Hex(Tag(4, Cat({frames, ByteVector(5, 0)}))));
    EXPECT_EQ(TID32Object::SizeOnDisk(out), static_cast<std::int64_t>(out.size()));
    // Version 3: the same frames, header byte 3.
    EXPECT_EQ(tag.Render(TID32WriteVersion::Version3).Bytes[3], 3);
}

// Every frame kind of the version (a version 3 tag has no TDTG, a version 4 tag no TSIZ: those
// take the form of the other version).
TEST(ID32Write, AnUnchangedTagOfEveryFrameKindRoundTripsByteForByte)
{
    for (int v : {3, 4}) {
        // The order of this list matters. Render uses its own fixed order, so a frame listed
        // elsewhere would come back moved and fail the comparison. Values such as the track
        // "03/12" and the UTF-16 comment with its byte order marks also check that nothing is
        // normalised on the way. The empty ByteVector entries add no bytes for the version they do
        // not apply to.
        const ByteVector frames = Cat({
            Frame(v, "APIC", Cat({{0}, B("image/jpeg"), {0, 3}, B("cover"), {0, 0xff, 0xd8, 1}})),
            Frame(v, "COMM", {1, 'e', 'n', 'g', 0xff, 0xfe, 0, 0, 0xff, 0xfe, 'x', 0}),
            Frame(v, "COMR", Cat({{0}, B("EUR1"), {0}, B("20301231"), {0, 1, 0, 0, 0, 9}})),
            Frame(v, "OWNE", Cat({{0}, B("EUR1"), {0}, B("20200101Shop")})),
            Frame(v, "PCNT", {0, 0, 0, 42}),
            Frame(v, "POPM", Cat({B("a@b"), {0, 196, 0, 0, 0, 3}})),
            Frame(v, "PRIV", Cat({B("owner"), {0, 1, 2}})),
            Frame(v, "TBPM", text("12050")),
            Frame(v, "TCON", text("(17)Live")),
            v == 3 ? Frame(v, "TYER", text("2001")) : Frame(v, "TDRC", text("2001-05-03")),
            v == 4 ? Frame(v, "TDTG", text("2001-01-31T10:20")) : ByteVector(),
            Frame(v, "TIT2", {1, 0xff, 0xfe, 0xe5, 0x65}),
            Frame(v, "TMED", text("(CD/DD)")),
            Frame(v, "TPOS", text("1/2")),
            Frame(v, "TRCK", text("03/12")),
            Frame(v, "TXXX", Cat({{0}, B("k"), {0}, B("v")})),
            Frame(v, "USER", Cat({{0}, B("engterms")})),
            Frame(v, "USLT", Cat({{0}, B("eng"), {0}, B("a\nb")})),
            Frame(v, "WOAR", B("http://a")),
            Frame(v, "WXXX", Cat({{0}, B("d"), {0}, B("http://b")})),
            v == 3 ? Frame(v, "TSIZ", text("123")) : ByteVector(),
        });
        const ByteVector tag = Tag(v, frames);
        const auto version = v == 3 ? TID32WriteVersion::Version3 : TID32WriteVersion::Version4;
        EXPECT_EQ(Hex(Reread(tag, version)), Hex(tag)) << "version " << v;
        // A second pass catches a change that would show only when the written tag is read again.
        EXPECT_EQ(Hex(Reread(Reread(tag, version), version)), Hex(tag)) << "version " << v;
    }
}

TEST(ID32Write, CompatibleModeWritesVersion3DateAndPeopleFrames)
{
    const ByteVector v4 = Tag(
        4, Cat({Frame(4, "TDOR", text("1980-02-01")), Frame(4, "TDRC", text("2001-05-03T10:20")),
                Frame(4, "TIPL", Cat({{0}, B("mix"), {0}, B("Bob")})),
                Frame(4, "TDRL", text("2002"))}));
    // The date 2001-05-03T10:20 is split into a year, a day-month pair (0305) and a time (1020).
    // TDOR keeps just its year, as TORY has no room for more, and TDRL goes into a TXXX frame
    // because version 3 has no frame for it.
    const ByteVector expected =
        Tag(3, Cat({Frame(3, "TYER", text("2001")), Frame(3, "TDAT", text("0305")),
                    Frame(3, "TIME", text("1020")),
                    Frame(3, "IPLS", Cat({{0}, B("mix"), {0}, B("Bob")})),
                    Frame(3, "TORY", text("1980")),
                    Frame(3, "TXXX", Cat({{0}, B("RELEASETIME"), {0}, B("2002")}))}));
    EXPECT_EQ(Hex(Reread(v4, TID32WriteVersion::Version3)), Hex(expected));
}

TEST(ID32Write, AVersion3FormBuiltFromTheFieldsReplacesTheFrameKeptFromTheTag)
{
    // A version 3 tag with TYER and TDAT: TDAT is kept as it stands until a date is set.
    const ByteVector v3 =
        Tag(3, Cat({Frame(3, "TDAT", text("0102")), Frame(3, "TYER", text("1999"))}));
    TID32Object tag;
    ASSERT_TRUE(tag.Read(v3, "d.mp3"));
    // TDAT still has its original value but now follows TYER, because the fixed order applies to
    // it too.
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes),
              Hex(Tag(3, Cat({Frame(3, "TYER", text("1999")), Frame(3, "TDAT", text("0102"))}))));
    // SetDate takes year, month, day, whereas TDAT stores day then month, hence 2412. The new TDAT
    // must take the place of the kept 0102; writing both would leave two conflicting dates.
    tag.Find<TTxtDateFrame2>("TDRC")->SetDate("2000", "12", "24");
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes),
              Hex(Tag(3, Cat({Frame(3, "TYER", text("2000")), Frame(3, "TDAT", text("2412"))}))));
}

TEST(ID32Write, AVersion4TagTakesTheDayMonthAndTimeOfAVersion3Date)
{
    // The length 8 is passed because the text contains zero bytes, at which a plain C string would
    // end. The literal is in pieces because in "\00" the digit would be taken as part of the octal
    // escape.
    const ByteVector utf16Time = Cat({{1, 0xff, 0xfe},
                                      B(std::string_view("1\0"
                                                         "0\0"
                                                         "2\0"
                                                         "0\0",
                                                         8))});
    // In the first case TDAT comes before TYER and TIME is UTF-16, so joining must depend neither
    // on frame order nor on encoding. 0305 is day 03, month 05, which becomes 2001-05-03. In the
    // last case there is no year to attach the day to, so TDAT stays as it is.
    struct Case
    {
        ByteVector v3;
        ByteVector v4;
    } cases[] = {
        {Tag(3, Cat({Frame(3, "TDAT", text("0305")), Frame(3, "TYER", text("2001")),
                     Frame(3, "TIME", utf16Time)})),
         Tag(4, Frame(4, "TDRC", text("2001-05-03T10:20")))},
        {Tag(3, Cat({Frame(3, "TYER", text("2001")), Frame(3, "TDAT", text("0305"))})),
         Tag(4, Frame(4, "TDRC", text("2001-05-03")))},
        // Nothing to join: the frames stay as they are.
        {Tag(3, Cat({Frame(3, "TYER", text("2001")), Frame(3, "TDAT", text("spring"))})),
         Tag(4, Cat({Frame(4, "TDRC", text("2001")), Frame(4, "TDAT", text("spring"))}))},
        {Tag(3, Frame(3, "TDAT", text("0305"))), Tag(4, Frame(4, "TDAT", text("0305")))},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Hex(Reread(c.v3, TID32WriteVersion::Version4)), Hex(c.v4)) << Hex(c.v3);
        // Back in version 3 the date is split again.
        TID32Object tag;
        // Reading the version 4 result again must not change it, including the cases in which TDAT
        // was carried over unjoined.
        ASSERT_TRUE(tag.Read(Reread(c.v3, TID32WriteVersion::Version4), "d.mp3"));
        EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version4).Bytes), Hex(c.v4));
    }
    // The expected tag is not the original input: TIME is now rebuilt from TDRC, so it has
    // encoding 0 instead of UTF-16, and the frames are in the fixed order.
    EXPECT_EQ(
        Hex(Reread(Reread(cases[0].v3, TID32WriteVersion::Version4), TID32WriteVersion::Version3)),
        Hex(Tag(3, Cat({Frame(3, "TYER", text("2001")), Frame(3, "TDAT", text("0305")),
                        Frame(3, "TIME", text("1020"))}))));
}

TEST(ID32Write, AVersion4TagDropsTheVersion3DateFramesItsOwnDatesReplace)
{
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, Cat({Frame(3, "TYER", text("2001")),
                                     Frame(3, "TDAT", text("0605")),
                                     Frame(3, "TIME", text("1020")),
                                     Frame(3, "TORY", text("1999"))})),
                         "d.mp3"));
    // No SetPresent is needed here, since reading TYER already made TDRC present. TDOR below is
    // marked explicitly.
    tag.Single<TTxtFrame>("TDRC").SetText("2011-07-08");
    TTxtFrame& original = tag.Single<TTxtFrame>("TDOR");
    original.SetText("2000");
    original.SetPresent(true);
    // The new date has its own month and day. Joining the old TDAT to it would give 2011-05-06,
    // and TORY would repeat the original year with another value.
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version4).Bytes),
              Hex(Tag(4, Cat({Frame(4, "TDOR", text("2000")),
                              Frame(4, "TDRC", text("2011-07-08"))}))));
}

TEST(ID32Write, AGenreOf255IsNotWritten)
{
    TID32Object tag;
    tag.Single<TTCONFrame>("TCON").SetGenre("Not a genre", "");
    // The unmatched name is held as the text "(255)", which can still be read from the frame even
    // though the rendered tag is empty.
    EXPECT_EQ(tag.Find<TTCONFrame>("TCON")->GetText(), "(255)");
    EXPECT_TRUE(tag.Render(TID32WriteVersion::Version4).Bytes.empty());
}

TEST(ID32Write, FlaggedFramesAreKeptWithTheirFlagsAndTranslatedBetweenVersions)
{
    // Version 3: compressed (4-byte decompressed size) and grouped (group byte) TIT2.
    const ByteVector payload = {0x78, 0x9c, 1, 2, 3};
    // The flag byte 0xa0 combines 0x80 for compression and 0x20 for grouping. Five extra bytes
    // precede the payload: the size 9, then the group byte 0x42.
    const ByteVector v3Frame = Frame(3, "TIT2", Cat({{0, 0, 0, 9, 0x42}, payload}), 0, 0xa0);
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, v3Frame), "z.mp3"));
    // TIT2 is normally a text frame, but with these flags its body cannot be read as text, so it
    // is held as an undefined frame under the same identifier.
    auto* opaque = tag.Find<TUndefinedFrame>("TIT2");
    ASSERT_NE(opaque, nullptr);
    // The five extra bytes are not part of Data. Because they are held apart, Render can put them
    // in the order that each version wants.
    EXPECT_EQ(opaque->Data(), payload);
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes), Hex(Tag(3, v3Frame)));
    // Version 4: group byte first, then the syncsafe data length; grouping, compression and
    // data length indicator flags.
    const ByteVector v4Frame = Frame(4, "TIT2", Cat({{0x42, 0, 0, 0, 9}, payload}), 0, 0x49);
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version4).Bytes), Hex(Tag(4, v4Frame)));
    EXPECT_EQ(Hex(Reread(Tag(4, v4Frame), TID32WriteVersion::Version3)), Hex(Tag(3, v3Frame)));
}

TEST(ID32Write, ADataLengthIndicatorAloneIsRemovedAndTheFrameRead)
{
    // The length 3 covers the encoding byte and "ab". This flag alone does not hide the text, so
    // the frame is read normally and written back without the flag and its four bytes.
    const ByteVector v4 = Tag(4, Frame(4, "TIT2", Cat({{0, 0, 0, 3}, text("ab")}), 0, 0x01));
    TID32Object tag;
    ASSERT_TRUE(tag.Read(v4, "l.mp3"));
    EXPECT_EQ(tag.Find<TTxtFrame>("TIT2")->GetText(), "ab");
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version4).Bytes),
              Hex(Tag(4, Frame(4, "TIT2", text("ab")))));
}

TEST(ID32Write, SingleReplacesAnOpaqueFrameAndListsGrowAndClear)
{
    const ByteVector v3Frame = Frame(3, "TIT2", {0x42, 1, 2}, 0, 0x20);
    TID32Object tag;
    ASSERT_TRUE(tag.Read(
        Tag(3, Cat({v3Frame, Frame(3, "COMM", Cat({{0}, B("eng"), {0}, B("x")}))})), "r.mp3"));
    auto& title = tag.Single<TTxtFrame>("TIT2");
    title.SetText("New");
    title.SetPresent(true);
    // Asking for the base type counts frames of either kind. A result of 1 shows that the text
    // frame took the place of the opaque one instead of standing beside it.
    EXPECT_EQ(tag.FramesOf<TID32Frame>("TIT2").size(), 1u);
    // Append adds a frame even though one with this identifier exists, where Single would work on
    // the one already there.
    auto& second = tag.Append<TCOMMFrame>("COMM");
    second.SetText("y");
    second.SetPresent(true);
    EXPECT_EQ(tag.FramesOf<TCOMMFrame>("COMM").size(), 2u);
    tag.ClearCOMM();
    EXPECT_TRUE(tag.FramesOf<TCOMMFrame>("COMM").empty());
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes),
              Hex(Tag(3, Frame(3, "TIT2", text("New")))));
}

TEST(ID32Write, RefusesATagLargerThanTheFormatHolds)
{
    TID32Object tag;
    auto& picture = tag.Append<TAPICFrame>("APIC");
    picture.SetPictureData(ByteVector(16, 1));
    picture.SetPresent(true);
    // A syncsafe size has 28 usable bits, so its maximum is 268435455. The padding alone is
    // 0x10000000, one more than that.
    const auto result = tag.Render(TID32WriteVersion::Version4, 0x10000000);
    EXPECT_FALSE(result.Ok);
    // Empty Bytes also result from a tag without frames, so they do not identify a refusal; Ok and
    // Error do.
    EXPECT_TRUE(result.Bytes.empty());
    EXPECT_NE(result.Error.find("Save error"), std::string::npos);
}

TEST(ID32Write, ReadsFromAFileNeverBeyondItsEnd)
{
    const std::string path = std::string(ORVANE_TEST_DATA) + "/id3v2/truncated_tag.id3";
    EXPECT_EQ(TID32Object::SizeOnDisk(path), 110);
    TID32Object tag;
    // As with Read on bytes, a tag cut short still returns true and keeps its whole frames.
    EXPECT_TRUE(tag.ReadFile(path));
    EXPECT_EQ(tag.Find<TTxtFrame>("TIT2")->GetText(), "Kept");
    // SizeOnDisk accepts either tag bytes or a path; the explicit std::string selects the path. A
    // file that does not exist gives -1.
    EXPECT_EQ(TID32Object::SizeOnDisk(std::string("/nonexistent/file.mp3")), -1);
}

TEST(ID32Write, AFrameWithAnEmptyBodyIsNotWritten)
{
    // A version 4 frame whose body is only its data length indicator.
    const ByteVector v4 =
        Tag(4, Cat({Frame(4, "TPE1", {0, 0, 0, 0}, 0, 0x01), Frame(4, "TIT2", text("ab"))}));
    EXPECT_EQ(Hex(Reread(v4, TID32WriteVersion::Version4)),
              Hex(Tag(4, Frame(4, "TIT2", text("ab")))));
    // Found by fuzzing: rendering, reading and rendering again gives the same bytes.
    TID32Object tag;
    // The result of Read is not checked, because what matters here is that the output is stable.
    tag.Read(ReadFixture("fuzz_frame_empty_after_data_length.id3"), "f.mp3");
    const ByteVector once = tag.Render(TID32WriteVersion::Version4).Bytes;
    EXPECT_EQ(Hex(Reread(once, TID32WriteVersion::Version4)), Hex(once));
}

// Found by fuzzing: two IPLS frames written as version 4 became two TIPL frames, of which a
// reader keeps one; only the first list goes over, so a second render gives the same bytes.
TEST(ID32Write, TwoInvolvedPeopleListsBecomeOneTIPL)
{
    TID32Object tag;
    tag.Read(ReadFixture("fuzz_two_involved_people_lists.id3"), "f.mp3");
    // Compares two successive renders, not the content of the list, so this guards against a tag
    // that changes each time it is saved.
    const ByteVector once = tag.Render(TID32WriteVersion::Version4).Bytes;
    EXPECT_EQ(Hex(Reread(once, TID32WriteVersion::Version4)), Hex(once));
}
