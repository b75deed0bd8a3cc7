/*
 * Checks row building and tag writing for the two album wizards against MP3 files put together
 * byte by byte in a temporary directory. UserFile makes a file that already carries an ID3v2.3
 * tag, a Lyrics3 block and an ID3v1 tag, and AlbumFiles puts three of them on disk before each
 * test that uses it. Those tests run WriteAlbumRows or EasyTagPlan::Perform on the paths, then
 * read the result through TMP3Object and as raw bytes. The other tests need no MP3 file and
 * compare rows, step numbers and import lines directly.
 */
#include "album_fixtures.h"
#include "tags/mp3/mp3_object.h"
#include "wizards/album/album_rows.h"
#include "wizards/album/easy_tag_plan.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace albumfixtures;

namespace {

ByteVector Bytes(const std::string& s)
{
    return ByteVector(s.begin(), s.end());
}

// Builds one ID3v2.3 frame: the four-letter id, the body size as a plain 32-bit big-endian number,
// two zero flag bytes, then the body. Frame sizes in version 2.3 use 8 bits a byte, unlike the tag
// size in UserFile, which uses 7; mixing the two gives wrong lengths from 128 up. The body must
// bring its own leading encoding byte.
ByteVector FrameV23(const std::string& id, const std::string& body)
{
    ByteVector out = Bytes(id);
    const std::uint32_t n = std::uint32_t(body.size());
    for (int shift : {24, 16, 8, 0})
        out.push_back(std::uint8_t(n >> shift));
    out.push_back(0);
    out.push_back(0);
    const ByteVector b = Bytes(body);
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

// A file the wizards must not spoil: a TXXX and a comment of the user's, a title, a Lyrics3
// block and an ID3v1 tag with a comment.
const std::string kTxxx = std::string("\0mine\0kept", 10);
// The length is passed because the text holds NUL bytes, and the constructor without it would stop
// at the first. 1 encoding byte, 3 for the language, 4 for the description, a NUL and 12 of text
// make 21; a changed text needs a changed count.
const std::string kComm = std::string("\0engdesc\0user comment", 21);
const std::string kLyrics3 = "LYRICSBEGININD0000210LYR00005la la000027LYRICS200";

// The order of the parts matters: the ID3v2 tag has to open the file and the ID3v1 tag has to be
// its last 128 bytes, because readers look for them there.
ByteVector UserFile(int seconds)
{
    ByteVector frames;
    for (const ByteVector& f : {FrameV23("TIT2", std::string("\0Old title", 10)),
                                FrameV23("TXXX", kTxxx), FrameV23("COMM", kComm)})
        frames.insert(frames.end(), f.begin(), f.end());
    frames.insert(frames.end(), 64, 0);
    // The size leaves out the 10-byte header but counts the padding: 20 + 20 + 31 bytes of frames
    // and 64 zeros are 135, written in 7-bit groups as 0, 0, 1, 7.
    const std::uint32_t size = std::uint32_t(frames.size());
    ByteVector out = Bytes("ID3");
    out.insert(out.end(), {3, 0, 0});
    for (int shift : {21, 14, 7, 0})
        out.push_back(std::uint8_t((size >> shift) & 0x7F));
    out.insert(out.end(), frames.begin(), frames.end());
    const ByteVector audio = audioOfSeconds(seconds);
    out.insert(out.end(), audio.begin(), audio.end());
    const ByteVector lyrics = Bytes(kLyrics3);
    out.insert(out.end(), lyrics.begin(), lyrics.end());
    ByteVector v1 = Bytes("TAG");
    v1.resize(128, 0);
    const std::string comment = "v1 comment";
    // The comment field starts at 97, after 3 bytes of TAG, three texts of 30 bytes and a 4-byte
    // year.
    std::copy(comment.begin(), comment.end(), v1.begin() + 97);
    v1[127] = 17; // Rock
    out.insert(out.end(), v1.begin(), v1.end());
    return out;
}

// A file that cannot be opened gives an empty array, so the contains checks fail with a message
// instead of stopping the test.
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The object sits behind a pointer, so Load can return it by moving the pointer while the
// TMP3Object stays where it is.
struct Loaded {
    std::unique_ptr<TMP3Object> mp3 = std::make_unique<TMP3Object>();
    std::string text(const char* id) const { return mp3->GetFrameText(id); }
};

Loaded Load(const QString& path)
{
    Loaded l;
    // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile in a
    // function that returns Loaded.
    EXPECT_TRUE(bool(l.mp3->LoadFromFile(path.toStdString(), false)));
    return l;
}

class AlbumFiles : public ::testing::Test
{
protected:
    // gtest makes a new fixture for each test, so no test sees what another wrote. The files get
    // 5, 6 and 7 seconds of audio, which tells them apart.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            files << dir.filePath(QString("track%1.mp3").arg(i + 1));
            ASSERT_TRUE(writeFile(files.last(), UserFile(5 + i)));
        }
    }
    QTemporaryDir dir;
    QStringList files;
    SilentProgress progress;
};

