/*
 * Collects the root folder, file mask, tag filter and recursion setting for adding directories. A
 * caller fills the fields with SetOptions, runs the dialog and reads them back with Options; the
 * widgets themselves hold the state in between. Changes to the folder, the mask or the tag choice
 * lead to updateState, which decides what is enabled. The folder field is read-only to the user,
 * who changes it through browse.
 */
#include "explorer/ui/frm_dir_add.h"

#include "base/files/program_folder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmDirAdd::TfrmDirAdd(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmDirAdd");
    setWindowTitle("Orvane - Add Directories");
    edtRootFolder = new QLineEdit(this);
    edtRootFolder->setReadOnly(true);
    btnBrowse = new QPushButton("...", this);
    btnBrowse->setToolTip("Select a directory to scan for MP3 files");
    edtMask = new QLineEdit(this);
    rbIgnoreTags = new QRadioButton("Ignore Which Tags The Files Have", this);
    rbOnlyTags = new QRadioButton("Add Only Files Containing These Tags", this);
    chkID3v1 = new QCheckBox("ID3 v1.x", this);
    chkID3v2 = new QCheckBox("ID3 v2.x.0", this);
    chkLyrics3 = new QCheckBox("Lyrics 3 v2.0", this);
    chkRecursive = new QCheckBox("Recurse Sub-directories", this);

    auto* root = new QHBoxLayout;
    root->addWidget(edtRootFolder, 1);
    root->addWidget(btnBrowse);
    auto* form = new QFormLayout;
    form->addRow("Root Folder:", root);
    form->addRow("File Mask:", edtMask);
    auto* tags = new QGroupBox("Tags", this);
    auto* tagLayout = new QVBoxLayout(tags);
    tagLayout->addWidget(rbIgnoreTags);
    tagLayout->addWidget(rbOnlyTags);
    auto* kinds = new QHBoxLayout;
    kinds->addSpacing(20);
    kinds->addWidget(chkID3v1);
    kinds->addWidget(chkID3v2);
    kinds->addWidget(chkLyrics3);
    tagLayout->addLayout(kinds);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(tags);
    layout->addWidget(chkRecursive);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(btnBrowse, &QPushButton::clicked, this, &TfrmDirAdd::browse);
    connect(edtRootFolder, &QLineEdit::textChanged, this, &TfrmDirAdd::updateState);
    connect(edtMask, &QLineEdit::textChanged, this, &TfrmDirAdd::updateState);
    connect(rbOnlyTags, &QRadioButton::toggled, this, &TfrmDirAdd::updateState);
    m_chooser = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, "Select a directory to scan for MP3 files",
                                                 start);
    };
    // Both text fields are still empty here, so OK starts disabled.
    updateState();
}

void TfrmDirAdd::SetFolderChooser(std::function<QString(const QString&)> chooser)
{
    // An empty function is accepted: browse then acts as if the user had cancelled.
    m_chooser = std::move(chooser);
}

void TfrmDirAdd::SetOptions(const DirAddOptions& options)
{
    edtRootFolder->setText(options.rootFolder.isEmpty() ? QString()
                                                        : AddTrailingBackslash(options.rootFolder));
    edtMask->setText(options.mask);
    // The checked button of an exclusive pair cannot be unchecked directly. With ignoreTags false
    // this line may change nothing, and checking rbOnlyTags on the next line is what clears it.
    rbIgnoreTags->setChecked(options.ignoreTags);
    rbOnlyTags->setChecked(!options.ignoreTags);
    // The types are bit flags: 13 = 1 + 4 + 8 checks all three boxes, 5 only the two ID3 ones.
    chkID3v1->setChecked(options.types & 1);
    chkID3v2->setChecked(options.types & 4);
    chkLyrics3->setChecked(options.types & 8);
    chkRecursive->setChecked(options.recursive);
    // Setting a value a widget already has emits no signal, so the state is brought up to date
    // explicitly.
    updateState();
}

DirAddOptions TfrmDirAdd::Options() const
{
    DirAddOptions options;
    options.rootFolder = edtRootFolder->text();
    options.mask = edtMask->text();
    // With neither radio button checked, as before SetOptions, this gives true.
    options.ignoreTags = !rbOnlyTags->isChecked();
    // Disabled boxes still count, so the tag selection survives a switch to ignoring tags.
    options.types = (chkID3v1->isChecked() ? 1 : 0) + (chkID3v2->isChecked() ? 4 : 0) +
                    (chkLyrics3->isChecked() ? 8 : 0);
    options.recursive = chkRecursive->isChecked();
    return options;
}

void TfrmDirAdd::updateState()
{
    const bool byTags = rbOnlyTags->isChecked();
    chkID3v1->setEnabled(byTags);
    chkID3v2->setEnabled(byTags);
    chkLyrics3->setEnabled(byTags);
    btnOK->setEnabled(!edtRootFolder->text().isEmpty() && !edtMask->text().isEmpty());
}

void TfrmDirAdd::browse()
{
    const QString folder = m_chooser ? m_chooser(edtRootFolder->text()) : QString();
    // A cancelled chooser returns an empty string, and the former folder stays.
    if (!folder.isEmpty())
        edtRootFolder->setText(AddTrailingBackslash(folder));
}
