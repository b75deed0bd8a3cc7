/*
 * Checks how a whole tag changes when it is read in one ID3v2 version and rendered in another. Two
 * hand-built tags, one for each version, go through Reread and are compared byte for byte with the
 * tag expected, so the order of frames counts as much as their contents. The remaining tests cover
 * a conversion in both directions, dates that cannot be split, and a frame set between two renders
 * of the same tag object.
 */
#include "id3v2_test_support.h"

#include "tags/id3v2/frames/text_frame.h"

#include <gtest/gtest.h>

using namespace id3v2test;

namespace {

// The leading 0 is the encoding byte for Latin-1. A text with zeros inside needs a string_view
// with an explicit length, since a plain literal would end at the first one.
ByteVector text(std::string_view t)
{
    return Cat({{0}, B(t)});
}

// One encoding byte serves both strings. A zero ends the description, while the value runs to the
// end of the frame.
ByteVector userText(std::string_view description, std::string_view value)
{
    return Cat({{0}, B(description), {0}, B(value)});
}

// Stands in for the body of RVA2, EQUA and RVAD, which the tests only expect to be kept whole or
// left out.
const ByteVector kBinary = {0x01, 0x02, 0x00, 0x03};

// A version 4 tag holding frames a version 3 tag has no place for, in the write order.
const ByteVector kVersion4 =
    Tag(4, Cat({Frame(4, "RVA2", kBinary), Frame(4, "TDEN", text("2004-01-02")),
                Frame(4, "TDRL", text("2005")), Frame(4, "TDTG", text("2004-01-02T03:04:05")),
                Frame(4, "TIPL", text(std::string_view("mix\0Bob", 7))),
                Frame(4, "TMCL", text(std::string_view("guitar\0Ann", 10))),
                Frame(4, "TMOO", text("Calm")), Frame(4, "TPE1", {3, 'A', 0, 0xe6, 0x97, 0xa5}),
                Frame(4, "TPRO", text("(P) 2004")), Frame(4, "TSOP", text("Sort")),
                Frame(4, "TSST", text("Disc")), Frame(4, "TCMP", text("1"))}));

// A version 3 tag holding frames a version 4 tag has no place for, in the write order.
const ByteVector kVersion3 = Tag(
    3, Cat({Frame(3, "TYER", text("1999")), Frame(3, "TDAT", text("0605")),
            Frame(3, "TIME", text("1230")), Frame(3, "TRDA", text("June 5th")),
            Frame(3, "IPLS", text(std::string_view("mix\0Bob", 7))), Frame(3, "TORY", text("1990")),
            Frame(3, "TXXX", userText("RELEASETIME", "2001")),
            Frame(3, "TXXX", userText("MOOD", "Calm")), Frame(3, "TXXX", userText("Other", "x")),
            Frame(3, "TCMP", text("1")), Frame(3, "TSIZ", text("1234")), Frame(3, "EQUA", kBinary),
            Frame(3, "RVAD", kBinary)}));

} // namespace

// TIPL and TMCL merge into one IPLS: 7 bytes, a joining zero and 10 bytes make 18. The two artists
// in TPE1 become one UTF-16 value with a slash between them. RVA2 has no counterpart and is gone,
// whereas TSOP and TCMP keep their identifiers.
TEST(ID32VersionForms, Version4FramesTakeTheirVersion3FormOrBecomeUserTexts)
{
    const ByteVector expected = Tag(
        3, Cat({Frame(3, "IPLS", text(std::string_view("mix\0Bob\0guitar\0Ann", 18))),
                Frame(3, "TPE1", {1, 0xff, 0xfe, 'A', 0, '/', 0, 0xe5, 0x65}),
                Frame(3, "TSOP", text("Sort")),
                Frame(3, "TXXX", userText("ENCODINGTIME", "2004-01-02")),
                Frame(3, "TXXX", userText("RELEASETIME", "2005")),
                Frame(3, "TXXX", userText("TAGGINGTIME", "2004-01-02T03:04:05")),
                Frame(3, "TXXX", userText("MOOD", "Calm")),
                Frame(3, "TXXX", userText("PRODUCEDNOTICE", "(P) 2004")),
                Frame(3, "TXXX", userText("SETSUBTITLE", "Disc")), Frame(3, "TCMP", text("1"))}));
    EXPECT_EQ(Hex(Reread(kVersion4, TID32WriteVersion::Version3)), Hex(expected));
}

