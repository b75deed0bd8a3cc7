/*
 * Carries out the record commands of a catalogue list: play, queue, playlist, favorites, edit,
 * delete and list making. A command starts from the selected rows of the list, turns them into
 * record ids through the list model, and works on the catalogue with those ids. Commands that need
 * the files resolve each id with RecordFilePath, most of them through Locate, which also reports a
 * record that cannot be resolved. After an edit or a deletion the visible rows are brought in line
 * with the catalogue, so the row numbers taken at the start must still be valid then.
 */
#include "catalogue/ui/catalogue_record_commands.h"

#include "base/files/local_file_checks.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/main_services.h"
#include "catalogue/catalogue_edits.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/catalogue_writer.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/removable_media.h"
#include "catalogue/ui/frm_db_edit.h"
#include "explorer/ui/mp3_list_view.h"
#include "player/player_control.h"
#include "player/playlists/playlist_files.h"

#include <QFileInfo>
#include <QItemSelectionModel>

namespace {

constexpr int kVerifyImage = 5;

// Also for names that are not UTF-8, which Qt's file classes do not reach.
bool exists(const QString& file)
{
    return IsRegularFile(file);
}

} // namespace

// Adds the database file to a message that does not mention it yet, and returns the message
// unchanged when there is no file name. The const_cast is there because database() cannot be
// called on a const catalogue; it is used here just to ask for the file.
QString CatalogueFailureText(const TdmOrvane& catalogue, const QString& message)
{
    const QString file = cataloguewriter::DatabaseFile(const_cast<TdmOrvane&>(catalogue).database());
    if (file.isEmpty() || message.contains(file))
        return message;
    return QString("The catalogue %1 could not be used: %2").arg(file, message);
}

// The dialogs are kept as a reference to the owner's unique_ptr, so a replacement made there later
// is used from then on. The pointer must be filled before a command runs.
CatalogueRecordCommands::CatalogueRecordCommands(QWidget* owner, MainServices& services,
                                                 TRegObject& settings, TdmOrvane& catalogue,
                                                 TMP3ListView* list,
                                                 std::unique_ptr<CatalogueDialogs>& dialogs,
                                                 const CatalogueTools& tools)
    : m_owner(owner), m_services(services), m_settings(settings), m_catalogue(catalogue),
      m_list(list), m_dialogs(dialogs), m_tools(tools)
{
}

QList<int> CatalogueRecordCommands::SelectedRows() const
{
    return m_list->SelectedRows();
}

// Ids come in the same order as SelectedRows.
QList<qint64> CatalogueRecordCommands::SelectedIds() const
{
    QList<qint64> ids;
    for (int row : SelectedRows())
        ids.append(m_list->ListModel()->RowId(row));
    return ids;
}

