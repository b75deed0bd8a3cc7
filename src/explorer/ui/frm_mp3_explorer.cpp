// The file list window: construction, the side the main window works with, the selection check
// and the state update.
#include "explorer/ui/frm_mp3_explorer.h"

#include "explorer/ui/frame_quick_tag_editor.h"

#include "base/files/program_folder.h"
#include "base/settings/reg_object.h"
#include "base/skin/skin_object.h"
#include "base/ui/main_services.h"
#include "explorer/list_title.h"
#include "explorer/ui/mp3_list_view.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The settings key of the column layout. The list must be given it before LoadLayout runs.
const QString kLayoutKey = "MP3E/View/Normal";

const QString kWindowName = QStringLiteral("VI3 Dadevuza");

} // namespace

// Builds the widgets first, then the actions and whatever uses them, and ends with UpdateState,
// which needs all of them.
TfrmMP3Explorer::TfrmMP3Explorer(MainServices& services, TRegObject& settings,
                                 ExplorerTools tools, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_settings(settings), m_tools(std::move(tools)),
      m_dialogs(std::make_unique<ExplorerDialogs>())
{
    setObjectName("frmMP3Explorer");
    setWindowTitle(kWindowName);
    // Inside the frame window this is a plain widget, not a top-level window.
    setWindowFlags(Qt::Widget);

    mp3listviewMPE = new TMP3ListView(settings, TLvMode::lmMP3E, this);
    mp3listviewMPE->setObjectName("mp3listviewMPE");
    mp3listviewMPE->SetLvRegKey(kLayoutKey);
    mp3listviewMPE->LoadLayout();
    mp3listviewMPE->setShowGrid(settings.GetMP3EShowGrid());
    mp3listviewMPE->setContextMenuPolicy(Qt::CustomContextMenu);
    // Mouse events arrive at the viewport and key events at the list itself, so the filter goes on
    // both.
    mp3listviewMPE->viewport()->installEventFilter(this);
    mp3listviewMPE->installEventFilter(this);

    m_lblStatus = new QLabel("No files loaded", this);
    m_lblStatus->setObjectName("lblStatus");
    m_quickEditButton = new QToolButton(this);
    m_quickEditButton->setText("Quick Tag Editor");
    m_quickEditButton->setVisible(false);
    // Its place is kept while hidden: the list must not move when a selection shows it.
    QSizePolicy keepPlace = m_quickEditButton->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_quickEditButton->setSizePolicy(keepPlace);
    m_panelQuickEditor = new QWidget(this);
    m_panelQuickEditor->setObjectName("panelQuickEditor");
    m_panelQuickEditor->setVisible(false);
    m_quickEditor = new TframeQuickTagEditor(services, settings, m_panelQuickEditor);
    auto* panelLayout = new QVBoxLayout(m_panelQuickEditor);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_quickEditor);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(m_lblStatus, 1);
    top->addWidget(m_quickEditButton);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->addWidget(mp3listviewMPE, 1);
    body->addWidget(m_panelQuickEditor);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    setCentralWidget(central);

    m_statusFile = new QLabel(this);
    statusBar()->addWidget(m_statusFile, 1);

    // The order matters: the menus hold the actions, the tool bar's pop-up buttons take the menus
    // made by createMenus, and connectActions needs the finished actions.
    createActions();
    createMenus();
    createToolBar();
    connectActions();
    // This follows the selection model the list has now. Giving the list another model later would
    // bring a new selection model without this connection.
    connect(mp3listviewMPE->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { SelectionChanged(); });
    connect(mp3listviewMPE, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_popup->popup(mp3listviewMPE->viewport()->mapToGlobal(at)); });
    // The click goes through the action, so the button does nothing while the action is disabled.
    connect(m_quickEditButton, &QToolButton::clicked, m_actions.actQEditorShow, &QAction::trigger);
    connectQuickEditor();
    setAcceptDrops(true);
    // The list only starts drags; drops on it reach this window.
    mp3listviewMPE->setAcceptDrops(false);
    // The viewport is a widget of its own and would be offered the drag before the window, so it
    // has to refuse as well.
    mp3listviewMPE->viewport()->setAcceptDrops(false);
    UpdateState();
}

TfrmMP3Explorer::~TfrmMP3Explorer()
{
    // The services are only referred to and not owned by the window, so they are told that its
    // selection is gone.
    m_services.SetFileSelected(false);
    m_services.UpdateCloseAll();
}

void TfrmMP3Explorer::SetDialogs(std::unique_ptr<ExplorerDialogs> dialogs)
{
    // The former dialogs are destroyed here. The new ones must not be null, because informMessage
    // and CheckSelection use them without a check.
    m_dialogs = std::move(dialogs);
}

QString TfrmMP3Explorer::StatusBarFile() const
{
    return m_statusFile->text();
}

QString TfrmMP3Explorer::lastDirectory() const
{
    return m_settings.GetLastDirectory();
}

void TfrmMP3Explorer::setLastDirectory(const QString& folder)
{
    m_settings.SetLastDirectory(folder);
}

