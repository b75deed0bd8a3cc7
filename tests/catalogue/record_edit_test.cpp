// The record editor's reading and saving of one record: track and disc texts, empty values, and
// one transaction per save.
#include "catalogue/record_edit.h"
#include "catalogue_helpers.h"

#include <gtest/gtest.h>

using namespace recordedit;

TEST(RecordEdit, TrackTextsReadAndWriteAsTheEditorShowsThem)
{
    struct Case
    {
        QString stored;
        int number, total;
        bool marked;
        std::optional<QString> saved; // written back unchanged
    };
    // A missing total reads as 0, as in "05", but one that is not a number reads as 1, as in
    // "7/x". Saving pads both parts to two digits, so "3/12" becomes "03/12". An empty text stays
    // unmarked and is saved as an empty text, not as nullopt.
    const Case cases[] = {
        {"", 0, 0, false, QString("")},
        {"3/12", 3, 12, true, QString("03/12")},
        {"05", 5, 0, true, QString("05/00")},
        {"7/x", 7, 1, true, QString("07/01")},
        {"0/0", 0, 0, true, std::nullopt}, // "00/00" leaves the column as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        const NumberAndTotal read = ParseNumberAndTotal(c.stored);
        EXPECT_EQ(read.number, c.number);
        EXPECT_EQ(read.total, c.total);
        EXPECT_EQ(read.marked, c.marked);
        EXPECT_EQ(FormatNumberAndTotal(read), c.saved);
    }
    // A zero tempo or year means no value and is saved as an empty text.
    EXPECT_EQ(BpmValue("000.00", '.'), "");
    EXPECT_EQ(BpmValue("120.50", '.'), "120.50");
    EXPECT_EQ(YearValue(0), "");
    EXPECT_EQ(YearValue(1999), "1999");
}

TEST(RecordEdit, SaveWritesTheRecordAndItsHistoriesWithNullsForEmptyOptionalTexts)
{
    CatalogueFixture f;
    const int folder = f.addFolder(f.addAlias(f.addCollection("Main"), "Disc", "/m/"), -1, "x");
    const int id = f.addRecord(folder, {{"filename", "a.mp3"}, {"artist", "Old"},
                                        {"track", "04"}, {"cd", "1/2"}, {"tempo", "Fast"},
                                        {"mood", "Wild"}, {"rating", "Good"},
                                        {"featured_artist", "Someone"}, {"bitrate", 128},
                                        {"vbr_cbr", 1}});
    RecordFields read;
    ASSERT_TRUE(ReadRecordFields(f.dm.database(), id, read).ok);
    EXPECT_EQ(read.artist, "Old");
    EXPECT_EQ(read.track, "04");
    EXPECT_EQ(read.fileName, "a.mp3");
    EXPECT_TRUE(read.vbr);
    EXPECT_EQ(read.bitrate, 128);

    RecordUpdate update;
    update.artist = "New \"quoted\" Artist";
    update.title = "Title";
    update.album = "";
    // The stored "04" parses to number 4 and total 0, so the text to save is "04/00".
    update.track = FormatNumberAndTotal(ParseNumberAndTotal(read.track));
    // Nullopt tells the save to leave the column alone, unlike the empty album above, which is
    // written as an empty text.
    update.cd = std::nullopt;
    update.bitrate = 192;
    // Each pair names a history table and the text to add to it. The empty title text adds no row,
    // hence the counts of 1 and 0 at the end.
    ASSERT_TRUE(SaveRecord(f.dm, id, update, {{"tblArtists", update.artist}, {"tblTitles", ""}})
                    .ok);
    const auto row = f.rows(QString("SELECT artist, title, album, track, cd, featured_artist, "
                                    "tempo, mood, rating, bitrate FROM tblDetail WHERE id = %1")
                                .arg(id))
                         .value(0);
    EXPECT_EQ(row[0].toString(), "New \"quoted\" Artist"); // stored as typed
    EXPECT_EQ(row[1].toString(), "Title");
    EXPECT_EQ(row[2].toString(), "");
    EXPECT_FALSE(row[2].isNull());
    EXPECT_EQ(row[3].toString(), "04/00");
    EXPECT_EQ(row[4].toString(), "1/2"); // left as it was
    // Columns 5 to 8 are featured_artist, tempo, mood and rating. All four held texts before the
    // save, and the update never sets them, so they must come back as null and not as empty texts.
    for (int i = 5; i <= 8; ++i)
        EXPECT_TRUE(row[i].isNull()) << i;
    EXPECT_EQ(row[9].toInt(), 192);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblArtists").toInt(), 1);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblTitles").toInt(), 0);
}

TEST(RecordEdit, FailedSaveChangesNothingAndSaysWhy)
{
    CatalogueFixture f;
    RecordUpdate update;
    update.artist = "X";
    // The catalogue has no records, so the id cannot exist. The artist history passed along must
    // not be written either, because the record and its histories are saved as one transaction.
    const SqlStatus s = SaveRecord(f.dm, 4242, update, {{"tblArtists", "X"}});
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, "Record 4242 is no longer in the catalogue.");
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblArtists").toInt(), 0);
    RecordFields fields;
    EXPECT_EQ(ReadRecordFields(f.dm.database(), 4242, fields).message,
              "Record 4242 is no longer in the catalogue.");
}
