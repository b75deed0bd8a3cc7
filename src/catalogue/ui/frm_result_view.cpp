/*
 * Builds the window that lists the records a search found and lets the user act on them.
 * ShowResults refills the list from a query, while the toolbar actions hand their work to the
 * record commands object, which works on the same list. Selection changes meet in
 * selectionChanged, which enables the actions and writes the status line. m_bulk mutes that method
 * during wholesale changes to the list; the code that sets the flag clears it again and then calls
 * selectionChanged once. Questions to the user pass through a forwarding object to the opener's
 * dialogs.
 */
#include "catalogue/ui/frm_result_view.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_groups.h"
#include "base/ui/main_services.h"
#include "catalogue/dm_orvane.h"
#include "explorer/ui/mp3_list_view.h"

#include <QAction>
#include <QApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Forwards every question to the dialogs of the window that opened the result window, so that
// one scripted set answers all of them in tests.
class ForwardingDialogs : public CatalogueDialogs
{
public:
    // Keeps a reference and owns nothing, so the target dialogs must outlive this object, which
    // lives as long as the result window.
    explicit ForwardingDialogs(CatalogueDialogs& to) : m_to(to) {}
    QString SaveFile(QWidget* p, const QString& t, const QString& f, const QString& x) override
    {
        return m_to.SaveFile(p, t, f, x);
    }
    QMessageBox::StandardButton Ask(QWidget* p, const QString& t,
                                    QMessageBox::StandardButtons b) override
    {
        return m_to.Ask(p, t, b);
    }
    QMessageBox::StandardButton Warn(QWidget* p, const QString& t,
                                     QMessageBox::StandardButtons b) override
    {
        return m_to.Warn(p, t, b);
    }
    void Inform(QWidget* p, const QString& t) override { m_to.Inform(p, t); }
    void ShowError(QWidget* p, const QString& t) override { m_to.ShowError(p, t); }
    int RunModal(QDialog* d) override { return m_to.RunModal(d); }
    void ShowWindow(QWidget* w) override { m_to.ShowWindow(w); }

private:
    CatalogueDialogs& m_to;
};

} // namespace

