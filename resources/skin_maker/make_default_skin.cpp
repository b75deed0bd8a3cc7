// Paints the 17 pictures of the default skin and writes them as a skin file:
//   orvane-make-skin <output.skn>
#include "base/skin/skin_file.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cstdio>

namespace {

// A two-colour gradient from (x1, y1) to (x2, y2).
QLinearGradient gradient(qreal x1, qreal y1, qreal x2, qreal y2, const QColor& from,
                         const QColor& to)
{
    // Qt pads a gradient by default, so areas before the first point and past the second keep the
    // end colours. The points are in the painter's coordinates, not relative to the shape being
    // filled.
    QLinearGradient g(x1, y1, x2, y2);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// Fully opaque fuchsia, written as alpha, red, green, blue. Whatever a drawing function leaves
// unpainted on a default canvas keeps this exact value, so no glyph or palette colour may be set
// to it.
constexpr QRgb kFuchsia = 0xFFFF00FF;

// Each value needs its own case in paintSymbol. That switch has no default branch, so a value
// added here without a case leaves an empty cell in the strip.
enum class Symbol {
    Note,
    Folder,
    Database,
    Search,
    Star,
    Gear,
    Wrench,
    ArrowUp,
    ArrowDown,
    Play,
    Pause,
    Stop,
    Exit,
    Plus,
    Minus,
    Disk,
    Pen,
    Document,
    Picture,
    Tag,
    Eraser,
    Clock,
    Heart,
    Check,
    Cross,
    Info,
    Disc,
    List,
    Letter,
    Refresh,
    Tree
};

// The order of these values does not set the order of the rows in a strip; the band list handed to
// glyphStrip does.
enum class Look { Normal, Hot, Disabled };

// Disabled takes half the brightness and adds 90, which squeezes every colour into greys from 90
// to 217 and so loses both hue and strong contrast. For kBlue (50, 110, 210) qGray gives 105, then
// 105 / 2 + 90 = 142. Hot raises the brightness by 35 percent.
QColor tinted(const QColor& color, Look look)
{
    switch (look) {
    case Look::Hot:
        return color.lighter(135);
    case Look::Disabled: {
        const int grey = qGray(color.rgb()) / 2 + 90;
        return QColor(grey, grey, grey);
    }
    default:
        return color;
    }
}

// One symbol in the square r, drawn with the main colour c.
void paintSymbol(QPainter& p, const QRectF& r, Symbol symbol, const QColor& c)
{
    // The cases below change pen, brush and font at will. The save here and the restore at the end
    // keep those changes from reaching the next glyph drawn with the same painter, so a case must
    // leave by break and not by return.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = r.width();
    // The width alone sets the scale of both axes, so r has to be square. A 16 pixel icon gives u
    // = 1, a 44 pixel progress tile gives u = 2.75.
    const qreal u = w / 16.0; // one unit of a 16-unit grid
    auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * u, r.top() + y * u); };
    const QColor outline = c.darker(170);
    // The outline grows with the symbol but never gets thinner than one pixel: at u = 1 the 0.8 is
    // raised to 1.0, at u = 2.75 it is 2.2.
    p.setPen(QPen(outline, std::max<qreal>(1.0, u * 0.8)));
    p.setBrush(c);
    // Every case starts with the dark outline pen and the main colour as brush, and overrides them
    // where the shape needs something else. Later shapes cover earlier ones, so the order of the
    // draw calls within a case matters.
    switch (symbol) {
    case Symbol::Note: {
        p.drawEllipse(QRectF(at(2, 10), at(7, 14)));
        p.drawEllipse(QRectF(at(9, 8.5), at(14, 12.5)));
        p.setBrush(outline);
        // One closed outline forms both stems and the slanted beam: it runs up the left stem,
        // along the top and down the right stem, then back along the inner edge.
        p.drawPolygon(QPolygonF({at(6, 12), at(6, 3), at(14, 1), at(14, 10), at(13, 10),
                                 at(13, 3.5), at(7, 5), at(7, 12)}));
        break;
    }
    case Symbol::Folder:
        p.drawRect(QRectF(at(1, 5), at(15, 14)));
        p.drawRect(QRectF(at(1, 3), at(7, 5)));
        break;
    case Symbol::Database:
        // The body comes first so that the lower ellipse hides its straight bottom edge and the
        // upper ellipse its top edge, which makes the rectangle look like a cylinder.
        p.drawRect(QRectF(at(3, 4), at(13, 13)));
        p.drawEllipse(QRectF(at(3, 11), at(13, 15)));
        p.drawEllipse(QRectF(at(3, 2), at(13, 6)));
        break;
    case Symbol::Search:
        p.setBrush(c.lighter(150));
        p.drawEllipse(QRectF(at(2, 2), at(11, 11)));
        p.setPen(QPen(outline, 2.5 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(10, 10), at(14, 14));
        break;
    case Symbol::Star: {
        QPolygonF star;
        for (int i = 0; i < 10; ++i) {
            const qreal radius = (i % 2 ? 3.0 : 7.0);
            // Ten corners, 36 degrees apart, alternate between radius 7 and 3. Starting at minus
            // 90 degrees puts the first tip straight up, at (8, 1.5), because y grows downwards.
            const qreal angle = -M_PI / 2 + i * M_PI / 5;
            star << at(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
        }
        p.drawPolygon(star);
        break;
    }
    case Symbol::Gear: {
        QPolygonF gear;
        for (int i = 0; i < 16; ++i) {
            // Sixteen corners, 22.5 degrees apart, alternate between radius 7 and 5, which gives
            // eight teeth. The white circle drawn afterwards is the hole in the middle.
            const qreal radius = (i % 2 ? 5.0 : 7.0);
            const qreal angle = i * M_PI / 8;
            gear << at(8 + radius * std::cos(angle), 8 + radius * std::sin(angle));
        }
        p.drawPolygon(gear);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(6, 6), at(10, 10)));
        break;
    }
    case Symbol::Wrench:
        p.setPen(QPen(c, 3 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(4, 12), at(10, 6));
        p.setPen(QPen(outline, u));
        p.drawEllipse(QRectF(at(8, 1.5), at(14.5, 8)));
        // The white rectangle goes over the finished head to cut the opening of the jaw, so it has
        // to come last.
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at(11, 2), at(13, 5)));
        break;
    case Symbol::ArrowUp:
        p.drawPolygon(
            QPolygonF({at(8, 1), at(15, 8), at(11, 8), at(11, 15), at(5, 15), at(5, 8), at(1, 8)}));
        break;
    case Symbol::ArrowDown:
        p.drawPolygon(
            QPolygonF({at(8, 15), at(15, 8), at(11, 8), at(11, 1), at(5, 1), at(5, 8), at(1, 8)}));
        break;
    case Symbol::Play:
        p.drawPolygon(QPolygonF({at(4, 2), at(14, 8), at(4, 14)}));
        break;
    case Symbol::Pause:
        p.drawRect(QRectF(at(3, 2), at(7, 14)));
        p.drawRect(QRectF(at(9, 2), at(13, 14)));
        break;
    case Symbol::Stop:
        p.drawRect(QRectF(at(3, 3), at(13, 13)));
        break;
    case Symbol::Exit:
        // The door is lighter than the arrow, which overlaps it from x = 6 to 10 and would
        // otherwise merge with it.
        p.setBrush(c.lighter(140));
        p.drawRect(QRectF(at(2, 1), at(10, 15)));
        p.setBrush(c);
        p.drawPolygon(QPolygonF(
            {at(15, 8), at(10, 3), at(10, 6), at(6, 6), at(6, 10), at(10, 10), at(10, 13)}));
        break;
    case Symbol::Plus:
        p.drawPolygon(QPolygonF({at(6, 2), at(10, 2), at(10, 6), at(14, 6), at(14, 10), at(10, 10),
                                 at(10, 14), at(6, 14), at(6, 10), at(2, 10), at(2, 6), at(6, 6)}));
        break;
    case Symbol::Minus:
        p.drawRect(QRectF(at(2, 6), at(14, 10)));
        break;
    case Symbol::Disk:
        p.drawRect(QRectF(at(2, 2), at(14, 14)));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(at(4, 2), at(12, 7)));
        p.drawRect(QRectF(at(5, 10), at(11, 14)));
        break;
    case Symbol::Pen:
        p.drawPolygon(QPolygonF({at(2, 14), at(3, 10), at(11, 2), at(14, 5), at(6, 13)}));
        break;
    case Symbol::Document:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({at(3, 1), at(10, 1), at(13, 4), at(13, 15), at(3, 15)}));
        p.setPen(QPen(c, u));
        // Three text lines, at y = 6, 9 and 12.
        for (int y = 6; y <= 12; y += 3)
            p.drawLine(at(5, y), at(11, y));
        break;
    case Symbol::Picture:
        p.setBrush(QColor(170, 210, 255));
        p.drawRect(QRectF(at(1, 3), at(15, 13)));
        p.setBrush(c);
        p.drawPolygon(QPolygonF({at(2, 12), at(6, 7), at(9, 10), at(11, 8), at(14, 12)}));
        p.setBrush(QColor(255, 220, 60));
        p.drawEllipse(QRectF(at(10, 4), at(13, 7)));
        break;
    case Symbol::Tag:
        p.drawPolygon(QPolygonF({at(1, 8), at(6, 3), at(15, 3), at(15, 13), at(6, 13)}));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(5, 7), at(7, 9)));
        break;
    case Symbol::Eraser:
        p.drawPolygon(QPolygonF({at(1, 11), at(9, 3), at(15, 9), at(9, 15), at(5, 15)}));
        p.setBrush(Qt::white);
        // The white part shares its two left corners and its bottom corner with the body, so it
        // covers one end of the shape exactly. Move these points together with those of the body.
        p.drawPolygon(QPolygonF({at(1, 11), at(5, 7), at(9, 11), at(5, 15)}));
        break;
    case Symbol::Clock:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(1, 1), at(15, 15)));
        p.setPen(QPen(c, 1.5 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(8, 8), at(8, 3.5));
        p.drawLine(at(8, 8), at(11.5, 10));
        break;
    case Symbol::Heart: {
        // Two mirrored curves run from the bottom tip up to the notch at (8, 4.5) and back. The
        // control points at x = -2 and 18 lie outside the grid, but the curves themselves stay
        // between about 2.5 and 13.5.
        QPainterPath heart(at(8, 14));
        heart.cubicTo(at(-2, 6), at(4, -1), at(8, 4.5));
        heart.cubicTo(at(12, -1), at(18, 6), at(8, 14));
        p.drawPath(heart);
        break;
    }
    case Symbol::Check:
        p.setPen(QPen(c, 2.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({at(2, 9), at(6, 13), at(14, 3)}));
        break;
    case Symbol::Cross:
        p.setPen(QPen(c, 2.5 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(at(3, 3), at(13, 13));
        p.drawLine(at(13, 3), at(3, 13));
        break;
    case Symbol::Info:
        p.drawEllipse(QRectF(at(1, 1), at(15, 15)));
        // The dot and the stem are just two units wide. An outline of a pixel or more around them
        // would cover most of the white in a 16 pixel icon, so the pen is switched off.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(7, 3.5), at(9, 5.5)));
        p.drawRect(QRectF(at(7, 7), at(9, 12.5)));
        break;
    case Symbol::Disc:
        p.setBrush(QColor(220, 225, 235));
        p.drawEllipse(QRectF(at(1, 1), at(15, 15)));
        p.setBrush(c);
        p.drawEllipse(QRectF(at(5, 5), at(11, 11)));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(at(7, 7), at(9, 9)));
        break;
    case Symbol::List:
        // Three rows, at y = 3, 7 and 11, each a small square bullet with a bar beside it.
        for (int y = 3; y <= 12; y += 4) {
            p.drawRect(QRectF(at(1, y), at(3, y + 2)));
            p.drawRect(QRectF(at(5, y), at(15, y + 2)));
        }
        break;
    case Symbol::Letter: {
        QFont font("Sans");
        // The pixel size must be above zero, which 13 * u gives for any icon of 2 pixels or more.
        // The font is looked up on the system, so the shape of these letters can differ between
        // machines.
        font.setPixelSize(int(13 * u));
        font.setBold(true);
        p.setFont(font);
        p.setPen(c);
        p.drawText(r, Qt::AlignCenter, "Aa");
        break;
    }
    case Symbol::Refresh:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(c, 2 * u));
        // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc runs
        // from 30 to 310 degrees and leaves a gap on the right; the arrowhead sits at its upper
        // end, near (13, 5).
        p.drawArc(QRectF(at(2, 2), at(14, 14)), 30 * 16, 280 * 16);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({at(10, 1), at(15, 4), at(10, 7)}));
        break;
    case Symbol::Tree:
        p.setPen(QPen(outline, u));
        p.drawLine(at(3, 3), at(3, 13));
        p.drawLine(at(3, 7), at(8, 7));
        p.drawLine(at(3, 13), at(8, 13));
        p.drawRect(QRectF(at(1, 1), at(5, 4)));
        p.drawRect(QRectF(at(8, 5), at(14, 9)));
        p.drawRect(QRectF(at(8, 11), at(14, 15)));
        break;
    }
    p.restore();
}

