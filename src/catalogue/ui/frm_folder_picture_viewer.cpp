/*
 * Shows one picture file in a scroll area, at its own size or stretched to the window. The
 * constructor decodes the file once into m_image, and showPicture() makes each pixmap from that
 * image, so repeated stretching loses no quality. The stretch button and, while it is checked,
 * window resizing lead back to showPicture(). If decoding fails, m_image stays null and the label
 * keeps the reader's error text.
 */
#include "catalogue/ui/frm_folder_picture_viewer.h"

#include "catalogue/folder_pictures.h"

#include <QImageReader>
#include <QLabel>
#include <QScrollArea>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmFolderPictureViewer::TfrmFolderPictureViewer(const QString& fileName,
                                                 const QString& description, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmFolderPictureViewer");
    QImageReader reader(fileName);
    m_image = reader.read();
    setWindowTitle(folderpictures::ViewerCaption(description, m_image.width(), m_image.height(),
                                                 m_image.depth()));
    auto* tools = new QToolBar(this);
    btnStretch = new QToolButton(this);
    btnStretch->setObjectName("btnStretch");
    btnStretch->setText("S&tretch");
    btnStretch->setCheckable(true);
    // Icons and PNG pictures are shown as they are.
    const QString upper = fileName.toUpper();
    // The test looks at the name only, in upper case so that "Cover.png" counts too.
    btnStretch->setEnabled(!upper.endsWith(".ICO") && !upper.endsWith(".PNG"));
    tools->addWidget(btnStretch);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    if (m_image.isNull())
        m_picture->setText(QString("The picture cannot be shown: %1").arg(reader.errorString()));
    m_area = new QScrollArea(this);
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setWidget(m_picture);
    m_area->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tools);
    layout->addWidget(m_area);
    connect(btnStretch, &QToolButton::toggled, this, [this] { showPicture(); });
    // Leaves room around the picture within fixed limits: 100 x 100 opens at 240 x 200, 1600 x
    // 1200 at 1000 x 760.
    if (!m_image.isNull())
        resize(qBound(240, m_image.width() + 24, 1000), qBound(200, m_image.height() + 60, 760));
    showPicture();
}

void TfrmFolderPictureViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the stretched picture depends on the window size.
    if (btnStretch && btnStretch->isChecked())
        showPicture();
}

void TfrmFolderPictureViewer::showPicture()
{
    if (m_image.isNull())
        return;
    if (btnStretch->isChecked())
        m_picture->setPixmap(QPixmap::fromImage(m_image.scaled(
            m_area->viewport()->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    else
        m_picture->setPixmap(QPixmap::fromImage(m_image));
}
