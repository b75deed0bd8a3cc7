#pragma once

#include <QDialog>

class QLabel;

// "Orvane - Picture viewer": shows one picture file, scaled down to fit the screen.
class TfrmPictureViewer : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPictureViewer(const QString& fileName, QWidget* parent = nullptr);
    // False when the file holds no picture the program can show.
    bool IsLoaded() const { return m_loaded; }

private:
    QLabel* m_picture;
    bool m_loaded = false;
};
