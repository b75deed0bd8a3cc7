#pragma once

#include "base/batch/result.h"
#include "tags/mp3/mp3_object.h"
#include "tools/folder_organizer.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class MainServices;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMP3ListView;

// "Orvane - Folder Organizer": a chain of up to six tag fields as folder levels below a
// destination; "Ok" copies or moves the files into the folders their tags name, and the rows of
// moved files take their new folder.
class TfrmFolderOrganizer : public QDialog
{
    Q_OBJECT
public:
    TfrmFolderOrganizer(MainServices& services, TMP3Options mp3, IllegalCharOptions illegal,
                        QWidget* parent = nullptr);

    // Keeps the list view and empties the file list and the chain.
    void Prepare(TMP3ListView* listView);
    void AddFile(const QString& fileName, int rowIndex);

    void btnAddFieldClick();
    void btnRemoveFieldClick();
    void btnBrowseClick();
    void btnOkClick();

    QStringList Chain() const;
    bool OkEnabled() const;
    bool RemoveEnabled() const;
    void SetMethod(FolderOrganizerOptions::Method method);
    void SetUndefinedName(const QString& name);
    const std::vector<FileResult>& Results() const { return m_results; }

    // How the window asks and tells; tests replace them. An empty optional is Cancel.
    std::function<std::optional<QString>()> askField;
    std::function<QString()> askFolder;
    std::function<void(const QString& message)> showError;

private:
    void updateButtons();

    MainServices& m_services;
    TMP3Options m_mp3;
    IllegalCharOptions m_illegal;
    TMP3ListView* m_list = nullptr;
    QStringList m_files;
    QList<int> m_rows;
    std::vector<FileResult> m_results;
    QTreeWidget* m_tree;
    QTreeWidgetItem* m_current;
    QRadioButton* m_copy;
    QRadioButton* m_move;
    QLineEdit* m_undefined;
    QLineEdit* m_destination;
    QPushButton* m_remove;
    QPushButton* m_ok;
};
