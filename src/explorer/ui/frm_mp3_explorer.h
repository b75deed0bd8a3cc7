#pragma once

#include "base/ui/child_window.h"
#include "explorer/ui/explorer_dialogs.h"
#include "explorer/ui/explorer_tools.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class BatchProgressWindow;
class MainServices;
class PlayerControl;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class TMP3ListView;
class TRegObject;
class TframeQuickTagEditor;

// The actions of the file list window, named by their commands.
struct ExplorerActions
{
    QAction *actAddFiles, *actAddDir, *actDeleteItems, *actQEditorShow, *actQEditHide,
        *actSendToWinamp, *actAdvancedTagEditor, *actL3Tagger, *actCopyFiles, *actMoveFiles,
        *actExtensionRenamer, *actMatchToTime, *actMPEGChecker, *actSavePlaylist,
        *actLoadPlaylist, *actCDBBWizard, *actEasyTagger, *actFilenameToTag, *actMakeList,
        *actRenameWizard, *actWipeTagsWizard, *actFolderOrganiser, *actReloadFiles,
        *actSelectAll, *actSelectNone, *actSelectInverted, *actSimpleRename, *actRefreshView,
        *actWipeTags, *actSearchItems, *actTagSync,
        *actFixEncoding;
};

// "Orvane - VI3 Dadevuza": a child window holding a list of audio files from disk. The user adds
// files, folders, dropped files and playlists, selects rows and runs commands on the selection.
// Its members are spread over frm_mp3_explorer*.cpp by feature.
class TfrmMP3Explorer : public QMainWindow, public OrvaneChildWindow
{
    Q_OBJECT

public:
    TfrmMP3Explorer(MainServices& services, TRegObject& settings, ExplorerTools tools = {},
                    QWidget* parent = nullptr);
    ~TfrmMP3Explorer() override;

    // Replaces the dialogs and message boxes (tests).
    void SetDialogs(std::unique_ptr<ExplorerDialogs> dialogs);

    TMP3ListView* mp3listviewMPE = nullptr;
    const ExplorerActions& Actions() const { return m_actions; }
    QMenu* popupMP3Explorer() const { return m_popup; }
    QLabel* StatusLabel() const { return m_lblStatus; }
    QWidget* panelQuickEditor() const { return m_panelQuickEditor; }
    TframeQuickTagEditor* QuickEditor() const { return m_quickEditor; }
    QMenu* PictureMenu() const { return m_pictureMenu; }
    const QList<QToolButton*>& ToolButtons() const { return m_toolButtons; }
    QString StatusBarFile() const;

    // The commands.
    void actAddFilesExecute();
    void actAddDirExecute();
    void actDeleteItemsExecute();
    void actQEditorShowExecute();
    void actQEditHideExecute();
    void actSendToWinampExecute();
    void actCopyFilesExecute();
    void actMoveFilesExecute();
    void actExtensionRenamerExecute();
    void actSavePlaylistExecute();
    void actLoadPlaylistExecute();
    void actReloadFilesExecute();
    void actSelectAllExecute();
    void actSelectNoneExecute();
    void actSelectInvertedExecute();
    void actSimpleRenameExecute();
    void actRefreshViewExecute();
    void ShowAttachedPicture(int picture);

    // The selection check of the commands that work on the selected files: false when there
    // are no rows, or none selected and the user declines to select all.
    bool CheckSelection();
    // After every change of the rows: status texts and which commands are enabled.
    void UpdateState();
    // The selection changed.
    void SelectionChanged();
    // Adds every file of folder matching mask, recursively, in scan order.
    void AddFolderFiles(const QString& folder, const QString& mask);
    // Appends the existing files of a playlist.
    void LoadPlaylistInto(const QString& fileName);
    // Adds each file with progress "File %d of %d"; with a mask only files of that tag set. An
    // empty command keeps the one the progress window shows.
    void AddFilesWithProgress(const QStringList& files, const QString& command, int tagMask = -1);
    void addReadAhead(const QStringList& files, BatchProgressWindow& batch);
    // The list's rows as dropped files from the desktop would add them.
    void DropPaths(const QStringList& paths);
    // Rows dragged from another file list: every one is added with AddFile.
    void DropRows(const QStringList& files);

    // OrvaneChildWindow
    Kind ChildKind() const override { return Kind::FileList; }
    void ApplySkin(const TSkinObject& skin) override;
    void BeginAddingFiles() override;
    void AddFile(const QString& fileName) override;
    void AddFolder(const QString& folder) override;
    void AddPlaylist(const QString& fileName) override;
    void EndAddingFiles() override;
    QStringList ListedFiles() const override;
    void SaveColumnWidths() override;
    QAbstractItemView* ListView() override;
    void ApplyRowOrder(const QList<int>& order, const QList<int>& selected) override;
    QString SelectedFile() const override;
    // The menu of the frame's Tools button: the window's main tools and wizards.
    QMenu* ToolsMenu() override { return m_frameToolsMenu; }
    int RowCount() const override;
    QStringList RowFolders() const override;
    void RemoveFile(const QString& folder, const QString& name) override;
    void RemoveFolder(const QString& folder) override;
    void RenameFile(const QString& oldFolder, const QString& oldName, const QString& newFolder,
                    const QString& newName) override;
    void RenameFolder(const QString& oldFolder, const QString& newFolder) override;
    void RefreshCounters() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class ClickPlace { Row = 0, Empty = 1, EmptyShift = 2 };

    void createActions();
    void createMenus();
    void createToolBar();
    void connectActions();
    void runTool(const ExplorerTool& tool, bool reloadAfter);
    void actRenameWizardExecute();
    void actCDBBWizardExecute();
    void doubleClicked();
    void keyReleased(int key);
    void mousePressed(bool onRow, bool shift);
    void copyOrMove(bool move);
    void deleteRows(const QList<int>& rows, DeleteChoice choice);
    void updatePictureEntries(int row);
    void clearPictureEntries();
    QString lastDirectory() const;
    void setLastDirectory(const QString& folder);
    void informMessage(const QString& text);
    // Shows the player's failure of the last command; true when there was one.
    bool playerFailed(const PlayerControl& player);
    void loadSelectedIntoQuickEditor();
    void connectQuickEditor();
    // Offers to write the quick editor's unapplied changes; false when the user cancelled.
    bool offerQuickEditorChanges(const QString& question);

    MainServices& m_services;
    TRegObject& m_settings;
    ExplorerTools m_tools;
    std::unique_ptr<ExplorerDialogs> m_dialogs;
    ExplorerActions m_actions{};
    QLabel* m_lblStatus = nullptr;
    QLabel* m_statusFile = nullptr;
    QWidget* m_panelQuickEditor = nullptr;
    TframeQuickTagEditor* m_quickEditor = nullptr;
    QAction* m_applyQuickEdit = nullptr;
    QToolButton* m_quickEditButton = nullptr;
    QMenu* m_popup = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_wizardsMenu = nullptr;
    QMenu* m_frameToolsMenu = nullptr;
    QMenu* m_pictureMenu = nullptr;
    QList<QMenu*> m_pictureMenus;
    QToolBar* m_toolBar = nullptr;
    QList<QToolButton*> m_toolButtons; // the tool bar's buttons, left to right

    QStringList m_fileList;
    QString m_lastMask;
    ClickPlace m_clickPlace = ClickPlace::Row;
    bool m_suppressSelection = false;
    bool m_playlistSaved = false;
    // The playlist the rows came from when it was loaded into an empty list: the title.
    QString m_playlistName;
    int m_addingDepth = 0;
};
