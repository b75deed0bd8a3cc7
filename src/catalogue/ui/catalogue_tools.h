#pragma once

#include <QImage>
#include <QList>
#include <QStringList>

#include <functional>

class MainServices;
class QWidget;
class TdmOrvane;

// What a tool opened from a catalogue window receives: the selected records with their files and
// alias names (list making), or the selected tree node (pictures and properties).
struct CatalogueToolRequest
{
    QWidget* parent = nullptr;
    MainServices* services = nullptr;
    TdmOrvane* catalogue = nullptr;
    QList<qint64> recordIds;
    QStringList files;
    QStringList aliasNames;
    int nodePicture = 0; // the tree node's picture number (its kind)
    int nodeId = -1;
    QString nodeText;
    // Set by a tool that changed the catalogue: the window refreshes its views.
    bool changed = false;
    // Set by a tool that renamed the node.
    QString newNodeText;
};

using CatalogueTool = std::function<void(CatalogueToolRequest&)>;

// The tools the Database Explorer opens that other parts of the program provide. A command whose
// tool is not given stays disabled.
struct CatalogueTools
{
    CatalogueTool makeList;
    CatalogueTool attachPicture;
    CatalogueTool showPicture;
    CatalogueTool extractPicture;
    CatalogueTool deletePicture;
    CatalogueTool properties;
    // Shows a folder's picture in the picture panel: sets the image and its description.
    std::function<bool(TdmOrvane& catalogue, int folderId, QImage& picture, QString& text)>
        folderPicture;
};