// TYER, TDAT and TIME combine into one TDRC. TDAT holds the day before the month, so 1999, 0605
// and 1230 give 1999-05-06T12:30. TSIZ, EQUA and RVAD do not appear in the result.
TEST(ID32VersionForms, Version3FramesTakeTheirVersion4Form)
{
    // TXXX frames are valid in both versions and stay as they are.
    const ByteVector expected =
        Tag(4, Cat({Frame(4, "TDOR", text("1990")), Frame(4, "TDRC", text("1999-05-06T12:30")),
                    Frame(4, "TIPL", text(std::string_view("mix\0Bob", 7))),
                    Frame(4, "TXXX", userText("RECORDINGDATES", "June 5th")),
                    Frame(4, "TXXX", userText("RELEASETIME", "2001")),
                    Frame(4, "TXXX", userText("MOOD", "Calm")),
                    Frame(4, "TXXX", userText("Other", "x")), Frame(4, "TCMP", text("1"))}));
    EXPECT_EQ(Hex(Reread(kVersion3, TID32WriteVersion::Version4)), Hex(expected));
}

// This holds only while the frames in both constants are listed in the order Render writes them; a
// frame added at another place would fail here.
TEST(ID32VersionForms, ATagWrittenInItsOwnVersionKeepsEveryFrameAsItWas)
{
    EXPECT_EQ(Hex(Reread(kVersion4, TID32WriteVersion::Version4)), Hex(kVersion4));
    EXPECT_EQ(Hex(Reread(kVersion3, TID32WriteVersion::Version3)), Hex(kVersion3));
}

TEST(ID32VersionForms, AConversionThereAndBackKeepsEveryValue)
{
    const ByteVector v4 =
        Tag(4, Cat({Frame(4, "TDOR", text("1990-02-03")), Frame(4, "TDRL", text("2005")),
                    Frame(4, "TIPL", text(std::string_view("mix\0Bob", 7))),
                    Frame(4, "TMOO", text("Calm"))}));
    // The intermediate tag comes from the conversion itself, so this checks that the second
    // conversion understands what the first one wrote.
    const ByteVector v3 = Reread(v4, TID32WriteVersion::Version3);
    // TORY holds only the year of the original release; the user texts stay user texts.
    const ByteVector back = Tag(4, Cat({Frame(4, "TDOR", text("1990")),
                                        Frame(4, "TIPL", text(std::string_view("mix\0Bob", 7))),
                                        Frame(4, "TXXX", userText("RELEASETIME", "2005")),
                                        Frame(4, "TXXX", userText("MOOD", "Calm"))}));
    EXPECT_EQ(Hex(Reread(v3, TID32WriteVersion::Version4)), Hex(back));
}

// "spring" has no year for TORY to hold, so the whole text moves to a TXXX. TMOO would become a
// second MOOD text, but the tag's own value "Own" stays and "Calm" is dropped.
TEST(ID32VersionForms, DatesWithoutAYearAndUserTextsAlreadyThere)
{
    // A recording time version 3 cannot split goes to its free-form recording dates; a TXXX
    // the tag holds already wins over the one a conversion would add.
    const ByteVector v4 =
        Tag(4, Cat({Frame(4, "TDOR", text("spring")), Frame(4, "TDRC", text("summer 1999")),
                    Frame(4, "TMOO", text("Calm")), Frame(4, "TXXX", userText("MOOD", "Own"))}));
    const ByteVector expected =
        Tag(3, Cat({Frame(3, "TRDA", text("summer 1999")),
                    Frame(3, "TXXX", userText("ORIGINALRELEASETIME", "spring")),
                    Frame(3, "TXXX", userText("MOOD", "Own"))}));
    EXPECT_EQ(Hex(Reread(v4, TID32WriteVersion::Version3)), Hex(expected));
}

TEST(ID32VersionForms, AFrameSetAnewReplacesItsUserTextFromAnEarlierSave)
{
    // A version 3 tag keeps the tagging time as a TXXX; the next stamp replaces it.
    TID32Object tag;
    ASSERT_TRUE(tag.Read(Tag(3, Frame(3, "TXXX", userText("TAGGINGTIME", "2001-01-01"))), "t"));
    // Rendering before TDTG is set shows that the TXXX survives while no frame takes its place.
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes),
              Hex(Tag(3, Frame(3, "TXXX", userText("TAGGINGTIME", "2001-01-01")))));
    // The reference leads into the tag, so the changes made through it reach the next Render.
    TTxtFrame& stamp = tag.Single<TTxtFrame>("TDTG");
    stamp.SetText("2002-02-02T10:00:00");
    stamp.SetPresent(true);
    EXPECT_EQ(Hex(tag.Render(TID32WriteVersion::Version3).Bytes),
              Hex(Tag(3, Frame(3, "TXXX", userText("TAGGINGTIME", "2002-02-02T10:00:00")))));
}
