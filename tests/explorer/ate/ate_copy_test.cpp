// Copying between the ID3v2 and ID3v1 fields of the advanced tag editor.
#include "explorer/ate_copy.h"

#include <gtest/gtest.h>

using F = AteField;

namespace {

// The values are picked so that each rule shows in the result: the two years differ, which reveals
// the one copied, and Album is empty while V1Album is filled, which reveals whether empty texts
// overwrite.
AteValues tagged()
{
    AteValues v;
    v[F::Title].text = "A title longer than thirty characters for ID3v1";
    v[F::LeadArtist].text = "Artist";
    v[F::Album].text = "";
    v[F::RecordingYear] = {"1999", true};
    v[F::ReleaseYear] = {"2001", true};
    v[F::Track] = {"4/9", true};
    v[F::Genre].text = "Jazz";
    v[F::Remix].text = "Remix";
    AteRow comment = AteRow::New("COMM");
    comment.SetValue("text", id3v2desc::FieldValue::Text("First comment"));
    v.List(AteList::Comments).push_back(comment);
    v[F::V1Album].text = "Old album";
    return v;
}

} // namespace

TEST(AteCopy, TheButtonTakesTheReleaseYearTheLoadTakesTheRecordingYear)
{
    // Every call gets its own tagged(), because the copy functions change the values in place.
    AteValues button = tagged();
    CopyID3v2ToID3v1(button, false);
    // The 47 characters of the title are cut to the 30 that an ID3v1 title field holds.
    EXPECT_EQ(button[F::V1Title].text, "A title longer than thirty cha");
    EXPECT_EQ(button[F::V1Year].text, "2001");
    // "4/9" loses its total, as ID3v1 has room for the track number alone.
    EXPECT_EQ(button[F::V1Track].text, "4");
    EXPECT_EQ(button[F::V1Genre].text, "Jazz");
    EXPECT_EQ(button[F::V1Comment].text, "First comment");
    EXPECT_EQ(button[F::V1Album].text, ""); // the button copies empty texts too

    AteValues remix = tagged();
    // With true the comment comes from the Remix field instead of the first comment row.
    CopyID3v2ToID3v1(remix, true);
    EXPECT_EQ(remix[F::V1Comment].text, "Remix");

    AteValues load = tagged();
    AutoCopyID3v2ToID3v1(load);
    EXPECT_EQ(load[F::V1Year].text, "1999");
    EXPECT_EQ(load[F::V1Album].text, "Old album"); // only texts that are not empty
}

TEST(AteCopy, ID3v1IntoID3v2MakesAReleaseYearAndAnAutoconvertedComment)
{
    AteValues v;
    v[F::V1Title].text = "T";
    v[F::V1Artist].text = "A";
    v[F::V1Year] = {"1987", true};
    v[F::V1Track] = {"3", true};
    v[F::V1Comment].text = "old comment";
    // The total is already there: copying track 3 must replace the 1 and keep the 12, giving
    // "3/12".
    v[F::Track] = {"1/12", true};
    CopyID3v1ToID3v2(v);
    EXPECT_EQ(v[F::ReleaseYear].text, "1987");
    EXPECT_TRUE(v[F::ReleaseYear].save);
    EXPECT_EQ(v[F::Track].text, "3/12");
    // Asserted because the next line takes element 0, which does not exist in an empty list.
    ASSERT_EQ(v.List(AteList::Comments).size(), 1u);
    const AteRow& row = v.List(AteList::Comments)[0];
    EXPECT_EQ(row.Text("description"), "Autoconverted from ID3v1.1 tag");
    EXPECT_EQ(row.Text("language"), "eng");
    EXPECT_EQ(row.Text("text"), "old comment");
}
