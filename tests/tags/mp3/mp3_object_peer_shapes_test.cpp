// Unified values and edits on tags in the shapes other tag writers leave behind.
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/mp3/mp3_object.h"
#include "tags/toolkit/syncsafe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Works by length, so a view that contains zero bytes is copied whole. The genre cases need this.
ByteVector bytes(std::string_view text)
{
    return ByteVector(text.begin(), text.end());
}

// Frame sizes are syncsafe in version 4 and plain big-endian in version 3. Up to 127 both give the
// same bytes; from 128 on a mix-up would misplace the frames that follow. The two zero bytes are
// the frame flags.
ByteVector frame(int version, std::string_view id, const ByteVector& body)
{
    ByteVector out = bytes(id);
    if (version == 4)
        syncsafe::append(out, static_cast<std::uint32_t>(body.size()));
    else
        appendBE32(out, static_cast<std::uint32_t>(body.size()));
    out.push_back(0);
    out.push_back(0);
    appendBytes(out, body);
    return out;
}

// A text frame in Latin-1.
ByteVector text(int version, std::string_view id, std::string_view value)
{
    // The leading 0 is the encoding byte for Latin-1, and it counts towards the frame size.
    ByteVector body{0};
    appendBytes(body, bytes(value));
    return frame(version, id, body);
}

// Builds version 3 frames only. The body is the encoding byte, the language, the description, a
// zero byte that ends it, and then the text up to the end of the frame.
ByteVector comment(std::string_view description, std::string_view value)
{
    ByteVector body{0, 'e', 'n', 'g'};
    appendBytes(body, bytes(description));
    body.push_back(0);
    appendBytes(body, bytes(value));
    return frame(3, "COMM", body);
}

// The size in the tag header is syncsafe in both versions, unlike the frame sizes, and leaves out
// the header's own ten bytes.
ByteVector tag(int version, const std::vector<ByteVector>& frames)
{
    ByteVector body;
    for (const auto& f : frames)
        appendBytes(body, f);
    ByteVector out{'I', 'D', '3', static_cast<std::uint8_t>(version), 0, 0};
    syncsafe::append(out, static_cast<std::uint32_t>(body.size()));
    appendBytes(out, body);
    return out;
}

// The frames of a rendered tag as they stand on disk: "ID=text" for text frames (Latin-1),
// "TXXX:description=value", else the id and the body size.
std::vector<std::string> framesOf(const ByteVector& rendered)
{
    std::vector<std::string> out;
    const ByteView tagBytes(rendered);
    // A tag without frames may render to nothing, which has to come out as an empty list and not
    // be read as a header.
    if (tagBytes.size() < 10)
        return out;
    const int version = tagBytes[3];
    // A zero byte where an id should start is padding, so the walk ends there, as it does when
    // fewer than ten bytes are left for a frame header.
    for (std::size_t pos = 10; pos + 10 <= tagBytes.size() && tagBytes[pos] != 0;) {
        const std::string id = tagBytes.mid(pos, 4).toString();
        const std::size_t size =
            version == 4 ? syncsafe::decode(tagBytes, pos + 4) : tagBytes.be32(pos + 4);
        const std::string body = tagBytes.mid(pos + 10, size).toString();
        if (id == "TXXX") {
            // The search starts at 1 because the encoding byte at 0 is itself zero for Latin-1.
            // For RELEASETIME the separator is found at 12, so the description is the 11 bytes
            // from 1 on and the value starts at 13. TXXX is tested first as it too begins with T.
            const std::size_t zero = body.find('\0', 1);
            out.push_back("TXXX:" + body.substr(1, zero - 1) + "=" + body.substr(zero + 1));
        } else if (id[0] == 'T') {
            out.push_back(id + "=" + body.substr(1));
        } else {
            out.push_back(id + ":" + std::to_string(size));
        }
        // The stored size leaves out the ten bytes of the frame header, so both are added to reach
        // the next frame.
        pos += 10 + size;
    }
    return out;
}

using Frames = std::vector<std::string>;

} // namespace

