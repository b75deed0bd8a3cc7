/*
 * Checks the ID3v2 text frames: how a body turns into text, how the text splits into parts such as
 * track numbers, dates, genres and media, and how it is written again. Many tests run a table of
 * texts through ReadFrame, with the text streamed into the failure message to identify the case. A
 * frame keeps the body it was read from, so unusual spellings survive until a setter rebuilds the
 * text. Rendering for version 3 is the exception, because UTF-8 and lists of values need another
 * form there.
 */
#include "frame_reading.h"
#include "id3v2_test_support.h"

#include "tags/id3v2/frames/bpm_frame.h"
#include "tags/id3v2/frames/date_ext_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/media_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/track_frame.h"

#include <gtest/gtest.h>

using namespace id3v2test;

namespace {

// Puts the Latin-1 encoding byte before the text. The text may contain zeros, so callers pass a
// std::string built with its length when it holds several values.
ByteVector latin1Text(std::string_view text)
{
    return Cat({{0}, B(text)});
}

} // namespace

// The four bodies hold the same name in Latin-1, UTF-16 with a byte order mark, big-endian UTF-16
// without one, and UTF-8. Two of them end with a terminator, which GetText leaves out but
// RenderBody must return.
TEST(TextFrame, ReadsEveryEncodingAndWritesAnUnchangedFrameBackAsItWas)
{
    struct Case
    {
        ByteVector body;
    } cases[] = {
        {{0, 'B', 'j', 0xf6, 'r', 'k'}},
        {{1, 0xff, 0xfe, 'B', 0, 'j', 0, 0xf6, 0, 'r', 0, 'k', 0, 0, 0}},
        {{2, 0, 'B', 0, 'j', 0, 0xf6, 0, 'r', 0, 'k'}},
        {{3, 'B', 'j', 0xc3, 0xb6, 'r', 'k', 0}},
    };
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTxtFrame>("TPE1", c.body, 4);
        EXPECT_EQ(frame->GetText(), "Björk") << Hex(c.body);
        EXPECT_TRUE(frame->IsPresent());
        EXPECT_EQ(frame->RenderBody(4), c.body);
    }
}

TEST(TextFrame, AnUnchangedFrameInAnEncodingVersion3LacksIsRewrittenAsUtf16)
{
    auto frame = ReadFrame<TTxtFrame>("TIT2", {3, 0xe6, 0x97, 0xa5}, 4);
    EXPECT_EQ(frame->RenderBody(3), (ByteVector{1, 0xff, 0xfe, 0xe5, 0x65}));
    EXPECT_EQ(frame->RenderBody(4), (ByteVector{3, 0xe6, 0x97, 0xa5}));
}

// The encoding is chosen at rendering, not when the text is set, so one frame can give different
// bytes for each version. U+00E9 fits in the single byte E9; U+65E5 does not fit and becomes E5 65
// in UTF-16 or E6 97 A5 in UTF-8.
TEST(TextFrame, ASetTextIsLatin1WhenItFitsElseUtf16InVersion3AndUtf8InVersion4)
{
    TTxtFrame frame("TALB");
    frame.SetText("Café");
    EXPECT_EQ(frame.RenderBody(3), (ByteVector{0, 'C', 'a', 'f', 0xe9}));
    EXPECT_EQ(frame.RenderBody(4), (ByteVector{0, 'C', 'a', 'f', 0xe9}));
    frame.SetText("日");
    EXPECT_EQ(frame.RenderBody(3), (ByteVector{1, 0xff, 0xfe, 0xe5, 0x65}));
    EXPECT_EQ(frame.RenderBody(4), (ByteVector{3, 0xe6, 0x97, 0xa5}));
}

TEST(TextFrame, SeveralValuesAreJoinedWithASlashInVersion3)
{
    // UTF-8 "A", U+65E5: UTF-16 in version 3, one value.
    auto frame = ReadFrame<TTxtFrame>("TPE1", {3, 'A', 0, 0xe6, 0x97, 0xa5, 0}, 4);
    // The final zero only ends the last value and adds no second slash, and the joined text needs
    // just one byte order mark.
    EXPECT_EQ(frame->RenderBody(3), (ByteVector{1, 0xff, 0xfe, 'A', 0, '/', 0, 0xe5, 0x65}));
    EXPECT_EQ(frame->RenderBody(4), (ByteVector{3, 'A', 0, 0xe6, 0x97, 0xa5, 0}));
    auto latin1 = ReadFrame<TTxtFrame>("TCOM", {0, 'A', 0, 'B'}, 4);
    EXPECT_EQ(latin1->RenderBody(3), (ByteVector{0, 'A', '/', 'B'}));
    // The involved people list keeps its pairs apart in version 3 too.
    TTxtFrame people("IPLS");
    people.SetText(std::string("mix\0Bob", 7));
    EXPECT_EQ(people.RenderBody(3), Cat({{0}, B("mix"), {0}, B("Bob")}));
}

