#pragma once

#include "app/background/background_mode.h"

#include <QImage>
#include <QMdiArea>

// The client area of the main window: the child windows over a background colour and an
// optional picture drawn tiled, stretched, centred or not at all. A double-click on the empty
// area is reported.
class BackgroundMdiArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit BackgroundMdiArea(QWidget* parent = nullptr);

    void SetBackgroundColor(const QColor& color);
    QColor BackgroundColor() const { return m_color; }
    // False when the file cannot be read as a picture; the previous picture then stays.
    bool LoadPicture(const QString& path);
    void SetPicture(const QImage& picture);
    QImage Picture() const { return m_picture; }
    void SetMode(BackgroundMode mode);
    BackgroundMode Mode() const { return m_mode; }
    // Whether the point of the viewport shows the background picture.
    bool PictureAt(const QPoint& point) const;

signals:
    // shiftHeld: the Shift key was down during the double-click; onPicture: the click hit the
    // background picture.
    void clientDoubleClicked(bool shiftHeld, bool onPicture);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor m_color;
    QImage m_picture;
    BackgroundMode m_mode = BackgroundMode::None;
};
