#include "app/ui/explorer_tool_set.h"

ExplorerTools MakeExplorerTools(TRegObject& settings)
{
    (void)settings;
    ExplorerTools tools;
    return tools;
}
