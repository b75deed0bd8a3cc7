// The file list window: the selection check, adding folders with a tag mask, deleting to the
// trash, copying and moving, renames, playlists, double clicks and closing.
#include "base/settings/reg_object.h"
#include "explorer/ui/frm_custom_delete_dialog.h"
#include "explorer/ui/frm_mp3_explorer.h"
#include "explorer/ui/mp3_list_view.h"
#include "explorer_fixtures.h"
#include "explorer_window_fakes.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace explorerfixtures;

// Drives a real TfrmMP3Explorer with fake services and dialogs on files in a temporary folder. Qt
// Test calls init before and cleanup after each test slot, so every test starts with an empty
// list, fresh settings and empty records.
class FrmMp3ExplorerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedOrvaneHome> home;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TRegObject> settings;
    std::unique_ptr<FakeServices> services;
    // Declared after services and settings because the window is given references to both. Members
    // are destroyed in reverse order, so the window goes first.
    std::unique_ptr<TfrmMP3Explorer> window;
    // Not owned: the window holds the dialogs. The pointer is valid until the next open() or
    // cleanup().
    ScriptedDialogs* dialogs = nullptr;
    QStringList toolFiles;
    int toolRuns = 0;
    QByteArray oldDataHome;

    QString folder() const { return dir->path() + "/"; }

    // Replaces the window and its dialogs. Answers queued and messages recorded earlier are gone
    // afterwards, so a test that needs other tools calls this before it fills any queue.
    void open(ExplorerTools tools = {})
    {
        window = std::make_unique<TfrmMP3Explorer>(*services, *settings, std::move(tools));
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        window->SetDialogs(std::move(scripted));
    }

    TMP3ListView* list() const { return window->mp3listviewMPE; }

    // Writes all files first and then adds them in one group between BeginAddingFiles and
    // EndAddingFiles. The returned full names are in row order when the list was empty before.
    QStringList addFiles(const QStringList& names, const QString& sub = "music/")
    {
        QStringList files;
        for (const QString& name : names)
            files.append(MakeFile(folder() + sub, name, WithID3v2));
        window->BeginAddingFiles();
        for (const QString& file : files)
            window->AddFile(file);
        window->EndAddingFiles();
        return files;
    }

    // Makes exactly these rows the selection. The old one is cleared first, because the Select
    // flag alone would add to it; an empty list of rows leaves nothing selected.
    void select(const QList<int>& rows)
    {
        list()->clearSelection();
        for (int row : rows)
            list()->selectionModel()->select(list()->model()->index(row, 0),
                                             QItemSelectionModel::Select |
                                                 QItemSelectionModel::Rows);
    }

    // All three wizards share one recorder that keeps the files of the latest run and counts the
    // runs. The tag editor and the easy tagger are left unset on purpose, so tests can see their
    // actions stay disabled.
    ExplorerTools recordingTools()
    {
        ExplorerTools tools;
        tools.makeListWizard = [this](ExplorerToolRequest& request) {
            ++toolRuns;
            toolFiles = request.files;
        };
        tools.renameWizard = tools.makeListWizard;
        tools.cddbWizard = tools.makeListWizard;
        return tools;
    }

