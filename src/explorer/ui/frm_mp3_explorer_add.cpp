// Filling the file list window: Add Files, Add Directories, dropped files, playlists and
// Refresh View.
#include "explorer/ui/frm_mp3_explorer.h"

#include "base/files/folder_services.h"
#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "base/ui/main_services.h"
#include "explorer/explorer_files.h"
#include "explorer/list_read_ahead.h"
#include "base/ui/batch_progress_window.h"
#include "explorer/ui/mp3_list_view.h"
#include "player/playlists/playlist_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

constexpr int kCopyAnimation = 4;
constexpr int kNoAnimation = 0;

// Lists a folder's files on a worker thread while the windows go on painting: a large tree
// takes longer than a user should look at a frozen window.
QStringList scanWhilePainting(const std::function<void(QStringList&)>& scan,
                              const std::function<void()>& tick)
{
    // Until the join below, this list belongs to the worker alone; the calling thread reads it
    // only afterwards, so it needs no lock.
    QStringList files;
    std::atomic_bool done{false};
    // The worker holds references to locals of this call, so the call must not return before the
    // join. The scan runs outside the GUI thread and therefore must not touch widgets; anything
    // that does belongs in tick, which runs on the calling thread.
    std::thread worker([&] {
        scan(files);
        done = true;
    });
    QElapsedTimer sinceTick;
    sinceTick.start();
    while (!done) {
        // Painting and timers go on, but clicks and keys are held back, so no second command can
        // start from the keyboard or mouse in the middle of a scan.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        // processEvents returns as soon as nothing is waiting, so without this pause the loop
        // would keep a processor core busy.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Ticks are spaced by elapsed time rather than by loop turns, which vary in length: at
        // most about 25 a second.
        if (sinceTick.elapsed() >= 40) {
            tick();
            sinceTick.restart();
        }
    }
    // The flag only says that the scan has ended. The thread must still be joined, because
    // destroying a joinable std::thread ends the program.
    worker.join();
    return files;
}

} // namespace

// A negative tagMask takes the read-ahead path; zero or more adds the files one at a time with
// that mask. Either way a Stop keeps the rows added so far, and the closing steps still run, so a
// stopped batch is sorted and its decode errors are shown too.
void TfrmMP3Explorer::AddFilesWithProgress(const QStringList& files, const QString& command,
                                           int tagMask)
{
    BatchProgressWindow batch(m_services, mp3listviewMPE, command, kCopyAnimation,
                        int(files.size()));
    // Events are handled while the batch steps, so dragging rows out is switched off until the
    // list has stopped growing.
    mp3listviewMPE->setDragEnabled(false);
    if (tagMask < 0) {
        addReadAhead(files, batch);
    } else {
        const int total = int(files.size());
        for (int i = 0; i < total; ++i) {
            // An empty name adds no row but still counts as a step, so the progress reaches its
            // total.
            if (!files[i].isEmpty())
                mp3listviewMPE->AddFileWithTagMask(files[i], tagMask);
            if (!batch.Step(i + 1, total))
                break;
        }
    }
    mp3listviewMPE->setDragEnabled(true);
    mp3listviewMPE->ListModel()->Resort();
    mp3listviewMPE->ShowDecodeErrors();
}

