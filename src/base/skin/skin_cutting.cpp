/*
 * Cuts tiles out of larger pictures, turns the key colour into transparent pixels and pads glyphs
 * onto wider cells, always returning new images and leaving the input alone.
 */
#include "base/skin/skin_cutting.h"

#include <QPainter>

QImage KeyOutTransparent(const QImage& picture)
{
    // With 32 bits per pixel each one can be compared as a QRgb. The mask leaves alpha out, so
    // 0x00FF00FF is keyed out like 0xFFFF00FF.
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < keyed.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (kSkinTransparent & 0xFFFFFF))
                line[x] = 0;
    }
    return keyed;
}

QList<QImage> CutTiles(const QImage& picture, int count, int width, int height, int band)
{
    QList<QImage> tiles;
    tiles.reserve(count);
    // Tile 2 of 32x40 tiles in band 1 is copied from (64, 40).
    for (int i = 0; i < count; ++i)
        tiles.append(KeyOutTransparent(picture.copy(i * width, band * height, width, height)));
    return tiles;
}

QImage PlaceGlyphInCell(const QImage& glyph)
{
    QImage cell(72, 40, QImage::Format_ARGB32);
    cell.fill(Qt::transparent);
    QPainter painter(&cell);
    painter.drawImage(20, 0, glyph);
    return cell;
}

const QList<int>& CatalogueTreeIconIndexes()
{
    // The position is the tree's icon number, the value the small icon: position 4 gives icon 3.
    static const QList<int> indexes = {0, 1,  2,  2,  3,  4,  3,  4,  5,  6,  7, 8,
                                       9, 10, 11, 12, 14, 15, 16, 17, 18, 19, 20};
    return indexes;
}

const QList<int>& AliasIconIndexes()
{
    static const QList<int> indexes = {2, 12, 13};
    return indexes;
}