// The current row counts only while it is selected; otherwise the first selected row stands in,
// and -1 means that nothing is selected.
int CatalogueRecordCommands::FocusedRow() const
{
    const QModelIndex current = m_list->selectionModel()->currentIndex();
    if (current.isValid() && m_list->selectionModel()->isRowSelected(current.row()))
        return current.row();
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void CatalogueRecordCommands::ShowFailure(const SqlStatus& status)
{
    m_dialogs->ShowError(m_owner, CatalogueFailureText(m_catalogue, status.message));
}

// Shows the error itself, so callers just test found and skip or stop without a second message.
RecordLocation CatalogueRecordCommands::Locate(qint64 recordId)
{
    RecordLocation where = RecordFilePath(m_catalogue.database(), int(recordId));
    if (!where.found)
        m_dialogs->ShowError(
            m_owner, QString("Record %1 cannot be found in the catalogue.").arg(recordId));
    return where;
}

// Tries the catalogued path, then the same file below both media folders, then asks for the
// medium. True means the file was found and handed to the player, even if the player then reported
// an error, which is shown here.
bool CatalogueRecordCommands::Play()
{
    PlayerControl* player = m_services.Player();
    const int row = FocusedRow();
    if (!player || row < 0)
        return false;
    const RecordLocation where = Locate(m_list->ListModel()->RowId(row));
    if (!where.found)
        return false;
    const QString file = where.filePath;
    auto play = [&](const QString& path) {
        player->PlayFile(path);
        if (!player->LastError().isEmpty())
            m_dialogs->ShowError(m_owner, player->LastError());
        return true;
    };
    if (exists(file))
        return play(file);
    const QString media1 = m_settings.GetRemovableMedia1();
    const QString media2 = m_settings.GetRemovableMedia2();
    const int medium = removablemedia::MediumOf(file, media1, media2);
    // A missing file outside both media folders cannot come back by inserting a medium, so the
    // user is informed and not asked to retry.
    if (medium == 0) {
        m_dialogs->Inform(m_owner, QString("File %1 could not be found.\r\n\r\nA possible reason "
                                           "is that the file either has \r\nbeen moved, or that "
                                           "the file has been deleted.")
                                       .arg(file));
        return false;
    }
    const QString from = medium == 1 ? media1 : media2;
    // For a file catalogued as "/m/a/x.mp3" with media folders "/m/a" and "/m/b", this tries
    // "/m/a/x.mp3" again and then "/m/b/x.mp3". An empty setting gives the original path back.
    for (const QString& folder : {media1, media2}) {
        const QString candidate = removablemedia::OnMedium(file, from, folder);
        if (exists(candidate))
            return play(candidate);
    }
    // Mount points have no drive letters: the medium is named by its folder.
    const QString text =
        QString("File:\r\n%1\r\ncould not be found.\r\n\r\nThe file is placed on removable media "
                "%2 (%3).\r\n\r\nInsert removable media (%4) in drive %5 and try again?")
            .arg(file)
            .arg(medium)
            .arg(from, where.aliasName, from);
    // Each Yes checks the catalogued path once more, and the question returns until the file is
    // there or the answer is something else.
    while (m_dialogs->Ask(m_owner, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes) {
        if (exists(file))
            return play(file);
    }
    return false;
}

void CatalogueRecordCommands::SendToPlayer()
{
    PlayerControl* player = m_services.Player();
    if (!player || FocusedRow() < 0)
        return;
    for (qint64 id : SelectedIds()) {
        const RecordLocation where = Locate(id);
        // A record that cannot be resolved is skipped after its message, but a player error ends
        // the loop, as it may well repeat for each remaining file. Files queued before that stay
        // queued.
        if (!where.found)
            continue;
        player->EnqueueFile(where.filePath);
        if (!player->LastError().isEmpty()) {
            m_dialogs->ShowError(m_owner, player->LastError());
            return;
        }
    }
}

void CatalogueRecordCommands::SavePlaylist()
{
    const QList<qint64> ids = SelectedIds();
    if (ids.isEmpty())
        return;
    const QString fileName = m_dialogs->SaveFile(
        m_owner, "Save playlist", m_settings.GetLastDirectory(),
        "PLS Playlists (*.pls)|*.pls|All Playlist Files (*.m3u; *.pls)|*.pls;*.m3u");
    if (fileName.isEmpty())
        return;
    QStringList files;
    for (qint64 id : ids) {
        const RecordLocation where = Locate(id);
        // Unresolved records are left out of the playlist after their message; the rest is still
        // written in selection order.
        if (where.found)
            files.append(where.filePath);
    }
    // The leading colons pick the free function; without them the name would mean this method.
    const PlaylistStatus status = ::SavePlaylist(fileName, files);
    if (!status.ok)
        m_dialogs->ShowError(m_owner, status.error);
}

bool CatalogueRecordCommands::AddToFavorites()
{
    const QList<qint64> ids = SelectedIds();
    if (ids.isEmpty()) {
        m_dialogs->Inform(m_owner, "No selected records.");
        return false;
    }
    if (auto s = catalogueedits::AddFavorites(m_catalogue.database(), ids); !s) {
        ShowFailure(s);
        return false;
    }
    return true;
}

bool CatalogueRecordCommands::EditRecords()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return false;
    TfrmDBEdit editor(m_services, m_settings, m_catalogue, *m_dialogs, m_owner);
    // All selected records are handed over before BeginEditing, so one editor run covers the whole
    // selection.
    for (int row : rows)
        editor.AddRecord(m_list->ListModel()->RowId(row));
    editor.BeginEditing();
    m_dialogs->RunModal(&editor);
    // What counts is whether the editor saved something, not the dialog's result: a save may have
    // happened before the window was closed.
    if (!editor.Saved())
        return false;
    // All selected rows are read again, including those that may not have been altered.
    for (int row : rows)
        cataloguerecords::RefreshRecordRow(m_catalogue.database(), *m_list->ListModel(), row);
    return true;
}

// Deletes from the back so that the remaining row numbers stay valid, which needs rows in
// ascending order. With rows 2 and 5, deleting 2 first would move the other record to row 4.
void CatalogueRecordCommands::removeRows(const QList<int>& rows)
{
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_list->DeleteItem(*it);
}

bool CatalogueRecordCommands::DeleteRecords(bool favoritesOnly)
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty()) {
        m_dialogs->Inform(m_owner, "No records selected to delete.");
        return false;
    }
    const QString question =
        favoritesOnly
            ? QString("Are you sure that you would like to delete the \r\n%1 records from "
                      "favorites?")
                  .arg(rows.size())
            : QString("Are you sure that you would like to delete the \r\nselected (%1) records?")
                  .arg(rows.size());
    // An answer other than Yes, such as closing the box, leaves everything as it is.
    if (m_dialogs->Warn(m_owner, question, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return false;
    const QList<qint64> ids = SelectedIds();
    const SqlStatus s = favoritesOnly ? catalogueedits::DeleteFavorites(m_catalogue.database(), ids)
                                      : catalogueedits::DeleteRecords(m_catalogue.database(), ids);
    if (!s) {
        ShowFailure(s);
        return false;
    }
    // The rows leave the list after the catalogue has accepted the deletion, so a failure keeps
    // them visible.
    removeRows(rows);
    return true;
}

void CatalogueRecordCommands::MakeList()
{
    if (!m_tools.makeList)
        return;
    const QList<qint64> ids = SelectedIds();
    if (ids.isEmpty())
        return;
    CatalogueToolRequest request;
    request.parent = m_owner;
    request.services = &m_services;
    request.catalogue = &m_catalogue;
    {
        // The enclosing block ends the progress window's life before makeList runs, so it does not
        // stand beside whatever that tool opens.
        BatchProgressWindow progress(m_services, nullptr, "Verifying ID numbers...", 0,
                                     int(ids.size()));
        m_services.ShowProgressImage(kVerifyImage);
        for (int i = 0; i < ids.size(); ++i) {
            m_services.StepProgressText(QString("Record %1 of %2").arg(i + 1).arg(ids.size()));
            // Calls RecordFilePath directly instead of Locate, so an unresolved record is dropped
            // without a message box interrupting the run.
            const RecordLocation where = RecordFilePath(m_catalogue.database(), int(ids[i]));
            if (!where.found)
                continue;
            // The three lists grow together: entry n of recordIds, files and aliasNames describes
            // the same record. With ids 7, 8 and 9 where 8 is unresolved, entry 1 is record 9 in
            // all three.
            request.recordIds.append(ids[i]);
            request.files.append(where.filePath);
            request.aliasNames.append(where.aliasName);
        }
    }
    m_tools.makeList(request);
}
