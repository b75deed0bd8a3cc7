/*
 * Checks the ID3v2 frames whose bodies have several fields or raw data, one frame type at a time.
 * A test usually reads a literal body with ReadFrame, checks the getters, changes a field and
 * compares RenderBody with the bytes expected. Two rules recur: an untouched body comes back as it
 * was if the target version allows its encoding, and a changed one is built anew with an encoding
 * that suits its texts. The version passed to RenderBody matters because version 3 has no UTF-8.
 */
#include "frame_reading.h"
#include "id3v2_test_support.h"

#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/lyrics_frame.h"
#include "tags/id3v2/frames/ownership_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/play_counter_frame.h"
#include "tags/id3v2/frames/popularimeter_frame.h"
#include "tags/id3v2/frames/terms_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"

#include <gtest/gtest.h>

using namespace id3v2test;

// Both strings share the encoding byte, and in UTF-16 each has its own byte order mark. Once the
// value is "v", both fit Latin-1, so the description is rewritten in that encoding too.
TEST(UserTextFrame, ReadsDescriptionAndValueInLatin1AndUtf16)
{
    auto latin = ReadFrame<TTXXXFrame>("TXXX", Cat({{0}, B("MOOD"), {0}, B("calm")}));
    EXPECT_EQ(latin->Description(), "MOOD");
    EXPECT_EQ(latin->Value(), "calm");
    const ByteVector utf16 = {1, 0xff, 0xfe, 'd', 0, 0, 0, 0xff, 0xfe, 0xe5, 0x65};
    auto wide = ReadFrame<TTXXXFrame>("TXXX", utf16);
    EXPECT_EQ(wide->Description(), "d");
    EXPECT_EQ(wide->Value(), "日");
    EXPECT_EQ(wide->RenderBody(3), utf16);
    wide->SetValue("v");
    EXPECT_EQ(wide->RenderBody(3), Cat({{0}, B("d"), {0}, B("v")}));
}

// WOAR has no encoding byte; its body is the URL alone. In WXXX the encoding byte covers only the
// description, so the URL stays in single bytes after a UTF-16 description. Setting the URL
// rebuilds the body for version 4, where the description becomes UTF-8 with a one-byte terminator.
TEST(UrlFrames, ReadTheUrlAsLatin1AndTheWXXXDescriptionInItsEncoding)
{
    auto web = ReadFrame<TWebFrame>("WOAR", B("http://example.org/a"));
    EXPECT_EQ(web->GetText(), "http://example.org/a");
    web->SetText("http://example.org/b");
    EXPECT_EQ(web->RenderBody(4), B("http://example.org/b"));

    const ByteVector body = {1,   0xff, 0xfe, 0xe5, 0x65, 0,   0,  'h',
                             't', 't',  'p',  ':',  '/',  '/', 'x'};
    auto user = ReadFrame<TWXXXFrame>("WXXX", body);
    EXPECT_EQ(user->Description(), "日");
    EXPECT_EQ(user->URL(), "http://x");
    user->SetURL("http://y");
    EXPECT_EQ(user->RenderBody(4), Cat({{3, 0xe6, 0x97, 0xa5, 0}, B("http://y")}));
}

// The language is three bytes without a terminator, directly before the description. "de" is
// therefore padded with a space, and "de d" below is the language "de " followed by the
// description "d".
TEST(CommentFrame, ReadsAUtf16CommentFully)
{
    const ByteVector body = {1, 'e', 'n',  'g',  0xff, 0xfe, 'd', 0,
                             0, 0,   0xff, 0xfe, 0xe9, 0,    '!', 0};
    auto comm = ReadFrame<TCOMMFrame>("COMM", body);
    EXPECT_EQ(comm->Language(), "eng");
    EXPECT_EQ(comm->Description(), "d");
    EXPECT_EQ(comm->Text(), "é!");
    EXPECT_EQ(comm->RenderBody(3), body);
    comm->SetText("plain");
    comm->SetLanguage("de");
    EXPECT_EQ(comm->RenderBody(3), Cat({{0}, B("de d"), {0}, B("plain")}));
}