TEST(TextFrame, KeepsSeveralValuesApartAndDropsTheTrailingTerminator)
{
    auto frame = ReadFrame<TTxtFrame>("TPE1", {0, 'A', 0, 'B', 0}, 4);
    EXPECT_EQ(frame->GetText(), std::string("A\0B", 3));
    // Setting the same text again still rebuilds the body, which is why the final zero is gone
    // afterwards.
    frame->SetText(frame->GetText());
    EXPECT_EQ(frame->RenderBody(4), (ByteVector{0, 'A', 0, 'B'}));
    // Every UTF-16 value carries its own byte order mark; later ones may lack it.
    auto utf16 = ReadFrame<TTxtFrame>("TPE1", {1, 0xff, 0xfe, 'A', 0, 0, 0, 'B', 0}, 3);
    // The second value has no mark and takes the byte order of the first: 42 00 is "B", while the
    // other order would give U+4200.
    EXPECT_EQ(utf16->GetText(), std::string("A\0B", 3));
}

// Text that is not a number reads as 0 but still counts as present; only the empty text makes the
// frame absent.
TEST(TrackFrame, ReadsNumberAndTotalAndRebuildsTheTextWhenSet)
{
    struct Case
    {
        std::string text;
        int number, total;
        bool present;
    } cases[] = {{"03/12", 3, 12, true}, {"7", 7, 0, true}, {"x/y", 0, 0, true}, {"", 0, 0, false}};
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTxtTrackFrame>("TRCK", latin1Text(c.text));
        EXPECT_EQ(frame->Number(), c.number) << c.text;
        EXPECT_EQ(frame->Total(), c.total) << c.text;
        EXPECT_EQ(frame->IsPresent(), c.present) << c.text;
    }
    auto frame = ReadFrame<TTxtTrackFrame>("TRCK", latin1Text("03/12"));
    EXPECT_EQ(frame->RenderBody(3), latin1Text("03/12"));
    // The number is already 3, yet setting it rebuilds the text and loses the leading zero. The
    // total stays until it is set to 0, which also removes the slash.
    frame->SetNumber(3);
    EXPECT_EQ(frame->GetText(), "3/12");
    frame->SetTotal(0);
    EXPECT_EQ(frame->GetText(), "3");
}

// The text carries no decimal point, so 12050 stands for 120 and 50. An empty fraction adds
// nothing to the text.
TEST(BPMFrame, SplitsIntegerAndFraction)
{
    auto frame = ReadFrame<TTxtBPMFrame>("TBPM", latin1Text("12050"));
    EXPECT_EQ(frame->IntegerPart(), "120");
    EXPECT_EQ(frame->FractionPart(), "50");
    EXPECT_EQ(frame->RenderBody(3), latin1Text("12050"));
    frame->SetParts("98", "");
    EXPECT_EQ(frame->RenderBody(3), latin1Text("98"));
}

// A form is accepted or refused as a whole. With a space instead of the T, or an hour of one
// digit, even a valid date in front gives no parts. The text itself is still written back
// unchanged.
TEST(DateFrame2, ReadsTheRecognisedFormsAndLeavesOthersAsTheyStand)
{
    struct Case
    {
        std::string text, year, month, day;
    } cases[] = {{"2001", "2001", "", ""},
                 {"2001-05", "2001", "05", ""},
                 {"2001-05-03", "2001", "05", "03"},
                 {"05-03", "", "05", "03"},
                 {"01", "", "", ""},
                 {"2001-05-03T10", "2001", "05", "03"},
                 {"2001-05-03T10:20", "2001", "05", "03"},
                 {"2001-05-03T10:20:30", "2001", "05", "03"},
                 {"2001-05-03 10:20", "", "", ""},
                 {"2001-05-03T1:20", "", "", ""}};
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTxtDateFrame2>("TDRC", latin1Text(c.text), 4);
        EXPECT_EQ(frame->Year(), c.year) << c.text;
        EXPECT_EQ(frame->Month(), c.month) << c.text;
        EXPECT_EQ(frame->Day(), c.day) << c.text;
        EXPECT_EQ(frame->RenderBody(4), latin1Text(c.text)) << c.text;
    }
}

TEST(DateFrame2, TheTimeOfATimestampStaysWithItsDayAndGoesWithANewDate)
{
    auto frame = ReadFrame<TTxtDateFrame2>("TDRC", latin1Text("2004-05-06T12:30"), 4);
    EXPECT_EQ(frame->TimeOfDay(), "T12:30");
    frame->SetMonthDay("07", "08");
    EXPECT_EQ(frame->GetText(), "2004-07-08T12:30");
    // Without a day the time has no place in the text, but the frame remembers it and shows it
    // again once a day is set. SetDate is what discards it.
    frame->SetMonthDay("", "");
    EXPECT_EQ(frame->GetText(), "2004");
    frame->SetMonthDay("07", "08");
    EXPECT_EQ(frame->GetText(), "2004-07-08T12:30");
    frame->SetDate("2005", "01", "02");
    EXPECT_EQ(frame->GetText(), "2005-01-02");
}