QImage canvas(int width, int height, QRgb fill = kFuchsia)
{
    // The format stores no usable alpha, which is why transparency has to be expressed by the key
    // colour. The fill is needed because a new QImage holds undefined pixels.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// Glyphs drawn on a transparent layer, then put on the fuchsia key colour with hard edges, so
// the key never bleeds into anti-aliased outlines.
QImage keyedOnFuchsia(const QImage& layer)
{
    QImage image = canvas(layer.width(), layer.height());
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const QRgb pixel = layer.pixel(x, y);
            // A pixel with alpha 96 or more becomes fully opaque in its own colour, and a fainter
            // one stays fuchsia. An edge pixel of kBlue with alpha 128 thus turns into plain (50,
            // 110, 210), with no pink mixed in.
            if (qAlpha(pixel) >= 96)
                image.setPixel(x, y, qRgb(qRed(pixel), qGreen(pixel), qBlue(pixel)));
        }
    return image;
}

// Glyphs of w x h side by side, one row band per look.
QImage glyphStrip(const QList<std::pair<Symbol, QColor>>& glyphs, int w, int h,
                  const QList<Look>& bands, int margin)
{
    // One column per glyph and one row per band: six glyphs of 32 x 40 in three looks make a
    // picture of 192 x 120.
    QImage layer(w * int(glyphs.size()), h * int(bands.size()), QImage::Format_ARGB32);
    layer.fill(Qt::transparent);
    {
        // The inner block ends the painter before the layer is read below; an image should not be
        // converted while a painter is still active on it.
        QPainter p(&layer);
        for (int band = 0; band < bands.size(); ++band)
            for (int i = 0; i < glyphs.size(); ++i) {
                // The largest square that fits the cell inside the margin, centred both ways. For
                // 32 x 40 with margin 4 the side is 24, so glyph 1 of band 1 starts at x = 32 + 4
                // and y = 40 + 8. The margin must stay below half of the shorter side.
                const int side = std::min(w, h) - 2 * margin;
                const QRectF r(i * w + (w - side) / 2.0, band * h + (h - side) / 2.0, side, side);
                paintSymbol(p, r, glyphs[i].first, tinted(glyphs[i].second, bands[band]));
            }
    }
    return keyedOnFuchsia(layer.convertToFormat(QImage::Format_ARGB32));
}

