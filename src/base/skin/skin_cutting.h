#pragma once

#include <QImage>
#include <QList>

// Cutting pictures of a skin into glyphs and icons.

// The colour that skin pictures use for "transparent" (fuchsia).
inline constexpr QRgb kSkinTransparent = 0xFFFF00FF;

// The picture with its fuchsia pixels made fully transparent.
QImage KeyOutTransparent(const QImage& picture);

// count tiles of the given size side by side in row band `band` (0 = top) of the picture.
QList<QImage> CutTiles(const QImage& picture, int count, int width, int height, int band = 0);

// A 32x40 glyph placed at x = 20 on a transparent 72x40 cell.
QImage PlaceGlyphInCell(const QImage& glyph);

// The catalogue tree's 23 icons and the alias list's 3 icons, as indexes into the small icons.
const QList<int>& CatalogueTreeIconIndexes();
const QList<int>& AliasIconIndexes();