TfrmResultView::TfrmResultView(MainServices& services, TRegObject& settings,
                               TdmOrvane& catalogue, CatalogueDialogs& dialogs,
                               const CatalogueTools& tools, QWidget* parent)
    : QMainWindow(parent, Qt::Window), m_services(services), m_settings(settings),
      m_dialogsView(std::make_unique<ForwardingDialogs>(dialogs))
{
    setObjectName("frmResultView");
    setWindowTitle("Orvane - Database search result");
    // Closing the window deletes it, so it must be created with new, and a pointer kept to it is
    // no longer valid after the close.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* heading = new QLabel("Database search result", this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);
    lvResult = new TMP3ListView(settings, TLvMode::lmDBE, this);
    lvResult->setObjectName("lvResult");
    // The key is set before LoadLayout, so that the layout is looked up under the result list's
    // own name.
    lvResult->SetLvRegKey(QString(settings_groups::kDBEViewPrefix) + "Result");
    lvResult->LoadLayout();
    lvResult->setShowGrid(settings.GetMP3EShowGrid());
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(heading);
    layout->addWidget(lvResult, 1);
    setCentralWidget(central);
    m_status = new QLabel(this);
    statusBar()->addWidget(m_status, 1);

    // The commands take lvResult and m_dialogsView, so both must exist by now. m_dialogsView is
    // declared before m_records in the class and is therefore destroyed after it.
    m_records = std::make_unique<CatalogueRecordCommands>(this, services, settings, catalogue,
                                                          lvResult, m_dialogsView, tools);
    // An empty key sequence gives an action without a shortcut. The action is also added to the
    // window itself, so its shortcut does not depend on the toolbar being shown.
    auto make = [this](const char* name, const QString& caption, const QKeySequence& key,
                       QStyle::StandardPixmap icon, std::function<void()> run) {
        auto* action = new QAction(style()->standardIcon(icon), caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, std::move(run));
        addAction(action);
        return action;
    };
    actPlay = make("actPlay", "Play", {}, QStyle::SP_MediaPlay, [this] { m_records->Play(); });
    actMakeList = make("actMakeList", "Make list...", {}, QStyle::SP_FileDialogListView,
                       [this] { m_records->MakeList(); });
    // The count is written again only when DeleteRecords returns true; otherwise the status line
    // keeps its text.
    actDelete = make("actDelete", "Delete items", Qt::Key_Delete, QStyle::SP_TrashIcon, [this] {
        if (m_records->DeleteRecords(false))
            showCount();
    });
    actAddToFavoriter = make("actAddToFavoriter", "Add to favorites", Qt::CTRL | Qt::Key_F,
                             QStyle::SP_DialogApplyButton, [this] { m_records->AddToFavorites(); });
    actEditRecords = make("actEditRecords", "Edit items...", Qt::CTRL | Qt::Key_E,
                          QStyle::SP_FileDialogDetailedView, [this] { m_records->EditRecords(); });
    // With m_bulk set, selection signals sent during selectAll are ignored, and the actions and
    // status line are updated once at the end.
    actSelectAll = make("actSelectAll", "Select &All", Qt::CTRL | Qt::Key_A,
                        QStyle::SP_DialogYesButton, [this] {
                            m_bulk = true;
                            lvResult->selectAll();
                            m_bulk = false;
                            selectionChanged();
                        });
    actSelectNone = make("actSelectNone", "Select &None", Qt::Key_Escape,
                         QStyle::SP_DialogNoButton, [this] {
                             m_bulk = true;
                             lvResult->clearSelection();
                             m_bulk = false;
                             selectionChanged();
                         });
    // Toggles one range from the first cell to the last, so whole rows change state: of five rows
    // with the first two selected, the last three are selected afterwards.
    actSelectInverted = make("actSelectInverted", "Select &Inverted", Qt::CTRL | Qt::Key_I,
                             QStyle::SP_BrowserReload, [this] {
                                 m_bulk = true;
                                 // An empty list has no first or last cell to build the range
                                 // from, as its last row would be -1.
                                 if (lvResult->RowCount() > 0)
                                     lvResult->selectionModel()->select(
                                         QItemSelection(lvResult->model()->index(0, 0),
                                                        lvResult->model()->index(
                                                            lvResult->RowCount() - 1,
                                                            lvResult->model()->columnCount() - 1)),
                                         QItemSelectionModel::Toggle);
                                 m_bulk = false;
                                 selectionChanged();
                             });
    // Without a makeList tool the action stays a member but is hidden, so selectionChanged can go
    // on enabling it without a test.
    actMakeList->setVisible(bool(tools.makeList));
    auto* bar = addToolBar("Result");
    bar->setObjectName("toolbarResult");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->addActions({actPlay, actMakeList, actDelete, actAddToFavoriter, actEditRecords});
    bar->addSeparator();
    bar->addActions({actSelectAll, actSelectNone, actSelectInverted});
    // This binds to the selection model the list has now. Giving the list another model later
    // would also give it a new selection model, and this connection would not follow.
    connect(lvResult->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    connect(lvResult, &QAbstractItemView::doubleClicked, this, [this] { m_records->Play(); });
    // Nothing is selected yet, so this first call disables the record actions and writes the
    // count.
    selectionChanged();
    resize(720, 420);
}

// The list is a child widget and is deleted only in the base class destructor, after this body, so
// it can still be asked for its widths here.
TfrmResultView::~TfrmResultView()
{
    lvResult->SaveLayoutWidths();
}

QString TfrmResultView::StatusText() const
{
    return m_status->text();
}

void TfrmResultView::showCount()
{
    m_status->setText(QString("Database search result: %1 records").arg(lvResult->RowCount()));
}

// Play needs a player as well as a selection. The player is looked up only here, so one that comes
// or goes shows at the next selection change. With 3 of 120 rows selected the status reads "3/120
// records selected"; with none it falls back to the count.
void TfrmResultView::selectionChanged()
{
    if (m_bulk)
        return;
    const int selected = int(lvResult->SelectedRows().size());
    const bool any = selected > 0;
    const bool player = m_services.Player() != nullptr;
    actPlay->setEnabled(any && player);
    actMakeList->setEnabled(any);
    actDelete->setEnabled(any);
    actAddToFavoriter->setEnabled(any);
    actEditRecords->setEnabled(any);
    if (any)
        m_status->setText(
            QString("%1/%2 records selected").arg(selected).arg(lvResult->RowCount()));
    else
        showCount();
}

SqlStatus TfrmResultView::ShowResults(const cataloguerecords::RecordQuery& query)
{
    // The query is kept before it runs, so ShowResultsAgain repeats it even if this run fails.
    m_query = query;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bulk = true;
    lvResult->ClearItems();
    int count = 0;
    SqlStatus status = cataloguerecords::AppendRecords(
        m_records->Catalogue().database(), query, *lvResult->ListModel(),
        count);
    // Sorting once after all rows are in saves sorting for each row.
    lvResult->ListModel()->Resort();
    m_bulk = false;
    QApplication::restoreOverrideCursor();
    // A failed query also gets here, with the cursor and m_bulk already restored, so the window
    // stays usable and shows the number of rows it really holds.
    selectionChanged();
    return status;
}