QImage iconStrip(const QList<std::pair<Symbol, QColor>>& icons, int size, int margin)
{
    // A single row in the normal look, with square cells: the 57 small icons of 16 pixels give a
    // strip of 912 x 16.
    return glyphStrip(icons, size, size, {Look::Normal}, margin);
}

QImage toolbarBackground(const QColor& top, const QColor& bottom)
{
    // The gradient covers the whole canvas, so no key colour is left. The top row is then drawn
    // over in a lighter shade as a highlight.
    QImage image = canvas(400, 48);
    QPainter p(&image);
    const QLinearGradient g = gradient(0, 0, 0, 48, top, bottom);
    p.fillRect(image.rect(), g);
    p.setPen(top.lighter(130));
    p.drawLine(0, 0, 399, 0);
    return image;
}

QImage toolbarStrip()
{
    // The 25 columns are 9 for the bar background and twice 8 for the two states of the handle,
    // which start at x = 9 and x = 17.
    QImage image = canvas(25, 49);
    QPainter p(&image);
    const QLinearGradient g = gradient(0, 0, 0, 49, QColor(74, 86, 110), QColor(38, 44, 58));
    p.fillRect(0, 0, 9, 49, g);
    for (int handle = 0; handle < 2; ++handle) {
        const int x = 9 + handle * 8;
        // The handle is 46 rows high in a picture of 49, so the three rows beneath it keep the key
        // colour.
        p.fillRect(x, 0, 8, 46, QColor(96, 110, 140));
        p.setPen(QColor(150, 165, 200));
        for (int y = 6; y < 40; y += 4)
            p.drawPoint(x + 2, y);
        // Smoothing is on for the arrow alone and is switched off again at the end of the pass, so
        // that the grip dots of the second handle stay sharp single pixels.
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(230, 235, 245));
        p.setPen(Qt::NoPen);
        // Normal: points left (hide); collapsed: points right (show).
        if (handle == 0)
            p.drawPolygon(QPolygonF({QPointF(x + 6, 19), QPointF(x + 6, 27), QPointF(x + 3, 23)}));
        else
            p.drawPolygon(QPolygonF({QPointF(x + 3, 19), QPointF(x + 3, 27), QPointF(x + 6, 23)}));
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    return image;
}

