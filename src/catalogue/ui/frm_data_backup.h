/*
 * Two modal-style counterparts share one shape here: one dialog writes a copy out, the other reads
 * it back. Each receives the data folders, the services and the dialogs object at construction,
 * offers its widgets as public pointers and keeps the click handler that does the work private.
 * The restore side also takes catalogue hooks, which the backup side does without.
 */
#pragma once

#include "catalogue/data_backup.h"

#include <QDialog>

class CatalogueDialogs;
class MainServices;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Orvane - Data Backup": copies all data, or the checked groups, to a folder.
class TfrmDataBackup : public QDialog
{
    Q_OBJECT

public:
    TfrmDataBackup(const databackup::DataFolders& data, MainServices& services,
                   CatalogueDialogs& dialogs, QWidget* parent = nullptr);

    QRadioButton* rbAll = nullptr;
    QRadioButton* rbCustom = nullptr;
    QCheckBox* chkDatabases = nullptr;
    QCheckBox* chkSkins = nullptr;
    QCheckBox* chkTemplates = nullptr;
    QCheckBox* chkWallpapers = nullptr;
    QLineEdit* edtDestination = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnBackup = nullptr;

private:
    void btnBackupClick();
    void updateChecks();

    databackup::DataFolders m_data;
    // Held by reference and not owned, so the services and the dialogs object must outlive this
    // dialog.
    MainServices& m_services;
    CatalogueDialogs& m_dialogs;
};

// "Orvane - Data Restore": copies a backup's data back into the program's data folder.
class TfrmDataRestore : public QDialog
{
    Q_OBJECT

public:
    TfrmDataRestore(const databackup::DataFolders& data, databackup::CatalogueHooks hooks,
                    MainServices& services, CatalogueDialogs& dialogs, QWidget* parent = nullptr);

    QLineEdit* edtRestorePath = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnRestore = nullptr;

private:
    void btnRestoreClick();

    databackup::DataFolders m_data;
    databackup::CatalogueHooks m_hooks;
    MainServices& m_services;
    CatalogueDialogs& m_dialogs;
};
