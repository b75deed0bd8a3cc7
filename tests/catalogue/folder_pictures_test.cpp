/*
 * Checks how a folder's picture is shrunk, stored and captioned, and how the properties of
 * collections, aliases and folders are counted, changed and shown. The optimiser tests encode
 * seeded noise with the local JPEG helper and compare the result with what OptimizePicture
 * returns. The database tests each build their own CatalogueFixture, fill it with the add helpers,
 * call the functions under test on its database, and look at the outcome through the matching read
 * function or plain SQL. The exact row counts expected depend on the fixture holding just what the
 * test put there.
 */
#include "catalogue/catalogue_properties.h"
#include "catalogue/folder_pictures.h"
#include "catalogue_helpers.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLocale>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace folderpictures;

namespace {

// A picture of noise: JPEG cannot shrink it much, so its size is set by its dimensions.
QImage noise(int width, int height, quint32 seed = 7)
{
    // The fixed seed makes the pixels depend on the dimensions alone, so two calls with the same
    // size give the same picture and the same JPEG bytes.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

QByteArray jpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

} // namespace

TEST(FolderPictures, OptimiserStoresTheFirstQualityThatFits)
{
    // The smallest noise picture whose first pass is too big: the loop has to go on.
    int side = 200;
    // Steps of 20 keep the picture just past the limit. A much bigger one might not fit at any
    // quality, and the test needs one that fails at kStartQuality but fits further down.
    while (jpeg(noise(side, side), kStartQuality).size() <= kSizeThreshold)
        side += 20;
    const QImage picture = noise(side, side);
    // Precondition of the checks below: unless quality 1 fits, the optimiser has nothing to settle
    // on and o.fits would rightly be false.
    ASSERT_LE(jpeg(picture, 1).size(), kSizeThreshold);
    QList<int> passes;
    const Optimized o = OptimizePicture(picture, [&](int pass) { passes.append(pass); });
    ASSERT_TRUE(o.fits);
    EXPECT_LE(o.jpeg.size(), kSizeThreshold);
    // Equal bytes show that the reported quality is the one the stored JPEG was really made with.
    // This holds only while the helper above encodes the same way as the optimiser.
    EXPECT_EQ(o.jpeg, jpeg(picture, o.quality));
    // Every quality above the one taken was too big.
    ASSERT_LT(o.quality, kStartQuality);
    EXPECT_GT(jpeg(picture, o.quality + 1).size(), kSizeThreshold);
    // One callback for each quality tried, counting down by one from kStartQuality. If the second
    // try fits, o.quality is kStartQuality - 1 and the sum gives 2 passes.
    EXPECT_EQ(passes.size(), kStartQuality + 1 - o.quality);
    EXPECT_EQ(passes.first(), 1);
}

TEST(FolderPictures, OptimiserEndsAtQualityOneWhenNothingFits)
{
    // About two million pixels of noise, meant to stay above kSizeThreshold even at quality 1.
    const QImage huge = noise(1400, 1400);
    int passes = 0;
    const Optimized o = OptimizePicture(huge, [&](int) { ++passes; });
    EXPECT_FALSE(o.fits);
    EXPECT_TRUE(o.jpeg.isEmpty());
    // Going from kStartQuality down to 1 takes exactly kStartQuality passes, so the loop neither
    // stops early nor tries quality 0.
    EXPECT_EQ(passes, kStartQuality);
}

TEST(FolderPictures, AttachReplaceAndDeleteKeepOneRowAndTheFolderMark)
{
    CatalogueFixture f;
    const int aid = f.addAlias(f.addCollection("C"), "A", "/m/");
    const int folder = f.addFolder(aid, -1, "F");
    // This second folder never gets a picture; it shows that the mark is set on the target folder
    // and not on its neighbours.
    const int other = f.addFolder(aid, -1, "G");
    ASSERT_TRUE(AttachPicture(f.dm.database(), folder, "first", "Cover", 300, 200).ok);
    ASSERT_TRUE(AttachPicture(f.dm.database(), folder, "second", "Back", 30, 20).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 1);
    EXPECT_EQ(f.scalar("SELECT haspicture FROM tblTree WHERE id = ?", {folder}).toInt(), 1);
    EXPECT_EQ(f.scalar("SELECT haspicture FROM tblTree WHERE id = ?", {other}).toInt(), 0);
    FolderPicture read;
    ASSERT_TRUE(ReadFolderPicture(f.dm.database(), folder, read).ok);
    EXPECT_TRUE(read.exists);
    EXPECT_EQ(read.picture, "second");
    EXPECT_EQ(read.description, "Back");
    EXPECT_EQ(read.width, 30);
    EXPECT_EQ(read.height, 20);

    ASSERT_TRUE(DeletePicture(f.dm.database(), folder).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 0);
    EXPECT_EQ(f.scalar("SELECT haspicture FROM tblTree WHERE id = ?", {folder}).toInt(), 0);
    // Reading a folder without a picture is a success with exists false, not an error. The same
    // struct is used again, so the call has to clear the true left by the earlier read.
    ASSERT_TRUE(ReadFolderPicture(f.dm.database(), folder, read).ok);
    EXPECT_FALSE(read.exists);

    // A folder that is gone gets no picture row.
    EXPECT_FALSE(AttachPicture(f.dm.database(), 9999, "x", "y", 1, 1).ok);
    EXPECT_EQ(f.scalar("SELECT COUNT(*) FROM tblBlob").toInt(), 0);
}

TEST(FolderPictures, ViewerCaptionNamesTheColourDepth)
{
    const std::pair<int, const char*> depths[] = {{1, "2"},    {4, "16"},   {8, "256"},
                                                  {15, "32k"}, {16, "64k"}, {24, "24k"},
                                                  {32, "32k"}, {2, "Unknown"}};
    for (const auto& [bits, text] : depths)
        EXPECT_EQ(ColourDepthText(bits), text) << bits;
    EXPECT_EQ(ViewerCaption("Cover", 640, 480, 32), "Orvane - Picture viewer Cover[640*480*32k]");
}

TEST(CatalogueProperties, CountsFollowTheTree)
{
    CatalogueFixture f;
    const int cid = f.addCollection("C");
    f.addCollection("Other");
    const int a1 = f.addAlias(cid, "A1", "/m/", true);
    const int a2 = f.addAlias(cid, "A2", "/n/");
    const int root = f.addFolder(a1, -2, "<root>");
    const int top = f.addFolder(a1, -1, "Top");
    const int mid = f.addFolder(a1, top, "Mid");
    const int leaf = f.addFolder(a1, mid, "Leaf");
    const int lone = f.addFolder(a2, -1, "Lone");
    // A folder gets one record each time it is listed: root 1, Top 1, Mid 2, Leaf 3, Lone 1. That
    // makes 8 in the collection and 7 in A1, and the differing numbers show which folders a wrong
    // sum took in.
    for (int folder : {root, top, mid, mid, leaf, leaf, leaf, lone})
        f.addRecord(folder, {});
    f.exec("INSERT INTO tblFavoriter (did) SELECT id FROM tblDetail LIMIT 3");

    auto& db = f.dm.database();
    catalogueproperties::CollectionInfo c;
    ASSERT_TRUE(catalogueproperties::ReadCollection(db, cid, c).ok);
    EXPECT_EQ(c.aliases, 2);
    // The "<root>" entry counts as a folder too: four in A1 and one in A2.
    EXPECT_EQ(c.folders, 5);
    EXPECT_EQ(c.files, 8);
    EXPECT_EQ(c.date, "20000101");

    catalogueproperties::AliasInfo a;
    ASSERT_TRUE(catalogueproperties::ReadAlias(db, a1, a).ok);
    EXPECT_EQ(a.folders, 4);
    EXPECT_EQ(a.files, 7);
    EXPECT_EQ(a.mapPath, "/m/");

    // Sub-folders at every depth and their files, not the folder's own; a folder without
    // sub-folders gives its own files.
    const struct
    {
        int folder, subfolders, files;
    } folders[] = {{top, 2, 5}, {mid, 1, 3}, {leaf, 0, 3}, {lone, 0, 1}};
    // Top has Mid and Leaf below it, so 2 sub-folders and 2 + 3 = 5 files, its own record left
    // out. Leaf has none below, so its own 3 are given.
    for (const auto& row : folders) {
        catalogueproperties::FolderInfo info;
        ASSERT_TRUE(catalogueproperties::ReadFolder(db, row.folder, info).ok);
        EXPECT_EQ(info.subfolders, row.subfolders) << row.folder;
        EXPECT_EQ(info.files, row.files) << row.folder;
    }
    int favorites = 0;
    ASSERT_TRUE(catalogueproperties::CountFavorites(db, favorites).ok);
    EXPECT_EQ(favorites, 3);

    // An id without a row is a failure, not a collection with zero counts.
    EXPECT_FALSE(catalogueproperties::ReadCollection(db, 9999, c).ok);
}

TEST(CatalogueProperties, RenamesDateTheChangeAndMapPathsGetATrailingSlash)
{
    CatalogueFixture f;
    const int cid = f.addCollection("C");
    f.addCollection("Taken");
    const int aid = f.addAlias(cid, "A", "/m/");
    auto& db = f.dm.database();
    ASSERT_TRUE(catalogueproperties::RenameCollection(db, cid, "Renamed").ok);
    EXPECT_EQ(f.scalar("SELECT name FROM tblCollection WHERE cid = ?", {cid}).toString(),
              "Renamed");
    EXPECT_NE(f.scalar("SELECT fldDateM FROM tblCollection WHERE cid = ?", {cid}).toString(),
              "20000101");
    // The catalogue keeps collection names unique; the engine's refusal comes back.
    const SqlStatus clash = catalogueproperties::RenameCollection(db, cid, "TAKEN");
    // "TAKEN" differs from the stored "Taken" only in case, so the unique rule has to ignore case
    // for this to fail.
    EXPECT_FALSE(clash.ok);
    EXPECT_FALSE(clash.message.isEmpty());

    ASSERT_TRUE(catalogueproperties::UpdateAlias(db, aid, "B", 2, "/media/disc").ok);
    EXPECT_EQ(f.rows("SELECT name, icoidx, mappath FROM tblAlias").first(),
              (QVariantList{"B", 2, "/media/disc/"}));
}

TEST(CatalogueProperties, DatesFollowTheLocalesOrderAndSeparators)
{
    using catalogueproperties::FormatCatalogueDate;
    EXPECT_EQ(FormatCatalogueDate("Create Date: ", "20010315", "140509", QLocale("de_DE")),
              "Create Date: 15.03.2001, 14:05:09");
    EXPECT_EQ(FormatCatalogueDate("", "20010315", "140509", QLocale("en_US")),
              "03/15/2001, 14:05:09");
    EXPECT_EQ(FormatCatalogueDate("", "20010315", "140509", QLocale("sv_SE")),
              "2001-03-15, 14:05:09");
    // Without date and time only the prefix is left, and its trailing space goes as well.
    EXPECT_EQ(FormatCatalogueDate("Create Date: ", "", "", QLocale("de_DE")), "Create Date:");
}