QImage playerBar()
{
    QImage image = canvas(256, 46);
    QPainter p(&image);
    const QLinearGradient g = gradient(0, 0, 0, 46, QColor(30, 34, 44), QColor(14, 16, 22));
    p.fillRect(image.rect(), g);
    // Each value is the middle row of a groove three pixels high, with a light line right below
    // it: rows 12 to 14 and 15, then 30 to 32 and 33. Both leave 4 pixels free at either end.
    for (int row : {13, 31}) {
        p.fillRect(4, row - 1, 248, 3, QColor(8, 8, 10));
        p.fillRect(4, row + 2, 248, 1, QColor(70, 80, 100));
    }
    QFont font("Sans");
    font.setPixelSize(7);
    p.setFont(font);
    p.setPen(QColor(120, 140, 180));
    p.drawText(QRect(4, 0, 100, 7), Qt::AlignLeft, "VOLUME");
    // The label box is 7 pixels high, like the font, and ends exactly at the lower edge: 39 + 7 =
    // 46.
    p.drawText(QRect(4, 39, 100, 7), Qt::AlignLeft, "POSITION");
    return image;
}

QImage knob()
{
    QImage image = canvas(9, 15);
    QPainter p(&image);
    const QLinearGradient g = gradient(0, 0, 9, 0, QColor(250, 250, 255), QColor(140, 150, 170));
    p.fillRect(0, 0, 9, 15, g);
    p.setPen(QColor(60, 70, 90));
    // A one pixel pen draws the right and bottom edges at x + width and y + height, so 8 and 14
    // put the frame on the last column and row of the 9 x 15 picture.
    p.drawRect(0, 0, 8, 14);
    p.drawLine(4, 3, 4, 11);
    return image;
}

