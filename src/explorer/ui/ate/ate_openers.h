#pragma once

#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The advanced tag editor as the file list window opens it: over the request's files, modal.
void OpenAdvancedTagEditor(ExplorerToolRequest& request, TRegObject& settings);
// The Lyrics3 tag editor over the request's files.
void OpenLyrics3Editor(ExplorerToolRequest& request, TRegObject& settings);
