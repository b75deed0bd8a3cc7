/*
 * Fills the table of catalogue tools; the list-making slot keeps a reference to the settings,
 * which must outlive it.
 */
#include "app/ui/catalogue_tool_set.h"

#include "catalogue/ui/catalogue_node_tools.h"
#include "listmaking/ui/make_list_opener.h"

CatalogueTools MakeCatalogueTools(TRegObject& settings)
{
    CatalogueTools tools;
    tools.makeList = [&settings](CatalogueToolRequest& r) { OpenRecordListWizard(r, settings); };
    AddCatalogueNodeTools(tools, settings);
    return tools;
}
