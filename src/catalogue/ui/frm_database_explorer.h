#pragma once

#include "base/ui/child_window.h"
#include "catalogue/catalogue_records.h"
#include "catalogue/catalogue_tree_model.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/catalogue_record_commands.h"
#include "catalogue/ui/catalogue_tools.h"
#include "catalogue/ui/frm_db_search.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class MainServices;
class CatalogueScan;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTabBar;
class QToolBar;
class QToolButton;
class QTreeView;
class TMP3ListView;
class TRegObject;
class TdmOrvane;

// The actions of the Database Explorer, named by their commands.
struct DatabaseExplorerActions
{
    QAction *actAddCollection, *actAddAlias, *actRefresh, *actDelete, *actSearchDatabase,
        *actAddToFavoriter, *actPlay, *actEditRecords, *actSendToWinamp, *actSavePlayList,
        *actSyncAlias, *actSelectAll, *actSelectNone, *actSelectInverted, *actGenProps,
        *actMakeList, *actAttachPictureToFolder, *actShowAPICFolder, *actExtractDatabasePic,
        *actWipeAttachedFolderPic, *actTools, *actSyncAliasChanged;
};

// "Orvane - Database Explorer": a child window in which the user browses and maintains the
// catalogue: a tree of the catalogue in one of several views on the left, the records of the
// selected node on the right. Its members are spread over frm_database_explorer*.cpp by feature.
class TfrmZUZavuzuzi : public QMainWindow, public OrvaneChildWindow
{
    Q_OBJECT

public:
    TfrmZUZavuzuzi(MainServices& services, TRegObject& settings, TdmOrvane& catalogue,
                   CatalogueTools tools = {}, QWidget* parent = nullptr);
    ~TfrmZUZavuzuzi() override;

    // Replaces the dialogs and message boxes (tests).
    void SetDialogs(std::unique_ptr<CatalogueDialogs> dialogs);

    QTabBar* tabctrlViews = nullptr;
    QTreeView* treeviewDBE = nullptr;
    TMP3ListView* DBEListView = nullptr;
    QComboBox* cmbSort = nullptr;
    QLabel* lblTopStatus = nullptr;
    QLabel* lblImgDesc = nullptr;
    QWidget* pnlDBPic = nullptr;

    const DatabaseExplorerActions& Actions() const { return m_actions; }
    CatalogueTreeModel* TreeModel() const { return m_tree; }
    QString StatusText() const;
    QMenu* TreePopup() const { return m_treePopup; }
    QMenu* ListPopup() const { return m_listPopup; }
    QList<QToolButton*> ToolButtons() const;
    CatalogueRecordCommands& Records() { return *m_records; }

    // The commands.
    void actAddCollectionExecute();
    void actAddAliasExecute();
    void actSyncAliasExecute();
    // The incremental sync: only new, changed and gone files.
    void actSyncAliasChangedExecute();
    void actRefreshExecute();
    void actDeleteExecute();
    void actSearchDatabaseExecute();
    void actAddToFavoriterExecute();
    void actPlayExecute();
    void actEditRecordsExecute();
    void actSendToWinampExecute();
    void actSavePlayListExecute();
    void actSelectAllExecute();
    void actSelectNoneExecute();
    void actSelectInvertedExecute();
    void actMakeListExecute();
    void runNodeTool(const CatalogueTool& tool);

    // Selects the tab of the view ("Normal View", "Artist View", ...); false when there is none.
    bool SelectView(const QString& tabName);
    QString CurrentView() const;
    // Selects the filter entry ("<select filter>", "A", "All", ...).
    void SelectFilter(const QString& entry);
    // Selects the tree node whose texts from the top down are path; false when there is none.
    bool SelectNode(const QStringList& path);
    // The search dialog while it is open.
    TfrmDBSearch* SearchDialog() const { return m_search; }

    // OrvaneChildWindow
    Kind ChildKind() const override { return Kind::DatabaseExplorer; }
    void ApplySkin(const TSkinObject& skin) override;
    void SaveColumnWidths() override;
    int SelectedViewTab() const override;
    QAbstractItemView* ListView() override;
    QString SelectedFile() const override;
    void PlaySelection() override;
    QMenu* ToolsMenu() override { return m_toolsMenu; }
    int RowCount() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void connectActions();
    void buildTabs();

    void tabChanged();
    void filterChanged();
    void nodeSelected(const QModelIndex& current, const QModelIndex& previous);
    void selectionChanged();
    void listDoubleClicked();
    // Lists a node's records; the status shows "0/%d records selected".
    void listRecords(const cataloguerecords::RecordQuery& query);
    void clearList();
    void setStatus(int selected, int total);
    void enableRecordCommands(bool on);
    void enableNodeCommands(CatalogueTreeModel::NodeKind kind, bool folderHasPicture);
    void showFolderPicture(int folderId, bool hasPicture);
    void clearPicture();
    void setHeader(const QString& title, int picture);
    bool favoritesSelected() const;
    QModelIndex currentNode() const;
    // Shows what went wrong with a catalogue operation.
    void showFailure(const SqlStatus& status);
    // Runs a scan of the catalogue with the progress window and its Stop button; the window is
    // disabled meanwhile. Reports the problems the scan met.
    SqlStatus runScan(const QString& command, int image,
                      const std::function<SqlStatus(CatalogueScan&)>& run);
    void deleteTreeNode();

    MainServices& m_services;
    TRegObject& m_settings;
    TdmOrvane& m_catalogue;
    CatalogueTools m_tools;
    std::unique_ptr<CatalogueDialogs> m_dialogs;
    std::unique_ptr<CatalogueRecordCommands> m_records;
    DatabaseExplorerActions m_actions{};
    CatalogueTreeModel* m_tree = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_headerIcon = nullptr;
    QLabel* m_picture = nullptr;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_toolsButton = nullptr;
    QMenu* m_toolsMenu = nullptr;
    QMenu* m_treePopup = nullptr;
    QMenu* m_listPopup = nullptr;
    QList<QMenu*> m_pictureMenus;
    QList<QIcon> m_treeIcons;
    QPointer<TfrmDBSearch> m_search;
    QWidget* m_lastFocus = nullptr;
    // A refresh or a bulk selection change runs: tree and list events are ignored.
    bool m_refreshing = false;
    bool m_closing = false;
    bool m_scanning = false;
    int m_lastScanAlias = -1;
    QPersistentModelIndex m_lastNode;
};
