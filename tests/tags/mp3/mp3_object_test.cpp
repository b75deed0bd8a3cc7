/*
 * Tests loading, showing and saving MP3 files whose audio is surrounded by ID3v2, ID3v1 and
 * Lyrics3 tags. Most cases write a file into a temporary directory, load it, perhaps edit and save
 * it, and look at the result through a fresh object or the raw bytes. A save needs an object
 * loaded with its audio, and it must refuse a file that is read-only or has changed since the
 * load. Cached tags take another way and are put into the file from separate tag files.
 */
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace tagbytes;

namespace {

const std::string kAudioFixture = ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3";

ByteVector fixtureAudio()
{
    return readAll(kAudioFixture);
}

// Lays out the 128-byte ID3v1 record: title at 3, artist at 33, year at 93. Nothing is cut to
// length, so callers keep title and artist within 30 bytes and the year within 4, or a text runs
// into the next field.
ByteVector v1Record(const std::string& title, const std::string& artist, const std::string& year,
                    int track, int genre)
{
    ByteVector r(128, 0);
    r[0] = 'T';
    r[1] = 'A';
    r[2] = 'G';
    std::copy(title.begin(), title.end(), r.begin() + 3);
    std::copy(artist.begin(), artist.end(), r.begin() + 33);
    std::copy(year.begin(), year.end(), r.begin() + 93);
    // A zero here is what makes the byte after it a track number and not the last character of the
    // comment.
    r[125] = 0;
    r[126] = static_cast<std::uint8_t>(track);
    r[127] = static_cast<std::uint8_t>(genre);
    return r;
}

class Mp3ObjectTest : public ::testing::Test
{
protected:
    std::string write(const char* name, const ByteVector& bytes)
    {
        std::string p = QDir(dir.path()).filePath(name).toStdString();
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(writeWholeFile(p, bytes).ok());
        return p;
    }
    // Builds a file with our own writer: tags set through the object, saved over plain audio.
    std::string saved(const char* name, const std::function<void(TMP3Object&)>& edit,
                      bool withV1 = false)
    {
        std::string p = write(name, audio);
        TMP3Object mp3;
        // Loaded with the audio, as SaveFile needs it to write the file again.
        EXPECT_TRUE(mp3.LoadFromFile(p, true).ok());
        edit(mp3);
        EXPECT_TRUE(mp3.SaveFile(p, true, withV1, false).ok());
        return p;
    }

    QTemporaryDir dir;
    // The fixture object is made anew for each test, so a test may rely on these bytes being the
    // plain audio.
    ByteVector audio = fixtureAudio();
};

} // namespace

TEST_F(Mp3ObjectTest, OnlyID3v1FallsBackAndMarksListValues)
{
    auto p = write("v1.mp3", concat({audio, v1Record("T1", "Artist1", "1999", 255, 17)}));
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    EXPECT_EQ(mp3.TagsText(), "1");
    EXPECT_EQ(mp3.GetArtist(), "Artist1");
    bool fromV1 = false;
    EXPECT_EQ(mp3.GetListArtist(fromV1), "Artist1");
    EXPECT_TRUE(fromV1);
    EXPECT_EQ(mp3.GetGenre(), "Rock");
    EXPECT_EQ(mp3.GetTrack(), ""); // track byte 255: no track
    // The raw number stays visible here, while GetTrack above treats 255 as no track.
    EXPECT_EQ(mp3.TrackNumber(), 255);
    // The audio ends where the record starts, so the last 128 bytes of the file don't count as
    // audio.
    EXPECT_EQ(mp3.AudioEnd(), static_cast<std::int64_t>(audio.size()));
    EXPECT_EQ(mp3.BitrateValue(), "128");
}

TEST_F(Mp3ObjectTest, ID3v2WinsAndSortFramesFeedTheListForms)
{
    auto p = saved("v2.mp3", [](TMP3Object& m) {
        m.SetFrameText("TPE1", "A");
        // The sort name is for the list only: GetListArtist gives B while GetArtist still gives A.
        m.SetFrameText("TSOP", "B");
        m.SetTrackNo(3);
        m.SetTrackOf(12);
        // A year of zeros is stored, but GetYear shows it as no year.
        m.SetRecordingYear("0000");
        // Differs from the ID3v2 artist, so the checks can tell which of the tags an answer came
        // from.
        m.SetV1Artist("V1");
        m.ID3v1().SetPresent(true);
    }, true);
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    EXPECT_EQ(mp3.TagsText(), "21");
    EXPECT_EQ(mp3.GetArtist(), "A");
    bool fromV1 = true;
    EXPECT_EQ(mp3.GetListArtist(fromV1), "B");
    EXPECT_FALSE(fromV1);
    EXPECT_EQ(mp3.GetTrack(), "03/12");
    EXPECT_EQ(mp3.GetYear(), "");
    EXPECT_EQ(mp3.GetV1Artist(), "V1");
}