void TfrmMP3Explorer::addReadAhead(const QStringList& files, BatchProgressWindow& batch)
{
    // Files are read ahead on a worker while the rows are added here in groups: one insertion
    // of rows costs the view about as much as one row. The groups grow from one file, so that
    // a Stop soon after the start is seen at once; a Stop inside a group takes its later rows
    // away again, so the rows are exactly the files stepped through.
    const auto readAhead = mp3listviewMPE->ReadAhead(files);
    const int total = int(files.size());
    int group = 1;
    // The step uses the old group size before doubling it. Ten files go in groups of 1, 2, 4 and
    // then 3, the last one cut short by the total; long lists settle at 64 per group.
    for (int i = 0; i < total; i += group, group = std::min(group * 2, 64)) {
        const int end = std::min(total, i + group);
        QStringList names;
        std::vector<ListFileRead> reads;
        for (int k = i; k < end; ++k) {
            // One read is taken for each name, even an empty one, because the reads are matched to
            // the files by order alone. Skipping a call here would pair each later file with the
            // wrong read.
            ListFileRead read = readAhead->Next();
            if (!files[k].isEmpty()) {
                names.append(files[k]);
                reads.push_back(std::move(read));
            }
        }
        // Taken before the insertion, as the base from which the loop below works out how many
        // rows belong to the files stepped through.
        const int firstRow = mp3listviewMPE->RowCount();
        mp3listviewMPE->AddReads(names, reads);
        // The reads are given up here, after the rows were made from them; the next group starts
        // with a new vector.
        readAhead->Recycle(std::move(reads));
        int rows = firstRow;
        for (int k = i; k < end; ++k) {
            rows += files[k].isEmpty() ? 0 : 1;
            if (!batch.Step(k + 1, total)) {
                // Rows are taken from the end, so the ones that stay keep their numbers. With 10
                // rows before a group of four and a Stop at its second file, rows is 12, and rows
                // 13 and 12 are removed.
                while (mp3listviewMPE->RowCount() > rows)
                    mp3listviewMPE->ListModel()->RemoveRow(mp3listviewMPE->RowCount() - 1);
                return;
            }
        }
    }
}

void TfrmMP3Explorer::actAddFilesExecute()
{
    const QStringList files = m_dialogs->OpenFiles(
        this, "Select the MP3 files you would like to add", lastDirectory(),
        "MP3 Files (*.mp3)|*.mp3|MPx Audio Files (*.mp2, *.mp3, *.mp4)|*.mp2;*.mp3;*.mp4|All "
        "Files (*.*)|*");
    if (files.isEmpty())
        return;
    AddFilesWithProgress(files, "Adding files...");
    setLastDirectory(AddTrailingBackslash(QFileInfo(files.first()).path()));
    UpdateState();
}

// Without the advanced setting this asks for a folder only and scans it recursively with the
// general audio mask. With it, a dialog offers root folder, mask, tag mode, types and recursion,
// starting from the stored values.
void TfrmMP3Explorer::actAddDirExecute()
{
    if (!m_settings.GetAddDirAdvanced()) {
        const QString folder = m_dialogs->ChooseFolder(
            this, "Select a directory to add files recursively from", lastDirectory());
        if (folder.isEmpty())
            return;
        const QString mask = m_services.GetAudioFileMask();
        // The progress window is up while the folders are listed, its animation running.
        BatchProgressWindow listing(m_services, mp3listviewMPE, "Adding directories...",
                                    kCopyAnimation);
        // The lambda may refer to folder and mask because scanWhilePainting joins its worker
        // before it returns. The listing window stays alive until this method ends, so the batch
        // opened by AddFilesWithProgress runs inside it.
        const QStringList files = scanWhilePainting(
            [&](QStringList& found) { ScanFolderRecursive(folder, mask, found); },
            [this] { m_services.AnimateProgress(); });
        AddFilesWithProgress(files, QString()); // the command is shown already
        setLastDirectory(AddTrailingBackslash(folder));
        UpdateState();
        return;
    }
    DirAddOptions options;
    options.rootFolder = AddTrailingBackslash(lastDirectory());
    options.mask = m_settings.GetAddDirMask();
    options.ignoreTags = m_settings.GetAddDirTagMode();
    options.types = m_settings.GetAddDirTypes();
    options.recursive = m_settings.GetAddDirRecursive();
    // Cancelling leaves before the setters below, so the stored options stay as they were.
    if (!m_dialogs->RunDirAdd(this, options))
        return;
    m_settings.SetAddDirRecursive(options.recursive);
    m_settings.SetAddDirTagMode(options.ignoreTags);
    m_settings.SetLastDirectory(AddTrailingBackslash(options.rootFolder));
    m_settings.SetAddDirMask(options.mask);
    m_settings.SetAddDirTypes(options.types);
    m_lastMask = options.mask;

    // The progress window is up while the folders are listed, its animation running.
    BatchProgressWindow listing(m_services, mp3listviewMPE, "Adding directories...",
                                kCopyAnimation);
    m_fileList = scanWhilePainting(
        [&options](QStringList& found) {
            if (options.recursive)
                ScanFolderRecursive(options.rootFolder, options.mask, found);
            else
                ListFolderMatching(options.rootFolder, options.mask, found);
        },
        [this] { m_services.AnimateProgress(); });
    // Ignoring tags passes -1 and so selects the read-ahead path. Otherwise the types serve as the
    // tag mask, and a mask of 0 still goes the one-by-one way.
    AddFilesWithProgress(m_fileList, QString(), // the command is shown already
                         options.ignoreTags ? -1 : options.types);
    m_fileList.clear();
    UpdateState();
}

