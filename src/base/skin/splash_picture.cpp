/*
 * Paints the splash picture and its stage indicator in code, at fixed pixel positions that depend
 * on one another. PaintSplashPicture works from back to front: sky, waves, texts and the
 * indicator's frame. CutAboutPicture then takes a band out of the finished picture. Drawing the
 * texts needs a running QGuiApplication.
 */
#include "base/skin/splash_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QImage PaintSplashPicture()
{
    QImage image(500, 375, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 375);
    sky.setColorAt(0, QColor(18, 32, 64));
    sky.setColorAt(0.55, QColor(44, 86, 140));
    sky.setColorAt(1, QColor(10, 16, 30));
    p.fillRect(image.rect(), sky);

    // Sound waves behind the name.
    p.setPen(QPen(QColor(120, 180, 255, 90), 2));
    // Each wave lies 12 pixels below the one before. For the first, the ends of the curves are at
    // y = 120 and the control points alternate between 90 and 130; the last curve runs to x = 525
    // and is clipped.
    for (int i = 0; i < 6; ++i) {
        QPainterPath wave;
        wave.moveTo(0, 120 + i * 12);
        for (int x = 0; x <= 500; x += 25)
            wave.quadTo(x + 6, 100 + i * 12 + ((x / 25) % 2 ? 30 : -10), x + 25, 120 + i * 12);
        p.drawPath(wave);
    }

    QFont title("Sans", 54, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(255, 255, 255));
    p.drawText(QRect(0, 44, 500, 110), Qt::AlignCenter, "Orvane");
    QFont subtitle("Sans", 12);
    p.setFont(subtitle);
    p.setPen(QColor(200, 220, 255));
    p.drawText(QRect(0, 150, 500, 24), Qt::AlignCenter, "tags, names and catalogue for your music");

    // The frame of the stage indicator, below the tag line and outside the about box's part.
    p.setPen(QColor(200, 220, 255, 160));
    p.setBrush(Qt::NoBrush);
    // One pixel larger each way than the 200x40 strip, to enclose it.
    p.drawRect(290, 250, 201, 41);
    QFont small("Sans", 8);
    p.setFont(small);
    p.setPen(QColor(170, 190, 220));
    p.drawText(QRect(8, 340, 484, 24), Qt::AlignRight | Qt::AlignVCenter, "Version 1.7 beta 2");
    return image;
}

QImage PaintStageIndicator()
{
    QImage image(200, 40, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient bar(0, 0, 200, 0);
    bar.setColorAt(0, QColor(40, 140, 255));
    bar.setColorAt(1, QColor(120, 255, 160));
    p.fillRect(image.rect(), bar);
    p.setPen(QColor(255, 255, 255, 120));
    // Lines at 40, 80, 120 and 160 divide the strip into five equal parts.
    for (int x = 40; x < 200; x += 40)
        p.drawLine(x, 0, x, 39);
    return image;
}

QImage CutAboutPicture(const QImage& splash)
{
    // Rows 44 to 225 hold the name and tag line but end above the frame at 250.
    return splash.copy(0, 44, 500, 182);
}
