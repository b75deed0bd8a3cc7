// The statements behind the Database Explorer: the tree, the value views and their filters, the
// record lists filled by caption, and the deletions with their cascades.
#include "catalogue/catalogue_browse.h"
#include "catalogue/catalogue_edits.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/catalogue_tree_model.h"
#include "catalogue_helpers.h"
#include "explorer/mp3_list_model.h"

#include <gtest/gtest.h>

using namespace cataloguebrowse;
using Kind = CatalogueTreeModel::NodeKind;

namespace {

// Texts of the tree, one line per node: indentation, text and picture.
QStringList outline(const QStandardItemModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    // Walks depth first, so a node's children follow it directly. At depth 2 the indentation is
    // four spaces, as in "    A [4]".
    QStringList lines;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        lines.append(QString(depth * 2, ' ') + index.data().toString() + " [" +
                     QString::number(CatalogueTreeModel::PictureOf(index)) + "]");
        lines += outline(model, index, depth + 1);
    }
    return lines;
}

// The captions' order becomes the column order, which the cell comparisons further down rely on.
ListLayout layoutOf(const QStringList& captions)
{
    ListLayout layout;
    for (const QString& caption : captions)
        layout.columns.push_back({caption});
    return layout;
}

// A catalogue of two collections: "Main" with alias "Disc" (files in its mapped folder, folders
// A, A/B with files and C without) and "Empty".
class BrowseTest : public ::testing::Test
{
protected:
    // Rows are added from the top down because each call needs the id of its parent. As parent id,
    // -2 marks the folder that holds an alias's own files and -1 a folder directly under the
    // alias; other values are ids of real folders.
    BrowseTest()
    {
        main = f.addCollection("Main");
        f.addCollection("Empty");
        disc = f.addAlias(main, "Disc", "/music/", true, 0);
        hd = f.addAlias(main, "Backup", "/backup/", false, 2);
        root = f.addFolder(disc, -2, "<root>");
        a = f.addFolder(disc, -1, "A", false);
        b = f.addFolder(disc, a, "B");
        c = f.addFolder(hd, -1, "C");
        // The unusual values are read back as cell texts later: tags 3 is shown as "21" and
        // vbr_cbr 1 as "VBR", while b1's tags 5 becomes "1L" and its default vbr_cbr 0 "CBR".
        r1 = f.addRecord(root, {{"filename", "r1.mp3"}, {"artist", "Abba"}, {"tags", 3},
                                {"vbr_cbr", 1}, {"bitrate", 192}, {"album", "Gold"},
                                {"albumsortorder", "Gold"}, {"artistsortorder", "Abba"}});
        b1 = f.addRecord(b, {{"filename", "b1.mp3"}, {"artist", "björk"}, {"tags", 5},
                             {"bitrate", 128}, {"album", "Post"}, {"albumsortorder", "Post"},
                             {"artistsortorder", "björk"}, {"mood", "Wild"}});
        // The empty album sort order is stored as empty text, while c1 gives none and gets NULL
        // from addRecord. The undefined album group needs this pair to tell the two apart. The
        // artist differs from b1's only in case, so both belong to one artist group.
        b2 = f.addRecord(b, {{"filename", "b2.mp3"}, {"artist", "BJÖRK"}, {"bitrate", 128},
                             {"album", ""}, {"albumsortorder", ""}, {"artistsortorder", "BJÖRK"}});
        c1 = f.addRecord(c, {{"filename", "c1.mp3"}, {"artist", "c1.mp3"}, {"bitrate", 320}});
    }

    // Runs a query into a fresh model and returns the row ids in list order, so callers check the
    // order as well as the contents. The layout has no id column; the ids come from what the model
    // keeps beside its cells.
    QList<qint64> idsOf(const cataloguerecords::RecordQuery& query)
    {
        TMP3ListModel model(TLvMode::lmDBE);
        model.SetLayout(layoutOf({"Tags", "Filename"}));
        // Starts at -1 so that a call which never sets the count fails the comparison below, even
        // when the list is empty.
        int count = -1;
        auto s = cataloguerecords::AppendRecords(f.dm.database(), query, model, count);
        EXPECT_TRUE(s.ok) << s.message.toStdString();
        EXPECT_EQ(count, model.rowCount());
        QList<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.RowId(row));
        return ids;
    }

    CatalogueFixture f;
    int main = -1, disc = -1, hd = -1, root = -1, a = -1, b = -1, c = -1;
    int r1 = -1, b1 = -1, b2 = -1, c1 = -1;
};

} // namespace

