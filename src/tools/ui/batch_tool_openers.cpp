#include "tools/ui/batch_tool_openers.h"

#include "base/settings/mp3_options.h"
#include "tools/ui/frm_match_to_time.h"
#include "tools/ui/frm_mpeg_checker.h"
#include "tools/ui/frm_tag_wipe_wizard.h"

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