// Neither shows progress nor sorts; DropPaths, which calls this for each dropped folder, does both
// around it.
void TfrmMP3Explorer::AddFolderFiles(const QString& folder, const QString& mask)
{
    QStringList files;
    ScanFolderRecursive(folder, mask, files);
    for (const QString& file : files)
        mp3listviewMPE->AddFile(file);
}

void TfrmMP3Explorer::LoadPlaylistInto(const QString& fileName)
{
    // The list takes the playlist's name only if it is empty at this point; a playlist appended to
    // other rows leaves the name alone.
    if (mp3listviewMPE->RowCount() == 0)
        m_playlistName = QFileInfo(fileName).fileName();
    QStringList files, missing;
    const PlaylistStatus status = ReadExistingPlaylistFiles(fileName, files, &missing);
    if (!status.ok) {
        informMessage(status.error);
        return;
    }
    // Missing entries are reported but do not stop the load. With 12 missing and 28 found, the
    // text says 12 of 40, names the first ten and ends with dots.
    if (!missing.isEmpty())
        informMessage(QString("%1 of the playlist's %2 entries were skipped because their files "
                              "do not exist:\n\n%3")
                          .arg(missing.size())
                          .arg(missing.size() + files.size())
                          .arg(QStringList(missing.mid(0, 10)).join("\n") +
                               (missing.size() > 10 ? "\n..." : "")));
    if (m_services.ProgressExists()) {
        // Part of a larger batch (dropped files): that batch shows the progress.
        for (const QString& file : files)
            mp3listviewMPE->AddFile(file);
        return;
    }
    BatchProgressWindow batch(m_services, mp3listviewMPE, "Loading playlist...", kCopyAnimation,
                        int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        mp3listviewMPE->AddFile(files[i]);
        if (!batch.Step(i + 1, int(files.size())))
            break;
    }
}

void TfrmMP3Explorer::DropPaths(const QStringList& paths)
{
    // A count made beforehand, so that dropping only folders without matching files opens no
    // progress window. A single file counts whatever its extension.
    int count = 0;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            ::CountAudioFiles(AddTrailingBackslash(path), m_services.GetAudioFileMask(), count);
        else
            ++count;
    }
    if (count == 0)
        return;
    {
        BatchProgressWindow batch(m_services, mp3listviewMPE, "Adding files...", kNoAnimation,
                            int(paths.size()) - 1);
        // Progress moves by dropped path, not by file: a folder with hundreds of files is one
        // step, and a Stop takes effect only between paths.
        for (int i = 0; i < paths.size(); ++i) {
            const QFileInfo info(paths[i]);
            // Upper case makes the comparison ignore how the extension is written. A file dropped
            // by itself with any other extension is passed over, while files inside a folder are
            // chosen by the audio mask.
            const QString extension = info.suffix().toUpper();
            if (info.isDir())
                AddFolderFiles(AddTrailingBackslash(paths[i]), m_services.GetAudioFileMask());
            else if (extension == "MP3")
                mp3listviewMPE->AddFile(paths[i]);
            else if (extension == "M3U" || extension == "PLS")
                LoadPlaylistInto(paths[i]);
            if (!batch.Step(i + 1, int(paths.size())))
                break;
        }
        mp3listviewMPE->ListModel()->Resort();
    }
    UpdateState();
}

