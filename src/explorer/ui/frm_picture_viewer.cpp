/*
 * Decodes one picture file into a label that fills a dialog, shrunk when it is too large for the
 * screen, or shows the reader's error text instead.
 */
#include "explorer/ui/frm_picture_viewer.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmPictureViewer::TfrmPictureViewer(const QString& fileName, QWidget* parent) : QDialog(parent)
{
    setObjectName("frmPictureViewer");
    setWindowTitle("Orvane - Picture viewer");
    // Closing the dialog deletes it, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    QImageReader reader(fileName);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    m_loaded = !image.isNull();
    if (m_loaded) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // An available area of 1920x1040 gives 1536x832, and a 3000x1000 picture then becomes
        // 1536x512; smaller pictures keep their size.
        const QSize room = screen ? screen->availableSize() * 0.8 : QSize(1024, 768);
        if (image.width() > room.width() || image.height() > room.height())
            image = image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_picture->setPixmap(QPixmap::fromImage(image));
    } else {
        m_picture->setText("The picture could not be shown: " + reader.errorString());
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_picture);
}
