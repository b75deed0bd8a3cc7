#pragma once

#include <QDialog>
#include <QImage>

class CatalogueDialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlDatabase;
class QStatusBar;

// "Orvane - Attach Database Picture": attaches a JPEG to a catalogue folder or replaces the one
// it has. Pictures over 65536 bytes are optimised (the box "&Auto optimize image") or attached
// after a question.
class TfrmAttachPicture : public QDialog
{
    Q_OBJECT

public:
    // tempFolder receives "dbpic.jpg", the optimised picture.
    TfrmAttachPicture(QSqlDatabase& db, int folderId, const QString& folderName,
                      bool autoOptimize, const QString& tempFolder, CatalogueDialogs& dialogs,
                      QWidget* parent = nullptr);

    // Loads the folder's present picture (replace mode); false with the message when the
    // catalogue cannot be read.
    bool LoadCurrent(QString& message);
    // Takes a file as if chosen with "&Browse..."; an empty name forgets the choice.
    void ChooseFile(const QString& fileName);
    bool AutoOptimize() const;
    bool ReplaceMode() const { return m_replace; }

    QLabel* imgPicture = nullptr;
    QLineEdit* edtDescription = nullptr;
    QPushButton* btnBrowse = nullptr;
    QCheckBox* chkAutoOptimize = nullptr;
    QPushButton* btnOK = nullptr;
    QStatusBar* stbStatus = nullptr;

private:
    void btnBrowseClick();
    void btnOKClick();
    void showImage(const QImage& image);

    QSqlDatabase& m_db;
    int m_folderId;
    QString m_tempFolder;
    CatalogueDialogs& m_dialogs;
    QString m_file;
    QImage m_image;
    bool m_replace = false;
};
