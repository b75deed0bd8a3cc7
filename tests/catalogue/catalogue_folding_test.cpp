// Letter case in the catalogue: equality, contains, starts-with, order, distinct values and
// unique names all fold case for every script, and LIKE's own characters stay literal.
#include "catalogue/catalogue_dialect.h"
#include "catalogue/catalogue_scan.h"
#include "catalogue/catalogue_schema.h"
#include "catalogue_helpers.h"

#include <QSqlDatabase>
#include <gtest/gtest.h>

namespace {

// A reader that reports success and leaves its outputs as they are. The scans in these tests only
// add collections, so no record has to be read from a file.
CatalogueRecordReader noRecords()
{
    return [](const QString&, CatalogueRecord&, QString&) { return true; };
}

// Gives the tests one folder to put records in. The conditions are taken from the dialect of the
// open database and run as real queries, so the tests check what the database does with the SQL
// and not how the SQL is written.
class FoldingTest : public ::testing::Test
{
protected:
    FoldingTest()
    {
        const int aid = f.addAlias(f.addCollection("Main"), "A", "/music/");
        folder = f.addFolder(aid, -1, "x");
    }

    // The artists of the records matching one condition on the artist column.
    QStringList artistsWhere(const QString& condition, const QVariant& value)
    {
        QStringList found;
        for (const auto& row : rowsWhere(condition, value))
            found.append(row);
        return found;
    }
    // The condition must hold exactly one placeholder, because one value is bound. Ordering by id
    // returns the artists in the order they were added, so expected lists can be written in that
    // order. A failed query records a test failure and returns an empty list.
    QStringList rowsWhere(const QString& condition, const QVariant& value)
    {
        QSqlQuery q(f.dm.database());
        EXPECT_TRUE(q.prepare("SELECT artist FROM tblDetail WHERE " + condition + " ORDER BY id"))
            << q.lastError().text().toStdString();
        q.addBindValue(value);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        QStringList found;
        while (q.next())
            found.append(q.value(0).toString());
        return found;
    }
    const CatalogueDialect& sql() { return DialectOf(f.dm.database()); }

    CatalogueFixture f;
    int folder = -1;
};

} // namespace

TEST_F(FoldingTest, EqualsContainsAndStartsWithFoldEveryScript)
{
    struct Case
    {
        QString stored;
        QString searched; // equal to stored but for case
        QString inside;   // a part of stored in another case
    };
    // Some rows go beyond simple pairs of letters. The Greek word ends in a final sigma that has
    // to equal the capital one, and the "Ǆ" letter has three forms, upper, lower and title case,
    // one in each column.
    const Case cases[] = {
        {"björk", "BJÖRK", "JÖR"},
        {"ÉTÉ", "été", "té"},
        {"Σίσυφος", "ΣΊΣΥΦΟΣ", "ΣΥΦ"},
        {"Жук", "жУК", "УК"},
        {"Ǆemal", "ǆEMAL", "ǅe"},
        {"plain ASCII", "PLAIN ascii", "N AS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Each round starts with just two records, so the other one is the whole expected answer
        // for "<>" and for the negated match.
        f.exec("DELETE FROM tblDetail");
        f.addRecord(folder, {{"artist", c.stored}});
        f.addRecord(folder, {{"artist", "something else"}});
        EXPECT_EQ(artistsWhere(sql().CompareText("artist", "="), c.searched),
                  QStringList{c.stored});
        EXPECT_EQ(artistsWhere(sql().CompareText("artist", "<>"), c.searched),
                  QStringList{"something else"});
        EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().ContainsPattern(c.inside)),
                  QStringList{c.stored});
        // Takes the first two characters of the other spelling, for example "BJ" to find "björk".
        EXPECT_EQ(artistsWhere(sql().MatchText("artist"),
                               sql().StartsWithPattern(c.searched.left(2))),
                  QStringList{c.stored});
        // The second argument turns the match into its opposite.
        EXPECT_EQ(artistsWhere(sql().MatchText("artist", true), sql().ContainsPattern(c.inside)),
                  QStringList{"something else"});
    }
    // Letters that only look alike stay apart.
    f.exec("DELETE FROM tblDetail");
    f.addRecord(folder, {{"artist", "ete"}});
    EXPECT_TRUE(artistsWhere(sql().CompareText("artist", "="), "été").isEmpty());
}

TEST_F(FoldingTest, LikeCharactersQuotesAndKeywordsAreFoundVerbatim)
{
    // Several texts come with a near twin that a wrongly active wildcard would also find: "100X
    // Pure" if "%" were one, "axb" if "_" were one. The last two would break a statement that had
    // the value pasted into its text.
    const QStringList stored = {"100% Pure",   "100X Pure",           "a_b",     "axb",
                                "back\\slash", "back/slash",          "it's",    "say \"hi\"",
                                "x; DROP TABLE tblDetail; --", "O'Brien' OR '1'='1"};
    for (const QString& artist : stored)
        f.addRecord(folder, {{"artist", artist}});
    struct Case
    {
        QString contains;
        QStringList expected;
    };
    const Case cases[] = {
        {"100%", {"100% Pure"}},
        {"_", {"a_b"}},
        {"\\", {"back\\slash"}},
        {"'s", {"it's"}},
        {"\"hi\"", {"say \"hi\""}},
        {"; DROP TABLE", {"x; DROP TABLE tblDetail; --"}},
        {"' OR '1'='1", {"O'Brien' OR '1'='1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contains.toStdString());
        EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().ContainsPattern(c.contains)),
                  c.expected);
    }
    // A user pattern: "*" and "?" are the wildcards, "%" and "_" are not.
    EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().UserPattern("a?b")),
              (QStringList{"a_b", "axb"}));
    // The same two records are there as for "a?b", but "axb" must no longer be found.
    EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().UserPattern("a_b")),
              QStringList{"a_b"});
    // "%" has to be matched as itself before "*" takes the rest, so "100X Pure" stays out.
    EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().UserPattern("100%*")),
              QStringList{"100% Pure"});
    // "?" stands for one character, whatever its script.
    f.addRecord(folder, {{"artist", "CAFÉ"}});
    // This longer text shows that a user pattern has to cover the whole value: "caf?" finds "CAFÉ"
    // but not this one.
    f.addRecord(folder, {{"artist", "Café au lait"}});
    EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().UserPattern("caf?")),
              QStringList{"CAFÉ"});
    EXPECT_EQ(artistsWhere(sql().MatchText("artist"), sql().UserPattern("*É*L*")),
              QStringList{"Café au lait"});
    // All ten stored texts and the two added later are still there, so the text with DROP TABLE
    // was handled as a value and never run.
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), stored.size() + 2);
}

