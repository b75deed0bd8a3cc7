#pragma once

#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The rename wizard over the selected files; the rows of the list follow their renamed files.
void OpenRenameWizard(ExplorerToolRequest& request, TRegObject& settings);
// The filename-to-tag wizard over the selected files; afterwards the rows show the new tags.
void OpenFilenameToTagWizard(ExplorerToolRequest& request, TRegObject& settings);