// A comment with an empty description wins wherever it stands. Failing that, the first one whose
// description isn't a program's own is shown, so iTunPGAP is passed over for Tagged. If only such
// program comments exist, the result is empty.
TEST(Mp3PeerShapes, TheCommentShownIsTheOneWithoutDescriptionNotAMachineComment)
{
    struct Case
    {
        std::vector<ByteVector> frames;
        const char* comment;
    } cases[] = {
        // Encoders put their normalisation comments before the real one.
        {{comment("iTunNORM", " 00000A1B 00000B2C"), comment("iTunSMPB", " 0 1"),
          comment("", "Real")},
         "Real"},
        {{comment("Tagged", "Nice"), comment("", "Plain")}, "Plain"},
        {{comment("iTunPGAP", "0"), comment("Tagged", "Nice")}, "Nice"},
        {{comment("iTunes_CDDB_1", "ABC"), comment("MusicMatch_Mood", "Wild")}, ""},
        {{comment("iTunNORM", " 0000")}, ""},
    };
    for (const auto& c : cases) {
        TMP3Object mp3;
        ASSERT_TRUE(mp3.ID3v2().Read(tag(3, c.frames), "c.mp3"));
        EXPECT_EQ(mp3.GetComment(), c.comment);
        // Starts with the opposite of the expected answer, so the check fails if GetListComment
        // leaves the flag alone. Without an ID3v1 comment it must be false even when the text is
        // empty.
        bool fromV1 = true;
        EXPECT_EQ(mp3.GetListComment(fromV1), c.comment);
        EXPECT_FALSE(fromV1);
    }
    // With only machine comments the ID3v1 comment is the one shown.
    TMP3Object mp3;
    ASSERT_TRUE(mp3.ID3v2().Read(tag(3, {comment("iTunNORM", " 0000")}), "c.mp3"));
    mp3.ID3v1().SetComment("From v1");
    // The ID3v1 part is marked present by hand, as no file was loaded that could have brought one.
    mp3.ID3v1().SetPresent(true);
    bool fromV1 = false;
    EXPECT_EQ(mp3.GetListComment(fromV1), "From v1");
    EXPECT_TRUE(fromV1);
}

// An edit goes to the same comment that GetComment picks. Tagged therefore keeps its description
// and gets the new text, and with only a machine comment a new one without description is added.
// An empty text removes the comment shown, and makes no empty frame where there was none.
TEST(Mp3PeerShapes, SettingTheCommentChangesTheOneShownAndNoMachineComment)
{
    struct Case
    {
        std::vector<ByteVector> frames;
        std::string text;
        Frames written; // COMM frames as description=text
    } cases[] = {
        {{comment("iTunNORM", " 0000"), comment("", "Old")}, "New", {"iTunNORM= 0000", "=New"}},
        {{comment("iTunNORM", " 0000"), comment("Tagged", "Old")},
         "New",
         {"iTunNORM= 0000", "Tagged=New"}},
        {{comment("iTunNORM", " 0000")}, "New", {"iTunNORM= 0000", "=New"}},
        {{comment("iTunNORM", " 0000"), comment("", "Old")}, "", {"iTunNORM= 0000"}},
        {{}, "", {}},
    };
    for (const auto& c : cases) {
        TMP3Object mp3;
        mp3.ID3v2().Read(tag(3, c.frames), "c.mp3");
        mp3.SetUnifiedComment(c.text);
        EXPECT_EQ(mp3.GetComment(), c.text);
        // The tag is written and read by a second object, so the list shows which frames really
        // reach the disk and in which order.
        TID32Object back;
        back.Read(mp3.ID3v2().Render(TID32WriteVersion::Version3).Bytes, "back.mp3");
        Frames written;
        for (auto* f : back.FramesOf<TCOMMFrame>("COMM"))
            written.push_back(f->Description() + "=" + f->Text());
        EXPECT_EQ(written, c.written) << c.text;
    }
}

TEST(Mp3PeerShapes, TheYearOfATimestampWithATime)
{
    // The time may stop at the hour, the minute or the second. In each form the year and the day
    // have to be found without the part from the T onwards getting in the way.
    for (const char* stamp : {"2004-05-06T12", "2004-05-06T12:30", "2004-05-06T12:30:45"}) {
        TMP3Object mp3;
        ASSERT_TRUE(mp3.ID3v2().Read(tag(4, {text(4, "TDRC", stamp)}), "t.mp3"));
        EXPECT_EQ(mp3.GetYear(), "2004") << stamp;
        EXPECT_EQ(mp3.GetRecordingDate(), "05-06") << stamp;
        // Nothing changed: the timestamp is written back as it stands.
        EXPECT_EQ(framesOf(mp3.ID3v2().Render(TID32WriteVersion::Version4).Bytes),
                  Frames{std::string("TDRC=") + stamp});
    }
}

