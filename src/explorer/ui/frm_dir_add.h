#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The choices of "Add Directories".
struct DirAddOptions
{
    QString rootFolder; // with a trailing "/"
    QString mask = "*.mp3";
    bool ignoreTags = true; // false: add only files whose tag set equals types
    int types = 13;         // 1 ID3v1, 4 ID3v2, 8 Lyrics3
    bool recursive = true;
};

// The dialog "Orvane - Add Directories": a root folder, a file mask, which tags the files must
// carry and whether subfolders are included.
class TfrmDirAdd : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmDirAdd(QWidget* parent = nullptr);

    void SetOptions(const DirAddOptions& options);
    DirAddOptions Options() const;

    // The folder browser behind the browse button; replaceable in tests.
    void SetFolderChooser(std::function<QString(const QString&)> chooser);

    QLineEdit* edtRootFolder;
    QLineEdit* edtMask;
    QRadioButton* rbIgnoreTags;
    QRadioButton* rbOnlyTags;
    QCheckBox* chkID3v1;
    QCheckBox* chkID3v2;
    QCheckBox* chkLyrics3;
    QCheckBox* chkRecursive;
    QPushButton* btnBrowse;
    QPushButton* btnOK;

private:
    void updateState();
    void browse();

    std::function<QString(const QString&)> m_chooser;
};
