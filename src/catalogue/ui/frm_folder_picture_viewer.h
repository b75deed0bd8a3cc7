#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QScrollArea;
class QToolButton;

// The picture viewer of a catalogue folder's picture: caption "Orvane - Picture viewer " with
// the description, size and colour depth; "S&tretch" fits the picture to the window.
class TfrmFolderPictureViewer : public QDialog
{
    Q_OBJECT

public:
    TfrmFolderPictureViewer(const QString& fileName, const QString& description,
                            QWidget* parent = nullptr);
    bool IsLoaded() const { return !m_image.isNull(); }

    QToolButton* btnStretch = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPicture();

    QImage m_image;
    QLabel* m_picture = nullptr;
    QScrollArea* m_area = nullptr;
};
