// What the advanced tag editor writes: only what changed, every other frame byte for byte.
#include "ate_fixtures.h"

#include "explorer/ate_apply.h"
#include "explorer/ate_session.h"
#include "tagging/tag_commit.h"
#include "tags/mp3/mp3_object.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace atefix;
using id3v2desc::FieldValue;

namespace {

// Holds the cache and the music in one temporary folder, which is deleted with the fixture.
struct Fixture
{
    QTemporaryDir dir;
    QString cache() const { return dir.path() + "/cache/"; }
    QString music() const { return dir.path() + "/music/"; }
};

// Loads the file in a series, lets edit change the form, caches, commits. Returns what the
// load showed.
AteValues editAndWrite(const QString& cacheFolder, const QString& file, int version,
                       const std::function<void(AteValues&)>& edit)
{
    AteOptions options = Options(cacheFolder);
    // Version 3 or 4 is set here for the session and again for the commit; both must come from the
    // same argument.
    options.mp3.WriteVersion3 = version == 3;
    AteSession session(options);
    session.AddFile(file);
    AteValues shown;
    EXPECT_TRUE(session.Load(0, {}, true, shown).ok());
    // The edit works on a copy, so the caller gets the loaded values back untouched and can check
    // them next to the written file.
    AteValues now = shown;
    edit(now);
    bool wrote = false;
    EXPECT_TRUE(session.CacheCurrent(now, true, true, wrote).ok());
    // Without a change there is no cache to commit, and the file is left as it was.
    if (wrote) {
        TagCommitOptions commit;
        commit.version = version == 3 ? tagcache::WriteVersion::V3 : tagcache::WriteVersion::V4;
        const AteCacheFiles caches = session.CacheFilesOf(0);
        // CacheCurrent may write just one of the two cache files, as when only the ID3v1 tag
        // changed. An empty path tells the commit that there is none of that sort.
        const auto existing = [](const QString& f) { return QFile::exists(f) ? f : QString(); };
        const TagCommitResult result =
            CommitCachedTags(file, existing(caches.id3v2), existing(caches.id3v1), commit,
                             [](const QString&) { return true; });
        EXPECT_TRUE(result.ok) << result.messages.join("\n").toStdString();
    }
    return shown;
}

// Reads the saved file with a fresh object. An empty text is what the date cases expect when
// nothing is written to TDRC.
std::string frameText(const QString& file, const std::string& id)
{
    TMP3Object m;
    m.LoadFromFile(QFile::encodeName(file).toStdString(), false);
    return m.GetFrameText(id);
}

// Changes a loaded row and marks it as edited, which is what sets it apart from the rows that must
// stay byte for byte. Rows made with AteRow::New are added in these tests without the mark.
void setRowText(AteRow& row, const char* key, const std::string& text)
{
    row.SetValue(key, FieldValue::Text(text));
    row.edited = true;
}

} // namespace

// The parameter is the tag version, 3 or 4; it decides the frame layout of the test file as well
// as the version written.
class AteUntouched : public testing::TestWithParam<int>
{
};

TEST_P(AteUntouched, FramesWithoutControlsAndUnchangedFieldsStayByteForByte)
{
    const int v = GetParam();
    Fixture fx;
    // Marked read-only (version 3: 0x20, version 4: 0x10 in the status byte).
    const ByteVector artist = Frame(v, "TPE1", Text("Artist"), v == 4 ? 0x10 : 0x20);
    // A comment in UTF-16: rendering it anew would change its bytes.
    const ByteVector comment =
        Frame(v, "COMM", Cat({{1}, B("eng"), {0xff, 0xfe, 0, 0}, {0xff, 0xfe, 'h', 0, 'i', 0}}));
    ByteVector frames = Cat({Frame(v, "TIT2", Text("Old")), artist, comment});
    for (const ByteVector& f : UntouchedFrames(v))
        appendBytes(frames, f);
    const QString file = MakeFile(fx.music(), "a.mp3", Tag(v, frames, 256));
    const QByteArray before = ReadAll(file);
    // The title is the single change. The frames compared below must come through the rewrite of
    // the tag as they are, including the read-only mark and the UTF-16 encoding.
    editAndWrite(fx.cache(), file, v, [](AteValues& now) { now[AteField::Title].text = "New"; });

    EXPECT_EQ(frameText(file, "TIT2"), "New");
    EXPECT_TRUE(HoldsBytes(file, artist));
    EXPECT_TRUE(HoldsBytes(file, comment));
    // The first four bytes of a frame are its id, which names the lost frame in the failure
    // message.
    for (const ByteVector& f : UntouchedFrames(v))
        EXPECT_TRUE(HoldsBytes(file, f)) << std::string(f.begin(), f.begin() + 4);
    // The tag fitted: the audio behind it did not move.
    const QByteArray after = ReadAll(file);
    // The next check needs this one: the tag length is read from the saved file and applied to
    // both copies, so it would cut the old one in the wrong place if the tag had grown.
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(int(TagOf(file).size())), before.mid(int(TagOf(file).size())));
}