// Hyphens appear only between parts that are filled. Without a year the result is month and day, a
// form the reader accepts as well.
TEST(DateFrame2, BuildsTheTextFromTheNonEmptyParts)
{
    TTxtDateFrame2 frame("TDRC");
    frame.SetYear("2001");
    EXPECT_EQ(frame.GetText(), "2001");
    frame.SetMonth("05");
    EXPECT_EQ(frame.GetText(), "2001-05");
    frame.SetDay("03");
    EXPECT_EQ(frame.GetText(), "2001-05-03");
    frame.SetYear("");
    EXPECT_EQ(frame.GetText(), "05-03");
}

// Unlike the frame above, this one cuts the year, month and day from set places and ignores what
// follows. Setting a date drops the old time.
TEST(DateFrame, EncodingTimeSplitsAtFixedPositions)
{
    auto frame = ReadFrame<TTxtDateFrame>("TDEN", latin1Text("2001-05-03T10:00"), 4);
    EXPECT_EQ(frame->Year(), "2001");
    EXPECT_EQ(frame->Month(), "05");
    EXPECT_EQ(frame->Day(), "03");
    frame->SetDate("2002", "06", "07");
    EXPECT_EQ(frame->GetText(), "2002-06-07");
}

// Missing parts get usable defaults: "2001-07T08" has no day, minute or second, and each reads as
// 01.
TEST(DateExtFrame, ReadsDateAndTimeWithOrWithoutSeparators)
{
    struct Case
    {
        std::string text, year, month, day, hour, minute, second;
    } cases[] = {{"2001-01-31T10:20", "2001", "01", "31", "10", "20", "01"},
                 {"20010131T102030", "2001", "01", "31", "10", "20", "30"},
                 {"2001-07T08", "2001", "07", "01", "08", "01", "01"}};
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTxtDateExtFrame>("TDTG", latin1Text(c.text), 4);
        EXPECT_EQ(frame->Year(), c.year) << c.text;
        EXPECT_EQ(frame->Month(), c.month) << c.text;
        EXPECT_EQ(frame->Day(), c.day) << c.text;
        EXPECT_EQ(frame->Hour(), c.hour) << c.text;
        EXPECT_EQ(frame->Minute(), c.minute) << c.text;
        EXPECT_EQ(frame->Second(), c.second) << c.text;
    }
    auto frame = ReadFrame<TTxtDateExtFrame>("TDTG", latin1Text("2001"), 4);
    EXPECT_EQ(frame->Year(), "2001");
    EXPECT_EQ(frame->Month(), "01");
    // The hour depends on when the test runs, so only its length can be checked.
    EXPECT_EQ(frame->Hour().size(), 2u); // from the clock
    // Single digits are padded to two, so "4" is written as "04".
    frame->SetDateTime("2003", "4", "5", "6", "7", "8");
    EXPECT_EQ(frame->GetText(), "2003-04-05T06:07:08");
    frame->RebuildText(TTxtDateExtFrame::TimePart::Without);
    EXPECT_EQ(frame->GetText(), "2003-04-05");
}

// Only the first reference is the genre; the rest is the refinement, with outer blanks removed. A
// bare number counts as a reference, but a bare name is not looked up and stays in the refinement.
// 255 keeps its number although no name belongs to it.
TEST(GenreFrame, ReadsNumberNameAndRefinement)
{
    struct Case
    {
        std::string text;
        int number;
        std::string name, refinement;
    } cases[] = {{"(17)", 17, "Rock", ""},
                 {"Rock", -1, "", "Rock"},
                 {"(255)", 255, "", ""},
                 {"(17)(18)", 17, "Rock", "(18)"},
                 {"(17) Live ", 17, "Rock", "Live"},
                 {"17", 17, "Rock", ""},
                 {"(RX)", -1, "", ""}};
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTCONFrame>("TCON", latin1Text(c.text));
        EXPECT_EQ(frame->GenreNumber(), c.number) << c.text;
        EXPECT_EQ(frame->GenreName(), c.name) << c.text;
        EXPECT_EQ(frame->Refinement(), c.refinement) << c.text;
    }
    EXPECT_FALSE(ReadFrame<TTCONFrame>("TCON", latin1Text(""))->IsPresent());
}

