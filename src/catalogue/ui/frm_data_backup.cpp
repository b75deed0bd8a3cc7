/*
 * Two dialogs that collect a folder and run a backup to it or a restore from it. Each checks that
 * a path was entered, then calls databackup::Backup or databackup::Restore directly from the click
 * handler, with a progress window and a wait cursor. The call returns one Result, whose texts go
 * through the shared report helper before the dialog closes. Backup alone can stay open
 * afterwards, when the result says that the backup exists already.
 */
#include "catalogue/ui/frm_data_backup.h"

#include "base/files/program_folder.h"
#include "base/ui/batch_progress_window.h"
#include "catalogue/ui/catalogue_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Both dialogs use this button; the caller connects the click, since each asks for its folder with
// a different title.
QPushButton* browseButton(QWidget* parent)
{
    auto* button = new QPushButton("...", parent);
    button->setObjectName("btnBrowse");
    button->setToolTip("Choose a folder");
    button->setFixedWidth(32);
    return button;
}

// Shows a finished operation's texts: a failure as an error (the refusal of an existing backup
// folder as information), notes beside a success as information.
void report(QWidget* parent, CatalogueDialogs& dialogs, const Result& result)
{
    // A result without messages shows no box, so a plain success passes silently.
    if (result.messages().isEmpty())
        return;
    // The refusal is recognised by its text, so kBackupExists must reach here unaltered, with no
    // other message joined to it.
    if (result.ok() || result.text() == databackup::kBackupExists)
        dialogs.Inform(parent, result.text());
    else
        dialogs.ShowError(parent, result.text());
}

} // namespace

