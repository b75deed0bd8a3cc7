/*
 * Covers the whole panel with tiles of the stored pixmap, then lets QFrame draw its frame over
 * them; either setter only stores the picture and asks for a repaint.
 */
#include "base/ui/components/textured_panel.h"

#include <QPaintEvent>
#include <QPainter>

TTexturedPanel::TTexturedPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName("texturedPanel");
}

void TTexturedPanel::SetTexture(const QPixmap& texture)
{
    m_texture = texture;
    update();
}

void TTexturedPanel::SetTexture(const QImage& texture)
{
    SetTexture(QPixmap::fromImage(texture));
}

void TTexturedPanel::paintEvent(QPaintEvent* event)
{
    if (!m_texture.isNull()) {
        QPainter painter(this);
        painter.drawTiledPixmap(rect(), m_texture);
    }
    QFrame::paintEvent(event);
}
