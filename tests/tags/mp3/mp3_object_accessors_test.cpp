/*
 * Drives the setters and getters of the MP3 object through real files in a temporary directory.
 * The main test edits an object loaded from plain audio, saves it, and reads the values back with
 * a second object, once for each ID3v2 version, so a value counts only if it survived the disk.
 * The others load version 3 date frames built byte by byte, and check that a failed load clears
 * the state of the earlier one.
 */
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace tagbytes;

namespace {

const std::string kAudioFixture = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

class Mp3AccessorTest : public ::testing::Test
{
protected:
    std::string path(const char* name) { return QDir(dir.path()).filePath(name).toStdString(); }
    // Saves the edits over plain audio and loads the file again into reloaded.
    void roundTrip(const std::function<void(TMP3Object&)>& edit, TMP3Object& reloaded,
                   bool version3 = false)
    {
        std::string p = path(version3 ? "rt3.mp3" : "rt4.mp3");
        // A failed ASSERT leaves only this helper, not the test that called it. The test then goes
        // on with an object that was not loaded, and its own checks fail as well.
        ASSERT_TRUE(writeWholeFile(p, readAll(kAudioFixture)).ok());
        TMP3Options options;
        options.WriteVersion3 = version3;
        TMP3Object mp3(options);
        // The audio has to be loaded too, because SaveFile refuses an object that holds only the
        // tags. The second load can do without it, as it only reads values.
        ASSERT_TRUE(mp3.LoadFromFile(p, true).ok());
        edit(mp3);
        ASSERT_TRUE(mp3.SaveFile(p, true, true, true).ok());
        ASSERT_TRUE(reloaded.LoadFromFile(p, false).ok());
    }

    QTemporaryDir dir;
};

} // namespace

// Every setter of the editors, saved in both tag versions and read back through the getters.
TEST_F(Mp3AccessorTest, SettersRoundTripThroughBothTagVersions)
{
    // Version 3 lacks some version 4 frames, so the same edits take different forms on disk. Apart
    // from the original date the getters must not show the difference.
    for (bool v3 : {false, true}) {
        SCOPED_TRACE(v3 ? "v3" : "v4");
        TMP3Object m;
        roundTrip(
            [](TMP3Object& m) {
                m.SetFrameText("WCOM", "http://a/");
                m.SetFrameText("TPE1", "Artist");
                m.SetRecordingYear("2001");
                // Dates are month before day, so this is the 3rd of May. The encoding time below
                // takes year, month and day as separate texts.
                m.SetRecordingDate("05-03");
                m.SetReleaseDate("");
                m.SetOriginalYear("1999");
                m.SetOriginalDate("01-02");
                m.SetEncodingTime("2003", "04", "05");
                m.StampTaggingTime();
                m.SetMediaType("CD");
                m.SetMediaText("remaster");
                m.SetTrackNo(3);
                m.SetTrackOf(12);
                // The count is set first and the entries are then filled in by index.
                m.SetCommentCount(2);
                // A language may be given by name or by three-letter code, in either case:
                // ENGLISH, eng and ENG are used here, and the name read back is English.
                m.SetComment(0, "ENGLISH", "Hallo", "");
                m.SetComment(1, "eng", "Mood", "MusicMatch_Mood");
                m.SetLyricsCount(1);
                m.SetLyrics(0, "fra", "a\r\nb", "desc");
                m.SetUserURLCount(1);
                m.SetUserURL(0, "", "http://u/");
                m.SetTermsCount(1);
                m.SetTerms(0, "ENG", "terms");
                m.SetV1Title("V1");
                m.SetV1Year(1987);
                m.SetV1Track(4);
                m.SetV1Genre(17);
                m.SetLyrics3Artist("L3 Artist");
                m.SetLyrics3Title("L3 Title");
            },
            m, v3);
        // The digits and the letter stand for ID3v2, ID3v1 and Lyrics3, so this shows that the
        // save wrote three tags.
        EXPECT_EQ(m.TagsText(), "21L");
        EXPECT_EQ(m.GetFrameText("WCOM"), "http://a/");
        EXPECT_EQ(m.GetRecordingYear(), "2001");
        EXPECT_EQ(m.GetRecordingDate(), "05-03");
        EXPECT_EQ(m.GetReleaseDate(), "");
        EXPECT_EQ(m.GetOriginalYear(), "1999");
        // Version 3 keeps only the original year (TORY).
        EXPECT_EQ(m.GetOriginalDate(), v3 ? "" : "01-02");
        EXPECT_EQ(m.GetEncodingTimeText("DD.MM.YYYY"), "05.04.2003");
        EXPECT_FALSE(m.GetTaggingTimeText("YYYY").empty());
        EXPECT_EQ(m.GetMediaType(), "CD");
        EXPECT_EQ(m.GetMediaText(), "remaster");
        EXPECT_EQ(m.GetTrack(), "03/12");
        EXPECT_EQ(m.CommentCount(), 2);
        EXPECT_EQ(m.CommentLanguage(0), "English");
        // The comment was stored with an empty description; the getter puts this text in its place
        // for display. User URLs do the same.
        EXPECT_EQ(m.CommentDescription(0), "No description");
        // The second comment has the MusicMatch description, so it is left out here and comes back
        // through GetMMMood instead.
        EXPECT_EQ(m.GetComment(), "Hallo");
        EXPECT_EQ(m.GetMMMood(), "Mood");
        EXPECT_EQ(m.LyricsLanguage(0), "French");
        EXPECT_EQ(m.LyricsText(0), "a\r\nb");
        EXPECT_EQ(m.UserURLDescription(0), "No description");
        EXPECT_EQ(m.UserURL(0), "http://u/");
        EXPECT_EQ(m.TermsLanguage(0), "English");
        EXPECT_EQ(m.TermsText(0), "terms");
        EXPECT_EQ(m.GetV1Title(), "V1");
        EXPECT_EQ(m.GetV1Year(), "1987");
        EXPECT_EQ(m.GetV1TrackText(), "4");
        // Genre 17 of the ID3v1 list is Rock.
        EXPECT_EQ(m.GetV1GenreName(), "Rock");
        EXPECT_EQ(m.Lyrics3().Artist(), "L3 Artist");
        EXPECT_EQ(m.Lyrics3().Title(), "L3 Title");
        // Neither value was set. A missing play counter reads as 0, a missing tempo as empty text.
        EXPECT_EQ(m.PlayCounter(), "0");
        EXPECT_EQ(m.GetBPM(), "");
    }
}