TEST_P(AteUntouched, NothingChangedCachesNothing)
{
    const int v = GetParam();
    Fixture fx;
    const QString file =
        MakeFile(fx.music(), "a.mp3", Tag(v, Frame(v, "TIT2", Text("Same"))), V1("Same", "A"));
    const QByteArray before = ReadAll(file);
    AteSession session(Options(fx.cache()));
    session.AddFile(file);
    AteValues shown;
    ASSERT_TRUE(session.Load(0, {}, true, shown).ok());
    // Starts as true, so the test passes only if CacheCurrent sets it to false itself. Having
    // nothing to write still counts as success.
    bool wrote = true;
    EXPECT_TRUE(session.CacheCurrent(shown, true, true, wrote).ok());
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(session.HasCache(0));
    EXPECT_EQ(ReadAll(file), before);
}

INSTANTIATE_TEST_SUITE_P(Versions, AteUntouched, testing::Values(3, 4));

TEST(AteLists, AnEditedRowIsWrittenAndTheOtherRowsStayByteForByte)
{
    Fixture fx;
    // The rows differ in encoding, 0 for Latin-1 and 3 for UTF-8, so finding the second frame
    // unchanged also shows that its encoding byte was kept.
    const ByteVector first = Frame(4, "COMM", Cat({{0}, B("eng"), B("one"), {0}, B("first")}));
    const ByteVector second = Frame(4, "COMM", Cat({{3}, B("deu"), B("two"), {0}, B("zweite")}));
    const ByteVector third = Frame(4, "COMM", Cat({{0}, B("eng"), B("three"), {0}, B("third")}));
    const QString file = MakeFile(fx.music(), "a.mp3", Tag(4, Cat({first, second, third}), 64));
    editAndWrite(fx.cache(), file, 4, [](AteValues& now) {
        auto& rows = now.List(AteList::Comments);
        // A failed ASSERT leaves the lambda alone; editAndWrite would still cache and commit the
        // values as they are then.
        ASSERT_EQ(rows.size(), 3u);
        setRowText(rows[0], "text", "first, edited");
        // Erased before the new row is added, so "nouveau" takes index 2, where the checks below
        // look for it.
        rows.erase(rows.begin() + 2);
        AteRow added = AteRow::New("COMM");
        added.SetValue("language", FieldValue::Text("fra"));
        added.SetValue("description", FieldValue::Text("new"));
        added.SetValue("text", FieldValue::Text("nouveau"));
        rows.push_back(added);
    });
    TMP3Object m;
    m.LoadFromFile(QFile::encodeName(file).toStdString(), false);
    // Still three: the edited one, the untouched one and the new one in place of the deleted one.
    ASSERT_EQ(m.CommentCount(), 3);
    EXPECT_EQ(m.CommentText(0), "first, edited");
    EXPECT_TRUE(HoldsBytes(file, second));
    EXPECT_FALSE(HoldsBytes(file, third));
    EXPECT_EQ(m.CommentText(2), "nouveau");
    // The frame stores the code "fra", while CommentLanguage gives the name of the language.
    EXPECT_EQ(m.CommentLanguage(2), "French");
}

