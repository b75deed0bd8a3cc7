// Search: condition lists and normal-search items made into one bound statement, checked by the
// records they find; refused inputs by their messages.
#include "catalogue/catalogue_records.h"
#include "catalogue/catalogue_search.h"
#include "catalogue_helpers.h"

#include <gtest/gtest.h>

using namespace cataloguesearch;

namespace {

// Four records made directly in one folder, without a scan. They are chosen so that each condition
// picks out a different set; changing a value here can change the expected lists of several tests.
class SearchTest : public ::testing::Test
{
protected:
    // Columns that are not named hold empty texts and zeros, and some cases count on it: no record
    // sets a frequency, only 1.mp3 is marked as variable bitrate, and 4.mp3 has size 0. The two
    // spellings of Björk test case folding outside ASCII, and the title of 4.mp3 holds LIKE's
    // wildcards and a backslash.
    SearchTest()
    {
        const int aid = f.addAlias(f.addCollection("Main"), "Disc", "/music/");
        const int folder = f.addFolder(aid, -1, "x");
        // The scan stores a double quote of a tag as two apostrophes.
        f.addRecord(folder, {{"filename", "1.mp3"}, {"artist", "Björk"}, {"title", "Jóga"},
                             {"year", "1997"}, {"size", 4000}, {"bitrate", 192}, {"vbr_cbr", 1},
                             {"tags", 3}, {"genre", "Pop"}, {"songlength", "05:05"}});
        f.addRecord(folder, {{"filename", "2.mp3"}, {"artist", "BJÖRK"}, {"title", "Army of Me"},
                             {"year", "1995"}, {"size", 5000}, {"bitrate", 128}, {"tags", 2},
                             {"genre", "Pop"}, {"songlength", "03:55"}});
        f.addRecord(folder, {{"filename", "3.mp3"}, {"artist", "Abba"}, {"title", "SOS"},
                             {"year", "1975"}, {"size", 3000}, {"bitrate", 128}, {"tags", 1},
                             {"genre", "Disco"}, {"songlength", "03:20"},
                             {"featured_artist", "Nobody"}});
        f.addRecord(folder, {{"filename", "4.mp3"}, {"artist", "it's ''quoted''"},
                             {"title", "100% _real_ \\o/"}, {"year", "2001"}, {"bitrate", 320},
                             {"songlength", "09:59"},
                             {"tags", 0}, {"mood", "Wild"}});
    }

    // The file names of the records found, or the message that refused the search.
    QString found(const QList<Condition>& conditions)
    {
        // A search has two steps, building the statement and running it. A refusal in the first is
        // returned as text, so tests compare hits and refusals in the same way.
        cataloguerecords::RecordQuery query;
        if (auto s = BuildAdvancedSearch(f.dm.database(), conditions, query); !s)
            return "refused: " + s.message;
        return names(query);
    }
    QString foundNormal(const QString& item, const QString& value, const QString& op = "=")
    {
        cataloguerecords::RecordQuery query;
        if (auto s = BuildNormalSearch(f.dm.database(), item, value, op, query); !s)
            return "refused: " + s.message;
        return names(query);
    }
    // Runs a built query and joins the file names in the order the rows arrive, so the expected
    // texts depend on that order too.
    QString names(const cataloguerecords::RecordQuery& query)
    {
        QStringList files;
        auto s = cataloguerecords::ReadRecords(
            f.dm.database(), query, [&](const cataloguerecords::RecordRow& row) {
                // Column 1 of a row's texts is the file name.
                files.append(row.texts[1]);
            });
        // A prefix other than "refused: ", so a statement that fails when run cannot pass for a
        // refused input.
        return s ? files.join(" ") : "error: " + s.message;
    }

    CatalogueFixture f;
};

} // namespace

