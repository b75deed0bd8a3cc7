/*
 * Binds the tool slots of a file list window to the functions that open the tools and wizards.
 * Building the set opens nothing: a slot runs when it is called with a request, and then passes
 * that request on to its opener, in nearly every case together with the settings.
 */
#include "app/ui/explorer_tool_set.h"

#include "explorer/ui/ate/ate_openers.h"
#include "listmaking/ui/make_list_opener.h"
#include "tools/ui/batch_tool_openers.h"
#include "tools/ui/frm_fix_encoding.h"
#include "wizards/album/ui/album_openers.h"
#include "wizards/naming/ui/naming_openers.h"

ExplorerTools MakeExplorerTools(TRegObject& settings)
{
    ExplorerTools tools;
    // The lambdas capture the settings by reference, so the settings object must outlive the
    // returned set and its copies.
    tools.advancedTagEditor = [&settings](ExplorerToolRequest& r) {
        OpenAdvancedTagEditor(r, settings);
    };
    tools.l3Tagger = [&settings](ExplorerToolRequest& r) { OpenLyrics3Editor(r, settings); };
    tools.matchToTime = [&settings](ExplorerToolRequest& r) { OpenMatchToTime(r, settings); };
    // This opener needs no settings, so the function itself fills the slot.
    tools.mpegChecker = OpenMpegChecker;
    tools.tagWipeWizard = [&settings](ExplorerToolRequest& r) { OpenTagWipeWizard(r, settings); };
    tools.tagSync = [&settings](ExplorerToolRequest& r) { OpenTagSyncTool(r, settings); };
    tools.fixEncoding = [&settings](ExplorerToolRequest& r) { OpenFixEncoding(r, settings); };
    tools.folderOrganizer = [&settings](ExplorerToolRequest& r) {
        OpenFolderOrganizer(r, settings);
    };
    tools.makeListWizard = [&settings](ExplorerToolRequest& r) { OpenMakeListWizard(r, settings); };
    tools.renameWizard = [&settings](ExplorerToolRequest& r) { OpenRenameWizard(r, settings); };
    tools.filenameToTagWizard = [&settings](ExplorerToolRequest& r) {
        OpenFilenameToTagWizard(r, settings);
    };
    tools.easyTagWizard = [&settings](ExplorerToolRequest& r) { OpenEasyTagWizard(r, settings); };
    tools.cddbWizard = [&settings](ExplorerToolRequest& r) { OpenCDDBWizard(r, settings); };
    return tools;
}