// What every write must leave alone: the user's TXXX and comment frames byte for byte, the
// Lyrics3 block and the audio.
void ExpectUserDataKept(const QString& path)
{
    // The search runs over raw bytes, so a frame written back in another encoding fails even if it
    // reads the same. Where the bytes stand in the file is left open.
    const QByteArray bytes = ReadBytes(path);
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(kTxxx))) << path.toStdString();
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(kComm))) << path.toStdString();
    EXPECT_TRUE(bytes.contains(QByteArray::fromStdString(kLyrics3))) << path.toStdString();
}

TEST(AlbumRows, FromDiscPerDiscOrPerTrackAndThroughTheTransform)
{
    DiscInfo disc;
    disc.artist = "the band";
    disc.year = "1999";
    disc.copyright = "(c) label";
    disc.tracks = {{"", "first song", "", "", "120"}, {"a guest", "second song", "2001", "", ""}};
    auto upper = [](const QString& t) { return t.toUpper(); };

    // perTrack is still off, so the second row takes the disc's artist and year although its track
    // has "a guest" and "2001".
    std::vector<AlbumRow> rows = RowsFromDisc(disc, upper);
    EXPECT_EQ(rows[1].artist, "THE BAND");
    EXPECT_EQ(rows[1].year, "1999");
    EXPECT_EQ(rows[0].title, "FIRST SONG");
    EXPECT_EQ(rows[0].bpm, "120");
    EXPECT_EQ(rows[0].copyright, "(C) LABEL");

    // With perTrack on, a track's own value wins and an empty one falls back to the disc. Without
    // a transform the texts keep their case.
    disc.perTrack = true;
    rows = RowsFromDisc(disc, nullptr);
    EXPECT_EQ(rows[0].artist, "the band");
    EXPECT_EQ(rows[1].artist, "a guest");
    EXPECT_EQ(rows[1].year, "2001");
    EXPECT_EQ(rows[1].title, "second song");

    const Result mismatch = CheckTrackCount(3, disc);
    ASSERT_FALSE(mismatch.ok());
    EXPECT_EQ(mismatch.messages()[0], "The number of files selected does not match the number "
                                      "of files on the disc. Aborting!");
    EXPECT_TRUE(mismatch.text().contains("3 file(s)"));
    EXPECT_TRUE(CheckTrackCount(2, disc).ok());
}

