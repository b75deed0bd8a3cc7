#pragma once

#include "explorer/ui/ate/ate_dialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Orvane - Attach Picture": a description, the picture type and the picture file, with a
// preview. OK is enabled once there is a picture.
class TfrmATEPictureDialog : public QDialog
{
    Q_OBJECT
public:
    TfrmATEPictureDialog(const QString& caption, const AtePictureInput& input,
                         QWidget* parent = nullptr);

    AtePictureInput Input() const;
    // The filter of the file dialog.
    static QString FileFilter();

private:
    void choose(const QString& fileName);
    void showPreview();

    AtePictureInput m_input;
    QLineEdit* m_description;
    QComboBox* m_type;
    QLineEdit* m_file;
    QLabel* m_preview;
    QCheckBox* m_stretch;
    QPushButton* m_ok;
};
