// The simple tag editor's cached tags: read as the form shows them, written back with only the
// changed fields, every other frame of the cache kept.
#include "explorer/simple_tag_values.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using F = SimpleField;

// A pair of cache file names in a folder of its own. Neither file exists until writeV1() or
// writeV2() is called, so each test decides which caches there are.
struct Caches
{
    ScopedOrvaneHome home;
    // Must stay below home: members are initialised in the order they are declared, and the names
    // are built from home.path().
    SimpleCacheFiles files{home.path() + "song.mp3.ID32", home.path() + "song.mp3.ID31"};

    void writeV2(const std::function<void(TMP3Object&)>& fill) const
    {
        TMP3Object m;
        fill(m);
        m.ID3v2().SetPresent(true);
        // ASSERT returns from this helper alone, so after a failure here the calling test still
        // goes on.
        ASSERT_TRUE(m.SaveID3v2ToFile(files.id3v2.toStdString()));
    }
    void writeV1(const std::function<void(TMP3Object&)>& fill) const
    {
        TMP3Object m;
        fill(m);
        m.ID3v1().SetPresent(true);
        ASSERT_TRUE(m.SaveID3v1ToFile(files.id3v1.toStdString()));
    }
    std::unique_ptr<TMP3Object> load(const QString& file) const
    {
        auto m = std::make_unique<TMP3Object>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(m->LoadFromFile(file.toStdString(), false));
        return m;
    }
};

// Fills fields the form shows, plus the MOOD user text, which stands for what the form does not
// show and must survive a write.
void fillV2(TMP3Object& m)
{
    m.SetFrameText("TPE1", "Marta Vell");
    m.SetFrameText("TIT2", "Small rooms");
    m.SetFrameText("TPUB", "Harbour Records");
    m.SetGenre("Jazz", "Nordic jazz");
    m.SetTrackNo(3);
    m.SetTrackOf(10);
    m.SetRecordingYear("1999");
    m.SetUserTextCount(1);
    m.SetUserText(0, "MOOD", "calm");
}

} // namespace

// The ID3v2 values are laid over the ID3v1 ones. The title is in both, so ID3v2 wins; album and
// comment are missing from ID3v2, so the ID3v1 texts remain.
TEST(SimpleTagValues, ReadsTheV1CacheThenTheV2Cache)
{
    Caches c;
    c.writeV1([](TMP3Object& m) {
        m.SetV1Title("v1 title");
        m.SetV1Comment("from v1");
        m.SetV1Album("v1 album");
    });
    c.writeV2(fillV2);
    SimpleCachedTags opened;
    ASSERT_TRUE(ReadSimpleCachedTags(c.files, TMP3Options(), opened).ok());
    EXPECT_TRUE(opened.hasID3v1 && opened.hasID3v2);
    const SimpleTagValues& v = opened.values;
    EXPECT_EQ(v.at(F::Title).text, "Small rooms");
    EXPECT_EQ(v.at(F::Album).text, "v1 album");
    EXPECT_EQ(v.at(F::Comment).text, "from v1");
    EXPECT_EQ(v.at(F::Genre).text, "Jazz");
    EXPECT_EQ(v.at(F::DefinedGenre).text, "Nordic jazz");
    EXPECT_EQ(v.at(F::Publisher).text, "Harbour Records");
    // Number and total, 3 and 10, become one text, and a value found in the tag has its save box
    // on.
    EXPECT_EQ(v.at(F::Track), (SimpleFieldValue{"3/10", true}));
    EXPECT_EQ(v.at(F::RecordingYear), (SimpleFieldValue{"1999", true}));
    // A field found in neither cache equals a default value: empty text, save box as it starts.
    EXPECT_EQ(v.at(F::BPM), SimpleFieldValue{});
}

TEST(SimpleTagValues, OnlyAnID3v1CacheLeavesTheID3v2TagUnopened)
{
    Caches c;
    c.writeV1([](TMP3Object& m) { m.SetV1Title("only v1"); });
    SimpleCachedTags opened;
    // A missing cache file is not an error: the read succeeds and the flag for that tag stays off.
    ASSERT_TRUE(ReadSimpleCachedTags(c.files, TMP3Options(), opened).ok());
    EXPECT_TRUE(opened.hasID3v1);
    EXPECT_FALSE(opened.hasID3v2);
    EXPECT_EQ(opened.values.at(F::Title).text, "only v1");
}

TEST(SimpleTagValues, WritingKeepsWhatTheFormDoesNotShowOrDidNotChange)
{
    Caches c;
    c.writeV2(fillV2);
    SimpleCachedTags opened;
    ASSERT_TRUE(ReadSimpleCachedTags(c.files, TMP3Options(), opened).ok());
    SimpleTagValues now = opened.values;
    now[F::Title].text = "Small Rooms";
    // The text is split again on writing: "1/2" becomes disc 1 of 2.
    now[F::Disc] = {"1/2", true};
    // A year whose save box is cleared is left as the cache holds it.
    now[F::RecordingYear] = {"2005", false};
    now[F::Comment].text = "new comment";

    // The values as opened are passed as what the form showed, so the changes in now are measured
    // against them. ID3v1 is to be saved too, although it had no cache.
    ASSERT_TRUE(WriteSimpleCachedTags(c.files, TMP3Options(), opened, opened.values, now,
                                      /*saveID3v1=*/true, /*saveID3v2=*/true)
                    .ok());
    const auto v2 = c.load(c.files.id3v2);
    EXPECT_EQ(v2->GetTitle(), "Small Rooms");
    EXPECT_EQ(v2->DiscNo(), 1);
    EXPECT_EQ(v2->DiscOf(), 2);
    // The form held 2005 with the box off, so the cached 1999 stays.
    EXPECT_EQ(v2->GetYear(), "1999");
    EXPECT_EQ(v2->GetGenreRefinement(), "Nordic jazz");
    EXPECT_EQ(v2->GetFrameText("TPUB"), "Harbour Records");
    ASSERT_EQ(v2->UserTextCount(), 1);
    EXPECT_EQ(v2->UserTextValue(0), "calm");
    EXPECT_EQ(v2->GetComment(), "new comment");
    // The ID3v1 tag was not cached: it gets every field with a value.
    const auto v1 = c.load(c.files.id3v1);
    EXPECT_EQ(v1->GetV1Title(), "Small Rooms");
    EXPECT_EQ(v1->GetV1Artist(), "Marta Vell");
    EXPECT_EQ(v1->GetV1GenreName(), "Jazz");
    // ID3v1 has no room for a total, so of "3/10" just the 3 is written.
    EXPECT_EQ(v1->GetV1Track(), 3);
    EXPECT_EQ(v1->GetV1Comment(), "new comment");
    // Its year box is cleared: no year.
    EXPECT_EQ(v1->GetV1Year(), "");
}

// No field is edited here. The ID3v2 cache goes because its save flag, the last argument, is
// false; the ID3v1 cache stays.
TEST(SimpleTagValues, ATagNotChosenLosesItsCacheFile)
{
    Caches c;
    c.writeV2(fillV2);
    c.writeV1([](TMP3Object& m) { m.SetV1Title("x"); });
    SimpleCachedTags opened;
    ASSERT_TRUE(ReadSimpleCachedTags(c.files, TMP3Options(), opened).ok());
    ASSERT_TRUE(WriteSimpleCachedTags(c.files, TMP3Options(), opened, opened.values,
                                      opened.values, true, false)
                    .ok());
    EXPECT_FALSE(QFile::exists(c.files.id3v2));
    EXPECT_TRUE(QFile::exists(c.files.id3v1));
}