TEST_F(AlbumFiles, FinishWritesTheRowsAndKeepsEverythingElse)
{
    std::vector<AlbumRow> rows(3);
    // The slashes in artist, title and album have to come back unchanged and must not be split or
    // replaced.
    rows[0] = {"AC/DC", "Back/Forth", "sub", "remix", "1999", "Rock", "(c) 1999", "123"};
    rows[1] = {"Artist", "Second", "", "", "", "", "", ""};
    rows[2] = {"Artist", "Third", "", "", "", "", "", ""};
    const auto results =
        WriteAlbumRows(files, rows, "Album/Name", TagWriteOptions(), nullptr, progress);
    ASSERT_EQ(results.size(), 3u);
    for (const FileResult& r : results)
        EXPECT_TRUE(r.result.ok()) << r.result.text().toStdString();

    const Loaded first = Load(files[0]);
    EXPECT_EQ(first.text("TPE1"), "AC/DC");
    EXPECT_EQ(first.text("TIT2"), "Back/Forth");
    EXPECT_EQ(first.text("TIT3"), "sub");
    EXPECT_EQ(first.text("TPE4"), "remix");
    EXPECT_EQ(first.text("TCOP"), "(c) 1999");
    EXPECT_EQ(first.text("TBPM"), "123");
    EXPECT_EQ(first.text("TALB"), "Album/Name");
    EXPECT_EQ(first.mp3->GetMediaType(), "CD");
    EXPECT_EQ(first.mp3->GetV1Artist(), "AC/DC");
    EXPECT_EQ(first.mp3->GetV1Album(), "Album/Name");
    // The year and the track number are shown in the list but not written.
    EXPECT_EQ(first.text("TRCK"), "");

    const Loaded second = Load(files[1]);
    EXPECT_EQ(second.text("TIT2"), "Second");
    EXPECT_EQ(second.text("TBPM"), ""); // empty BPM: no frame
    EXPECT_EQ(second.mp3->GetV1Comment(), "v1 comment");
    // This row has no genre, so the genre number 17 from UserFile stays.
    EXPECT_EQ(second.mp3->GetV1GenreName(), "Rock");
    for (const QString& f : files)
        ExpectUserDataKept(f);
    // 6 seconds, because SetUp gave the second file 5 + 1.
    const ByteVector audio = audioOfSeconds(6);
    EXPECT_TRUE(ReadBytes(files[1]).contains(
        QByteArray(reinterpret_cast<const char*>(audio.data()), qsizetype(audio.size()))));
}

TEST(EasyTag, StepsAndHeaders)
{
    // The fields are named with Year first, yet the steps are expected in ascending order.
    const std::vector<int> steps =
        EasySteps({EasyField::Year, EasyField::Artist, EasyField::Title});
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 4, 15, 99, 100}));
    // The first argument counts from 0 and the header from 1; a total of 0 leaves the "/n" part
    // out.
    EXPECT_EQ(EasyStepHeader(1, 6), "Easy tag wizard - Step 2/6");
    EXPECT_EQ(EasyStepHeader(5, 6), "Easy tag wizard - Step 6/6");
    EXPECT_EQ(EasyStepHeader(4, 0), "Easy tag wizard - Step 5");
}