TEST_F(Mp3ObjectTest, TrackFormsAndZeroYears)
{
    struct Case {
        int number, total;
        const char* expected;
    };
    // Numbers are padded to two digits but never cut, so 7 becomes 07 and 123 stays. A total of 0
    // means unknown and drops the slash, and a number of 0 without a total gives an empty text.
    for (auto c : {Case{7, 0, "07"}, Case{3, 12, "03/12"}, Case{0, 0, ""}, Case{123, 0, "123"}}) {
        TMP3Object mp3;
        mp3.ID3v2().SetPresent(true);
        mp3.SetTrackNo(c.number);
        mp3.SetTrackOf(c.total);
        EXPECT_EQ(mp3.GetTrack(), c.expected) << c.number << "/" << c.total;
    }
    // The test is by value and not by text: 0 and 1 are no more a year than 0000 is.
    for (const char* year : {"0000", "0", "1"}) {
        TMP3Object mp3;
        mp3.ID3v2().SetPresent(true);
        mp3.SetRecordingYear(year);
        EXPECT_EQ(mp3.GetYear(), "") << year;
    }
}

TEST_F(Mp3ObjectTest, Version3DateComesFromTYERAndTDAT)
{
    ByteVector frames;
    for (auto [id, text] : {std::pair{"TYER", "1997"}, std::pair{"TDAT", "0305"}}) {
        appendString(frames, id);
        // One encoding byte and four characters make 5. The three zeros after it are two flag
        // bytes and that encoding byte.
        appendBE32(frames, 5);
        frames.push_back(0);
        frames.push_back(0);
        frames.push_back(0);
        appendString(frames, text);
    }
    // The tag size fits in the last of its four bytes: two frames of 10 + 5 bytes are 30, and up
    // to 127 the seven-bit form is the plain number.
    ByteVector tag{'I', 'D', '3', 3, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(frames.size())};
    auto p = write("v23date.mp3", concat({tag, frames, audio}));
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    EXPECT_EQ(mp3.GetRecordingYear(), "1997");
    // TDAT holds the day first, so 0305 is the 3rd of May and reads as 05-03.
    EXPECT_EQ(mp3.GetRecordingDate(), "05-03");
    EXPECT_EQ(mp3.GetYear(), "1997");
}

TEST_F(Mp3ObjectTest, CommentsSkipMusicMatchDescriptions)
{
    TMP3Object mp3;
    mp3.ID3v2().SetPresent(true);
    mp3.SetCommentCount(1);
    // Any other description doesn't hide a comment, as long as there is none without a description
    // to prefer.
    mp3.SetComment(0, "english", "Nice", "Tagged");
    EXPECT_EQ(mp3.GetComment(), "Nice");
    EXPECT_EQ(mp3.CommentLanguage(0), "English");
    mp3.ClearComments();
    mp3.SetCommentCount(2);
    mp3.SetComment(0, "eng", "Wild", "MusicMatch_Mood");
    mp3.SetComment(1, "deu", "Later", "");
    // The comment without description is the one shown, wherever it stands.
    EXPECT_EQ(mp3.GetComment(), "Later");
    EXPECT_EQ(mp3.GetMMMood(), "Wild");
    // The MusicMatch comment keeps its index but shows no text there, so the index of the comment
    // after it doesn't shift.
    EXPECT_EQ(mp3.CommentText(0), "");
    EXPECT_EQ(mp3.CommentDescription(1), "No description");
    // An index past the two comments gives an empty text and is not an error.
    EXPECT_EQ(mp3.CommentText(5), "");
}