QImage menuDecoration()
{
    QImage image = canvas(22, 200);
    QPainter p(&image);
    const QLinearGradient g = gradient(0, 0, 0, 200, QColor(44, 86, 140), QColor(18, 32, 64));
    p.fillRect(image.rect(), g);
    // Moving the origin before turning it makes (0, 0) the start of the text near the bottom, at
    // (16, 190). After the turn by -90 degrees the text runs upwards, with its baseline on column
    // 16; swapping the two calls would place it outside the picture.
    p.translate(16, 190);
    p.rotate(-90);
    QFont font("Sans");
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(0, 0, "Orvane");
    return image;
}

QImage progressTiles()
{
    const QList<std::pair<Symbol, QColor>> tiles = {
        {Symbol::Note, QColor(60, 120, 220)},    {Symbol::Tag, QColor(230, 150, 40)},
        {Symbol::Database, QColor(80, 160, 90)}, {Symbol::Search, QColor(110, 110, 200)},
        {Symbol::Disk, QColor(90, 100, 130)},    {Symbol::Folder, QColor(230, 190, 80)},
        {Symbol::Disc, QColor(150, 80, 170)},    {Symbol::List, QColor(60, 150, 160)}};
    // These tiles have a solid light grey ground instead of the key colour, so the symbols can be
    // painted straight onto it and keep their smooth edges. Eight tiles of 60 pixels make 480 x
    // 60, with 8 pixels free around each 44 pixel symbol.
    QImage image = canvas(60 * int(tiles.size()), 60, qRgb(236, 236, 236));
    QPainter p(&image);
    for (int i = 0; i < tiles.size(); ++i)
        paintSymbol(p, QRectF(i * 60 + 8, 8, 44, 44), tiles[i].first, tiles[i].second);
    return image;
}

QImage plain(int w, int h, const QColor& color)
{
    // The colour replaces the fuchsia fill, so the whole tile is opaque.
    return canvas(w, h, color.rgb());
}

QByteArray bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // BMP stores these pixels without loss. A lossy format would shift the fuchsia slightly, and
    // it would no longer match the key.
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes;
}

const QColor kBlue(50, 110, 210), kGreen(60, 150, 80), kOrange(230, 140, 30), kRed(200, 60, 50),
    kPurple(140, 80, 170), kTeal(40, 150, 160), kGrey(110, 120, 140), kYellow(225, 180, 60);