TEST_F(FoldingTest, OrderAndDistinctTakeCaseVariantsAsOne)
{
    for (const char* artist : {"b", "Ärla", "a", "B", "ärla", "Zoo", "ÄRLA"})
        f.addRecord(folder, {{"artist", QString::fromUtf8(artist)}});
    QStringList ordered;
    // The id settles ties between case variants, so "b" comes before "B" because it was added
    // first. "Ärla" sorts after "Zoo": the order folds case but does not file accented letters
    // beside their base letters.
    for (const auto& row :
         f.rows("SELECT artist FROM tblDetail ORDER BY " + sql().FoldedTerm("artist") + ", id"))
        ordered.append(row[0].toString());
    EXPECT_EQ(ordered, (QStringList{"a", "b", "B", "Zoo", "Ärla", "ärla", "ÄRLA"}));
    const auto distinct =
        f.rows("SELECT DISTINCT " + sql().FoldedTerm("artist") + " FROM tblDetail ORDER BY 1");
    // Seven records fold to four values: a, b, zoo and ärla.
    EXPECT_EQ(distinct.size(), 4);
}

TEST(Folding, CollectionAndAliasNamesAreUniqueWhateverTheCase)
{
    CatalogueFixture f;
    CatalogueScan scan(f.dm, noRecords());
    ASSERT_TRUE(scan.AddCollection("Björk").ok);
    // The message quotes the name as it was typed now, not the stored "Björk".
    EXPECT_EQ(scan.AddCollection("BJÖRK").message,
              "Collection \"BJÖRK\" already exists in the database");
    // The index holds also for a writer that skips the check.
    QSqlQuery q(f.dm.database());
    EXPECT_FALSE(q.exec("INSERT INTO tblCollection (name) VALUES ('bjÖrk')"));
    const int cid = f.scalar("SELECT cid FROM tblCollection").toInt();
    f.addAlias(cid, "Été", "/m/");
    // The mapped folder differs from the first alias's, so the name alone is what gets this row
    // refused.
    EXPECT_FALSE(q.exec(QString("INSERT INTO tblAlias (cid, name, mappath) VALUES (%1, 'ÉTÉ', "
                                "'/n/')")
                            .arg(cid)));
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblAlias").toInt(), 1);
}

// Makes a file with the old kind of index, opens it again and looks at which index it has. Whether
// the folding index can replace the old one depends on the names already stored.
TEST(Folding, AnEarlierVersionsAsciiIndexIsReplacedWhereTheNamesAllow)
{
    for (const bool unicodeDuplicates : {false, true}) {
        SCOPED_TRACE(unicodeDuplicates ? "with Unicode case duplicates" : "unique");
        ScopedOrvaneHome home;
        const QString path = home.path() + "old.sqlite";
        {
            // The inner scope closes this connection before the same file is opened again below,
            // since the index is expected to be replaced on opening.
            TdmOrvane maker;
            ASSERT_TRUE(maker.OpenFile(path).ok);
            QSqlQuery q(maker.database());
            ASSERT_TRUE(q.exec("DROP INDEX idxCollectionName"));
            // Without a collation the index compares names exactly, which is what lets "Björk" and
            // "BJÖRK" both be inserted.
            ASSERT_TRUE(q.exec("CREATE UNIQUE INDEX idxCollectionName ON tblCollection(name)"));
            ASSERT_TRUE(q.exec("INSERT INTO tblCollection (name) VALUES ('Björk')"));
            if (unicodeDuplicates) {
                ASSERT_TRUE(q.exec("INSERT INTO tblCollection (name) VALUES ('BJÖRK')"));
            }
        }
        TdmOrvane dm;
        ASSERT_TRUE(dm.OpenFile(path).ok);
        QSqlQuery q(dm.database());
        ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE name = 'idxCollectionName'") &&
                    q.next());
        // A unique folding index cannot be built over two names that differ only in case. The old
        // index is then kept, and opening the file must still succeed.
        EXPECT_EQ(q.value(0).toString().contains("UNOCASE"), !unicodeDuplicates);
        // The SELECT has been read only to its first row; finishing it releases the statement
        // before the scan works on the same connection.
        q.finish();
        CatalogueScan scan(dm, noRecords());
        // With duplicates present the kept index would accept "björk", which equals neither stored
        // spelling exactly, so the refusal has to come from the check in AddCollection.
        EXPECT_FALSE(scan.AddCollection("björk").ok);
    }
}