TEST_F(BrowseTest, NormalTreeNestsFoldersUnderTheirAliasesAndShowsFavorites)
{
    NormalTree tree;
    ASSERT_TRUE(ReadNormalTree(f.dm.database(), tree).ok);
    CatalogueTreeModel model;
    model.FillNormal(tree);
    // Backup stands before Disc although it was added later, so aliases are expected by name and
    // not by id. The "<root>" folder of Disc gets no node. A, which has no files of its own, has
    // picture 4 where B and C have 6.
    EXPECT_EQ(outline(model), (QStringList{"Main [1]", "  Backup [17]", "    C [6]", "  Disc [3]",
                                           "    A [4]", "      B [6]", "Empty [1]",
                                           "Favorites [10]"}));
    EXPECT_EQ(model.FavoritesItem()->data(CatalogueTreeModel::PictureRole).toInt(), 10);
    EXPECT_EQ(CatalogueTreeModel::KindOf(model.index(1, 0)), Kind::Collection);
    EXPECT_EQ(CatalogueTreeModel::IdOf(model.index(1, 0, model.index(0, 0))), disc);

    ASSERT_TRUE(catalogueedits::AddFavorites(f.dm.database(), {b1}).ok);
    // The model is filled from the tree that was read, so a new favourite shows only after both
    // steps are repeated. Favorites is still at row 2, after the two collections, so the second
    // read and fill replaced the first ones; its picture goes from 10 to 9.
    ASSERT_TRUE(ReadNormalTree(f.dm.database(), tree).ok);
    model.FillNormal(tree);
    EXPECT_EQ(CatalogueTreeModel::PictureOf(model.index(2, 0)), 9);
}

TEST(Browse, ViewTabsFollowOrderAndVisibilityOrShowEveryViewForANewUser)
{
    // Two empty lists stand for a user without stored settings and give the eight views in their
    // built-in order.
    EXPECT_EQ(ViewTabs({}, {}),
              (QStringList{"Album View", "Title View", "Artist View", "Genre View",
                           "Bitrate View", "Mood View", "Rating View", "Tempo View"}));
    // The first list gives positions and the second visibility. By position the order is Artist 0,
    // Genre 1, Album 2; Genre=0 in the second list hides that view, and a name that is no view is
    // dropped although it is marked visible.
    EXPECT_EQ(ViewTabs({"Album=2", "Artist=0", "Genre=1", "Nonsense=3"},
                       {"Album=1", "Artist=1", "Genre=0", "Nonsense=1"}),
              (QStringList{"Artist View", "Album View"}));
}

TEST_F(BrowseTest, ValueViewFiltersListDistinctValuesAsThePartDescribes)
{
    // The fixture's own records would add their artists to the lists, so they go first.
    f.exec("DELETE FROM tblDetail");
    for (const QVariant& value :
         QVariantList{"Abba", "Ärla", "Zebra", "Z", "9 Lives", "9", "0ne", "", QVariant(),
                      "björk", "_under"})
        f.addRecord(b, {{"artistsortorder", value}});
    struct Case
    {
        QString filter;
        QStringList expected;
    };
    // Empty text is listed as "Undefined" and NULL adds no entry. The expected lists fit text
    // ranges that end at the bare characters "9" and "Z": "9 Lives" sorts after "9" and so falls
    // under Other, and "Zebra" appears there as well as under its letter. "Ärla" is not found
    // under A.
    const Case cases[] = {
        {"<select filter>", {}},
        {"Undefined", {"Undefined"}},
        {"A", {"Abba"}},
        {"B", {"björk"}},
        {"Z", {"Z", "Zebra"}},
        {"0-9", {"0ne", "9"}},
        {"Other", {"Undefined", "9 Lives", "_under", "Zebra", "Ärla"}},
        {"All", {"Undefined", "0ne", "9", "9 Lives", "_under", "Abba", "björk", "Z", "Zebra",
                 "Ärla"}},
    };
    const ValueView& artist = *FindValueView("Artist");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        QChar letter;
        QStringList values;
        ASSERT_TRUE(ReadViewValues(f.dm.database(), artist, FilterOf(c.filter, letter), letter,
                                   values)
                        .ok);
        EXPECT_EQ(values, c.expected);
    }
    QStringList bitrates;
    // The bitrate view lists its values even with SelectFilter, which gives the artist view
    // nothing. No record added here sets a bitrate, so addRecord stored 0 in all of them and one
    // distinct value remains.
    ASSERT_TRUE(
        ReadViewValues(f.dm.database(), *FindValueView("Bitrate"), ValueFilter::SelectFilter,
                       QChar(), bitrates)
            .ok);
    EXPECT_EQ(bitrates, QStringList{"0"});
}