namespace {

// A version 3 tag of hand-built Latin-1 text frames.
ByteVector version3Tag(std::initializer_list<std::pair<std::string, std::string>> frames)
{
    ByteVector body;
    for (const auto& [id, text] : frames) {
        // The frame size counts the encoding byte in front of the text, hence the one more: 2001
        // gives 5.
        const std::size_t size = text.size() + 1;
        body.insert(body.end(), id.begin(), id.end());
        for (int shift : {24, 16, 8, 0})
            body.push_back(static_cast<std::uint8_t>(size >> shift));
        // Two flag bytes and the encoding byte, where 0 means Latin-1.
        body.insert(body.end(), {0, 0, 0});
        body.insert(body.end(), text.begin(), text.end());
    }
    ByteVector tag{'I', 'D', '3', 3, 0, 0};
    // The tag size has seven bits to a byte, unlike the frame sizes above. A body of 200 bytes
    // would be stored as 0, 0, 1, 72, since 128 + 72 is 200. The ten header bytes are not counted.
    for (int shift : {21, 14, 7, 0})
        tag.push_back(static_cast<std::uint8_t>((body.size() >> shift) & 0x7f));
    tag.insert(tag.end(), body.begin(), body.end());
    return tag;
}

} // namespace

// Version 3 taggers store the original release year in TORY and the day and month in TDAT.
TEST_F(Mp3AccessorTest, Version3OriginalYearAndDateComeFromTheirOwnFrames)
{
    const std::string p = path("v3dates.mp3");
    ASSERT_TRUE(writeWholeFile(p, concat({version3Tag({{"TYER", "2001"}, {"TDAT", "0605"},
                                                       {"TORY", " 1999 "}}),
                                          readAll(kAudioFixture)}))
                    .ok());
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    // The blanks around the year in TORY are trimmed.
    EXPECT_EQ(mp3.GetOriginalYear(), "1999");
    EXPECT_EQ(mp3.GetOriginalDate(), "");
    EXPECT_EQ(mp3.GetRecordingYear(), "2001");
    // TDAT is day before month, so 0605 is the 6th of May and reads as 05-06. It belongs to the
    // recording date, which is why the original date above stays empty.
    EXPECT_EQ(mp3.GetRecordingDate(), "05-06");
    // A year set by the editor wins over the one read.
    mp3.SetOriginalYear("1998");
    EXPECT_EQ(mp3.GetOriginalYear(), "1998");
}

// A load that fails leaves nothing of the file loaded before it.
TEST_F(Mp3AccessorTest, FailedLoadForgetsTheEarlierFile)
{
    const std::string p = path("first.mp3");
    ASSERT_TRUE(writeWholeFile(p, concat({makeTag(3, 100, "T"), readAll(kAudioFixture)})).ok());
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, true).ok());
    // Makes sure there is something to forget, or the checks after the failed load would prove
    // nothing.
    ASSERT_GT(mp3.FileSize(), 0);
    EXPECT_FALSE(mp3.LoadFromFile(path("missing.mp3"), true).ok());
    // Unknown is -1, not 0, because 0 is a real size: a file holding only a tag has 0 bytes of
    // audio.
    EXPECT_EQ(mp3.FileSize(), -1);
    EXPECT_EQ(mp3.AudioStart(), -1);
    EXPECT_EQ(mp3.AudioSize(), -1);
    EXPECT_FALSE(mp3.HasID3v2());
    EXPECT_FALSE(mp3.AudioLoaded());
    EXPECT_TRUE(mp3.Attributes().empty());
}