TEST_F(Mp3ObjectTest, AllThreeTagsAndTheirDetection)
{
    // A minimal Lyrics3 v2 block: LYRICSBEGIN, one IND field, size, LYRICS200.
    std::string fields = "IND00002" "00";
    std::string block = "LYRICSBEGIN" + fields;
    // Six digits and the terminating zero. The size covers LYRICSBEGIN and the field, 11 + 10, and
    // is written as 000021.
    char size[7];
    std::snprintf(size, sizeof size, "%06zu", block.size());
    block += std::string(size) + "LYRICS200";
    ByteVector lyrics(block.begin(), block.end());
    auto p = write("all.mp3", concat({makeTag(3, 200, "t"), audio, lyrics,
                                      v1Record("x", "y", "2000", 1, 1)}));
    // Detection works on the path alone, without an object having loaded the file.
    EXPECT_EQ(TMP3Object::DetectTags(p), TagBitID3v1 | TagBitID3v2 | TagBitLyrics3);
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadParts(p, false, false, false).ok());
    EXPECT_EQ(mp3.TagsText(), "21L");
    EXPECT_EQ(mp3.TagSetValue(), 7);
    // The ID3v2 tag was made 200 bytes long in total, so the audio starts right behind it.
    EXPECT_EQ(mp3.AudioStart(), 200);
    // The Lyrics3 block and the ID3v1 record both lie behind the audio, and neither may be counted
    // in its size.
    EXPECT_EQ(mp3.AudioSize(), static_cast<std::int64_t>(audio.size()));
    EXPECT_EQ(mp3.BitrateValue(), "128");
}

TEST_F(Mp3ObjectTest, SaveFileRoundTripsValuesAndKeepsAudioBytes)
{
    auto p = saved("rt.mp3", [](TMP3Object& m) {
        m.SetFrameText("TIT2", "Jóga – 日本");
        m.SetFrameText("TALB", "Album");
        m.SetFrameText("WOAR", "http://example.com/a");
        // Rock is the genre and Live its refinement. GetGenreText gives the first, while GetGenre
        // prefers the second.
        m.SetGenre("Rock", "Live");
        m.SetBPM("120.50");
        m.SetRecordingYear("2001");
        m.SetRecordingDate("05-03");
        m.SetDiscNo(1);
        m.SetDiscOf(2);
        m.SetRatingCount(1);
        m.SetRating(0, "me@example.com", "5");
        m.SetUserTextCount(1);
        m.SetUserText(0, "MOOD", "calm");
        // The day and month come last, after the seller, and the year stands before it. The check
        // on the owner date would show a mix-up.
        m.SetOwner("EUR9.99", "2020", "Shop", "31", "12");
    });
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    EXPECT_EQ(mp3.GetTitle(), "Jóga – 日本");
    EXPECT_EQ(mp3.GetFrameText("WOAR"), "http://example.com/a");
    EXPECT_EQ(mp3.GetGenreText(), "Rock");
    EXPECT_EQ(mp3.GetGenre(), "Live");
    EXPECT_EQ(mp3.GetBPM(), "120.50");
    EXPECT_EQ(mp3.GetRecordingYear(), "2001");
    EXPECT_EQ(mp3.GetRecordingDate(), "05-03");
    EXPECT_EQ(mp3.DiscText(), "01/02");
    EXPECT_EQ(mp3.Rating(0), "5");
    EXPECT_EQ(mp3.UserTextValue(0), "calm");
    EXPECT_EQ(mp3.GetOwnerDate("DD.MM.YYYY"), "31.12.2020");
    ByteVector after = readAll(p);
    // The tag in front has moved the audio, so the comparison starts at AudioStart. Together with
    // the size below it shows that saving neither changed the audio nor added to it.
    EXPECT_TRUE(std::equal(audio.begin(), audio.end(), after.begin() + mp3.AudioStart()));
    EXPECT_EQ(mp3.AudioSize(), static_cast<std::int64_t>(audio.size()));
}

TEST_F(Mp3ObjectTest, ReadOnlyFileIsNotSavedWithoutOverride)
{
    auto p = write("ro.mp3", audio);
    // Leaves the owner the right to read only, so the file still loads but counts as read-only.
    QFile::setPermissions(QString::fromStdString(p), QFile::ReadOwner);
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, true).ok());
    mp3.SetFrameText("TIT2", "x");
    Status s = mp3.SaveFile(p, true, false, false);
    EXPECT_FALSE(s.ok());
    // Only the start of the message is fixed, with the path in it; the reason that follows is left
    // open.
    EXPECT_EQ(s.message().rfind("Couldn't save file:\r\r" + p, 0), 0u);
    EXPECT_EQ(readAll(p), audio);

    TMP3Options options;
    options.OverrideReadOnly = true;
    TMP3Object overriding(options);
    ASSERT_TRUE(overriding.LoadFromFile(p, true).ok());
    overriding.SetFrameText("TIT2", "x");
    ASSERT_TRUE(overriding.SaveFile(p, true, false, false).ok());
    // The override lifts the protection just for the save, and the file is read-only again
    // afterwards.
    EXPECT_TRUE(isReadOnly(p));
    TMP3Object check;
    ASSERT_TRUE(check.LoadFromFile(p, false).ok());
    EXPECT_EQ(check.GetTitle(), "x");
}

