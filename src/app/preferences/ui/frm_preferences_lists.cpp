// The "VI3 Dadevuza" and "Database Explorer" pages of the Preferences: reading options, colours,
// column layouts and the list of views.
#include "app/preferences/ui/frm_preferences.h"

#include "app/preferences/ui/column_list_editor.h"
#include "app/preferences/ui/tag_colour_panel.h"
#include "app/preferences/view_list.h"
#include "base/settings/reg_object.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kOneViewNeeded[] = "At least one view must be selected.";

// The object name is what finds the box again among the page's widgets; the caption can change
// without touching it.
QCheckBox* checkBox(const QString& text, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Builds the page and returns it unplaced. Each widget is kept in a member so that other methods
// can fill and read it, while ownership lies with the Qt parent given at construction, so nothing
// here is deleted by hand.
QWidget* TfrmPreferences::makeExplorerPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("tsMP3Explorer");
    auto* readBox = new QGroupBox("Read Tags", page);
    chkReadID3v2 = checkBox("Read ID3v2.x Tags", "chkReadID3v2", readBox);
    chkReadID3v1 = checkBox("Read ID3v1.x Tags", "chkReadID3v1", readBox);
    chkReadLyrics = checkBox("Read Lyrics Tags", "chkReadLyrics", readBox);
    auto* read = new QVBoxLayout(readBox);
    read->addWidget(chkReadID3v2);
    read->addWidget(chkReadID3v1);
    read->addWidget(chkReadLyrics);
    chkMP3EGrid = checkBox("Use grid", "chkMP3EGrid", page);
    chkAdvancedAddDir = checkBox("Advanced Add Dir", "chkAdvancedAddDir", page);
    // With the text colour row, so TextColourValue() and SetTextColourValue() work on a real field
    // here, unlike on the database page.
    mp3eColours = new TagColourPanel(TagColourPanel::TextColour::With, page);
    mp3eColours->setObjectName("mp3eColours");
    mp3eColumns = new ColumnListEditor(page);
    mp3eColumns->setObjectName("mp3eColumns");
    // Edits reported while m_loading is set come from the program filling the editor and must not
    // mark the layout as changed by the user.
    connect(mp3eColumns, &ColumnListEditor::edited, this, [this] {
        if (!m_loading)
            m_mp3eLayoutChanged = true;
    });

    auto* left = new QVBoxLayout;
    left->addWidget(readBox);
    left->addWidget(chkMP3EGrid);
    left->addWidget(chkAdvancedAddDir);
    left->addWidget(mp3eColours);
    left->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(mp3eColumns, 1);
    return page;
}

QWidget* TfrmPreferences::makeDatabaseExplorerPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("tsDatabaseExplorer");
    chkPreviewPictures = checkBox("&Preview pictures", "chkPreviewPictures", page);
    chkOptimizeImages = checkBox("&Auto optimize images", "chkOptimizeImages", page);
    chkDBEGrid = checkBox("Use grid", "chkDBEGrid", page);

    auto* viewBox = new QGroupBox("View Settings", page);
    lstViews = new QListWidget(viewBox);
    lstViews->setObjectName("lstViews");
    btnViewUp = new QPushButton("Up", viewBox);
    btnViewUp->setObjectName("btnViewUp");
    btnViewDown = new QPushButton("Down", viewBox);
    btnViewDown->setObjectName("btnViewDown");
    // Without this the buttons would be auto-default in a dialog, and Enter could move a view
    // instead of confirming.
    for (QPushButton* button : {btnViewUp, btnViewDown})
        button->setAutoDefault(false);
    auto* views = new QGridLayout(viewBox);
    views->addWidget(lstViews, 0, 0, 1, 2);
    views->addWidget(btnViewUp, 1, 0);
    views->addWidget(btnViewDown, 1, 1);
    // A row change reaches viewClicked, which swaps the layout shown, while a tick reaches
    // viewChanged, which keeps at least one view ticked. Both also fire when code changes the
    // list, so both handlers test m_loading.
    connect(lstViews, &QListWidget::currentRowChanged, this, &TfrmPreferences::viewClicked);
    connect(lstViews, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { viewChanged(lstViews->row(item)); });
    // The step is added to the row number, so -1 moves the view towards the top and 1 towards the
    // bottom.
    connect(btnViewUp, &QPushButton::clicked, this, [this] { moveView(-1); });
    connect(btnViewDown, &QPushButton::clicked, this, [this] { moveView(1); });

    dbeColours = new TagColourPanel(TagColourPanel::TextColour::Without, page);
    dbeColours->setObjectName("dbeColours");
    dbeColumns = new ColumnListEditor(page);
    dbeColumns->setObjectName("dbeColumns");
    connect(dbeColumns, &ColumnListEditor::edited, this, [this] {
        if (!m_loading)
            m_dbeLayoutChanged = true;
    });

    auto* left = new QVBoxLayout;
    left->addWidget(chkPreviewPictures);
    left->addWidget(chkOptimizeImages);
    left->addWidget(chkDBEGrid);
    left->addWidget(viewBox, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(left);
    layout->addWidget(dbeColours);
    layout->addWidget(dbeColumns, 1);
    return page;
}