// The 57 small icons of the menus and lists.
QList<std::pair<Symbol, QColor>> smallIcons()
{
    // An entry's place in this list is its column in the strip, so inserting or moving one shifts
    // all icons behind it.
    const QList<std::pair<Symbol, QColor>> base = {
        {Symbol::Note, kBlue},     {Symbol::Database, kGreen}, {Symbol::Folder, kYellow},
        {Symbol::Disc, kPurple},   {Symbol::Folder, kOrange},  {Symbol::List, kTeal},
        {Symbol::Document, kGrey}, {Symbol::Gear, kGrey},      {Symbol::Letter, kRed},
        {Symbol::Exit, kRed},      {Symbol::Info, kBlue},      {Symbol::Search, kBlue},
        {Symbol::Star, kYellow},   {Symbol::Heart, kRed},      {Symbol::Tree, kGreen},
        {Symbol::Tag, kOrange},    {Symbol::Pen, kPurple},     {Symbol::Picture, kTeal},
        {Symbol::Clock, kGrey},    {Symbol::Check, kGreen},    {Symbol::Cross, kRed},
        {Symbol::Plus, kGreen},    {Symbol::Minus, kRed},      {Symbol::Disk, kGrey},
        {Symbol::Play, kGreen},    {Symbol::Pause, kBlue},     {Symbol::Stop, kRed},
        {Symbol::ArrowUp, kBlue},  {Symbol::ArrowDown, kBlue}, {Symbol::Refresh, kTeal},
        {Symbol::Eraser, kPurple}, {Symbol::Wrench, kGrey}};
    QList<std::pair<Symbol, QColor>> icons;
    for (int i = 0; i < 57; ++i) {
        // The base holds 32 icons, so 32 to 56 repeat the first 25 in a darker shade: icon 32 is
        // the note again and icon 56 the play triangle. An icon appended to the base takes over
        // the first repeated place, and the strip keeps its length.
        auto icon = base[i % base.size()];
        if (i >= base.size())
            icon.second = icon.second.darker(125);
        icons.append(icon);
    }
    return icons;
}

QList<std::pair<Symbol, QColor>> editorIcons()
{
    // 25 icons, again placed by position, which gives a strip of 400 x 16.
    const QList<std::pair<Symbol, QColor>> base = {
        {Symbol::Tag, kOrange},     {Symbol::Note, kBlue},     {Symbol::Disc, kPurple},
        {Symbol::Clock, kGrey},     {Symbol::Letter, kRed},    {Symbol::Document, kGrey},
        {Symbol::Picture, kTeal},   {Symbol::Pen, kPurple},    {Symbol::Star, kYellow},
        {Symbol::Heart, kRed},      {Symbol::Info, kBlue},     {Symbol::List, kTeal},
        {Symbol::Plus, kGreen},     {Symbol::Minus, kRed},     {Symbol::ArrowUp, kBlue},
        {Symbol::ArrowDown, kBlue}, {Symbol::Check, kGreen},   {Symbol::Cross, kRed},
        {Symbol::Search, kBlue},    {Symbol::Disk, kGrey},     {Symbol::Folder, kYellow},
        {Symbol::Refresh, kTeal},   {Symbol::Eraser, kPurple}, {Symbol::Gear, kGrey},
        {Symbol::Wrench, kGrey}};
    return base;
}

// Window icon tiles, by the windows that use them.
QList<std::pair<Symbol, QColor>> windowIcons()
{
    // 34 tiles of 24 pixels, 816 x 24 in all. A symbol may occur several times, even in the same
    // colour, because each place in the list stands for itself; merging equal entries would shift
    // the ones behind them.
    return {{Symbol::Eraser, kPurple},  {Symbol::Pen, kOrange},   {Symbol::Note, kBlue},
            {Symbol::Check, kGreen},    {Symbol::Info, kGrey},    {Symbol::Tag, kOrange},
            {Symbol::Clock, kTeal},     {Symbol::Info, kGrey},    {Symbol::Document, kGrey},
            {Symbol::Info, kGrey},      {Symbol::Picture, kTeal}, {Symbol::Tag, kGreen},
            {Symbol::List, kTeal},      {Symbol::Gear, kGrey},    {Symbol::Pen, kPurple},
            {Symbol::Letter, kRed},     {Symbol::Pen, kBlue},     {Symbol::Info, kGrey},
            {Symbol::Document, kBlue},  {Symbol::Disc, kPurple},  {Symbol::Folder, kOrange},
            {Symbol::Folder, kYellow},  {Symbol::Star, kYellow},  {Symbol::Database, kGreen},
            {Symbol::Folder, kYellow},  {Symbol::Note, kBlue},    {Symbol::Disc, kBlue},
            {Symbol::Database, kGreen}, {Symbol::Star, kYellow},  {Symbol::Heart, kRed},
            {Symbol::Search, kBlue},    {Symbol::Folder, kGreen}, {Symbol::Disk, kBlue},
            {Symbol::Refresh, kGreen}};
}