TEST_F(BrowseTest, EachNodeListsItsRecordsWithTheirIds)
{
    QSqlDatabase& db = f.dm.database();
    using namespace cataloguerecords;
    // c1 is added before r1 although its id is higher, so the expected {c1, r1} can only come from
    // the order of adding, not from the record ids.
    ASSERT_TRUE(catalogueedits::AddFavorites(db, {c1, r1}).ok);
    struct Case
    {
        const char* node;
        RecordQuery query;
        QList<qint64> expected;
    };
    // A folder lists its own records and not those below it: A stays empty although B inside it
    // has two. The group values are written in another case than the stored ones, such as "POST"
    // for "Post", to show that the comparison folds case.
    const Case cases[] = {
        {"folder B", FolderRecords(db, b), {b1, b2}},
        {"folder A without files", FolderRecords(db, a), {}},
        {"alias Disc's own files", AliasRootRecords(db, disc), {r1}},
        {"favourites in the order added", FavoriteRecords(db), {c1, r1}},
        {"album group", GroupRecords(db, "albumsortorder", "POST"), {b1}},
        // "Undefined" is the empty text; NULL belongs to no group.
        {"undefined album group", GroupRecords(db, "albumsortorder", ""), {b2}},
        {"artist group of both spellings", GroupRecords(db, "artistsortorder", "Björk"), {b1, b2}},
        {"mood group", GroupRecords(db, "mood", "wild"), {b1}},
        {"bitrate group", BitrateRecords(db, 128), {b1, b2}},
        {"one record", OneRecord(db, c1), {c1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(idsOf(c.query), c.expected);
    }
}

TEST_F(BrowseTest, RowsAreFilledByCaptionAndRefreshedFromTheirRecord)
{
    QSqlDatabase& db = f.dm.database();
    TMP3ListModel model(TLvMode::lmDBE);
    model.SetLayout(layoutOf({"Tags", "Alias", "Filename", "Artist", "Enc. Type", "Bitrate",
                              "Mood", "Comment(s)"}));
    int count = 0;
    ASSERT_TRUE(cataloguerecords::AppendRecords(db, cataloguerecords::FolderRecords(db, b), model,
                                                count)
                    .ok);
    ASSERT_EQ(count, 2);
    auto rowTexts = [&](int row) {
        QStringList texts;
        for (int column = 0; column < model.columnCount(); ++column)
            texts.append(model.Cell(row, column));
        return texts;
    };
    EXPECT_EQ(rowTexts(0),
              (QStringList{"1L", "Disc", "b1.mp3", "björk", "CBR", "128", "Wild", ""}));
    // The second call appends to the rows already there, so r1 lands in row 2 behind the two
    // records of folder B.
    ASSERT_TRUE(cataloguerecords::AppendRecords(
                    db, cataloguerecords::AliasRootRecords(db, disc), model, count)
                    .ok);
    EXPECT_EQ(rowTexts(2), (QStringList{"21", "Disc", "r1.mp3", "Abba", "VBR", "192", "", ""}));

    // Sorting keeps each row's id with it; a changed record is read again into its row.
    model.sort(model.ColumnOf("Filename"), Qt::DescendingOrder);
    // Descending by file name gives r1, b2, b1, where the rows had been appended as b1, b2, r1.
    EXPECT_EQ(model.RowId(0), r1);
    EXPECT_EQ(model.RowId(2), b1);
    f.exec(QString("UPDATE tblDetail SET artist = 'Björk Guðmundsdóttir' WHERE id = %1").arg(b1));
    // The row is looked up by id after sorting, because b1 has moved from row 0 to row 2.
    const int row = model.RowOfId(b1);
    ASSERT_TRUE(cataloguerecords::RefreshRecordRow(db, model, row).ok);
    EXPECT_EQ(model.Cell(row, model.ColumnOf("Artist")), "Björk Guðmundsdóttir");
    // The row is still in the model when its record is gone from the table, and the refresh must
    // report that instead of succeeding.
    f.exec(QString("DELETE FROM tblDetail WHERE id = %1").arg(b1));
    EXPECT_FALSE(cataloguerecords::RefreshRecordRow(db, model, row).ok);
}

TEST_F(BrowseTest, DeletionsCascadeAndDateTheChange)
{
    QSqlDatabase& db = f.dm.database();
    // 99999 belongs to no record and is passed over without an error. Adding b1 a second time
    // makes no second entry, so the count is 2 and not 3 or 4.
    ASSERT_TRUE(catalogueedits::AddFavorites(db, {b1, c1, 99999}).ok);
    ASSERT_TRUE(catalogueedits::AddFavorites(db, {b1}).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 2);

    // Deleting the record also takes its favourites entry. The fixture dates aliases 20000101, so
    // any other value proves that the change was dated; Disc holds b1 and is dated, Backup is not
    // touched.
    ASSERT_TRUE(catalogueedits::DeleteRecords(db, {b1}).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 1);
    EXPECT_NE(f.scalar("SELECT fldDateM FROM tblAlias WHERE aid = ?", {disc}).toString(),
              "20000101");
    EXPECT_EQ(f.scalar("SELECT fldDateM FROM tblAlias WHERE aid = ?", {hd}).toString(),
              "20000101");

    // The opposite direction does not cascade: removing a favourite leaves its record in place.
    ASSERT_TRUE(catalogueedits::DeleteFavorites(db, {c1}).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblFavoriter").toInt(), 0);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail WHERE id = ?", {c1}).toInt(), 1);

    // Takes folder C and its record c1 along. The alias row itself is gone, so the change is dated
    // on its collection.
    ASSERT_TRUE(catalogueedits::DeleteAlias(db, hd).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblTree WHERE aid = ?", {hd}).toInt(), 0);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail WHERE id = ?", {c1}).toInt(), 0);
    EXPECT_NE(f.scalar("SELECT fldDateM FROM tblCollection WHERE cid = ?", {main}).toString(),
              "20000101");

    // The favourites were empty by now; without a new entry the check of tblFavoriter after the
    // deletion would prove nothing.
    ASSERT_TRUE(catalogueedits::AddFavorites(db, {r1}).ok);
    ASSERT_TRUE(catalogueedits::DeleteCollection(db, main).ok);
    // The collection "Empty" never had aliases, so once Main is deleted these tables must hold no
    // rows at all, and one collection is left.
    for (const char* table : {"tblAlias", "tblTree", "tblDetail", "tblFavoriter"})
        EXPECT_EQ(f.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 0) << table;
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblCollection").toInt(), 1);
}