TfrmDataBackup::TfrmDataBackup(const databackup::DataFolders& data, MainServices& services,
                               CatalogueDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_data(data), m_services(services), m_dialogs(dialogs)
{
    setObjectName("frmDataBackup");
    setWindowTitle("Orvane - Data Backup");
    auto* heading = new QLabel("<b>Data Backup</b>", this);
    auto* which = new QGroupBox("Select Which Data You Would Like To Backup", this);
    rbAll = new QRadioButton("All", which);
    rbAll->setObjectName("rbAll");
    // Set before the toggled signal is connected, which is why the constructor calls updateChecks
    // itself at the end.
    rbAll->setChecked(true);
    rbCustom = new QRadioButton("Custom", which);
    rbCustom->setObjectName("rbCustom");
    chkDatabases = new QCheckBox("Databases", which);
    chkDatabases->setObjectName("chkDatabases");
    chkSkins = new QCheckBox("Skins", which);
    chkSkins->setObjectName("chkSkins");
    chkTemplates = new QCheckBox("Templates", which);
    chkTemplates->setObjectName("chkTemplates");
    chkWallpapers = new QCheckBox("Wallpapers", which);
    chkWallpapers->setObjectName("chkWallpapers");
    auto* checks = new QVBoxLayout;
    // The left indent sets the four boxes below "Custom", the choice they belong to.
    checks->setContentsMargins(24, 0, 0, 0);
    for (QCheckBox* box : {chkDatabases, chkSkins, chkTemplates, chkWallpapers}) {
        box->setChecked(true);
        checks->addWidget(box);
    }
    auto* whichLayout = new QVBoxLayout(which);
    whichLayout->addWidget(rbAll);
    whichLayout->addWidget(rbCustom);
    whichLayout->addLayout(checks);

    edtDestination = new QLineEdit(this);
    edtDestination->setObjectName("edtDestination");
    auto* destinationLabel = new QLabel("Destination Path", this);
    destinationLabel->setBuddy(edtDestination);
    btnBrowse = browseButton(this);
    auto* destination = new QHBoxLayout;
    destination->addWidget(edtDestination);
    destination->addWidget(btnBrowse);

    btnBackup = new QPushButton("&Backup", this);
    btnBackup->setObjectName("btnBackup");
    btnBackup->setDefault(true);
    auto* btnCancel = new QPushButton("&Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(which);
    layout->addWidget(destinationLabel);
    layout->addLayout(destination);
    layout->addLayout(buttons);

    // The radio buttons share a parent, so Qt keeps them exclusive: choosing either one toggles
    // rbAll, and one connection covers both directions.
    connect(rbAll, &QRadioButton::toggled, this, &TfrmDataBackup::updateChecks);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString folder =
            m_dialogs.ChooseFolder(this, "Select the backup folder", edtDestination->text());
        // An empty answer keeps the path already typed.
        if (!folder.isEmpty())
            edtDestination->setText(AddTrailingBackslash(folder));
    });
    connect(btnBackup, &QPushButton::clicked, this, &TfrmDataBackup::btnBackupClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Brings the boxes into line with the initial "All", so they start ticked but disabled.
    updateChecks();
    resize(420, sizeHint().height());
}

// Only the enabled state changes. The ticks survive a switch to "All" and back, so a box cleared
// under "Custom" is still cleared on return.
void TfrmDataBackup::updateChecks()
{
    for (QCheckBox* box : {chkDatabases, chkSkins, chkTemplates, chkWallpapers})
        box->setEnabled(rbCustom->isChecked());
}

void TfrmDataBackup::btnBackupClick()
{
    // A path of nothing but spaces counts as empty, and spaces around a real path are dropped
    // before it is used.
    const QString target = edtDestination->text().trimmed();
    if (target.isEmpty()) {
        m_dialogs.Inform(this, "Please choose the destination path of the backup.");
        edtDestination->setFocus();
        return;
    }
    // The ticks are read in either mode, even while the boxes are disabled; mode tells Backup
    // which choice was made.
    databackup::Groups groups;
    groups.databases = chkDatabases->isChecked();
    groups.skins = chkSkins->isChecked();
    groups.templates = chkTemplates->isChecked();
    groups.wallpapers = chkWallpapers->isChecked();
    const auto mode = rbAll->isChecked() ? databackup::BackupMode::All
                                         : databackup::BackupMode::Custom;
    // Declared outside the block so that it outlives the progress window.
    Result result;
    {
        // The block ends the progress window's life before report opens a message box.
        BatchProgressWindow progress(m_services);
        m_services.ShowProgressImage(1);
        // Override cursors stack, so each set needs its restore; an early return added between the
        // two would leave the wait cursor on.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = databackup::Backup(m_data, target, mode, groups, progress);
        QApplication::restoreOverrideCursor();
    }
    report(this, m_dialogs, result);
    // The dialog stays open so that another destination can be entered. Other results, failures
    // included, go on to close it.
    if (result.text() == databackup::kBackupExists)
        return;
    accept();
}

// The hooks are moved in and kept for the dialog's life. What they capture, such as the catalogue
// pointer, must stay valid until the dialog is done.
TfrmDataRestore::TfrmDataRestore(const databackup::DataFolders& data,
                                 databackup::CatalogueHooks hooks, MainServices& services,
                                 CatalogueDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_data(data), m_hooks(std::move(hooks)), m_services(services),
      m_dialogs(dialogs)
{
    setObjectName("frmDataRestore");
    setWindowTitle("Orvane - Data Restore");
    auto* heading = new QLabel("<b>Data Restore</b>", this);
    edtRestorePath = new QLineEdit(this);
    edtRestorePath->setObjectName("edtRestorePath");
    auto* pathLabel = new QLabel("Restore Path", this);
    pathLabel->setBuddy(edtRestorePath);
    btnBrowse = browseButton(this);
    auto* path = new QHBoxLayout;
    path->addWidget(edtRestorePath);
    path->addWidget(btnBrowse);
    btnRestore = new QPushButton("&Restore", this);
    btnRestore->setObjectName("btnRestore");
    btnRestore->setDefault(true);
    auto* btnCancel = new QPushButton("&Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(pathLabel);
    layout->addLayout(path);
    layout->addLayout(buttons);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString folder =
            m_dialogs.ChooseFolder(this, "Select the backup to restore", edtRestorePath->text());
        // As in the backup dialog, an empty answer leaves the typed path alone, and a chosen
        // folder gets its trailing backslash.
        if (!folder.isEmpty())
            edtRestorePath->setText(AddTrailingBackslash(folder));
    });
    connect(btnRestore, &QPushButton::clicked, this, &TfrmDataRestore::btnRestoreClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, sizeHint().height());
}

// Follows the backup handler's steps, but has no groups or mode to pass and closes after one
// attempt, whatever the result.
void TfrmDataRestore::btnRestoreClick()
{
    const QString source = edtRestorePath->text().trimmed();
    if (source.isEmpty()) {
        m_dialogs.Inform(this, "Please choose the folder of the backup to restore.");
        edtRestorePath->setFocus();
        return;
    }
    Result result;
    {
        BatchProgressWindow progress(m_services);
        m_services.ShowProgressImage(1);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The hooks go along so that Restore can have the catalogue closed and reopened; they are
        // empty when the dialog was opened without a catalogue.
        result = databackup::Restore(m_data, source, m_hooks, progress);
        QApplication::restoreOverrideCursor();
    }
    // Comes before accept, so the message box still has a visible dialog as its parent.
    report(this, m_dialogs, result);
    accept();
}
