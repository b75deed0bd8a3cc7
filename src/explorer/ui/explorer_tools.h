#pragma once

#include <QList>
#include <QStringList>

#include <functional>

class MainServices;
class QWidget;
class TMP3ListView;

// What a tool or wizard opened from a file list window receives: the selected files in row
// order with their rows, and the list itself for the tools that update rows.
struct ExplorerToolRequest
{
    QWidget* parent = nullptr;
    MainServices* services = nullptr;
    TMP3ListView* listView = nullptr;
    QStringList files;
    QList<int> rows;
};

using ExplorerTool = std::function<void(ExplorerToolRequest&)>;

// The tools and wizards the file list window can open. A command whose tool is not given stays
// disabled; giving it (where the windows are created) makes it live.
struct ExplorerTools
{
    ExplorerTool advancedTagEditor;
    ExplorerTool l3Tagger;
    ExplorerTool cddbWizard;
    ExplorerTool easyTagWizard;
    ExplorerTool filenameToTagWizard;
    ExplorerTool makeListWizard;
    ExplorerTool renameWizard;
    ExplorerTool tagWipeWizard;
    ExplorerTool folderOrganizer;
    ExplorerTool tagSync;
    ExplorerTool mpegChecker;
    ExplorerTool matchToTime;
    ExplorerTool fixEncoding;
};
