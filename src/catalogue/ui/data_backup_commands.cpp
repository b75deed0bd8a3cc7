/*
 * Runs the backup and restore dialogs modally over the data folders and, when one is open, the
 * catalogue. Both entry points gather the folders through dataFolders and choose the message boxes
 * in the same way. Restore also hands its dialog two callbacks, one that closes the catalogue and
 * one that reopens it and refreshes the explorer windows.
 */
#include "catalogue/ui/data_backup_commands.h"

#include "base/settings/reg_object.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/frm_data_backup.h"
#include "catalogue/ui/frm_database_explorer.h"

namespace {

databackup::DataFolders dataFolders(TRegObject& settings, TdmOrvane* catalogue)
{
    databackup::DataFolders data = databackup::ProgramDataFolders(
        settings.GetDataSourceName(), settings.GetDataSourceName97());
    // A null or closed catalogue leaves both fields at their defaults.
    if (catalogue && catalogue->isOpen()) {
        data.openCatalogue = catalogue->filePath();
        data.serverNote = catalogue->ServerBackupNote();
    }
    return data;
}

} // namespace

void RunDataBackup(QWidget* parent, MainServices& services, TRegObject& settings,
                   TdmOrvane* catalogue, CatalogueDialogs* dialogs)
{
    // Declared before the form, which keeps a reference to the boxes, so it outlives the form.
    CatalogueDialogs plain;
    CatalogueDialogs& boxes = dialogs ? *dialogs : plain;
    TfrmDataBackup form(dataFolders(settings, catalogue), services, boxes, parent);
    boxes.RunModal(&form);
}

void RunDataRestore(QWidget* parent, MainServices& services, TRegObject& settings,
                    TdmOrvane* catalogue, CatalogueDialogs* dialogs)
{
    CatalogueDialogs plain;
    CatalogueDialogs& boxes = dialogs ? *dialogs : plain;
    databackup::CatalogueHooks hooks;
    if (catalogue) {
        hooks.close = [catalogue] { catalogue->Close(); };
        hooks.reopen = [catalogue, parent] {
            const SqlStatus s = catalogue->Reopen();
            // The windows over the catalogue show what it holds now.
            if (parent) {
                // findChildren does not return parent itself, hence the separate cast below.
                QList<TfrmZUZavuzuzi*> explorers = parent->findChildren<TfrmZUZavuzuzi*>();
                if (auto* own = qobject_cast<TfrmZUZavuzuzi*>(parent))
                    explorers.prepend(own);
                for (TfrmZUZavuzuzi* explorer : explorers)
                    explorer->actRefreshExecute();
            }
            // The explorers are refreshed even when reopening failed; the failure's message
            // travels back in the Result.
            return s ? Result() : Result::failure(s.message);
        };
    }
    TfrmDataRestore form(dataFolders(settings, catalogue), std::move(hooks), services, boxes,
                         parent);
    boxes.RunModal(&form);
}