TEST(AteLists, AKeptRowTakesThePlaceOfTheNextFilesFrameOfTheSameDescription)
{
    Fixture fx;
    const ByteVector other = Frame(4, "TXXX", Cat({{0}, B("OTHER"), {0}, B("x")}));
    const QString a = MakeFile(fx.music(), "a.mp3",
                               Tag(4, Frame(4, "TXXX", Cat({{0}, B("MOOD"), {0}, B("calm")}))));
    const QString b =
        MakeFile(fx.music(), "b.mp3",
                 Tag(4, Cat({Frame(4, "TXXX", Cat({{0}, B("MOOD"), {0}, B("wild")})), other}), 64));
    AteSession session(Options(fx.cache()));
    session.AddFile(a);
    session.AddFile(b);
    AteCarry carry;
    ASSERT_TRUE(session.Load(0, carry, true, carry.shown).ok());
    carry.shown.List(AteList::UserTexts)[0].keep = true;
    // A separate object, so carry.shown still holds the values of the first file, with the kept
    // row, while the second one is loaded.
    AteValues shown;
    ASSERT_TRUE(session.Load(1, carry, false, shown).ok());
    const auto& rows = shown.List(AteList::UserTexts);
    // The second file has MOOD and OTHER. The kept "calm" takes the row of its "wild", since both
    // have the description MOOD, and OTHER follows unchanged.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Text("text"), "calm");
    EXPECT_TRUE(rows[0].keep);
    EXPECT_EQ(rows[1].Text("description"), "OTHER");
    bool wrote = false;
    ASSERT_TRUE(session.CacheCurrent(shown, true, true, wrote).ok());
    ASSERT_TRUE(wrote);
    TMP3Object cached;
    // The cache file is itself a tag that can be loaded, so the result can be checked without a
    // commit.
    cached.LoadFromFile(QFile::encodeName(session.CacheFilesOf(1).id3v2).toStdString(), false);
    ASSERT_EQ(cached.UserTextCount(), 2);
    // The order in the tag differs from that of the form: OTHER comes first and the kept MOOD
    // after it. A count of two shows that the old MOOD frame is gone.
    EXPECT_EQ(cached.UserTextDescription(0), "OTHER");
    EXPECT_EQ(cached.UserTextValue(1), "calm");
}

TEST(AteLists, WhileAPictureIsKeptTheListsShowNoRowsOfTheNextFileButItsFramesStay)
{
    Fixture fx;
    const QByteArray cover = Picture("png", 100);
    // The picture frame in order: encoding, MIME type with its ending zero, picture type 3, an
    // empty description, then the image data.
    const ByteVector apic =
        Cat({{0}, B("image/png"), {0}, {3}, {0}, ByteVector(cover.begin(), cover.end())});
    const QString a = MakeFile(fx.music(), "a.mp3", Tag(4, Frame(4, "APIC", apic)));
    const ByteVector note = Frame(4, "COMM", Cat({{0}, B("eng"), B("n"), {0}, B("note")}));
    const ByteVector lyrics = Frame(4, "USLT", Cat({{0}, B("eng"), {0}, B("la la")}));
    // Has the same picture type and the same empty description as the kept picture, which makes it
    // the frame to be replaced.
    const ByteVector oldCover =
        Frame(4, "APIC", Cat({{0}, B("image/gif"), {0}, {3}, {0}, B("GIF89a-old-cover")}));
    const QString b = MakeFile(fx.music(), "b.mp3", Tag(4, Cat({note, lyrics, oldCover}), 64));
    AteSession session(Options(fx.cache()));
    session.AddFile(a);
    session.AddFile(b);
    AteCarry carry;
    ASSERT_TRUE(session.Load(0, carry, true, carry.shown).ok());
    carry.shown.List(AteList::Pictures)[0].keep = true;
    AteValues shown;
    ASSERT_TRUE(session.Load(1, carry, false, shown).ok());
    // These lists are empty although the file has a comment and lyrics. Caching must not take that
    // for rows deleted by the user, which is what the byte checks below make sure of.
    EXPECT_TRUE(shown.List(AteList::Comments).empty());
    EXPECT_TRUE(shown.List(AteList::Lyrics).empty());
    ASSERT_EQ(shown.List(AteList::Pictures).size(), 1u);
    bool wrote = false;
    ASSERT_TRUE(session.CacheCurrent(shown, true, true, wrote).ok());
    const QString cache = session.CacheFilesOf(1).id3v2;
    // The comment and the lyrics the list did not show stay; the picture of the same
    // description is the kept one now.
    EXPECT_TRUE(HoldsBytes(cache, note));
    EXPECT_TRUE(HoldsBytes(cache, lyrics));
    EXPECT_FALSE(HoldsBytes(cache, oldCover));
    // The kept picture arrives in the second file's tag with exactly the bytes it had in the
    // first.
    EXPECT_TRUE(HoldsBytes(cache, Frame(4, "APIC", apic)));
}