TEST_F(Mp3ObjectTest, FileChangedSinceLoadIsNotOverwritten)
{
    ByteVector other = audio;
    // Reversing keeps the length and changes the content, so a comparison of sizes can't notice
    // the swap.
    std::reverse(other.begin(), other.end());
    // The access time is left alone and the modification time is set to a fixed value. A rewrite
    // right after the load might otherwise fall into the same clock tick and keep the old time.
    const timespec later[2] = {{0, UTIME_OMIT}, {2000000000, 0}};
    struct Case {
        const char* name;
        std::function<void(const std::string&)> change;
        std::optional<ByteVector> expected; // nullopt: the file is gone and stays gone
    };
    const ByteVector shorter(audio.begin(), audio.begin() + 1000);
    const std::vector<Case> cases = {
        {"shorter.mp3", [&](const std::string& p) { writeWholeFile(p, shorter); }, shorter},
        // Same length, new content: only the modification time tells.
        {"rewritten.mp3",
         [&](const std::string& p) {
             writeWholeFile(p, other);
             utimensat(AT_FDCWD, p.c_str(), later, 0);
         },
         other},
        // Replaced by another file of the same length and time.
        {"replaced.mp3",
         [&](const std::string& p) {
             struct stat st {};
             ::stat(p.c_str(), &st);
             std::string aside = p + ".new";
             writeWholeFile(aside, other);
             // The new file gets the times of the old one before it is renamed over it. Size and
             // modification time then agree, so the save has to notice by something else that this
             // is another file.
             const timespec same[2] = {st.st_atim, st.st_mtim};
             utimensat(AT_FDCWD, aside.c_str(), same, 0);
             std::rename(aside.c_str(), p.c_str());
         },
         other},
        {"removed.mp3", [](const std::string& p) { std::remove(p.c_str()); }, std::nullopt},
    };
    for (const auto& c : cases) {
        auto p = write(c.name, audio);
        TMP3Object mp3;
        ASSERT_TRUE(mp3.LoadFromFile(p, true).ok());
        c.change(p);
        mp3.SetFrameText("TIT2", "x");
        Status s = mp3.SaveFile(p, true, false, false);
        EXPECT_FALSE(s.ok()) << c.name;
        // The removed file must give this same message. Saving must not create it again, which is
        // checked below.
        EXPECT_NE(s.message().find("The file changed since it was read."), std::string::npos);
        if (c.expected)
            EXPECT_EQ(readAll(p), *c.expected) << c.name;
        else
            EXPECT_FALSE(fileExists(p));
    }
}

TEST_F(Mp3ObjectTest, SaveFileNeedsTheAudioAndAcceptsAFileWithoutAudio)
{
    auto p = write("noaudio.mp3", concat({audio}));
    TMP3Object tagsOnly;
    // Loaded without the audio, so saving would have nothing to write behind the tag. It has to
    // fail and leave the file as it was.
    ASSERT_TRUE(tagsOnly.LoadFromFile(p, false).ok());
    tagsOnly.SetFrameText("TIT2", "x");
    EXPECT_FALSE(tagsOnly.SaveFile(p, true, false, false).ok());
    EXPECT_EQ(readAll(p), audio);

    auto empty = write("tagonly.mp3", makeTag(3, 300, "only a tag"));
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(empty, true).ok());
    // Audio that was loaded and is 0 bytes long is not the same as audio that wasn't loaded: this
    // file may be saved.
    EXPECT_EQ(mp3.AudioSize(), 0);
    EXPECT_EQ(mp3.GetTitle(), "only a tag");
    mp3.SetFrameText("TIT2", "still no audio");
    ASSERT_TRUE(mp3.SaveFile(empty, true, false, false).ok());
    TMP3Object check;
    ASSERT_TRUE(check.LoadFromFile(empty, false).ok());
    EXPECT_EQ(check.GetTitle(), "still no audio");
}

