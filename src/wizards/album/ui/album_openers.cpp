/*
 * Opens the two album wizards as modal dialogs over the files of an explorer request. Both openers
 * build the write options from the settings, pass the files in, run the dialog and then reload the
 * request's rows.
 */
#include "wizards/album/ui/album_openers.h"

#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "explorer/ui/mp3_list_view.h"
#include "wizards/album/ui/frm_cddb_wizard.h"
#include "wizards/album/ui/frm_easy_tag_wizard.h"

namespace {

TagWriteOptions WriteOptions(const TRegObject& settings)
{
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    return write;
}

void ReloadRows(ExplorerToolRequest& request)
{
    // A request may come without a list view; then there is nothing to refresh.
    if (request.listView)
        for (int row : request.rows)
            request.listView->ReloadItem(row);
}

} // namespace

void OpenEasyTagWizard(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmEasyTagWizard wizard(*request.services, settings, WriteOptions(settings), request.parent);
    for (const QString& file : request.files)
        wizard.AddFile(file);
    wizard.Prepare();
    wizard.exec();
    // exec returns when the dialog closes, and its result is not looked at, so the rows are
    // reloaded after a cancel too.
    ReloadRows(request);
}

void OpenCDDBWizard(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmCDDBWizard wizard(*request.services, settings, WriteOptions(settings), request.parent);
    wizard.Prepare();
    // A file without a matching row gets -1: with 3 files and 2 rows, the third does.
    for (int i = 0; i < request.files.size(); ++i)
        wizard.AddFile(request.files[i], i < request.rows.size() ? request.rows[i] : -1);
    wizard.exec();
    ReloadRows(request);
}