// Fills the list from the stored views. The signals raised on the way are ignored through
// m_loading, so m_currentView is left as it was and no layout is saved or loaded by selecting the
// first row.
void TfrmPreferences::loadViews()
{
    // The former value is put back at the end rather than false, so that a caller already loading
    // stays in that state.
    const bool loading = m_loading;
    m_loading = true;
    lstViews->clear();
    for (const ViewEntry& entry : ReadViewList(m_settings)) {
        auto* item = new QListWidgetItem(entry.name, lstViews);
        // Ticking is allowed but editing in place is not: the text is also the name under which
        // viewClicked saves and loads the view's layout.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    lstViews->setCurrentRow(0);
    m_loading = loading;
    updateViewButtons();
}

// Switches the column layout and colours to the view now selected. A row of -1, which means no
// current row, only refreshes the buttons.
void TfrmPreferences::viewClicked(int row)
{
    updateViewButtons();
    if (m_loading || row < 0)
        return;
    const QString view = lstViews->item(row)->text();
    // The row can change while the view stays the same, and saving and loading it again would
    // serve nothing.
    if (view == m_currentView)
        return;
    // The layout of the view left is kept at once, so each view keeps its own edits.
    SaveViewLayout(m_currentView);
    m_currentView = view;
    LoadViewLayout(view);
}

// Runs after a tick has changed. If it was the last one, the tick is put back and the user is told
// why. With A ticked and B not, clearing A finds no other tick in the loop, so A is ticked again.
void TfrmPreferences::viewChanged(int row)
{
    if (m_loading || row < 0)
        return;
    m_viewsChanged = true;
    QListWidgetItem* item = lstViews->item(row);
    if (item->checkState() == Qt::Checked)
        return;
    for (int i = 0; i < lstViews->count(); ++i)
        if (lstViews->item(i)->checkState() == Qt::Checked)
            return;
    // Setting the tick raises itemChanged again; m_loading makes that nested call return at once.
    m_loading = true;
    item->setCheckState(Qt::Checked);
    m_loading = false;
    m_dialogs.inform(this, kOneViewNeeded);
}

// Moves the current view one row by taking it out and inserting it again. Of four rows, moving row
// 1 down leaves three after the take, and inserting at 2 puts it behind its former lower
// neighbour.
void TfrmPreferences::moveView(int step)
{
    const int row = lstViews->currentRow();
    const int count = lstViews->count();
    if (step < 0 ? !CanMoveViewUp(row, count) : !CanMoveViewDown(row, count))
        return;
    // Taking the item out makes the list choose another current row for a moment. With m_loading
    // set, viewClicked does not take that for a choice and swap the layouts.
    m_loading = true;
    QListWidgetItem* item = lstViews->takeItem(row);
    lstViews->insertItem(row + step, item);
    lstViews->setCurrentItem(item);
    m_loading = false;
    m_viewsChanged = true;
    updateViewButtons();
}

// Uses the same two tests as moveView, so a button is enabled exactly when its move would be
// carried out.
void TfrmPreferences::updateViewButtons()
{
    const int row = lstViews->currentRow();
    btnViewUp->setEnabled(CanMoveViewUp(row, lstViews->count()));
    btnViewDown->setEnabled(CanMoveViewDown(row, lstViews->count()));
}
