#pragma once

#include "explorer/ui/explorer_tools.h"

class TRegObject;

// The tools and wizards a file list window offers: every tool slot that has been built is
// filled here, the one place where a new tool is wired in.
ExplorerTools MakeExplorerTools(TRegObject& settings);
