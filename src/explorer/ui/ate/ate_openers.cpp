/*
 * Adds the request's files before BeginEditing, which counts them and loads the first, then blocks
 * until closed.
 */
#include "explorer/ui/ate/ate_openers.h"

#include "explorer/ui/ate/frm_ate.h"

void OpenAdvancedTagEditor(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmATE editor(*request.services, settings, request.parent);
    for (const QString& file : request.files)
        editor.AddFile(file);
    editor.BeginEditing();
    editor.exec();
}
