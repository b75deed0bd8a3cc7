#pragma once

#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The easy tag wizard over the selected files; afterwards the rows show the new tags.
void OpenEasyTagWizard(ExplorerToolRequest& request, TRegObject& settings);
// The CD database wizard over the selected files, one per track in row order.
void OpenCDDBWizard(ExplorerToolRequest& request, TRegObject& settings);
