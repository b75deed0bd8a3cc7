#pragma once

#include "catalogue/record_file_path.h"
#include "catalogue/sql_status.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/catalogue_tools.h"

#include <QList>
#include <memory>

class MainServices;
class TMP3ListView;
class TRegObject;
class TdmOrvane;
class QWidget;

// The commands on the selected records of a catalogue list, shared by the Database Explorer and
// the search result window: play, send to the player, save a playlist, favourites, the record
// editor, deletion, list making and the selections.
class CatalogueRecordCommands
{
public:
    CatalogueRecordCommands(QWidget* owner, MainServices& services, TRegObject& settings,
                            TdmOrvane& catalogue, TMP3ListView* list,
                            std::unique_ptr<CatalogueDialogs>& dialogs,
                            const CatalogueTools& tools);

    // The selected rows in list order, and their record ids.
    QList<int> SelectedRows() const;
    QList<qint64> SelectedIds() const;
    // The row with the keyboard focus, else the first selected one; -1 without either.
    int FocusedRow() const;

    // The record's file on disk; an error box when the record cannot be resolved.
    RecordLocation Locate(qint64 recordId);

    // Plays the focused row's file, finding it on the removable media of the settings when it is
    // not where it was scanned. True when a file was handed to the player.
    bool Play();
    void SendToPlayer();
    void SavePlaylist();
    // False when nothing was added (no selection, or the catalogue refused).
    bool AddToFavorites();
    // Opens the record editor on the selected rows; true when it saved, after the rows were read
    // again.
    bool EditRecords();
    // Asks, deletes the selected records (or only their favourite links) and removes their rows.
    // True when rows were removed.
    bool DeleteRecords(bool favoritesOnly);
    void MakeList();

    TdmOrvane& Catalogue() const { return m_catalogue; }

    // Shows a failed catalogue operation, naming the catalogue file.
    void ShowFailure(const SqlStatus& status);

private:
    void removeRows(const QList<int>& rows);

    QWidget* m_owner;
    MainServices& m_services;
    TRegObject& m_settings;
    TdmOrvane& m_catalogue;
    TMP3ListView* m_list;
    std::unique_ptr<CatalogueDialogs>& m_dialogs;
    const CatalogueTools& m_tools;
};

// The text of a failed catalogue operation: the engine's message, with the catalogue file named
// when the message does not name it.
QString CatalogueFailureText(const TdmOrvane& catalogue, const QString& message);