QList<QByteArray> paintPictures()
{
    // Two band orders are in use. The strip with the 40 x 40 buttons has the disabled row on top,
    // the 32 x 40 strips have it at the bottom, so the two lists must not be swapped.
    const QList<Look> normalHotDisabled = {Look::Normal, Look::Hot, Look::Disabled};
    const QList<Look> disabledNormalHot = {Look::Disabled, Look::Normal, Look::Hot};
    // The pictures go into the skin file as a plain list without names, so the position is all
    // that tells them apart. Keep the order and the count when changing one.
    QList<QImage> pictures = {
        toolbarBackground(QColor(66, 96, 150), QColor(30, 46, 80)),
        // The file list window's buttons: Add Files, Add Directories, Delete Items, Advanced
        // Tag Editor, Tools, Wizards.
        glyphStrip({{Symbol::Plus, kGreen},
                    {Symbol::Folder, kYellow},
                    {Symbol::Minus, kRed},
                    {Symbol::Tag, kOrange},
                    {Symbol::Wrench, kGrey},
                    {Symbol::Star, kYellow}},
                   32, 40, normalHotDisabled, 4),
        toolbarBackground(QColor(70, 130, 96), QColor(28, 60, 40)),
        glyphStrip({{Symbol::Database, kGreen},
                    {Symbol::Search, kBlue},
                    {Symbol::Star, kYellow},
                    {Symbol::Refresh, kTeal},
                    {Symbol::Pen, kPurple}},
                   32, 40, normalHotDisabled, 4),
        plain(32, 32, QColor(44, 86, 140)),
        plain(32, 32, QColor(28, 60, 40)),
        glyphStrip({{Symbol::Play, kGreen},
                    {Symbol::Pen, kPurple},
                    {Symbol::List, kTeal},
                    {Symbol::Cross, kRed}},
                   32, 40, normalHotDisabled, 4),
        toolbarStrip(),
        glyphStrip({{Symbol::Note, kBlue},
                    {Symbol::Database, kGreen},
                    {Symbol::Wrench, kGrey},
                    {Symbol::Gear, QColor(90, 110, 150)},
                    {Symbol::ArrowUp, kBlue},
                    {Symbol::ArrowDown, kBlue},
                    {Symbol::Play, kGreen},
                    {Symbol::Pause, kOrange},
                    {Symbol::Stop, kRed},
                    {Symbol::Exit, kRed}},
                   40, 40, disabledNormalHot, 5),
        menuDecoration(),
        iconStrip(smallIcons(), 16, 0),
        playerBar(),
        knob(),
        iconStrip(editorIcons(), 16, 0),
        iconStrip(windowIcons(), 24, 1),
        progressTiles(),
        plain(32, 32, QColor(18, 32, 64)),
    };
    QList<QByteArray> files;
    for (const QImage& picture : pictures)
        files.append(bmp(picture));
    return files;
}

} // namespace

int main(int argc, char* argv[])
{
    // The platform is read when the application object is built, so the variable has to be set
    // before that. A value set by the caller is kept; otherwise the program runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text needs a running QGuiApplication for its fonts. It also takes the options Qt
    // knows out of argc and argv, so the argument count is checked after it and not before.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane-make-skin <output.skn>\n");
        return 2;
    }
    const QList<QByteArray> pictures = paintPictures();
    QByteArray bytes = RenderSkinFile("Orvane Default", pictures);
    QSaveFile file(QString::fromLocal8Bit(argv[1]));
    // QSaveFile writes to a temporary file, and commit puts it in place of the target. If opening,
    // writing or committing fails, the chain stops there and an existing skin file keeps its old
    // content. The exit code is then 1, against 2 for a wrong call.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
