/*
 * Loads a skin file, decodes its pictures and cuts them into the glyphs, icons and bars that the
 * getters hand out. LoadSkin does all the reading and decoding in local variables and returns
 * early on an error, so the members change only once every picture is usable. Tiles that are not
 * cut in advance are copied from the kept pictures on request.
 */
#include "base/skin/skin_object.h"

#include "base/skin/skin_cutting.h"
#include "base/skin/skin_file.h"

namespace {

constexpr int kWindowIconSize = 24;
constexpr int kProgressTileSize = 60;

// Glyphs of a tool-bar picture of pictures 2, 4 and 7: rows normal, hot, disabled, each glyph
// placed on its transparent cell.
SkinGlyphSet cutCellGlyphs(const QImage& picture, int count)
{
    SkinGlyphSet set;
    // The order of these pointers ties row 0 to normal, 1 to hot and 2 to disabled.
    QList<QImage>* bands[] = {&set.normal, &set.hot, &set.disabled};
    for (int band = 0; band < 3; ++band)
        for (const QImage& glyph : CutTiles(picture, count, 32, 40, band))
            bands[band]->append(PlaceGlyphInCell(glyph));
    return set;
}

QList<QImage> pick(const QList<QImage>& icons, const QList<int>& indexes)
{
    QList<QImage> picked;
    // value() gives a null image for an index out of range, so the later icons keep their
    // positions.
    for (int index : indexes)
        picked.append(icons.value(index));
    return picked;
}

} // namespace

QString TSkinObject::LoadSkin(const QString& skinFile)
{
    const SkinFileResult file = ReadSkinFile(skinFile);
    if (!file.ok)
        return file.error;
    QList<QImage> pictures;
    for (int i = 0; i < file.content.pictures.size(); ++i) {
        QImage image = QImage::fromData(file.content.pictures[i], "BMP");
        if (image.isNull())
            return QString("The skin file is damaged: picture %1 cannot be decoded.").arg(i + 1);
        pictures.append(image.convertToFormat(QImage::Format_ARGB32));
    }

    // The list counts from 0 and the pictures from 1, so pictures[1] is picture 2. The fixed
    // indexes rely on ParseSkinFile succeeding only with all 17 pictures.
    m_explorerButtons = cutCellGlyphs(pictures[1], 6);
    m_dbeButtons = cutCellGlyphs(pictures[3], 5);
    m_resultButtons = cutCellGlyphs(pictures[6], 4);
    m_mainButtons = {};
    // Here the rows run disabled, normal, hot, and the 40x40 tiles are used without a cell, so
    // cutCellGlyphs does not fit.
    m_mainButtons.disabled = CutTiles(pictures[8], 10, 40, 40, 0);
    m_mainButtons.normal = CutTiles(pictures[8], 10, 40, 40, 1);
    m_mainButtons.hot = CutTiles(pictures[8], 10, 40, 40, 2);
    m_smallIcons = CutTiles(pictures[10], 57, 16, 16);
    m_treeIcons = pick(m_smallIcons, CatalogueTreeIconIndexes());
    m_aliasIcons = pick(m_smallIcons, AliasIconIndexes());
    m_editorIcons = CutTiles(pictures[13], 25, 16, 16);

    const QImage& strip = pictures[7];
    m_handle = KeyOutTransparent(strip.copy(9, 0, 8, 46));
    m_handleCollapsed = KeyOutTransparent(strip.copy(17, 0, 8, 46));
    m_toolbarBackground = strip.copy(0, 0, 9, 49);
    m_filler =
        strip.copy(0, 0, 9, 46).scaled(32, 46, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_playerBar = pictures[11];
    m_knob = KeyOutTransparent(pictures[12].copy(0, 0, 9, 15));

    // The cut pictures are not needed any more.
    for (int released : {2, 4, 6, 7, 9, 14})
        pictures[released - 1] = QImage();
    // Released pictures stay in the list as null images, so the later numbers still match: picture
    // 15 is at index 14.
    m_pictures = pictures;
    m_name = file.content.name;
    m_loaded = true;
    return QString();
}

QImage TSkinObject::Picture(int number) const
{
    return m_pictures.value(number - 1);
}

// Tile 5 starts at x = 120. Before loading, the null picture simply yields a null image.
QImage TSkinObject::WindowIcon(int tile) const
{
    return KeyOutTransparent(
        Picture(15).copy(kWindowIconSize * tile, 0, kWindowIconSize, kWindowIconSize));
}

QImage TSkinObject::ProgressImage(int tile) const
{
    return Picture(16).copy(kProgressTileSize * tile, 0, kProgressTileSize, kProgressTileSize);
}