// References after the first genre are shown by name, joined with slashes, and those without a
// name are left out. A doubled parenthesis marks plain text, so "((Live)" shows "(Live)". The flag
// looks only at the start of the refinement: "(255)" sets it, "Live(255)" does not. The literal
// for 17 and 18 is split in two because "\018" would be read as the octal escape \01 and an 8.
TEST(GenreFrame, ReferencesInTheRefinementShowTheirNames)
{
    struct Case
    {
        std::string text, shown;
        bool listsGenres;
    } cases[] = {
        {"(17)(18)", "Techno", true},
        {"(17)(18)(19)", "Techno/Industrial", true},
        {"(17)(18)Live", "Techno/Live", true},
        {"(17)(255)", "", true},
        {"(17)Live", "Live", false},
        {"(17)Live(255)", "Live", false},
        {"(17)((Live)", "(Live)", false},
        {"(RX)(CR)", "Cover", true},
        {"Rock", "Rock", false},
        {std::string("Rock\0Techno", 11), "Rock/Techno", false},
        {std::string("17\0"
                     "18",
                     5),
         "Techno", true},
        {std::string("17\0Chiptune", 11), "Chiptune", false},
    };
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTCONFrame>("TCON", latin1Text(c.text), 4);
        EXPECT_EQ(frame->RefinementNames(), c.shown) << c.text;
        EXPECT_EQ(frame->RefinementStartsWithReference(), c.listsGenres) << c.text;
        // What is shown never changes what is stored.
        EXPECT_EQ(frame->RenderBody(4), latin1Text(c.text)) << c.text;
    }
}

// References move to the front in parentheses and free text follows, as in "(17)(RX)Chiptune",
// where the text came first. Text that starts with a parenthesis gets a second one so that it does
// not read as a reference. A single "17" needs no conversion.
TEST(GenreFrame, SeveralVersion4GenresTakeTheVersion3Form)
{
    struct Case
    {
        std::string v4, v3;
    } cases[] = {
        {std::string("Rock\0Techno", 11), "Rock/Techno"},
        {std::string("17\0"
                     "18",
                     5),
         "(17)(18)"},
        {std::string("Chiptune\0"
                     "17\0RX",
                     14),
         "(17)(RX)Chiptune"},
        {std::string("17\0(Live)", 9), "(17)((Live)"},
        {"17", "17"},
    };
    for (const auto& c : cases) {
        auto frame = ReadFrame<TTCONFrame>("TCON", latin1Text(c.v4), 4);
        EXPECT_EQ(frame->RenderBody(3), latin1Text(c.v3)) << c.v3;
    }
    // A version 3 frame goes back into a version 3 tag as it was read.
    auto v3 = ReadFrame<TTCONFrame>("TCON", Cat({{0}, B("(17)"), {0}, B("x")}), 3);
    EXPECT_EQ(v3->RenderBody(3), Cat({{0}, B("(17)"), {0}, B("x")}));
}

// The name is matched without regard to case. An unknown name becomes 255, while an empty name
// writes no reference at all, and with no refinement either the frame counts as absent.
TEST(GenreFrame, SetGenreWritesTheTableIndex)
{
    TTCONFrame frame("TCON");
    frame.SetGenre("rock", "Live");
    EXPECT_EQ(frame.GetText(), "(17)Live");
    EXPECT_TRUE(frame.IsPresent());
    frame.SetGenre("No Such Genre", "");
    EXPECT_EQ(frame.GetText(), "(255)");
    frame.SetGenre("", "Chiptune");
    EXPECT_EQ(frame.GetText(), "Chiptune");
    frame.SetGenre("", "");
    EXPECT_FALSE(frame.IsPresent());
}

// The code in parentheses gives the name and the text behind it the refinement. An unknown code
// has no name but is kept in the body.
TEST(MediaFrame, ReadsAndSetsMediaByCodeAndName)
{
    auto frame = ReadFrame<TTxtMEDFrame>("TMED", latin1Text("(CD/DD)remaster"));
    EXPECT_EQ(frame->MediaName(), "CD (DDD)");
    EXPECT_EQ(frame->Refinement(), "remaster");
    auto unknown = ReadFrame<TTxtMEDFrame>("TMED", latin1Text("(XYZ)"));
    EXPECT_EQ(unknown->MediaName(), "");
    EXPECT_EQ(unknown->RenderBody(3), latin1Text("(XYZ)"));

    TTxtMEDFrame media("TMED");
    EXPECT_TRUE(media.SetMedia("turntable records (45 rpm)", ""));
    EXPECT_EQ(media.GetText(), "(TT/45)");
    EXPECT_EQ(media.MediaName(), "Turntable Records (45 rpm)");
    // An unknown name is refused before anything changes, so neither the old code nor the
    // refinement is touched.
    EXPECT_FALSE(media.SetMedia("Wax tablet", "x"));
    EXPECT_EQ(media.GetText(), "(TT/45)");
}