void TfrmMP3Explorer::informMessage(const QString& text)
{
    m_dialogs->Inform(this, text);
}

bool TfrmMP3Explorer::CheckSelection()
{
    // An empty list ends with a message, an existing selection passes silently, and only rows
    // without a selection lead to the question. With 12 rows it reads "Select ALL 12 items?".
    const int rows = mp3listviewMPE->RowCount();
    if (rows == 0) {
        informMessage("No files loaded");
        return false;
    }
    if (!mp3listviewMPE->SelectedRows().isEmpty())
        return true;
    if (m_dialogs->Ask(this, QString("Select ALL %1 items?").arg(rows),
                       QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    // The selectionChanged signal is delivered during this call, so SelectionChanged has already
    // run when the caller goes on.
    mp3listviewMPE->selectAll();
    return true;
}

void TfrmMP3Explorer::UpdateState()
{
    const int rows = mp3listviewMPE->RowCount();
    const bool any = rows > 0;
    // An emptied list forgets its playlist, so files added afterwards are titled by their folders.
    if (!any)
        m_playlistName.clear();
    // Windows of different folders are told apart by their titles (and Window menu entries).
    const QString name = !m_playlistName.isEmpty() ? m_playlistName : CommonFolderName(RowFolders());
    // A loaded playlist's name wins over the folder name. With the name "Jazz" the title is "Jazz
    // - VI3 Dadevuza"; with no name it is the window name alone.
    setWindowTitle(name.isEmpty() ? kWindowName : name + " - " + kWindowName);
    m_lblStatus->setText(any ? QString("%1 files loaded.").arg(rows) : "No files loaded");
    const ExplorerActions& a = m_actions;
    // Commands whose tool is not available stay disabled whatever the rows.
    auto enable = [any](QAction* action, bool available = true) {
        // An action needs both rows and its tool. Actions enabled without a second argument depend
        // on the rows alone.
        action->setEnabled(any && available);
    };
    enable(a.actAdvancedTagEditor, bool(m_tools.advancedTagEditor));
    enable(a.actL3Tagger, bool(m_tools.l3Tagger));
    enable(a.actCopyFiles);
    enable(a.actMoveFiles);
    enable(a.actMatchToTime, bool(m_tools.matchToTime));
    enable(a.actMPEGChecker, bool(m_tools.mpegChecker));
    enable(a.actSavePlaylist);
    enable(a.actWipeTags);
    enable(a.actFolderOrganiser, bool(m_tools.folderOrganizer));
    enable(a.actCDBBWizard, bool(m_tools.cddbWizard));
    enable(a.actEasyTagger, bool(m_tools.easyTagWizard));
    enable(a.actFilenameToTag, bool(m_tools.filenameToTagWizard));
    enable(a.actMakeList, bool(m_tools.makeListWizard));
    enable(a.actRenameWizard, bool(m_tools.renameWizard));
    enable(a.actWipeTagsWizard, bool(m_tools.tagWipeWizard));
    enable(a.actTagSync, bool(m_tools.tagSync));
    enable(a.actFixEncoding, bool(m_tools.fixEncoding));
    // This depends on the player and not on the rows, so it can be enabled while the list is
    // empty.
    a.actSendToWinamp->setEnabled(m_services.Player() != nullptr);
    clearPictureEntries();
    // Watching the rows' folders starts once the rows are on the screen.
    QTimer::singleShot(0, this, [this] { m_services.UpdateWatchedFolders(); });
}

void TfrmMP3Explorer::ApplySkin(const TSkinObject& skin)
{
    // Picture 2 holds one glyph per tool-bar button, in the bar's order.
    const SkinGlyphSet& glyphs = skin.ExplorerButtons();
    // A set with too few glyphs is skipped as a whole: with six buttons and five glyphs the bar
    // keeps its look. The check also covers the indexing of normal and the call to first() below.
    if (glyphs.normal.size() < m_toolButtons.size())
        return;
    for (int i = 0; i < m_toolButtons.size(); ++i) {
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(glyphs.normal[i]), QIcon::Normal);
        // The hot and disabled sets may be shorter than the bar. value(i) then gives a null image,
        // which adds nothing to the icon, and Qt falls back on the normal picture.
        icon.addPixmap(QPixmap::fromImage(glyphs.hot.value(i)), QIcon::Active);
        icon.addPixmap(QPixmap::fromImage(glyphs.disabled.value(i)), QIcon::Disabled);
        // Buttons the tool bar made for an action have a default action; the pop-up buttons of
        // createToolBar have none.
        if (QAction* action = m_toolButtons[i]->defaultAction()) {
            // The cell is sized for the tool bar; the menus keep their plain entries.
            action->setIconVisibleInMenu(false);
            action->setIcon(icon);
        } else {
            // The pop-up buttons are widgets of their own: the bar's style does not reach them.
            m_toolButtons[i]->setIcon(icon);
            m_toolButtons[i]->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
    }
    m_toolBar->setIconSize(glyphs.normal.first().size());
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
}

void TfrmMP3Explorer::BeginAddingFiles()
{
    // Calls may be nested, and only the outermost one stops the repainting. Each call needs its
    // EndAddingFiles, or the list stays frozen.
    if (m_addingDepth++ == 0)
        mp3listviewMPE->setUpdatesEnabled(false);
}

void TfrmMP3Explorer::AddFile(const QString& fileName)
{
    mp3listviewMPE->AddFile(fileName);
}

void TfrmMP3Explorer::AddFolder(const QString& folder)
{
    // The mask comes from the services, not from the one last used in the Add Directories dialog.
    AddFolderFiles(folder, m_services.GetAudioFileMask());
}

void TfrmMP3Explorer::AddPlaylist(const QString& fileName)
{
    LoadPlaylistInto(fileName);
}

void TfrmMP3Explorer::EndAddingFiles()
{
    // Begin, Begin, End, End takes the depth through 1, 2, 1, 0, so the list is sorted once, at
    // the last End. An End without a Begin leaves the depth at 0 and only updates the state.
    if (m_addingDepth > 0 && --m_addingDepth == 0) {
        // Sorting comes before repainting is switched on, so the rows appear in their final order.
        // Decode errors are reported after that, with the list visible again.
        mp3listviewMPE->ListModel()->Resort();
        mp3listviewMPE->setUpdatesEnabled(true);
        mp3listviewMPE->ShowDecodeErrors();
    }
    UpdateState();
}

QStringList TfrmMP3Explorer::ListedFiles() const
{
    QStringList files;
    for (int row = 0; row < mp3listviewMPE->RowCount(); ++row)
        files.append(mp3listviewMPE->GetFileName(row));
    return files;
}

void TfrmMP3Explorer::SaveColumnWidths()
{
    mp3listviewMPE->SaveLayoutWidths();
}

QAbstractItemView* TfrmMP3Explorer::ListView()
{
    return mp3listviewMPE;
}

void TfrmMP3Explorer::ApplyRowOrder(const QList<int>& order, const QList<int>& selected)
{
    // The flag is up only while the selection is rebuilt row by row. It is lowered before the
    // single SelectionChanged call at the end, which handles the finished selection.
    m_suppressSelection = true;
    // The rows will follow no column, so the header must not show one as sorted. It is cleared
    // first, so that anything its signal sets off is over before the new order is applied.
    mp3listviewMPE->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    mp3listviewMPE->ListModel()->ApplyRowOrder(order);
    // The selected numbers are positions in the new order, which is why they are applied after it.
    // Select only adds rows, so the old selection has to be cleared first.
    mp3listviewMPE->selectionModel()->clearSelection();
    for (int row : selected)
        mp3listviewMPE->selectionModel()->select(
            mp3listviewMPE->model()->index(row, 0),
            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_suppressSelection = false;
    SelectionChanged();
}

QString TfrmMP3Explorer::SelectedFile() const
{
    return mp3listviewMPE->GetSelectedFileName();
}

int TfrmMP3Explorer::RowCount() const
{
    return mp3listviewMPE->RowCount();
}

QStringList TfrmMP3Explorer::RowFolders() const
{
    // The set answers whether a folder was seen and the list keeps the order of first appearance:
    // rows in b/, a/, b/ give b/, a/. Names are compared exactly, including case.
    QSet<QString> seen;
    QStringList folders;
    const int path = mp3listviewMPE->ListModel()->ColumnOf("Path");
    for (int row = 0; row < mp3listviewMPE->RowCount(); ++row) {
        const QString folder = mp3listviewMPE->ListModel()->Cell(row, path);
        if (!folder.isEmpty() && !seen.contains(folder)) {
            seen.insert(folder);
            folders.append(folder);
        }
    }
    return folders;
}

void TfrmMP3Explorer::RemoveFile(const QString& folder, const QString& name)
{
    mp3listviewMPE->RemoveFile(folder, name);
}

void TfrmMP3Explorer::RemoveFolder(const QString& folder)
{
    mp3listviewMPE->RemoveFolder(folder);
}

void TfrmMP3Explorer::RenameFile(const QString& oldFolder, const QString& oldName,
                                 const QString& newFolder, const QString& newName)
{
    // Folder and name are joined without a separator, so both folders must already end with one:
    // "m/old/" and "a.mp3" give "m/old/a.mp3".
    mp3listviewMPE->RenameFile(oldFolder + oldName, newFolder + newName);
}

void TfrmMP3Explorer::RenameFolder(const QString& oldFolder, const QString& newFolder)
{
    // Unlike in RenameFile, the ending separator is added here, so both folders reach the list in
    // the same form.
    mp3listviewMPE->RenameFolder(AddTrailingBackslash(oldFolder), AddTrailingBackslash(newFolder));
}

void TfrmMP3Explorer::RefreshCounters()
{
    // Refreshes the count and what hangs on the selection, while the title and the enabled
    // commands are left to UpdateState. RemoveFile and RemoveFolder call neither of the two
    // themselves.
    const int rows = mp3listviewMPE->RowCount();
    m_lblStatus->setText(rows > 0 ? QString("%1 files loaded.").arg(rows) : "No files loaded");
    SelectionChanged();
}
