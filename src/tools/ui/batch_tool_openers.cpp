/*
 * Each opener builds its dialog on the stack, hands it the request's files or list view and blocks
 * in exec() until the user closes it. Options are read from the settings while the dialog is being
 * built, so each opening starts from the stored values of that moment.
 */
#include "tools/ui/batch_tool_openers.h"

#include "base/settings/mp3_options.h"
#include "tools/ui/frm_folder_organizer.h"
#include "tools/ui/frm_match_to_time.h"
#include "tools/ui/frm_mpeg_checker.h"
#include "tools/ui/frm_tag_sync_tool.h"
#include "tools/ui/frm_tag_wipe_wizard.h"
#include "explorer/ui/mp3_list_view.h"

void OpenMpegChecker(ExplorerToolRequest& request)
{
    TfrmMPEGChecker window(*request.services, request.parent);
    for (const QString& file : request.files)
        window.AddFile(file);
    window.exec();
}

void OpenMatchToTime(ExplorerToolRequest& request, const TRegObject& settings)
{
    TmatchtoTimeForm window(*request.services, ReadMP3Options(settings), request.parent);
    window.SetListView(request.listView);
    window.exec();
}

namespace {

// Shared by the two tools here that write tags, so both get the same MP3 and commit options.
TagWriteOptions writeOptions(const TRegObject& settings)
{
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    return write;
}

} // namespace

void OpenTagWipeWizard(ExplorerToolRequest& request, const TRegObject& settings)
{
    TfrmTagWipeWizard wizard(*request.services, writeOptions(settings), request.parent);
    for (const QString& file : request.files)
        wizard.AddFile(file);
    wizard.Prepare();
    wizard.exec();
}

void OpenTagSyncTool(ExplorerToolRequest& request, const TRegObject& settings)
{
    TfrmTagSyncTool window(*request.services, writeOptions(settings), request.parent);
    for (const QString& file : request.files)
        window.AddFile(file);
    // After a cancel, or without a list view, there are no rows to refresh.
    if (window.exec() != QDialog::Accepted || !request.listView)
        return;
    // The rows show the tags just written.
    for (int row : request.rows)
        request.listView->ReloadItem(row);
}

void OpenFolderOrganizer(ExplorerToolRequest& request, const TRegObject& settings)
{
    TfrmFolderOrganizer window(*request.services, ReadMP3Options(settings),
                               ReadIllegalCharOptions(settings), request.parent);
    // Prepare() empties the organizer's file list, so it has to run before the AddFile() loop.
    window.Prepare(request.listView);
    // Files and rows are paired by index. With three files and two rows the third file gets -1,
    // which the organizer takes as "no row to update".
    for (int i = 0; i < request.files.size(); ++i)
        window.AddFile(request.files[i], i < request.rows.size() ? request.rows[i] : -1);
    window.exec();
}