TEST_F(Mp3ObjectTest, CachedTagsAreWrittenThroughTheCacheFiles)
{
    auto p = write("c.mp3", concat({makeTag(3, 1000, "old"), audio}));
    TMP3Object mp3;
    // The audio isn't needed here, since the tags go into cache files and from there into the MP3
    // file.
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    mp3.SetFrameText("TIT2", "new title");
    mp3.SetV1Title("v1 title");
    std::string v2 = p + ".ID32", v1 = p + ".ID31";
    ASSERT_TRUE(mp3.SaveID3v2ToFile(v2).ok());
    ASSERT_TRUE(mp3.SaveID3v1ToFile(v1).ok());
    std::int64_t cacheSize = TMP3Object::ID3v2SizeOnDisk(v2);
    ASSERT_GT(cacheSize, 0);
    // The smaller form applies only if the cached tag is shorter than the 1000 bytes it replaces,
    // so the test makes sure of that first.
    ASSERT_LT(cacheSize, 1000);
    // The arguments after the two paths are the size of the cached tag and of the old one in the
    // file.
    ASSERT_TRUE(mp3.ApplyCachedID3v2Smaller(p, v2, cacheSize, 1000).ok());
    ASSERT_TRUE(mp3.ApplyCachedID3v1(p, v1).ok());
    TMP3Object check;
    ASSERT_TRUE(check.LoadFromFile(p, false).ok());
    EXPECT_EQ(check.GetTitle(), "new title");
    EXPECT_EQ(check.GetV1Title(), "v1 title");
    // The shorter tag took the place of the old one and the rest of the 1000 bytes stayed part of
    // it, so the audio didn't have to move.
    EXPECT_EQ(check.AudioStart(), 1000);

    TMP3Object empty;
    // Writes over the cache file used above, so the size of 0 also shows that the old content is
    // gone.
    ASSERT_TRUE(empty.SaveID3v2ToFile(v2).ok());
    EXPECT_EQ(fileSize(v2), 0); // a tag without frames writes an empty cache file
}

TEST_F(Mp3ObjectTest, InformationTexts)
{
    auto p = write("info.mp3", audio);
    TMP3Object mp3;
    ASSERT_TRUE(mp3.LoadFromFile(p, false).ok());
    EXPECT_EQ(mp3.EncodingText(), "Encoding type: Constant bitrate");
    EXPECT_EQ(mp3.BitrateText(), "Bitrate: 128 kBps");
    EXPECT_EQ(mp3.FrequencyText(), "Frequency: 44100 Hz");
    EXPECT_EQ(mp3.TypeText(), "MPEG Type: MPEG-1");
    EXPECT_EQ(mp3.FormatText(), "MPEG Format: Unknown");
    EXPECT_EQ(mp3.LengthText(), "Song length: 00:02"); // 78 frames of 1152 samples at 44.1 kHz
    // A kB is 1024 bytes here: 32600 / 1024 is 31.8, where 1000 would give 32.6.
    EXPECT_EQ(mp3.FileSizeText(), "Filesize: 31.8 kB (32600 bytes)");
    EXPECT_EQ(mp3.TagsText(), "None");
}

TEST_F(Mp3ObjectTest, HeaderCutOffByTheEndOfTheFileIsABrokenTagNotACrash)
{
    // The second text is given with its length because it contains zero bytes and would otherwise
    // end after the version. Both are shorter than the ten bytes of a full ID3v2 header.
    for (const std::string& bytes : {std::string("ID3"), std::string("ID3\x04\x00\x00", 6)}) {
        auto p = write("short.mp3", ByteVector(bytes.begin(), bytes.end()));
        // Three ways to load, each on a new object: the whole file, the parts and the information
        // only. They must agree on a header that is cut off.
        for (int load = 0; load < 3; ++load) {
            TMP3Object mp3;
            Status s = load == 0 ? mp3.LoadFromFile(p, true)
                       : load == 1 ? mp3.LoadParts(p, true, true, true)
                                   : mp3.LoadInfo(p);
            ASSERT_TRUE(s.ok()) << s.message();
            EXPECT_TRUE(mp3.HasID3v2());
            // The audio start is held at the end of the file, 3 or 6, and not put at the 10 a full
            // header would give. Otherwise the audio size would come out negative.
            EXPECT_EQ(mp3.AudioStart(), std::int64_t(bytes.size()));
            EXPECT_EQ(mp3.AudioSize(), 0);
        }
    }
}