TEST(Mp3PeerShapes, GenreReferencesAfterTheFirstAreFurtherGenres)
{
    // In version 3 further references are further genres, and text after several of them is one
    // more. After a single reference the text refines it and takes its place, so (17)Live is just
    // Live. Number 255 has no genre name and is left out. Version 4 separates values by a zero
    // byte and allows bare numbers.
    struct Case
    {
        int version;
        // Texts with a zero byte inside are given with their length, or they would end at it. The
        // literal with 17 and 18 is split in two because \018 in one piece would be read as the
        // octal escape \01 followed by an 8.
        std::string text;
        const char* genre;
    } cases[] = {
        {3, "(17)(18)", "Rock/Techno"},
        {3, "(17)(18)Live", "Rock/Techno/Live"},
        {3, "(17)", "Rock"},
        {3, "(17)Live", "Live"},
        {3, "(17)(255)", "Rock"},
        {4, std::string("Rock\0Techno", 11), "Rock/Techno"},
        {4,
         std::string("17\0"
                     "18",
                     5),
         "Rock/Techno"},
    };
    for (const auto& c : cases) {
        TMP3Object mp3;
        // The tag is stored and rendered in the same version, so the bytes can be compared
        // directly without any conversion in between.
        const ByteVector stored = tag(c.version, {text(c.version, "TCON", c.text)});
        ASSERT_TRUE(mp3.ID3v2().Read(stored, "g.mp3"));
        EXPECT_EQ(mp3.GetGenre(), c.genre) << c.text;
        // The stored text stays as it is.
        const auto version =
            c.version == 3 ? TID32WriteVersion::Version3 : TID32WriteVersion::Version4;
        EXPECT_EQ(mp3.ID3v2().Render(version).Bytes, stored) << c.text;
    }
}

TEST(Mp3PeerShapes, CommonTextFramesOutsideTheListAreReadAsText)
{
    // The first four text frames, such as TCMP and GRP1, are to be read as text. MVIN starts with
    // 5, while encodings run from 0 to 3. XTRA has a proper text body but an unknown id, which
    // shows that the body alone is not enough.
    const ByteVector stored =
        tag(3, {text(3, "TCMP", "1"), text(3, "TSO2", "Artists, The"), text(3, "GRP1", "Group"),
                text(3, "MVNM", "Allegro"), frame(3, "MVIN", {0x05, 0x01}), text(3, "XTRA", "x")});
    TMP3Object mp3;
    ASSERT_TRUE(mp3.ID3v2().Read(stored, "t.mp3"));
    EXPECT_EQ(mp3.GetFrameText("TCMP"), "1");
    EXPECT_EQ(mp3.GetFrameText("TSO2"), "Artists, The");
    EXPECT_EQ(mp3.GetFrameText("GRP1"), "Group");
    EXPECT_EQ(mp3.GetFrameText("MVNM"), "Allegro");
    // A body that is no text (its first byte names no encoding) stays raw, as do unknown ids.
    EXPECT_NE(mp3.ID3v2().Find<TUndefinedFrame>("MVIN"), nullptr);
    EXPECT_NE(mp3.ID3v2().Find<TUndefinedFrame>("XTRA"), nullptr);
    // Raw frames are kept with their bytes and place, so a tag holding both kinds comes back
    // unchanged.
    EXPECT_EQ(mp3.ID3v2().Render(TID32WriteVersion::Version3).Bytes, stored);
    // Set again, the frame is replaced rather than added.
    mp3.SetFrameText("TCMP", "0");
    // Counting the text frames by id would show 2 if the old TCMP had been left beside the new
    // one.
    EXPECT_EQ(mp3.ID3v2().FramesOf<TTxtFrame>("TCMP").size(), 1u);
}

