/*
 * Runs each naming wizard modally over the files of a tool request. The wizard is a local object:
 * it is filled with files, prepared, executed and destroyed within the call.
 */
#include "wizards/naming/ui/naming_openers.h"

#include "explorer/ui/frm_simple_tag_edit.h"
#include "explorer/ui/mp3_list_view.h"
#include "wizards/naming/ui/frm_filename_to_tag.h"
#include "wizards/naming/ui/frm_rename_wizard.h"

void OpenRenameWizard(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmRenameWizard wizard(*request.services, settings, request.parent);
    // Rows are matched to files by position. With three files and the rows 4 and 7, the third file
    // gets -1.
    for (int i = 0; i < request.files.size(); ++i)
        wizard.AddFile(request.files[i], i < request.rows.size() ? request.rows[i] : -1);
    wizard.SetListView(request.listView);
    wizard.Prepare();
    wizard.exec();
}

void OpenFilenameToTagWizard(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmFilenameToTag wizard(*request.services, settings, request.parent);
    for (int i = 0; i < request.files.size(); ++i)
        wizard.AddFile(request.files[i], i < request.rows.size() ? request.rows[i] : -1);
    MainServices& services = *request.services;
    // The captured references stay valid, since the wizard that holds this function is itself a
    // local here.
    wizard.editCachedTags = [&services, &settings, &wizard](const QString& file) {
        TfrmSimpleTagEdit editor(services, settings, &wizard);
        editor.Prepare();
        editor.OpenFile(file);
        return editor.exec() == QDialog::Accepted;
    };
    wizard.Prepare();
    const bool written = wizard.exec() == QDialog::Accepted;
    // Without an accepted wizard or a list there is nothing to reload.
    if (written && request.listView)
        for (int row : request.rows)
            request.listView->ReloadItem(row);
}
