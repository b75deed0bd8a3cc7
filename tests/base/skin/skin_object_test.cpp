/*
 * Follows a skin from file bytes to cut images. The SkinFile tests feed the reader and parser the
 * shipped skin, one rendered in memory, or damaged and oversized input, and compare the result or
 * the error text. The SkinObject tests load files through TSkinObject and look at the sizes of the
 * lists it cut and at what survives a failed load. The last test needs no file: it paints a
 * picture whose colours tell where each pixel came from, then cuts it and places a glyph in a
 * cell.
 */
#include "base/skin/skin_cutting.h"
#include "base/skin/skin_file.h"
#include "base/skin/skin_object.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kShippedSkin = ORVANE_SOURCE_DIR "/resources/data/Skins/default.skn";

// The buffer writes straight into bytes. Equal images give equal bytes, so a parsed picture can be
// compared with a fresh encoding.
QByteArray bmpOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Uses EXPECT because the ASSERT macros need a function returning void. If the file can't be
// opened, the failure is recorded and the caller goes on with an empty array.
QByteArray shippedBytes()
{
    QFile file(kShippedSkin);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(SkinFile, ShippedSkinHoldsItsNameAndSeventeenPictures)
{
    const SkinFileResult skin = ReadSkinFile(kShippedSkin);
    ASSERT_TRUE(skin.ok) << skin.error.toStdString();
    EXPECT_EQ(skin.content.name, "Orvane Default");
    ASSERT_EQ(skin.content.pictures.size(), kSkinPictureCount);
    for (const QByteArray& picture : skin.content.pictures)
        EXPECT_FALSE(QImage::fromData(picture, "BMP").isNull());
}

TEST(SkinFile, ZeroRunsBetweenPicturesAreSkippedAndTheHeaderBytesIgnored)
{
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QList<QByteArray> pictures;
    // The pictures are followed by 0, 1, 2, 0, 1, 2... zero bytes. Picture 5 has one zero before
    // it and two after it, so its comparison below fails if padding is taken as part of a picture.
    for (int i = 0; i < kSkinPictureCount; ++i)
        pictures.append(bmpOf(red) + QByteArray(i % 3, '\0'));
    QByteArray bytes = RenderSkinFile("Zeros", pictures);
    bytes[0] = 'x'; // the unused header bytes may hold anything
    bytes[4] = 'y';
    const SkinFileResult skin = ParseSkinFile(bytes);
    ASSERT_TRUE(skin.ok) << skin.error.toStdString();
    EXPECT_EQ(skin.content.name, "Zeros");
    EXPECT_EQ(skin.content.pictures[5], bmpOf(red));
}

TEST(SkinFile, DamagedFilesGiveAClearErrorInsteadOfACrash)
{
    const QByteArray whole = shippedBytes();
    struct Case
    {
        QByteArray bytes;
        const char* expected;
    };
    QByteArray badLength = whole;
    const qsizetype firstPicture = whole.indexOf("BM");
    // A BMP keeps its size in bytes 2 to 5, lowest byte first. Setting byte 5 to 0x7F makes the
    // size at least 0x7F000000, about 2 GB.
    badLength[firstPicture + 5] = char(0x7F); // a length far past the end
    // The cuts go ever deeper into the format: inside the header, in a name without its closing
    // zero, among the pictures, and ten bytes into the first picture. So few bytes count as a
    // missing picture, while a picture with a readable length but too little data counts as
    // incomplete.
    const Case cases[] = {
        {whole.left(4), "too short"},
        {QByteArray(6, '\0') + "no end of name", "no skin name"},
        {whole.left(whole.size() / 2), "is incomplete"},
        {whole.left(firstPicture + 10), "picture 1 of 17 is missing"},
        {badLength, "picture 1 of 17 is incomplete"},
    };
    for (const Case& c : cases) {
        const SkinFileResult skin = ParseSkinFile(c.bytes);
        EXPECT_FALSE(skin.ok);
        EXPECT_TRUE(skin.error.contains(c.expected)) << skin.error.toStdString();
    }
    EXPECT_FALSE(ReadSkinFile("/nonexistent/skin.skn").ok);
}

TEST(SkinFile, OnlyARegularFileOfASkinsSizeIsRead)
{
    QTemporaryDir dir;
    QFile huge(dir.path() + "/huge.skn");
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 100 * 1024 * 1024 is 104857600, the number the error message must quote.
    ASSERT_TRUE(huge.resize(100 * 1024 * 1024)); // holes: no disk space
    huge.close();
    // The link has an ordinary name in an ordinary directory, so the reader must judge the target.
    // Reading /dev/zero would never reach an end.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.path() + "/zero.skn"));
    const SkinFileResult tooLarge = ReadSkinFile(huge.fileName());
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_TRUE(tooLarge.error.endsWith("it is larger than 64 MB (104857600 bytes)"))
        << tooLarge.error.toStdString();
    const SkinFileResult device = ReadSkinFile(dir.path() + "/zero.skn");
    EXPECT_TRUE(device.error.endsWith("it is not a regular file but a character device"))
        << device.error.toStdString();
}

TEST(SkinObject, LoadSkinCutsEveryListToItsSize)
{
    TSkinObject skin;
    // LoadSkin returns the error text, and an empty string means success.
    ASSERT_EQ(skin.LoadSkin(kShippedSkin), "");
    ASSERT_TRUE(skin.IsLoaded());
    EXPECT_EQ(skin.ExplorerButtons().normal.size(), 6);
    EXPECT_EQ(skin.ExplorerButtons().disabled.size(), 6);
    EXPECT_EQ(skin.DatabaseExplorerButtons().hot.size(), 5);
    EXPECT_EQ(skin.ResultViewButtons().normal.size(), 4);
    // This is the 72x40 cell that PlaceGlyphInCell makes around a 32x40 glyph; the main toolbar
    // buttons below are 40x40.
    EXPECT_EQ(skin.ExplorerButtons().normal[0].size(), QSize(72, 40));
    EXPECT_EQ(skin.MainToolbarButtons().normal.size(), 10);
    EXPECT_EQ(skin.MainToolbarButtons().normal[0].size(), QSize(40, 40));
    EXPECT_EQ(skin.SmallIcons().size(), 57);
    EXPECT_EQ(skin.CatalogueTreeIcons().size(), 23);
    EXPECT_EQ(skin.AliasIcons().size(), 3);
    EXPECT_EQ(skin.EditorIcons().size(), 25);
    EXPECT_EQ(skin.ToolbarHandle().size(), QSize(8, 46));
    EXPECT_EQ(skin.ToolbarBackground().size(), QSize(9, 49));
    EXPECT_EQ(skin.Filler().size(), QSize(32, 46));
    EXPECT_EQ(skin.PlayerBar().width(), 256);
    EXPECT_EQ(skin.Knob().size(), QSize(9, 15));
    EXPECT_EQ(skin.WindowIcon(33).size(), QSize(24, 24));
    EXPECT_EQ(skin.ProgressImage(1).size(), QSize(60, 60));
    // Pictures that were cut are released; the others stay for later windows.
    EXPECT_TRUE(skin.Picture(2).isNull());
    EXPECT_TRUE(skin.Picture(9).isNull());
    EXPECT_FALSE(skin.Picture(1).isNull());
    EXPECT_FALSE(skin.Picture(10).isNull());
}

TEST(SkinObject, DamagedFileLeavesTheLoadedSkinAsItWas)
{
    QTemporaryDir dir;
    const QString truncated = dir.filePath("cut.skn");
    QFile file(truncated);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(shippedBytes().left(5000));
    // Closing flushes the buffered bytes, so LoadSkin finds all 5000 of them on disk.
    file.close();

    TSkinObject skin;
    ASSERT_EQ(skin.LoadSkin(kShippedSkin), "");
    EXPECT_FALSE(skin.LoadSkin(truncated).isEmpty());
    EXPECT_EQ(skin.SmallIcons().size(), 57);
    EXPECT_EQ(skin.Name(), "Orvane Default");
}

TEST(SkinCutting, GlyphsAreCutByBandAndPlacedAtTwentyOnATransparentCell)
{
    // Picture of two 32x40 glyphs in three bands: each glyph and band has its own colour.
    QImage picture(64, 120, QImage::Format_RGB32);
    // Red is 100 times the glyph number, green 100 times the band number. Pixel (32, 40) is thus
    // glyph 1, band 1, and gets (100, 100, 7).
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 64; ++x)
            picture.setPixel(x, y, qRgb(x / 32 * 100, y / 40 * 100, 7));
    // Glyph 1 starts at x 32 and band 1 at y 40, so this is pixel (1, 1) of the second hot glyph.
    picture.setPixel(33, 41, kSkinTransparent);

    // The last argument picks the band, counted from 0; band 1 covers rows 40 to 79.
    const QList<QImage> hot = CutTiles(picture, 2, 32, 40, 1);
    ASSERT_EQ(hot.size(), 2);
    EXPECT_EQ(hot[1].pixel(0, 0), qRgb(100, 100, 7));
    EXPECT_EQ(qAlpha(hot[1].pixel(1, 1)), 0); // the key colour becomes transparent

    // A glyph 32 wide placed at x 20 covers columns 20 to 51, so 19 and 52 are the nearest columns
    // that must stay transparent.
    const QImage cell = PlaceGlyphInCell(hot[0]);
    EXPECT_EQ(cell.size(), QSize(72, 40));
    EXPECT_EQ(qAlpha(cell.pixel(19, 5)), 0);
    EXPECT_EQ(cell.pixel(20, 5), qRgb(0, 100, 7));
    EXPECT_EQ(cell.pixel(51, 5), qRgb(0, 100, 7));
    EXPECT_EQ(qAlpha(cell.pixel(52, 5)), 0);
}
