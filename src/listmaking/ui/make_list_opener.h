#pragma once

#include "catalogue/ui/catalogue_tools.h"
#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The make-list wizard over the selected files of a file list window.
void OpenMakeListWizard(ExplorerToolRequest& request, TRegObject& settings);

// The database make-list wizard over the selected records of a catalogue window.
void OpenRecordListWizard(CatalogueToolRequest& request, TRegObject& settings);