TEST(Mp3PeerShapes, SettingOrClearingTheRecordingDateKeepsTheVersion3FramesInStep)
{
    // TYER, TDAT as day and month, and TIME as hour and minute together are one moment, which
    // version 4 stores in a single TDRC: 1999, 0605 and 1230 become 1999-05-06T12:30.
    const ByteVector stored =
        tag(3, {text(3, "TYER", "1999"), text(3, "TDAT", "0605"), text(3, "TIME", "1230")});
    // A new year drops the old day and time. A new day keeps year and time, and 07-08 turns into
    // TDAT 0807. Clearing the day also drops the time, which can't follow a bare year in a
    // timestamp. Either id, TDRC or TYER, reaches the same value, so removing or setting one acts
    // on the whole group.
    struct Case
    {
        const char* name;
        std::function<void(TMP3Object&)> edit;
        Frames version3, version4;
        const char* date;
    } cases[] = {
        {"unchanged",
         [](TMP3Object&) {},
         {"TYER=1999", "TDAT=0605", "TIME=1230"},
         {"TDRC=1999-05-06T12:30"},
         "05-06"},
        {"new year",
         [](TMP3Object& m) { m.SetRecordingYear("2004"); },
         {"TYER=2004"},
         {"TDRC=2004"},
         ""},
        {"new day",
         [](TMP3Object& m) { m.SetRecordingDate("07-08"); },
         {"TYER=1999", "TDAT=0807", "TIME=1230"},
         {"TDRC=1999-07-08T12:30"},
         "07-08"},
        {"year and day",
         [](TMP3Object& m) {
             // The year has to go first, since setting it throws away the stored day and time. The
             // day set after it stays, while TIME is gone from the result.
             m.SetRecordingYear("2004");
             m.SetRecordingDate("07-08");
         },
         {"TYER=2004", "TDAT=0807"},
         {"TDRC=2004-07-08"},
         "07-08"},
        {"day cleared",
         [](TMP3Object& m) { m.SetRecordingDate(""); },
         {"TYER=1999"},
         {"TDRC=1999"},
         ""},
        {"all cleared",
         [](TMP3Object& m) {
             // Clearing the day comes when there is no year left, and this must not bring an empty
             // date frame into being.
             m.SetRecordingYear("");
             m.SetRecordingDate("");
         },
         {},
         {},
         ""},
        {"removed", [](TMP3Object& m) { m.RemoveFrame("TDRC"); }, {}, {}, ""},
        {"version 3 year removed", [](TMP3Object& m) { m.RemoveFrame("TYER"); }, {}, {}, ""},
        {"frame text",
         [](TMP3Object& m) { m.SetFrameText("TDRC", "2010"); },
         {"TYER=2010"},
         {"TDRC=2010"},
         ""},
        {"version 3 year as frame text",
         [](TMP3Object& m) { m.SetFrameText("TYER", "2010"); },
         {"TYER=2010"},
         {"TDRC=2010"},
         ""},
    };
    for (const auto& c : cases) {
        TMP3Object mp3;
        ASSERT_TRUE(mp3.ID3v2().Read(stored, "d.mp3"));
        c.edit(mp3);
        EXPECT_EQ(mp3.GetRecordingDate(), c.date) << c.name;
        // The same object is rendered in both versions one after the other, so the version 3
        // render must not leave anything behind that changes the version 4 one.
        EXPECT_EQ(framesOf(mp3.ID3v2().Render(TID32WriteVersion::Version3).Bytes), c.version3)
            << c.name;
        EXPECT_EQ(framesOf(mp3.ID3v2().Render(TID32WriteVersion::Version4).Bytes), c.version4)
            << c.name;
    }
}

TEST(Mp3PeerShapes, Version4FramesAVersion3TagKeepsAsUserTextsStayReadableAndEditable)
{
    // A TXXX body is the encoding byte, the description, a zero byte and the value. The
    // descriptions RELEASETIME and MOOD are the ones that stand in for the version 4 frames TDRL
    // and TMOO.
    ByteVector release{0};
    appendBytes(release, bytes("RELEASETIME"));
    release.push_back(0);
    appendBytes(release, bytes("2005-03-04"));
    ByteVector mood{0};
    appendBytes(mood, bytes("MOOD"));
    mood.push_back(0);
    appendBytes(mood, bytes("Calm"));
    const ByteVector stored = tag(3, {frame(3, "TXXX", release), frame(3, "TXXX", mood)});

    TMP3Object mp3;
    ASSERT_TRUE(mp3.ID3v2().Read(stored, "s.mp3"));
    // The getters ask for the version 4 value and find it in the user text, although the tag has
    // no frame with that id.
    EXPECT_EQ(mp3.GetReleaseYear(), "2005");
    EXPECT_EQ(mp3.GetReleaseDate(), "03-04");
    EXPECT_EQ(mp3.GetFrameText("TMOO"), "Calm");
    EXPECT_EQ(mp3.ID3v2().Render(TID32WriteVersion::Version3).Bytes, stored);

    // A new date keeps the year it was kept with; a cleared mood is gone in both versions.
    mp3.SetReleaseDate("09-10");
    mp3.SetFrameText("TMOO", "");
    EXPECT_EQ(mp3.GetReleaseYear(), "2005");
    EXPECT_EQ(mp3.GetFrameText("TMOO"), "");
    // Rendered as version 4 the date moves into its own frame and the user text is gone, so the
    // value isn't stored twice. Version 3 below has no such frame and takes it as TXXX again.
    EXPECT_EQ(framesOf(mp3.ID3v2().Render(TID32WriteVersion::Version4).Bytes),
              Frames{"TDRL=2005-09-10"});
    EXPECT_EQ(framesOf(mp3.ID3v2().Render(TID32WriteVersion::Version3).Bytes),
              Frames{"TXXX:RELEASETIME=2005-09-10"});
}