TEST_F(BrowseTest, GroupDeletionComparesTheViewsDeletionColumn)
{
    QSqlDatabase& db = f.dm.database();
    // The album group "Gold" is made from the sort order; deleting it compares the album.
    f.exec(QString("UPDATE tblDetail SET album = 'Gold (Remaster)' WHERE id = %1").arg(r1));
    // r1 is in the "Gold" group by its sort order, but its album now reads "Gold (Remaster)" and
    // does not match, so all four records stay.
    ASSERT_TRUE(catalogueedits::DeleteGroup(db, *FindValueView("Album"), "gold").ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 4);
    // Removes b1 and b2, whose spellings differ only in case, and leaves r1 and c1.
    ASSERT_TRUE(catalogueedits::DeleteGroup(db, *FindValueView("Artist"), "Björk").ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 2);
    // Both remaining records have an empty title and a NULL title sort order, yet deleting the
    // group with the empty value removes neither.
    ASSERT_TRUE(catalogueedits::DeleteGroup(db, *FindValueView("Title"), "").ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 2);
    // The bitrate arrives as text, like the other group values, and still matches the stored
    // number 320 of c1.
    ASSERT_TRUE(catalogueedits::DeleteGroup(db, *FindValueView("Bitrate"), "320").ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblDetail").toInt(), 1);
}