TEST(AteFields, MoodIsShownFromTheMusicMatchCommentAndWrittenAsBoth)
{
    Fixture fx;
    const QString file = MakeFile(
        fx.music(), "a.mp3",
        Tag(4, Frame(4, "COMM", Cat({{0}, B("eng"), B("MusicMatch_Mood"), {0}, B("Calm")})), 64));
    const AteValues shown = editAndWrite(fx.cache(), file, 4, [](AteValues& now) {
        // The comment feeds the Mood field and is therefore left out of the list, where it could
        // otherwise be edited a second time.
        EXPECT_TRUE(now.List(AteList::Comments).empty());
        now[AteField::Mood].text = "Wild";
    });
    EXPECT_EQ(shown[AteField::Mood].text, "Calm");
    TMP3Object m;
    m.LoadFromFile(QFile::encodeName(file).toStdString(), false);
    // The new mood goes to the TMOO frame, which the file did not have, and to the MusicMatch
    // comment. A comment count of 1 shows that the old comment was replaced, not joined by
    // another.
    EXPECT_EQ(m.GetFrameText("TMOO"), "Wild");
    EXPECT_EQ(m.GetMMMood(), "Wild");
    EXPECT_EQ(m.CommentCount(), 1);
}

TEST(AteFields, YearsAndDatesAreWrittenByTheirSaveBoxes)
{
    // The name appears in failure messages, edit changes the loaded form, and tdrc is the text the
    // frame must have afterwards.
    struct Case
    {
        const char* name;
        std::function<void(AteValues&)> edit;
        std::string tdrc;
    };
    using F = AteField;
    // The form splits "2001-05-03" into the year "2001" and the day "05-03", and saving joins them
    // again. A new year gives "2002-05-03", a new day "2001-06-07", and without the day's box
    // "2001" is left.
    const Case cases[] = {
        {"new year keeps the day", [](AteValues& v) { v[F::RecordingYear].text = "2002"; },
         "2002-05-03"},
        {"new day keeps the year", [](AteValues& v) { v[F::RecordingDate].text = "06-07"; },
         "2001-06-07"},
        {"unchecked day", [](AteValues& v) { v[F::RecordingDate].save = false; }, "2001"},
        {"both unchecked",
         [](AteValues& v) {
             v[F::RecordingYear].save = false;
             v[F::RecordingDate].save = false;
         },
         ""},
        {"a typed year without its box is not written",
         [](AteValues& v) {
             // Sets the text and the save box together. The box decides: "1999" is typed but not
             // saved, and the old date goes as well.
             v[F::RecordingYear] = {"1999", false};
             v[F::RecordingDate].save = false;
         },
         ""},
    };
    // A new folder for each case, so no cache or edited file of the previous case can affect the
    // next.
    for (const Case& c : cases) {
        Fixture fx;
        const QString file =
            MakeFile(fx.music(), "a.mp3", Tag(4, Frame(4, "TDRC", Text("2001-05-03")), 64));
        const AteValues shown = editAndWrite(fx.cache(), file, 4, c.edit);
        // Loading must turn the box on for a year found in the file, or a save without edits would
        // drop it.
        EXPECT_TRUE(shown[F::RecordingYear].save) << c.name;
        EXPECT_EQ(frameText(file, "TDRC"), c.tdrc) << c.name;
    }
}

TEST(AteFields, OnlyTheID3v1TagIsCachedWhenOnlyItChanged)
{
    Fixture fx;
    const QString file = MakeFile(fx.music(), "a.mp3", Tag(3, Frame(3, "TIT2", Text("T")), 32),
                                  V1("Old", "Artist", 4));
    AteSession session(Options(fx.cache()));
    session.AddFile(file);
    AteValues now;
    ASSERT_TRUE(session.Load(0, {}, true, now).ok());
    // Text like the other fields, although the tag stores the track as a number.
    EXPECT_EQ(now[AteField::V1Track].text, "4");
    now[AteField::V1Title].text = "New";
    bool wrote = false;
    ASSERT_TRUE(session.CacheCurrent(now, true, true, wrote).ok());
    // The ID3v2 part is unchanged, so no cache may appear for it; one would make a commit rewrite
    // a tag nobody edited.
    EXPECT_FALSE(QFile::exists(session.CacheFilesOf(0).id3v2));
    ASSERT_TRUE(QFile::exists(session.CacheFilesOf(0).id3v1));
    TMP3Object v1;
    v1.LoadFromFile(QFile::encodeName(session.CacheFilesOf(0).id3v1).toStdString(), false);
    EXPECT_EQ(v1.GetV1Title(), "New");
    // The cache holds the complete ID3v1 tag, not just the edited title, so artist and track must
    // have been carried over from the file.
    EXPECT_EQ(v1.GetV1Artist(), "Artist");
    EXPECT_EQ(v1.GetV1Track(), 4);
}