TEST(LyricsFrame, LineBreaksAreCrLfInMemoryAndLfInTheFrame)
{
    auto uslt = ReadFrame<TUSLTFrame>("USLT", Cat({{0}, B("eng"), {0}, B("a\nb")}));
    EXPECT_EQ(uslt->Lyrics(), "a\r\nb");
    EXPECT_EQ(uslt->Description(), "");
    uslt->SetLyrics("a\r\nb");
    const ByteVector written = uslt->RenderBody(3);
    EXPECT_EQ(written, Cat({{0}, B("eng"), {0}, B("a\nb")}));
    // Encoding and language take 4 bytes, the terminator of the empty description 1, and the
    // lyrics with a single line feed 3.
    EXPECT_EQ(written.size(), 4u + 1 + 3);
}

TEST(LyricsFrame, LyricsAsReadKeepTheirLineEndsWhenReEncoded)
{
    // UTF-8 lyrics with CR LF: a version 3 tag needs another encoding, not other line ends.
    const ByteVector sun = {0xe6, 0x97, 0xa5}; // U+65E5
    auto uslt = ReadFrame<TUSLTFrame>("USLT", Cat({{3}, B("eng"), {0}, B("a\r\n"), sun}), 4);
    // The empty description still gets a byte order mark before its two-byte terminator.
    EXPECT_EQ(uslt->RenderBody(3), Cat({{1},
                                        B("eng"),
                                        {0xff, 0xfe, 0, 0},
                                        {0xff, 0xfe, 'a', 0, '\r', 0, '\n', 0, 0xe5, 0x65}}));
    // Changing another field rebuilds the body but must not touch the line ends of lyrics that
    // were only read.
    uslt->SetDescription("d");
    EXPECT_EQ(uslt->RenderBody(4), Cat({{3}, B("eng"), B("d"), {0}, B("a\r\n"), sun}));
    // Lyrics the program sets are written with LF.
    uslt->SetLyrics("x\r\ny");
    EXPECT_EQ(uslt->RenderBody(4), Cat({{0}, B("eng"), B("d"), {0}, B("x\ny")}));
}

// Unlike a comment, this frame has no description, so the text starts right after the three
// language bytes. The check mark lies outside Latin-1, which moves the whole text to UTF-8
// although the accented letters would fit.
TEST(TermsFrame, ReadsLanguageAndText)
{
    auto user = ReadFrame<TUSERFrame>("USER", Cat({{0}, B("engfree to share")}));
    EXPECT_EQ(user->Language(), "eng");
    EXPECT_EQ(user->Text(), "free to share");
    user->SetText("ünïcode ✓");
    EXPECT_EQ(user->RenderBody(4), Cat({{3}, B("eng"), B("ünïcode ✓")}));
}

// The MIME type ends with a zero and is followed by the picture type, here 3. The limit of 64
// characters applies to what Description returns; the stored body keeps all 70. Picture type 21
// has no name and gives an empty string instead of an error.
TEST(PictureFrame, ReadsItsFieldsAndCutsTheDescriptionAt64Characters)
{
    const std::string longDescription(70, 'x');
    const ByteVector body =
        Cat({{0}, B("image/png"), {0, 3}, B(longDescription), {0}, {0x89, 'P', 'N', 'G'}});
    auto apic = ReadFrame<TAPICFrame>("APIC", body);
    EXPECT_EQ(apic->MIMEType(), "image/png");
    EXPECT_EQ(apic->PictureType(), 3);
    EXPECT_EQ(apic->PictureTypeName(), "Cover (front)");
    EXPECT_EQ(apic->Description(), std::string(64, 'x'));
    EXPECT_EQ(apic->PictureData(), (ByteVector{0x89, 'P', 'N', 'G'}));
    // Unchanged, the whole description survives.
    EXPECT_EQ(apic->RenderBody(3), body);
    EXPECT_EQ(TAPICFrame::PictureTypeName(21), "");
}