TEST(EasyTag, ImportLinesFillRowsInOrder)
{
    struct Case {
        QByteArray file;
        int rows;
        QStringList expected;
    };
    // The result has exactly as many entries as there are rows: missing lines become empty and
    // surplus ones are dropped. A byte order mark and carriage returns go, an empty line keeps its
    // place so that later titles stay on their rows, and the byte E9, which is not valid UTF-8
    // here, is read as a single-byte é.
    const Case cases[] = {
        {"one\ntwo\n", 3, {"one", "two", ""}},
        {"one\r\ntwo\r\nthree\r\nfour\r\n", 3, {"one", "two", "three"}},
        {"\xEF\xBB\xBFUTF \xC3\xA9t\xC3\xA9\nAC/DC", 2, {QString::fromUtf8("UTF été"), "AC/DC"}},
        {"caf\xE9\n", 1, {QString::fromUtf8("café")}},
        {"a\n\nc", 3, {"a", "", "c"}},
        {"", 2, {"", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImportLines(c.file, c.rows), c.expected) << c.file.toStdString();

    QStringList lines{"untouched"};
    QString error;
    // A failed read reports an error and must not touch the lines the caller already has.
    EXPECT_FALSE(ReadImportFile("/nonexistent/titles.txt", 3, lines, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(lines, QStringList{"untouched"});
}

TEST_F(AlbumFiles, EasyTagWritesTheChosenFieldsAndTrackNumbers)
{
    EasyTagPlan plan(3);
    plan.chosen = {EasyField::Album, EasyField::Title, EasyField::Remix, EasyField::Year,
                   EasyField::MainGenre, EasyField::Composer};
    plan.SetAll(EasyField::Album, "Same Album");
    plan.SetAll(EasyField::Year, "abc");
    // Has to follow SetAll, which fills the three rows with "abc"; this replaces the value of the
    // second row.
    plan.SetValue(EasyField::Year, 1, "2004");
    plan.SetValue(EasyField::Title, 0, "One/Two");
    plan.SetValue(EasyField::Remix, 0, "A remix text longer than twenty-eight characters");
    plan.SetValue(EasyField::MainGenre, 0, "Jazz");
    plan.SetValue(EasyField::Composer, 0, "Writer");
    const auto results = plan.Perform(files, TagWriteOptions(), nullptr, progress);
    ASSERT_EQ(results.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(results[size_t(k)].result.ok());
        const Loaded f = Load(files[k]);
        EXPECT_EQ(f.text("TALB"), "Same Album");
        // The track number comes from the position in the list, without a field chosen for it.
        EXPECT_EQ(f.text("TRCK"), std::to_string(k + 1) + "/3");
        EXPECT_EQ(f.mp3->GetV1Album(), "Same Album");
        EXPECT_EQ(int(f.mp3->GetV1Track()), k + 1);
        ExpectUserDataKept(files[k]);
    }
    const Loaded first = Load(files[0]);
    EXPECT_EQ(first.text("TIT2"), "One/Two");
    EXPECT_EQ(first.text("TPE4"), "A remix text longer than twenty-eight characters");
    // ID3v1.1 keeps the track number in the last two of the 30 comment bytes, so 28 characters of
    // the remix text are left; the TPE4 frame holds it whole.
    EXPECT_EQ(first.mp3->GetV1Comment(), "A remix text longer than twe");
    // A year that is no number gives no ID3v1 year.
    EXPECT_TRUE(first.mp3->GetV1Year().empty() || first.mp3->GetV1Year() == "0");
    EXPECT_EQ(first.mp3->GetGenreText(), "Jazz");
    EXPECT_EQ(first.text("TCOM"), "Writer");
    EXPECT_FALSE(first.mp3->GetTaggingTimeText("yyyy").empty());
    // The second track has no title of its own: the chosen field's frame goes.
    const Loaded second = Load(files[1]);
    EXPECT_EQ(second.text("TIT2"), "");
    EXPECT_EQ(second.mp3->GetV1Year(), "2004");
    EXPECT_EQ(second.mp3->GetRecordingYear(), "2004");
    EXPECT_EQ(second.text("TCOM"), "");
    // The ID3v1 genre stays as it was.
    EXPECT_EQ(second.mp3->GetV1GenreName(), "Rock");
}

TEST_F(AlbumFiles, EasyTagWithoutTheID3v1BoxLeavesThatTagAlone)
{
    // The ID3v1 tag is the last 128 bytes, so this compares it whole, unused bytes included.
    const QByteArray v1Before = ReadBytes(files[0]).right(128);
    EasyTagPlan plan(3);
    plan.chosen = {EasyField::Artist};
    plan.SetAll(EasyField::Artist, "Someone");
    plan.writeID3v1 = false;
    plan.Perform(files, TagWriteOptions(), nullptr, progress);
    EXPECT_EQ(Load(files[0]).text("TPE1"), "Someone");
    EXPECT_EQ(Load(files[0]).text("TIT2"), "Old title"); // not chosen: kept
    EXPECT_EQ(ReadBytes(files[0]).right(128), v1Before);
}

} // namespace