private slots:
    void init()
    {
        home = std::make_unique<ScopedOrvaneHome>();
        dir = std::make_unique<QTemporaryDir>();
        oldDataHome = qgetenv("XDG_DATA_HOME");
        // Moves the trash into the temporary folder, where the tests look for deleted files under
        // xdg/Trash.
        qputenv("XDG_DATA_HOME", (dir->path() + "/xdg").toUtf8());
        settings = std::make_unique<TRegObject>(home->path() + "test.ini");
        settings->SetReadTags(13);
        settings->SetLastDirectory(folder());
        services = std::make_unique<FakeServices>();
        // Extracted pictures are written here, so they disappear with the temporary folder.
        settings->SetTempFolder(folder());
        toolFiles.clear();
        toolRuns = 0;
        // This window has no tools. Tests of the wizards open another one with recordingTools().
        open();
    }

    void cleanup()
    {
        // The window is closed down while its services, settings and folder still exist.
        window.reset();
        // Null means the variable was not set before the test, so it must be removed and not set
        // to an empty text.
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    }

    void stateFollowsTheRowsAndMissingToolsStayDisabled()
    {
        open(recordingTools());
        const ExplorerActions& a = window->Actions();
        QCOMPARE(window->StatusLabel()->text(), QString("No files loaded"));
        QVERIFY(!a.actCopyFiles->isEnabled());
        QVERIFY(!a.actMakeList->isEnabled());
        QCOMPARE(window->windowTitle(), QString("VI3 Dadevuza"));
        addFiles({"a.mp3", "b.mp3"});
        QCOMPARE(window->StatusLabel()->text(), QString("2 files loaded."));
        QCOMPARE(window->windowTitle(), QString("music - VI3 Dadevuza"));
        QVERIFY(a.actCopyFiles->isEnabled());
        QVERIFY(a.actSavePlaylist->isEnabled());
        QVERIFY(a.actMakeList->isEnabled());
        // Rows alone are not enough: these two commands have no tool behind them and stay disabled
        // with files loaded.
        QVERIFY(!a.actEasyTagger->isEnabled());
        QVERIFY(!a.actAdvancedTagEditor->isEnabled());
        select({1});
        QCOMPARE(window->StatusLabel()->text(), QString("1 of 2 files selected"));
        QCOMPARE(window->StatusBarFile(), folder() + "music/b.mp3");
        QVERIFY(a.actSimpleRename->isEnabled());
        QVERIFY(services->fileSelected);
        // Renaming works on a single file, so a second selected row disables it again.
        select({0, 1});
        QVERIFY(!a.actSimpleRename->isEnabled());
    }

    void frameToolsMenuRunsTheWindowsCommands()
    {
        open(recordingTools());
        QMenu* tools = window->ToolsMenu();
        QStringList captions;
        for (QAction* entry : tools->actions())
            captions.append(entry->text());
        QCOMPARE(captions, (QStringList{"Advanced Tag Editor...", "Easy tagger...",
                                        "Rename wizard...", "Make list wizard...",
                                        "Wipe tags..."}));
        // Entry 3 is "Make list wizard...", which has a tool here and waits only for files.
        QVERIFY(!tools->actions()[3]->isEnabled()); // no rows yet
        const QStringList files = addFiles({"a.mp3"});
        QVERIFY(tools->actions()[3]->isEnabled());
        QVERIFY(!tools->actions()[1]->isEnabled()); // the easy tag wizard is not available
        select({0});
        // Triggered through the menu, the command must reach the same tool with the selected file
        // as it does from the window.
        tools->actions()[3]->trigger();
        QCOMPARE(toolRuns, 1);
        QCOMPARE(toolFiles, files);
    }

    void selectionCheckMessages()
    {
        open(recordingTools());
        const ExplorerActions& a = window->Actions();
        // The action is disabled while the list is empty, and triggering a disabled action does
        // nothing. Enabling it by hand lets the test reach the message behind it.
        a.actMakeList->setEnabled(true);
        a.actMakeList->trigger();
        QCOMPARE(dialogs->asked, QStringList{"No files loaded"});
        QCOMPARE(toolRuns, 0);

        addFiles({"a.mp3", "b.mp3", "c.mp3"});
        // With files loaded but none selected the command offers to take them all. No must neither
        // run the tool nor leave rows selected.
        dialogs->answers = {QMessageBox::No};
        a.actMakeList->trigger();
        QCOMPARE(dialogs->asked.last(), QString("Select ALL 3 items?"));
        QCOMPARE(toolRuns, 0);
        QVERIFY(list()->SelectedRows().isEmpty());

        dialogs->answers = {QMessageBox::Yes};
        a.actMakeList->trigger();
        QCOMPARE(toolRuns, 1);
        // After Yes the tool gets all files in row order.
        QCOMPARE(toolFiles, (QStringList{folder() + "music/a.mp3", folder() + "music/b.mp3",
                                         folder() + "music/c.mp3"}));
    }

    void renameWizardAsksAboutFilesWithoutID3Tags()
    {
        open(recordingTools());
        addFiles({"a.mp3"});
        // The second file has no tags at all, which is what the rename wizard asks about.
        // Answering No ends the command before the tool runs.
        window->AddFile(MakeFile(folder() + "music/", "bare.mp3", NoTags));
        window->EndAddingFiles();
        select({0, 1});
        dialogs->answers = {QMessageBox::No};
        window->Actions().actRenameWizard->trigger();
        QVERIFY(dialogs->asked.last().startsWith("One or more files is missing ID3 tags."));
        QCOMPARE(toolRuns, 0);
    }

    void cddbHintIsShownUntilTicked()
    {
        open(recordingTools());
        addFiles({"a.mp3"});
        select({0});
        // The tick is stored in the settings at the first run, so the second run skips the hint.
        // The wizard itself runs both times.
        dialogs->hintTicked = true;
        window->Actions().actCDBBWizard->trigger();
        window->Actions().actCDBBWizard->trigger();
        QCOMPARE(dialogs->hints, 1);
        QCOMPARE(toolRuns, 2);
        QVERIFY(!settings->GetShowCDDBHint());
    }

    // The tag kinds must match exactly and not merely be included. Of four files with an mp3
    // extension, all.mp3 is left out for its extra Lyrics3 tag and v1.mp3 for its missing ID3v2
    // tag.
    void addDirectoriesWithATagMask()
    {
        MakeFile(folder() + "scan/", "both.mp3", WithID3v1 | WithID3v2);
        MakeFile(folder() + "scan/", "all.mp3", WithID3v1 | WithID3v2 | WithLyrics3);
        MakeFile(folder() + "scan/sub/", "deep.MP3", WithID3v1 | WithID3v2);
        MakeFile(folder() + "scan/", "v1.mp3", WithID3v1);
        QString shownRoot;
        dialogs->dirAdds.push_back([&](DirAddOptions& options) {
            // Kept before it is overwritten, to check that the dialog starts with the last
            // directory from the settings.
            shownRoot = options.rootFolder;
            options.rootFolder = folder() + "scan/";
            options.ignoreTags = false;
            // 5 is 1 + 4, the bits of ID3v1 and ID3v2.
            options.types = 5;
            options.recursive = true;
            options.mask = "*.mp3";
            return true;
        });
        window->actAddDirExecute();
        QCOMPARE(shownRoot, folder());
        QStringList names;
        for (int row = 0; row < list()->RowCount(); ++row)
            names.append(list()->GetColumnText(row, "Filename"));
        QCOMPARE(names, (QStringList{"both.mp3", "deep.MP3"}));
        QCOMPARE(services->commands, QStringList{"Adding directories..."});
        // Progress counts every file examined, not just the two that were added.
        QCOMPARE(services->progressTexts.last(), QString("File 4 of 4"));
        QVERIFY(!services->progressOpen);
        // A confirmed dialog has its choices saved as the next defaults.
        QCOMPARE(settings->GetAddDirTypes(), 5);
        QVERIFY(!settings->GetAddDirTagMode());
        QCOMPARE(settings->GetLastDirectory(), folder() + "scan/");
    }

    // Each folder holds one file, so stopping after the first step leaves one text and one row.
    // Which folder comes first depends on the file system and is not checked.
    void stopInTheProgressWindowEndsTheBatchAfterTheCurrentFolder()
    {
        MakeFile(folder() + "scan/one/", "a.mp3", WithID3v2);
        MakeFile(folder() + "scan/two/", "b.mp3", WithID3v2);
        MakeFile(folder() + "scan/three/", "c.mp3", WithID3v2);
        dialogs->dirAdds.push_back([&](DirAddOptions& options) {
            options.rootFolder = folder() + "scan/";
            options.recursive = true;
            options.mask = "*.mp3";
            return true;
        });
        services->cancelAfterSteps = true;
        window->actAddDirExecute();
        QCOMPARE(services->progressTexts.size(), 1);
        QCOMPARE(list()->RowCount(), 1);
        QVERIFY(!services->progressOpen);
    }

    void stopInsideAGroupOfRowsKeepsExactlyTheFilesSteppedThrough()
    {
        for (int i = 0; i < 10; ++i)
            MakeFile(folder() + "many/", QString("%1.mp3").arg(i), WithID3v2);
        dialogs->dirAdds.push_back([&](DirAddOptions& options) {
            options.rootFolder = folder() + "many/";
            options.mask = "*.mp3";
            return true;
        });
        // The flag stays false through steps 1 to 4 and turns true at step 5. The batch must stop
        // there with all five files listed, although rows may be added in groups.
        services->onStep = [this] { services->cancelAfterSteps = services->stepsShown == 5; };
        window->actAddDirExecute();
        QCOMPARE(services->progressTexts.size(), 5);
        QCOMPARE(list()->RowCount(), 5);
    }

    void deleteDialogSaysADeletionFromDiskCannotBeUndone()
    {
        TfrmCustomDeleteDialog dialog("Delete 2 files?");
        auto* note = dialog.findChild<QLabel*>("lblNoUndo");
        QVERIFY(note);
        QVERIFY(note->text().contains("cannot be brought back with Edit > Undo"));
        // The choice offered at first is the one that leaves the files on disk alone.
        QCOMPARE(dialog.Choice(), DeleteChoice::ListOnly);
    }

    void cancellingAddDirectoriesAddsNothing()
    {
        MakeFile(folder() + "scan/", "a.mp3", WithID3v2);
        settings->SetAddDirMask("*.mp3");
        // The script changes the mask and then cancels, so a window that saved the options without
        // looking at the result would store "*.xyz".
        dialogs->dirAdds.push_back([&](DirAddOptions& options) {
            options.mask = "*.xyz";
            return false;
        });
        window->actAddDirExecute();
        QCOMPARE(list()->RowCount(), 0);
        QCOMPARE(settings->GetAddDirMask(), QString("*.mp3"));
    }

    void deleteSelectedToTrashWithTheOwnDeleteFlag()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3", "c.mp3"});
        select({0, 2});
        bool flagDuringDelete = false;
        // Samples the flag in the middle of the batch, when it has to be on. Looking only
        // afterwards would find it off again.
        services->onStep = [&] {
            flagDuringDelete = !services->ownDeleteChanges.isEmpty() &&
                               services->ownDeleteChanges.last();
        };
        dialogs->deletes.push_back({true, DeleteChoice::RecycleBin});
        window->Actions().actDeleteItems->trigger();
        QCOMPARE(dialogs->asked, QStringList{"Delete 2 items from list?"});
        QVERIFY(flagDuringDelete);
        // Switched on once before the batch and off once after it, not for each of the two files.
        QCOMPARE(services->ownDeleteChanges, (QList<bool>{true, false}));
        QCOMPARE(services->progressTexts, (QStringList{"File 1 of 2", "File 2 of 2"}));
        QVERIFY(!QFileInfo::exists(files[0]));
        QVERIFY(QFileInfo::exists(files[1]));
        QVERIFY(!QFileInfo::exists(files[2]));
        QVERIFY(QFileInfo::exists(folder() + "xdg/Trash/files/a.mp3"));
        QCOMPARE(list()->RowCount(), 1);
        QCOMPARE(list()->GetFileName(0), files[1]);
    }

    void rowsRemovedDuringADeletionNeverLeadToAnotherFile()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
        // When row 0 goes, c moves from row 2 to row 1 and d takes row 2. A batch that trusted its
        // first row numbers would delete d.
        select({0, 2});
        // A change reported while the batch runs removes the first row.
        services->onStep = [&] {
            if (services->stepsShown == 1)
                list()->DeleteItem(0);
        };
        dialogs->deletes.push_back({true, DeleteChoice::Harddisk});
        window->Actions().actDeleteItems->trigger();
        // The row of a.mp3 vanished during its own step, yet the file is still deleted, because
        // the user had chosen it.
        QVERIFY(!QFileInfo::exists(files[0]));
        QVERIFY(QFileInfo::exists(files[1]));
        QVERIFY(!QFileInfo::exists(files[2]));
        QVERIFY(QFileInfo::exists(files[3]));
        QCOMPARE(window->ListedFiles(), (QStringList{files[1], files[3]}));
    }

    void deleteOneRowOnlyFromTheList()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        select({1});
        dialogs->deletes.push_back({true, DeleteChoice::ListOnly});
        window->Actions().actDeleteItems->trigger();
        QCOMPARE(dialogs->asked, QStringList{"Delete one item from list?"});
        QCOMPARE(list()->RowCount(), 1);
        QVERIFY(QFileInfo::exists(files[1]));
        // No file is touched, so the flag for deletions of the program's own is never set.
        QVERIFY(services->ownDeleteChanges.isEmpty());
    }

    // Nothing is selected, so the command offers the whole list. Answering No to the second
    // question saves the files on disk, but the rows are still removed.
    void deleteAllFromDiskAnsweredNoKeepsTheFiles()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        dialogs->deletes.push_back({true, DeleteChoice::Harddisk});
        dialogs->answers = {QMessageBox::No};
        window->Actions().actDeleteItems->trigger();
        QCOMPARE(dialogs->asked.first(), QString("Delete ALL 2 items?"));
        QVERIFY(dialogs->asked.last().startsWith("Are you really sure"));
        QCOMPARE(list()->RowCount(), 0);
        QVERIFY(QFileInfo::exists(files[0]) && QFileInfo::exists(files[1]));

        // With the list now empty the command only shows a message. No delete answer is queued for
        // it.
        window->Actions().actDeleteItems->trigger();
        QCOMPARE(dialogs->asked.last(), QString("No files to delete"));
    }

    void deleteAllFromDiskAnsweredYesDeletesEveryFile()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        // A read-only file has to be deleted as well once the user has confirmed.
        QFile::setPermissions(files[0], QFile::ReadOwner);
        dialogs->deletes.push_back({true, DeleteChoice::Harddisk});
        dialogs->answers = {QMessageBox::Yes};
        window->Actions().actDeleteItems->trigger();
        QCOMPARE(list()->RowCount(), 0);
        QVERIFY(!QFileInfo::exists(files[0]) && !QFileInfo::exists(files[1]));
    }

    void copyReportsAnExistingTargetAndKeepsThePath()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3", "c.mp3"});
        const QString target = folder() + "target/";
        QDir().mkpath(target);
        // Puts a file in the way, so copying b.mp3 fails while c.mp3 goes through in the same
        // batch.
        QFile::copy(files[1], target + "b.mp3");
        select({1, 2});
        dialogs->folders = {target};
        window->actCopyFilesExecute();
        QCOMPARE(dialogs->titles.last(), QString("Select a directory to copy the files to"));
        QCOMPARE(dialogs->asked.size(), 1);
        QVERIFY(dialogs->asked[0].startsWith("An error occured while copying file: \r\n" +
                                             files[1] + "\r\nto: \r\n" + target + "b.mp3"));
        // 17 is EEXIST on Linux: the existing file is reported and not replaced.
        QVERIFY(dialogs->asked[0].contains("Error code: 17"));
        // The row that was not selected and the one that failed keep their paths, while the copied
        // file's row now points to the copy.
        QCOMPARE(list()->GetFileName(0), files[0]);
        QCOMPARE(list()->GetFileName(1), files[1]);
        QCOMPARE(list()->GetFileName(2), target + "c.mp3");
        QVERIFY(QFileInfo::exists(files[2]));
        QCOMPARE(services->progressTexts.size(), 3);
        // The folder chosen as a copy target does not become the last directory.
        QCOMPARE(settings->GetLastDirectory(), folder());
    }

    // After a move the row follows the file to its new place. The row that was not selected keeps
    // its path, and no message appears.
    void moveUpdatesTheRows()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        const QString target = folder() + "moved/";
        QDir().mkpath(target);
        select({0});
        dialogs->folders = {target};
        window->actMoveFilesExecute();
        QCOMPARE(dialogs->asked, QStringList{});
        QCOMPARE(list()->GetFileName(0), target + "a.mp3");
        QVERIFY(QFileInfo::exists(target + "a.mp3"));
        QVERIFY(!QFileInfo::exists(files[0]));
        QCOMPARE(list()->GetFileName(1), files[1]);
    }

    void rowsRemovedDuringAMoveNeverLeadToAnotherFile()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
        const QString target = folder() + "moved/";
        QDir().mkpath(target);
        // Only c is selected. When row 0 goes during the step, c is at row 1 and d at row 2, so a
        // move that kept the old row number would touch d.
        select({2});
        // A change reported while the batch runs removes the first row.
        services->onStep = [&] {
            if (services->stepsShown == 1)
                list()->DeleteItem(0);
        };
        dialogs->folders = {target};
        window->actMoveFilesExecute();
        QVERIFY(QFileInfo::exists(target + "c.mp3"));
        QVERIFY(!QFileInfo::exists(files[2]));
        QVERIFY(QFileInfo::exists(files[3]));
        QVERIFY(!QFileInfo::exists(target + "d.mp3"));
        // The new path must land in the row of c, with b and d on either side unchanged.
        QCOMPARE(window->ListedFiles(), (QStringList{files[1], target + "c.mp3", files[3]}));
    }

    void extensionRenamerWithOrWithoutDot()
    {
        const QString target = folder() + "ext/";
        QDir().mkpath(target);
        // Each file is closed at the end of its turn of the loop, before the renamer sees it.
        for (const char* name : {"song.mp3", "README"}) {
            QFile file(target + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        dialogs->folders = {target};
        dialogs->texts = {".ogg"};
        window->actExtensionRenamerExecute();
        QVERIFY(QFileInfo::exists(target + "song.ogg"));
        QVERIFY(QFileInfo::exists(target + "README.ogg"));
        // The extension is remembered without the dot that was typed.
        QCOMPARE(settings->GetLastExtension(), QString("ogg"));

        // A folder without files leads to a message, even with a valid extension given.
        dialogs->folders = {folder() + "empty/"};
        QDir().mkpath(folder() + "empty/");
        dialogs->texts = {"mp3"};
        window->actExtensionRenamerExecute();
        QCOMPARE(dialogs->asked.last(), QString("No files found"));
    }

    void renameFile()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        select({0});
        dialogs->texts = {"renamed.mp3"};
        window->Actions().actSimpleRename->trigger();
        QCOMPARE(list()->GetFileName(0), folder() + "music/renamed.mp3");
        QVERIFY(QFileInfo::exists(folder() + "music/renamed.mp3"));

        // b.mp3 exists already, so the rename is refused. The message shows names without their
        // folder, and the row keeps its current name.
        dialogs->texts = {"b.mp3"};
        window->Actions().actSimpleRename->trigger();
        QCOMPARE(dialogs->asked.last(),
                 QString("Unable to rename file\r\r\"renamed.mp3\"\r\rto\r\r\"b.mp3\""));
        QCOMPARE(list()->GetFileName(0), folder() + "music/renamed.mp3");
    }

    void playlistsSaveAndLoad()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        const QString playlist = folder() + "music/list.m3u";
        dialogs->saveFiles = {playlist};
        window->actSavePlaylistExecute();
        QVERIFY(QFileInfo::exists(playlist));

        addFiles({"c.mp3"});
        dialogs->openFile = {playlist};
        // No replaces the list: the three rows, c.mp3 among them, give way to the two files of the
        // playlist.
        dialogs->answers = {QMessageBox::No};
        window->actLoadPlaylistExecute();
        QVERIFY(dialogs->asked.last().startsWith("Would you like to append the playlist"));
        QCOMPARE(window->ListedFiles(), files);

        dialogs->openFile = {playlist};
        // Yes appends, and files already listed are added again: 2 + 2 = 4 rows.
        dialogs->answers = {QMessageBox::Yes};
        window->actLoadPlaylistExecute();
        QCOMPARE(window->ListedFiles().size(), 4);
        QCOMPARE(services->commands.last(), QString("Loading playlist..."));
        QCOMPARE(services->progressTexts.last(), QString("File 2 of 2"));
        QVERIFY(!services->progressOpen);

        // Stop ends the loading after the current file.
        services->cancelAfterSteps = true;
        // The fake reports a cancel as soon as a step was counted, so the count of the earlier
        // loads must go. The first file is then added before the stop, which makes 4 + 1 = 5 rows.
        services->stepsShown = 0;
        dialogs->openFile = {playlist};
        dialogs->answers = {QMessageBox::Yes};
        window->actLoadPlaylistExecute();
        QCOMPARE(window->ListedFiles().size(), 5);
    }

    void playlistNameWithoutExtensionGetsM3uAndMissingEntriesAreReported()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3"});
        // A typed name without an extension must be saved as "typed name.m3u" only, with no second
        // file under the bare name.
        dialogs->saveFiles = {folder() + "music/typed name"};
        window->actSavePlaylistExecute();
        const QString saved = folder() + "music/typed name.m3u";
        QVERIFY(QFileInfo::exists(saved));
        QVERIFY(!QFileInfo::exists(folder() + "music/typed name"));

        // The playlist still names b.mp3, so loading it skips that entry and lists it in the
        // message. The entry that exists is loaded all the same.
        QVERIFY(QFile::remove(files[1]));
        dialogs->openFile = {saved};
        dialogs->answers = {QMessageBox::No};
        window->actLoadPlaylistExecute();
        QCOMPARE(window->ListedFiles(), QStringList{files[0]});
        QVERIFY(dialogs->asked.last().startsWith(
            "1 of the playlist's 2 entries were skipped because their files do not exist:"));
        QVERIFY(dialogs->asked.last().endsWith(files[1]));
        // A loaded playlist gives the window title its file name in place of the folder.
        QCOMPARE(window->windowTitle(), QString("typed name.m3u - VI3 Dadevuza"));
    }

    void closingAsksToSaveAPlaylist()
    {
        window->show();
        // An empty list closes without a question.
        QVERIFY(window->close());
        open();
        window->show();
        addFiles({"a.mp3"});
        // Yes leads to the save dialog, which has no scripted name and so acts as cancelled. The
        // window must then stay open, or the list would be lost unsaved.
        dialogs->answers = {QMessageBox::Yes};
        QVERIFY(!window->close());
        QCOMPARE(dialogs->asked.last(),
                 QString("Save the loaded files to a playlist before closing?"));
        // Cancel keeps the window open as well; only No closes it without saving.
        dialogs->answers = {QMessageBox::Cancel};
        QVERIFY(!window->close());
        dialogs->answers = {QMessageBox::No};
        QVERIFY(window->close());
    }

    void doubleClickOnEmptySpace()
    {
        // The window is given a size and shown so that the list is laid out and positions in its
        // viewport mean something.
        window->resize(600, 400);
        window->show();
        addFiles({"a.mp3"});
        QWidget* viewport = list()->viewport();
        // Near the lower edge, well below the single row.
        const QPoint empty(10, viewport->height() - 5);
        // No files are scripted for the dialog, so it closes without a choice and the recorded
        // title is the only trace. With Shift held, the directory dialog opens instead.
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(dialogs->titles.last(), QString("Select the MP3 files you would like to add"));
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::ShiftModifier, empty);
        QCOMPARE(dialogs->titles.last(), QString("Orvane - Add Directories"));
    }

    void doubleClickOnARowPlaysIt()
    {
        window->resize(600, 400);
        window->show();
        const QStringList files = addFiles({"a.mp3"});
        select({0});
        // The click needs real coordinates, so the middle of the row's second cell is used.
        const QRect row = list()->visualRect(list()->model()->index(0, 1));
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(services->player.played, files);
        QCOMPARE(services->playerState, QString("Playing: a.mp3"));
        // The setting picks what a double click does: 1 adds the file to the player's list, 0
        // plays it.
        settings->SetMP3EDBLAction(1);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(services->player.enqueued, files);

        // A player that cannot be started is reported, not shown as playing.
        services->player.error = "The specified file was not found.";
        // Still holds "Playing: a.mp3" from the first click, which would hide whether the failed
        // one sets it again.
        services->playerState.clear();
        settings->SetMP3EDBLAction(0);
        QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(dialogs->asked, QStringList{"Error: The specified file was not found."});
        QVERIFY(services->playerState.isEmpty());
    }

    void sendFilesToThePlayer()
    {
        const QStringList files = addFiles({"a.mp3", "b.mp3", "c.mp3"});
        select({0, 2});
        window->actSendToWinampExecute();
        // Only the selected rows are sent, in row order.
        QCOMPARE(services->player.enqueued, (QStringList{files[0], files[2]}));

        // No player yet: the first file starts it, the others do not start one each.
        services->player.enqueued.clear();
        // The fake stays not running after a file is handed over, as a player does that is still
        // starting. Sending c.mp3 as well could then start a second one.
        services->player.running = false;
        window->actSendToWinampExecute();
        QCOMPARE(services->player.enqueued, QStringList{files[0]});

        // A failure is shown once and ends the command.
        services->player.enqueued.clear();
        services->player.running = true;
        services->player.error = "The player cannot add files to its playlist. Play the file "
                                 "instead.";
        window->actSendToWinampExecute();
        // The fake records the file before the error is read, so one entry means one attempt:
        // c.mp3 is not tried after a.mp3 has failed.
        QCOMPARE(services->player.enqueued, QStringList{files[0]});
        QCOMPARE(dialogs->asked, QStringList{"Error: " + services->player.error});
    }

    void droppedFoldersFilesAndPlaylists()
    {
        const QStringList loose = addFiles({"x.mp3"}, "loose/");
        // addFiles is used here just to create the file; the list must be empty before the drop.
        window->mp3listviewMPE->ClearItems();
        MakeFile(folder() + "dropped/", "a.mp3", WithID3v2);
        MakeFile(folder() + "dropped/sub/", "b.mp3", WithID3v2);
        QFile text(folder() + "notes.txt");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.close();
        // A folder is taken in with its subfolders and a single file as it is, in the order
        // dropped. The text file is passed over without counting as loaded.
        window->DropPaths({folder() + "dropped", loose[0], folder() + "notes.txt"});
        QCOMPARE(window->ListedFiles(), (QStringList{folder() + "dropped/a.mp3",
                                                     folder() + "dropped/sub/b.mp3", loose[0]}));
        QCOMPARE(window->StatusLabel()->text(), QString("3 files loaded."));
    }

    void rowsDraggedFromAnotherListAreAddedWhateverTheirExtension()
    {
        const QString mp2 = MakeFile(folder() + "music/", "layer2.mp2", WithID3v2);
        const QString mp3 = MakeFile(folder() + "music/", "song.mp3", WithID3v2);
        // The services name "*.mp3" as the audio mask, yet layer2.mp2 is accepted, because rows
        // from another list are not filtered by extension.
        window->DropRows({mp2, mp3});
        QCOMPARE(window->ListedFiles(), (QStringList{mp2, mp3}));
        QCOMPARE(window->StatusLabel()->text(), QString("2 files loaded."));
    }

    void refreshViewRereadsTheFolders()
    {
        addFiles({"a.mp3"});
        // Written to disk only, without telling the window, so it can appear just by reading the
        // folder again.
        MakeFile(folder() + "music/", "new.mp3", WithID3v2);
        window->actRefreshViewExecute();
        QStringList names;
        for (int row = 0; row < list()->RowCount(); ++row)
            names.append(list()->GetColumnText(row, "Filename"));
        // Sorted because the order in which the folder is read again is not part of this check.
        names.sort();
        QCOMPARE(names, (QStringList{"a.mp3", "new.mp3"}));
        QCOMPARE(services->commands.last(), QString("Processing directories"));
    }

    void attachedPictureIsExtractedAndShown()
    {
        const QString picture = folder() + "cover.png";
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture));
        // The picture goes into the tag before MakeFile saves the file, so the window reads it
        // from disk like any other tag.
        const QString file = MakeFile(folder() + "music/", "pic.mp3", WithID3v2, [&](TMP3Object& f) {
            f.SetPictureCount(1);
            // A failed QVERIFY leaves only this function. MakeFile would still save the file and
            // the test would go on.
            QVERIFY(f.SetPicture(0, "", QFile::encodeName(picture).toStdString(), "png", 3));
        });
        window->AddFile(file);
        window->EndAddingFiles();
        select({0});
        // The menu follows the selection: one selected file with one picture gives one entry, and
        // the empty description is replaced by a readable text.
        QVERIFY(window->PictureMenu()->isEnabled());
        QCOMPARE(window->PictureMenu()->actions().size(), 1);
        QCOMPARE(window->PictureMenu()->actions()[0]->text(), QString("No description"));
        window->PictureMenu()->actions()[0]->trigger();
        QCOMPARE(dialogs->shownPictures.size(), 1);
        // The picture goes to the temporary folder set in init. Only the start of the name is
        // compared.
        QVERIFY(dialogs->shownPictures[0].startsWith(folder() + "orvane_temp_picture."));
        // Loading the extracted file and finding the width of 4 shows that the image data came
        // through the tag intact.
        QVERIFY(QImage(dialogs->shownPictures[0]).width() == 4);
    }
};

// Supplies main and runs the private slots as tests. The moc file is included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(FrmMp3ExplorerTest)
#include "frm_mp3_explorer_gui_test.moc"
