/*
 * An MDI area that paints a picture over its background colour and reports double clicks on the
 * free area. The setters store their value and repaint the viewport; painting and hit testing both
 * ask PlaceBackground for the rectangles, so a click is judged by what is drawn.
 */
#include "app/ui/background_mdi_area.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

BackgroundMdiArea::BackgroundMdiArea(QWidget* parent) : QMdiArea(parent)
{
    setObjectName("mdiClient");
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void BackgroundMdiArea::SetBackgroundColor(const QColor& color)
{
    m_color = color;
    setBackground(color);
    viewport()->update();
}

bool BackgroundMdiArea::LoadPicture(const QString& path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the image file, so that rotated photos appear upright.
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    // If reading fails, the previous picture stays in place.
    if (picture.isNull())
        return false;
    SetPicture(picture);
    return true;
}

void BackgroundMdiArea::SetPicture(const QImage& picture)
{
    // Converted once, so every repaint is a plain copy.
    m_picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    viewport()->update();
}

void BackgroundMdiArea::SetMode(BackgroundMode mode)
{
    m_mode = mode;
    viewport()->update();
}

void BackgroundMdiArea::paintEvent(QPaintEvent* event)
{
    // The base class goes first because it fills the background, which would otherwise cover the
    // picture.
    QMdiArea::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(viewport());
    for (const QRect& place : PlaceBackground(m_mode, viewport()->size(), m_picture.size()))
        painter.drawImage(place, m_picture);
}

bool BackgroundMdiArea::PictureAt(const QPoint& point) const
{
    if (m_picture.isNull())
        return false;
    for (const QRect& place : PlaceBackground(m_mode, viewport()->size(), m_picture.size()))
        if (place.contains(point))
            return true;
    return false;
}

void BackgroundMdiArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Tells the receiver whether Shift was held and whether the click hit the picture; other
    // buttons just reach the base class.
    if (event->button() == Qt::LeftButton)
        emit clientDoubleClicked(event->modifiers().testFlag(Qt::ShiftModifier),
                                 PictureAt(event->position().toPoint()));
    QMdiArea::mouseDoubleClickEvent(event);
}
