#include "app/ui/explorer_tool_set.h"

#include "tools/ui/batch_tool_openers.h"

ExplorerTools MakeExplorerTools(TRegObject& settings)
{
    (void)settings;
    ExplorerTools tools;
    tools.mpegChecker = OpenMpegChecker;
    return tools;
}
