/*
 * Implements the folder picture and properties commands and installs them as callbacks in
 * CatalogueTools. A command takes its node from the CatalogueToolRequest, works on the catalogue
 * through folderpictures or catalogueproperties, and asks or reports through CatalogueDialogs.
 * What it altered goes back in the same request: changed is set after a successful edit, and
 * newNodeText carries a new name for the node. The panel's reader is the exception, as it returns
 * its image and text directly and shows no message.
 */
#include "catalogue/ui/catalogue_node_tools.h"

#include "base/files/folder_services.h"
#include "base/settings/reg_object.h"
#include "catalogue/catalogue_properties.h"
#include "catalogue/catalogue_tree_model.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/folder_pictures.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/frm_attach_picture.h"
#include "catalogue/ui/frm_folder_picture_viewer.h"
#include "catalogue/ui/frm_node_properties.h"

#include <QFile>
#include <QLineEdit>

using NodeKind = CatalogueTreeModel::NodeKind;

namespace {

// Reads the picture of the request's folder; false after showing why when it cannot.
bool readPicture(CatalogueToolRequest& r, CatalogueDialogs& dialogs,
                 folderpictures::FolderPicture& picture)
{
    if (auto s = folderpictures::ReadFolderPicture(r.catalogue->database(), r.nodeId, picture);
        !s) {
        dialogs.ShowError(r.parent, s.message);
        return false;
    }
    return true;
}

// Replaces whatever the file held. Fewer bytes accepted than given counts as a failure just like a
// file that cannot be opened, and the message then carries the file's own error text.
bool writeFile(const QString& path, const QByteArray& bytes, QString& message)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        message = QString("Cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

void attachPicture(CatalogueToolRequest& r, TRegObject& settings, CatalogueDialogs& dialogs)
{
    TfrmAttachPicture form(r.catalogue->database(), r.nodeId, r.nodeText,
                           settings.GetDBEOptimizeImages(), GetTempFolder(settings), dialogs,
                           r.parent);
    QString message;
    // The current picture is loaded before the form is shown, so a read failure ends in a message
    // instead of an empty form.
    if (!form.LoadCurrent(message)) {
        dialogs.ShowError(r.parent, message);
        return;
    }
    const int result = dialogs.RunModal(&form);
    // The optimize choice is kept even when the dialog is cancelled; the request is marked changed
    // on acceptance alone.
    settings.SetDBEOptimizeImages(form.AutoOptimize());
    if (result == QDialog::Accepted)
        r.changed = true;
}

void showPicture(CatalogueToolRequest& r, TRegObject& settings, CatalogueDialogs& dialogs)
{
    folderpictures::FolderPicture picture;
    // A read failure has already been shown by readPicture, whereas a folder with no picture entry
    // ends the command silently.
    if (!readPicture(r, dialogs, picture) || !picture.exists)
        return;
    // The viewer takes a file path, so the stored bytes are first written to the temporary folder.
    // The name is fixed, and each picture written there replaces the one before.
    const QString file = GetTempFolder(settings) + "dbpic.jpg";
    QString message;
    if (!picture.picture.isEmpty() && !writeFile(file, picture.picture, message)) {
        dialogs.ShowError(r.parent, message);
        return;
    }
    TfrmFolderPictureViewer viewer(file, picture.description, r.parent);
    dialogs.RunModal(&viewer);
}

void extractPicture(CatalogueToolRequest& r, CatalogueDialogs& dialogs)
{
    const QString file = dialogs.SaveFile(r.parent, "Extract picture", QString(),
                                          "JPEG Image File (*.jpg);;All files (*)");
    // The target is asked for before the catalogue is read, so cancelling costs no query.
    if (file.isEmpty())
        return;
    folderpictures::FolderPicture picture;
    // Tested before writing, so a folder without picture data does not leave an empty file or
    // truncate an existing one.
    if (!readPicture(r, dialogs, picture) || picture.picture.isEmpty())
        return;
    QString message;
    if (!writeFile(file, picture.picture, message))
        dialogs.ShowError(r.parent, message);
}

void deletePicture(CatalogueToolRequest& r, CatalogueDialogs& dialogs)
{
    if (auto s = folderpictures::DeletePicture(r.catalogue->database(), r.nodeId); !s) {
        dialogs.ShowError(r.parent, s.message);
        return;
    }
    // Reached after a successful deletion only, so a failed one does not report a change to the
    // caller.
    r.changed = true;
}

void showCounts(CatalogueToolRequest& r, CatalogueDialogs& dialogs, const QString& caption,
                const QString& heading, const QStringList& lines)
{
    TfrmNodeProperties form(caption, heading, lines, r.parent);
    form.setObjectName("frmNodeProperties");
    dialogs.RunModal(&form);
}

// Within the switch, return means the command is finished, and break means message holds the
// reason for a failure that is shown after the switch. A new case has to follow this, or it would
// show an error box after succeeding.
void properties(CatalogueToolRequest& r, CatalogueDialogs& dialogs)
{
    QSqlDatabase& db = r.catalogue->database();
    QString message;
    switch (CatalogueTreeModel::KindOf(r.nodePicture)) {
    case NodeKind::Collection: {
        // Create returns null when the form cannot be built and puts the reason in message. The
        // unique_ptr frees the form on each way out, after the modal run has ended.
        std::unique_ptr<TfrmCollectionProperties> form(TfrmCollectionProperties::Create(
            db, r.nodeId, r.nodeText, dialogs, r.parent, message));
        if (!form)
            break;
        // Acceptance with an empty new name counts as no change, so the node keeps its text.
        if (dialogs.RunModal(form.get()) == QDialog::Accepted && !form->NewName().isEmpty()) {
            r.changed = true;
            r.newNodeText = form->NewName();
        }
        return;
    }
    case NodeKind::Alias: {
        std::unique_ptr<TfrmAliasProperties> form(
            TfrmAliasProperties::Create(db, r.nodeId, r.nodeText, dialogs, r.parent, message));
        if (!form)
            break;
        // An accepted dialog is reported as a change only if the form says that something was
        // changed; the node's new text is then read from the name field.
        if (dialogs.RunModal(form.get()) == QDialog::Accepted && form->Changed()) {
            r.changed = true;
            r.newNodeText = form->edtName->text();
        }
        return;
    }
    case NodeKind::Folder: {
        // Folders and favorites have nothing to edit here: their counts are read first and shown
        // as finished lines, and the request stays unchanged.
        catalogueproperties::FolderInfo info;
        if (auto s = catalogueproperties::ReadFolder(db, r.nodeId, info); !s) {
            message = s.message;
            break;
        }
        showCounts(r, dialogs, "Orvane - Folder Properties", "Folder Properties",
                   {QString("Folder contains %1 sub-folders").arg(info.subfolders),
                    QString("Folder contains %1 files").arg(info.files)});
        return;
    }
    case NodeKind::Favorites:
    case NodeKind::EmptyFavorites: {
        int count = 0;
        if (auto s = catalogueproperties::CountFavorites(db, count); !s) {
            message = s.message;
            break;
        }
        showCounts(r, dialogs, "Orvane - Favorites Properties", "Favorites Properties",
                   {QString("Favorites contains %1 files.").arg(count)});
        return;
    }
    // Node kinds without properties end here, before the error box below the switch.
    default:
        return;
    }
    dialogs.ShowError(r.parent, message);
}

} // namespace

void AddCatalogueNodeTools(CatalogueTools& tools, TRegObject& settings,
                           std::shared_ptr<CatalogueDialogs> dialogs)
{
    // Replaced before the lambdas below copy the pointer, so they can dereference it without a
    // test.
    if (!dialogs)
        dialogs = std::make_shared<CatalogueDialogs>();
    // Settings are captured by reference and must outlive the tools; the dialogs are captured as a
    // shared_ptr and stay alive as long as a callback holds them.
    tools.attachPicture = [&settings, dialogs](CatalogueToolRequest& r) {
        attachPicture(r, settings, *dialogs);
    };
    tools.showPicture = [&settings, dialogs](CatalogueToolRequest& r) {
        showPicture(r, settings, *dialogs);
    };
    tools.extractPicture = [dialogs](CatalogueToolRequest& r) { extractPicture(r, *dialogs); };
    tools.deletePicture = [dialogs](CatalogueToolRequest& r) { deletePicture(r, *dialogs); };
    tools.properties = [dialogs](CatalogueToolRequest& r) { properties(r, *dialogs); };
    // Returns false both for a failed read and for a folder without a picture entry, leaving image
    // and text as they were. Bytes that are no valid JPEG give a null image, yet the description
    // is still delivered and the result is true.
    tools.folderPicture = [](TdmOrvane& catalogue, int folderId, QImage& image, QString& text) {
        folderpictures::FolderPicture picture;
        if (!folderpictures::ReadFolderPicture(catalogue.database(), folderId, picture) ||
            !picture.exists)
            return false;
        // An empty picture clears the panel; the description is shown all the same.
        image = picture.picture.isEmpty() ? QImage()
                                          : QImage::fromData(picture.picture, "JPEG");
        text = picture.description;
        return true;
    };
}