// A new frame holds a single zero byte as its picture, so being present is not enough to be
// written. Two bytes suffice.
TEST(PictureFrame, APictureOfOneByteOrNoneIsNotWritten)
{
    TAPICFrame apic;
    apic.SetPresent(true);
    EXPECT_EQ(apic.PictureData(), ByteVector{0});
    EXPECT_FALSE(apic.IsWritable());
    apic.SetPictureData({});
    EXPECT_FALSE(apic.IsWritable());
    apic.SetPictureData({1, 2});
    apic.SetMIMEType("image/jpeg");
    apic.SetDescription("日本");
    EXPECT_TRUE(apic.IsWritable());
    // The first zero after the MIME type ends it and the second is the default picture type 0. The
    // description ends with two zeros because it is UTF-16.
    EXPECT_EQ(apic.RenderBody(3),
              Cat({{1}, B("image/jpeg"), {0, 0, 0xff, 0xfe, 0xe5, 0x65, 0x2c, 0x67, 0, 0, 1, 2}}));
}

// The counter after the rating is optional: a new frame writes none, while one that was read keeps
// its four bytes when only the rating changes.
TEST(PopularimeterFrame, WritesEmailAndRatingAndKeepsTheCounter)
{
    TPOPMFrame popm;
    popm.SetEmail("a@b");
    popm.SetRating(200);
    EXPECT_EQ(popm.RenderBody(3), Cat({B("a@b"), {0, 200}}));

    auto read = ReadFrame<TPOPMFrame>("POPM", Cat({B("x@y"), {0, 128, 0, 0, 0, 9}}));
    EXPECT_EQ(read->Email(), "x@y");
    EXPECT_EQ(read->Rating(), 128);
    read->SetRating(255);
    EXPECT_EQ(read->RenderBody(3), Cat({B("x@y"), {0, 255, 0, 0, 0, 9}}));
}

// The bytes 00 00 01 02 give 1 * 256 + 2 = 258. Small counts are padded to four bytes; 0x100000000
// no longer fits there and is written with eight, not five.
TEST(PlayCounterFrame, ReadsAndWritesABigEndianCounter)
{
    auto pcnt = ReadFrame<TPCNTFrame>("PCNT", {0, 0, 1, 2});
    EXPECT_EQ(pcnt->Counter(), 258u);
    pcnt->SetCounter(7);
    EXPECT_EQ(pcnt->RenderBody(4), (ByteVector{0, 0, 0, 7}));
    pcnt->SetCounter(0x100000000ull);
    EXPECT_EQ(pcnt->RenderBody(4), (ByteVector{0, 0, 0, 1, 0, 0, 0, 0}));
}

// The price ends with a zero, the date is exactly eight characters without a terminator, and the
// seller takes the rest. The new seller fits Latin-1, where its second letter is the single byte
// E4.
TEST(OwnershipFrame, ReadsPriceDateAndSeller)
{
    auto owne = ReadFrame<TOWNEFrame>("OWNE", Cat({{0}, B("EUR9.99"), {0}, B("20240131Shop")}));
    EXPECT_EQ(owne->Price(), "EUR9.99");
    EXPECT_EQ(owne->PurchaseDate(), "20240131");
    EXPECT_EQ(owne->Seller(), "Shop");
    owne->SetSeller("Läden");
    EXPECT_EQ(owne->RenderBody(3), Cat({{0}, B("EUR9.99"), {0}, B("20240131L"), {0xe4}, B("den")}));
}

