#include "tools/ui/batch_tool_openers.h"

#include "tools/ui/frm_mpeg_checker.h"

void OpenMpegChecker(ExplorerToolRequest& request)
{
    TfrmMPEGChecker window(*request.services, request.parent);
    for (const QString& file : request.files)
        window.AddFile(file);
    window.exec();
}
