#pragma once

#include <QFrame>
#include <QPixmap>

// A panel whose background is a picture repeated side by side from the top-left corner, such as
// the texture of the active skin. Without a picture it draws the normal window background.
class TTexturedPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TTexturedPanel(QWidget* parent = nullptr);

    void SetTexture(const QPixmap& texture);
    void SetTexture(const QImage& texture);
    QPixmap Texture() const { return m_texture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_texture;
};