// The validity date has a fixed width of eight, so the contact URL follows it without a separator.
// The byte 3 after the URL is the delivery form, and the bytes after the last terminator are the
// logo.
TEST(CommercialFrame, ReadsEveryFieldAndDefaultsTheValidity)
{
    const ByteVector body = Cat({{0},
                                 B("USD1"),
                                 {0},
                                 B("20301231"),
                                 B("http://s"),
                                 {0, 3},
                                 B("Seller"),
                                 {0},
                                 B("Desc"),
                                 {0},
                                 B("image/png"),
                                 {0},
                                 {1, 2}});
    auto comr = ReadFrame<TCOMRFrame>("COMR", body);
    EXPECT_EQ(comr->Price(), "USD1");
    EXPECT_EQ(comr->ValidYear(), "2030");
    EXPECT_EQ(comr->ValidMonth(), "12");
    EXPECT_EQ(comr->ValidDay(), "31");
    EXPECT_EQ(comr->ContactURL(), "http://s");
    EXPECT_EQ(comr->ReceivedAsName(), "File over the Internet");
    EXPECT_EQ(comr->Seller(), "Seller");
    EXPECT_EQ(comr->Description(), "Desc");
    EXPECT_EQ(comr->MIMEType(), "image/png");
    EXPECT_TRUE(comr->HasLogo());
    EXPECT_EQ(comr->RenderBody(4), body);

    TCOMRFrame fresh;
    fresh.SetPrice("EUR1");
    const ByteVector written = fresh.RenderBody(4);
    // The date starts at offset 6: one encoding byte, four for "EUR1" and one terminator. It was
    // never set, so this is the default.
    EXPECT_EQ(ByteView(written).mid(6, 8).toString(), "20011231");
    fresh.SetReceivedAs(9);
    EXPECT_EQ(fresh.ReceivedAsName(), "");
}

// These types have no class of their own here, yet their texts cannot stay UTF-8 in version 3. In
// GEOB the file name and description are converted, while the MIME type and the data keep their
// bytes. In SYLT a four-byte time follows each terminated text. Those times contain zeros
// themselves, so the conversion has to step over them by length and not look for the next zero.
TEST(UndefinedFrame, ObjectAndSyncedLyricTextsAreReEncodedForVersion3)
{
    // U+65E5 in UTF-8 and in UTF-16 with a byte order mark.
    const ByteVector utf8 = {0xe6, 0x97, 0xa5};
    const ByteVector utf16 = {0xff, 0xfe, 0xe5, 0x65};
    const ByteVector geob =
        Cat({{3}, B("text/plain"), {0}, B("f"), utf8, {0}, B("d"), {0}, B("data")});
    auto object = ReadFrame<TUndefinedFrame>("GEOB", geob, 4);
    EXPECT_EQ(object->RenderBody(4), geob);
    EXPECT_EQ(object->RenderBody(3), Cat({{1},
                                          B("text/plain"),
                                          {0},
                                          {0xff, 0xfe, 'f', 0, 0xe5, 0x65, 0, 0},
                                          {0xff, 0xfe, 'd', 0, 0, 0},
                                          B("data")}));

    const ByteVector sylt = Cat(
        {{3}, B("eng"), {2, 1}, utf8, {0}, B("a"), {0}, {0, 0, 0, 9}, B("b"), {0}, {0, 0, 1, 0}});
    auto lyrics = ReadFrame<TUndefinedFrame>("SYLT", sylt, 4);
    EXPECT_EQ(lyrics->RenderBody(3), Cat({{1},
                                          B("eng"),
                                          {2, 1},
                                          utf16,
                                          {0, 0},
                                          {0xff, 0xfe, 'a', 0, 0, 0},
                                          {0, 0, 0, 9},
                                          {0xff, 0xfe, 'b', 0, 0, 0},
                                          {0, 0, 1, 0}}));
    // Latin-1 and UTF-16 bodies are valid in version 3 and stay as they are.
    const ByteVector latin1 = Cat({{0}, B("text/plain"), {0}, B("f"), {0}, B("d"), {0}, B("x")});
    EXPECT_EQ(ReadFrame<TUndefinedFrame>("GEOB", latin1, 4)->RenderBody(3), latin1);
}

// The zero in the middle must not be taken as the end of a text; the body stays one block in both
// versions.
TEST(UndefinedFrame, KeepsTheRawBody)
{
    const ByteVector body = {'o', 'w', 'n', 0, 1, 2, 3};
    auto priv = ReadFrame<TUndefinedFrame>("PRIV", body);
    EXPECT_EQ(priv->Data(), body);
    EXPECT_EQ(priv->RenderBody(3), body);
    EXPECT_EQ(priv->RenderBody(4), body);
}
