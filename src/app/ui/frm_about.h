#pragma once

#include <QDialog>

// The about box: the picture cut from the splash at start-up, the version and the links.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    // aboutPicture: the file the first activation saved ("data/temp/spl.lut"); a missing file
    // leaves the picture out.
    explicit TfrmAbout(const QString& aboutPicture, QWidget* parent = nullptr);
};