// Leaves its outcome in m_playlistSaved, which closeEvent reads to decide whether the window may
// close; a cancelled dialog counts as not saved.
void TfrmMP3Explorer::actSavePlaylistExecute()
{
    const QString fileName = m_dialogs->SaveFile(
        this, "Save playlist", lastDirectory(),
        "M3U Playlists (*.m3u)|*.m3u|All Playlist Files (*.m3u; *.pls)|*.pls;*.m3u");
    if (fileName.isEmpty()) {
        m_playlistSaved = false;
        return;
    }
    // A name typed without an extension gets the first filter's, as file dialogs do.
    const QString target = QFileInfo(fileName).suffix().isEmpty() ? fileName + ".m3u" : fileName;
    const PlaylistStatus status = SavePlaylist(target, ListedFiles());
    m_playlistSaved = status.ok;
    if (!status.ok)
        informMessage(status.error);
}

void TfrmMP3Explorer::actLoadPlaylistExecute()
{
    const QString fileName = m_dialogs->OpenFile(
        this, "Select a playlist", lastDirectory(),
        "PLS Playlists (*.pls)|*.pls|All Playlist Files (*.m3u; *.pls)|*.pls;*.m3u");
    if (fileName.isEmpty())
        return;
    // The question comes up only if there are rows to lose. Only No clears them; otherwise the
    // playlist is appended.
    if (mp3listviewMPE->RowCount() > 0 &&
        m_dialogs->Ask(this,
                       "Would you like to append the playlist to the VI3 Dadevuza?\r\n\r\nIf you "
                       "select YES then all files in the playlist\r\nwill be appended to the VI3 "
                       "Dadevuza's items list.\r\n\r\nIf you select NO then the VI3 Dadevuza's "
                       "items list\r\nfirst will be cleared, and then the playlists files\r\nbe "
                       "loaded to it.",
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::No) {
        m_suppressSelection = true;
        mp3listviewMPE->ClearItems();
        m_suppressSelection = false;
    }
    BeginAddingFiles();
    LoadPlaylistInto(fileName);
    EndAddingFiles();
}

void TfrmMP3Explorer::actRefreshViewExecute()
{
    // The folders are derived from the rows, so they must be collected before the list is cleared.
    // Whole folders are listed again, so files that were not in the list before can appear.
    QStringList folders = RowFolders();
    folders.sort();
    m_suppressSelection = true;
    mp3listviewMPE->ClearItems();
    {
        BatchProgressWindow batch(m_services, mp3listviewMPE, "Processing directories", kNoAnimation,
                            int(folders.size()));
        for (int i = 0; i < folders.size(); ++i) {
            QStringList files;
            ::ListFolderEntries(files, folders[i]);
            for (const QString& name : files) {
                const QString file = AddTrailingBackslash(folders[i]) + QFileInfo(name).fileName();
                // Folder entries can include subfolders, which must not become rows.
                if (QFileInfo(file).isFile())
                    mp3listviewMPE->AddFile(file);
            }
            // The list was emptied first, so after a Stop it holds only the folders processed by
            // then.
            if (!batch.Step(i + 1, int(folders.size())))
                break;
        }
        mp3listviewMPE->ListModel()->Resort();
    }
    // Must be reset before SelectionChanged is called, which otherwise returns at once and leaves
    // the status and actions stale.
    m_suppressSelection = false;
    UpdateState();
    SelectionChanged();
}

void TfrmMP3Explorer::actReloadFilesExecute()
{
    for (int row : mp3listviewMPE->SelectedRows())
        mp3listviewMPE->ReloadItem(row);
}
