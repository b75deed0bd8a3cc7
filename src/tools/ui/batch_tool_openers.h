#pragma once

#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The batch tools as the file list window opens them: each creates its window over the
// request's files, shows it modally and updates the list where the tool changes rows.
void OpenMpegChecker(ExplorerToolRequest& request);
void OpenMatchToTime(ExplorerToolRequest& request, const TRegObject& settings);
void OpenTagWipeWizard(ExplorerToolRequest& request, const TRegObject& settings);
// The sync tool reloads the rows of the files it changed.
void OpenTagSyncTool(ExplorerToolRequest& request, const TRegObject& settings);
void OpenFolderOrganizer(ExplorerToolRequest& request, const TRegObject& settings);