TEST_F(SearchTest, AdvancedConditionListsFindTheirRecords)
{
    struct Case
    {
        QList<Condition> conditions;
        // File names separated by spaces; empty when nothing is found.
        QString expected;
    };
    // In the precedence case, 3.mp3 is Disco but has size 3000, so "disco AND size < 100" finds
    // nothing and the two Pop records remain; read from left to right the list would find none.
    // The search "1_0*" finds nothing because only * and ? are wildcards: with _ as one it would
    // match "100% _real_". "21" means both ID3 tags and finds the record with tags 3. Song lengths
    // compare correctly as texts because they have a fixed width.
    const Case cases[] = {
        {{{"Artist", "=", "björk"}}, "1.mp3 2.mp3"},
        {{{"Artist", "<>", "BJÖRK"}}, "3.mp3 4.mp3"},
        {{{"Artist", "=", "*JÖ*"}}, "1.mp3 2.mp3"},
        {{{"Artist", "<>", "*jö*"}}, "3.mp3 4.mp3"},
        {{{"Title", "=", "?os"}}, "3.mp3"},
        {{{"Artist", "=", "*jö*", "AND"}, {"Year", ">=", "1997"}}, "1.mp3"},
        {{{"Year", "<", "1980", "OR"}, {"Bitrate", ">", "200"}}, "3.mp3 4.mp3"},
        // SQL's precedence: AND before OR.
        {{{"Genre", "=", "pop", "OR"}, {"Genre", "=", "disco", "AND"}, {"Size", "<", "100"}},
         "1.mp3 2.mp3"},
        {{{"Size", ">=", "4000"}}, "1.mp3 2.mp3"},
        {{{"Encoding Type", "=", "Variable Bitrate"}}, "1.mp3"},
        {{{"Tags", "=", "21"}}, "1.mp3"},
        {{{"Tags", "=", "None"}}, "4.mp3"},
        {{{"Featured Artist", "=", "nobody"}}, "3.mp3"},
        {{{"Songlength", ">", "04:00"}}, "1.mp3 4.mp3"},
        {{{"Mood", "=", "WILD"}}, "4.mp3"},
        // A double quote is searched as the two apostrophes the scan stored.
        {{{"Artist", "=", "it's \"quoted\""}}, "4.mp3"},
        {{{"Title", "=", "100% _real_ \\o/"}}, "4.mp3"},
        {{{"Title", "=", "100*"}}, "4.mp3"},
        {{{"Title", "=", "1_0*"}}, ""},
        {{{"Artist", "=", "x' OR '1'='1"}}, ""},
        {{{"Artist", "=", "x; DELETE FROM tblDetail; --"}}, ""},
        {{{"Artist", "=", QString(100000, 'a')}}, ""},
        // The last row's join is not used.
        {{{"Artist", "=", "abba", "OR"}}, "3.mp3"},
    };
    for (const Case& c : cases) {
        // Names the failing case in the test output. Values are cut to 40 characters because one
        // case has 100000.
        QStringList trace;
        for (const Condition& k : c.conditions)
            trace.append(k.field + k.op + k.value.left(40) + " " + k.join);
        SCOPED_TRACE(trace.join(" ").toStdString());
        EXPECT_EQ(found(c.conditions), c.expected);
    }
    // The values that contain SQL were compared as plain text: all four records are still there.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 4);
}

// Checks made before any statement runs. Field names and comparisons cannot be bound like values,
// so they have to be among the known ones.
TEST_F(SearchTest, IncompleteOrUnsuitableConditionsAreRefused)
{
    struct Case
    {
        QList<Condition> conditions;
        QString message;
    };
    // "id" is a real column and is refused all the same. A missing join matters only when another
    // row follows, so the two-row case without one is refused, while single rows need none.
    const Case cases[] = {
        {{}, "You must create a search query in order\rto be able to search the database"},
        {{{"Artist", "=", ""}},
         "All the fileds in the query MUST contain a text.\r\n\r\nPlease complete the query and "
         "try again."},
        {{{"Artist", "=", "a"}, {"Title", "=", "b"}},
         "All the fileds in the query except the last one\r\nMUST contain an boolean operator "
         "(the rightmost\r\nfield at each row).\r\n\r\nPlease complete the query and try again."},
        {{{"Size", "=", "big"}}, "The field \"Size\" takes a whole number; \"big\" is not one."},
        {{{"Bitrate", "=", "1 OR 1=1"}},
         "The field \"Bitrate\" takes a whole number; \"1 OR 1=1\" is not one."},
        {{{"Encoding Type", "=", "fast"}},
         "The field \"Encoding Type\" takes \"Constant Bitrate\" or \"Variable Bitrate\"; "
         "\"fast\" is neither."},
        {{{"Tags", "=", "3L"}},
         "The field \"Tags\" takes a tag set (None, 1, 2, 21, L, 1L, 2L or 21L); \"3L\" is not "
         "one."},
        {{{"id", "=", "1"}}, "\"id\" is not a field of the catalogue."},
        {{{"tblDetail.artist; --", "=", "1"}},
         "\"tblDetail.artist; --\" is not a field of the catalogue."},
        {{{"Artist", "LIKE", "a"}}, "\"LIKE\" is not a comparison."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The whole message is compared, with its carriage returns and line feeds, so a change of
        // wording in the search must be made here too.
        EXPECT_EQ(found(c.conditions), "refused: " + c.message);
    }
}

// Here a single item is searched with one value and one comparison. The comparison counts for
// numbers and song lengths: "03:55" with <= finds 03:55 and 03:20, and bitrate > 128 finds 192 and
// 320.
TEST_F(SearchTest, NormalSearchItemsUseTheirOwnInputAndComparison)
{
    struct Case
    {
        QString item, value, op, expected;
    };
    // Frequency 0 matches all four records because none sets one. A song length of just ":" has no
    // digits around its separator and is refused like an empty text.
    const Case cases[] = {
        {"Artist", "BJÖ*", "<", "1.mp3 2.mp3"}, // text items ignore the comparison
        {"Artist", "abba", "=", "3.mp3"},
        {"Year", "1995", "=", "2.mp3"},
        {"Songlength", "03:55", "<=", "2.mp3 3.mp3"},
        {"Bitrate", "128", ">", "1.mp3 4.mp3"},
        {"Frequency", "0", "=", "1.mp3 2.mp3 3.mp3 4.mp3"},
        {"Encoding Type", "Constant Bitrate", "=", "2.mp3 3.mp3 4.mp3"},
        {"Mood", "wild", "=", "4.mp3"},
        {"Artist", "", "=", "refused: A field cannot be empty."},
        {"Songlength", ":", ">", "refused: A field cannot be empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.item + " " + c.value).toStdString());
        EXPECT_EQ(foundNormal(c.item, c.value, c.op), c.expected);
    }
}
