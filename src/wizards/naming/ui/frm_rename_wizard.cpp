/*
 * Leads the user through four pages that choose or build a rename template, show the names it
 * produces and finally rename the files. The index of the visible page is the wizard's state, and
 * btnNextClick and btnPreviousClick decide where it moves. m_template is the working draft that
 * the editor widgets write into; buildPreview copies it into m_options and makes m_plan from it,
 * and finish carries that plan out. AddFile has to supply the files before the preview is built,
 * and Prepare fills the template lists and restores the last choice. m_creating and m_saved decide
 * whether the user is asked to save and how far Previous goes back.
 */
#include "wizards/naming/ui/frm_rename_wizard.h"

#include "base/files/program_folder.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/main_services.h"
#include "explorer/ui/mp3_list_view.h"
#include "listmaking/list_fields.h"
#include "listmaking/parse_object.h"
#include "listmaking/template_folder.h"
#include "listmaking/ui/field_chooser_page.h"
#include "wizards/naming/ui/naming_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char kNoFields[] = "You must choose one ore more fields\r\nbefore you can proceed to the next step.";
const char kSelectTemplate[] = "You must select a template to load.";
// Indexed by the page number, so the order has to match the one in which the constructor adds the
// pages.
const char* const kHeadings[] = {
    "Would You Like To Create A New Template, Edit An Existing Or Use An Existing Template?",
    "Which Fields You Would Like To Use?", "Template Manager", "Preview"};
constexpr int kRenameAnimation = 4;

// Appends the template extension unless the name already ends with it in upper or lower case, so
// applying it twice changes nothing.
QString withExtension(const QString& name)
{
    return name.endsWith(kRenameTemplateExtension, Qt::CaseInsensitive)
               ? name
               : name + kRenameTemplateExtension;
}

} // namespace

TfrmRenameWizard::TfrmRenameWizard(MainServices& services, TRegObject& settings, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings),
      m_dialogs(std::make_unique<NamingDialogs>())
{
    setObjectName("frmRenameWizard");
    setWindowTitle("Rename wizard");
    // The character and tag options are read once, so settings changed while the dialog is open
    // have no effect on it.
    m_options.illegal = ReadIllegalCharOptions(settings);
    m_options.mp3 = ReadMP3Options(settings);
    m_heading = new QLabel(this);
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_heading->setFont(big);
    m_heading->setWordWrap(true);
    m_pages = new QStackedWidget(this);
    // The order of these four calls defines the step numbers: 0 choice, 1 fields, 2 template
    // editor, 3 preview. showStep and both navigation handlers rely on them.
    m_pages->addWidget(makeChoicePage());
    m_fields = new FieldChooserPage(FileListFields().SortedNames(), this);
    m_pages->addWidget(m_fields);
    m_pages->addWidget(makeManagerPage());
    m_pages->addWidget(makePreviewPage());

    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    m_previous = new QPushButton("&Previous", this);
    m_previous->setObjectName("btnPrevious");
    m_next = new QPushButton("&Next", this);
    m_next->setObjectName("btnNext");
    m_next->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_previous, &QPushButton::clicked, this, &TfrmRenameWizard::btnPreviousClick);
    connect(m_next, &QPushButton::clicked, this, &TfrmRenameWizard::btnNextClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(820, 560);
    // Comes last because it uses the heading, the pages and both navigation buttons.
    showStep(0);
}

// Defined here, where NamingDialogs is a complete type, because the unique_ptr needs that to
// delete it.
TfrmRenameWizard::~TfrmRenameWizard() = default;

// Takes ownership and drops the previous object. It must not be null, since questions and messages
// go through it without a check.
void TfrmRenameWizard::SetDialogs(std::unique_ptr<NamingDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

// The two lists run in parallel: the same index means the same file. A negative row stands for a
// file without a line in the list view, and finish then updates none.
void TfrmRenameWizard::AddFile(const QString& fileName, int row)
{
    m_files.append(fileName);
    m_rows.append(row);
}

// Ends with a separator, so saveTemplate can append a file name directly.
QString TfrmRenameWizard::templateFolder() const
{
    return AddTrailingBackslash(m_settings.GetRenameTemplatePath());
}

int TfrmRenameWizard::Step() const
{
    return m_pages->currentIndex();
}

// Fills the lists before restoring the choice, because the stored number is a row of the Use list.
// The value -1 selects Create; a row past the end of the list selects Use with no template chosen.
void TfrmRenameWizard::Prepare()
{
    readTemplateNames();
    const int last = m_settings.GetRenameLastTemplate();
    if (last == -1) {
        m_create->setChecked(true);
    } else {
        m_use->setChecked(true);
        if (last >= 0 && last < m_useList->count())
            m_useList->setCurrentRow(last);
    }
}

QWidget* TfrmRenameWizard::makeChoicePage()
{
    auto* page = new QWidget(this);
    // The three buttons share a parent, which makes Qt treat them as one exclusive group.
    m_create = new QRadioButton("&Create a new template", page);
    m_create->setObjectName("rbCreate");
    m_edit = new QRadioButton("&Edit an existing template", page);
    m_edit->setObjectName("rbEdit");
    m_use = new QRadioButton("&Use an existing template", page);
    m_use->setObjectName("rbUse");
    m_create->setChecked(true);
    m_editList = new QListWidget(page);
    m_editList->setObjectName("lbEdit");
    m_useList = new QListWidget(page);
    m_useList->setObjectName("lbUse");
    auto* remove = new QPushButton("&Delete", page);
    remove->setObjectName("btnDeleteTemplate");
    auto* rename = new QPushButton("&Rename", page);
    rename->setObjectName("btnRenameTemplate");
    connect(remove, &QPushButton::clicked, this, &TfrmRenameWizard::deleteTemplate);
    connect(rename, &QPushButton::clicked, this, &TfrmRenameWizard::renameTemplate);
    // Only the list belonging to the checked button can be used. The handler reads both buttons
    // afresh, so it does not matter that one click toggles two of them and runs it twice.
    const auto enableLists = [this] {
        m_editList->setEnabled(m_edit->isChecked());
        m_useList->setEnabled(m_use->isChecked());
    };
    for (QRadioButton* b : {m_create, m_edit, m_use})
        connect(b, &QRadioButton::toggled, this, enableLists);
    // A double click first makes the item current and then acts like Next.
    connect(m_editList, &QListWidget::itemDoubleClicked, this, &TfrmRenameWizard::btnNextClick);
    connect(m_useList, &QListWidget::itemDoubleClicked, this, &TfrmRenameWizard::btnNextClick);
    auto* grid = new QGridLayout(page);
    grid->addWidget(m_create, 0, 0, 1, 2);
    grid->addWidget(m_edit, 1, 0);
    grid->addWidget(m_use, 1, 1);
    grid->addWidget(m_editList, 2, 0);
    grid->addWidget(m_useList, 2, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(remove);
    row->addWidget(rename);
    grid->addLayout(row, 3, 0, 1, 2);
    // Create was checked before the signals were connected, so the first state has to be applied
    // by hand.
    enableLists();
    return page;
}

// Builds the template editor. Its widgets hold no data of their own: each handler writes to
// m_template and then refreshes the list or the preview line from it.
QWidget* TfrmRenameWizard::makeManagerPage()
{
    auto* page = new QWidget(this);
    m_rowsView = new QTreeWidget(page);
    m_rowsView->setObjectName("lvRows");
    m_rowsView->setHeaderLabels({"Value", "Prefix", "Suffix"});
    m_rowsView->setRootIsDecorated(false);
    m_value = new QComboBox(page);
    m_value->setObjectName("cbValue");
    // The empty first entry is shown for a row whose value is not in the list, and for no row at
    // all. rowEdited turns it into "Undefined".
    m_value->addItem(QString());
    m_value->addItems(FileListFields().SortedNames());
    m_prefix = new QLineEdit(page);
    m_prefix->setObjectName("edtPrefix");
    m_suffix = new QLineEdit(page);
    m_suffix->setObjectName("edtSuffix");
    auto* add = new QPushButton("&Add", page);
    add->setObjectName("btnAddRow");
    m_rowDelete = new QPushButton("D&elete", page);
    m_rowDelete->setObjectName("btnDeleteRow");
    m_rowUp = new QPushButton("&Up", page);
    m_rowUp->setObjectName("btnRowUp");
    m_rowDown = new QPushButton("&Down", page);
    m_rowDown->setObjectName("btnRowDown");
    connect(m_rowsView, &QTreeWidget::currentItemChanged, this, &TfrmRenameWizard::rowSelected);
    // currentTextChanged also fires when code changes the box, which is why rowSelected and
    // rowEdited need m_filling. The textEdited signals of the two edits below come from typing
    // alone.
    connect(m_value, &QComboBox::currentTextChanged, this, &TfrmRenameWizard::rowEdited);
    connect(m_prefix, &QLineEdit::textEdited, this, &TfrmRenameWizard::rowEdited);
    connect(m_suffix, &QLineEdit::textEdited, this, &TfrmRenameWizard::rowEdited);
    connect(add, &QPushButton::clicked, this, [this] {
        m_template.rows.append({"Undefined", {}, {}});
        fillRows();
        // fillRows leaves no row selected, so the new last one is made current to open it for
        // editing.
        m_rowsView->setCurrentItem(m_rowsView->topLevelItem(int(m_template.rows.size()) - 1));
    });
    connect(m_rowDelete, &QPushButton::clicked, this, [this] {
        // Gives -1 when no row is current.
        const int row = m_rowsView->indexOfTopLevelItem(m_rowsView->currentItem());
        if (row < 0)
            return;
        m_template.rows.removeAt(row);
        fillRows();
    });
    for (QPushButton* b : {m_rowUp, m_rowDown})
        connect(b, &QPushButton::clicked, this, [this, b] {
            const int row = m_rowsView->indexOfTopLevelItem(m_rowsView->currentItem());
            // Up on row 0 gives -1 and Down on the last of three rows gives 3; the check below
            // rejects both.
            const int to = row + (b == m_rowUp ? -1 : 1);
            if (row < 0 || to < 0 || to >= m_template.rows.size())
                return;
            m_template.rows.move(row, to);
            fillRows();
            // Selects the row at its new place, so that repeated clicks keep moving the same one.
            m_rowsView->setCurrentItem(m_rowsView->topLevelItem(to));
        });

    m_unknown = new QLineEdit(page);
    m_unknown->setObjectName("edtUnknown");
    m_exclude = new QCheckBox("Exclude empty fields", page);
    m_exclude->setObjectName("chkExclude");
    m_padding = new QCheckBox("Pad numbers ( 7=07 )", page);
    m_padding->setObjectName("chkPadding");
    m_current = new QLineEdit(page);
    m_current->setObjectName("edtCurrentTemplate");
    m_current->setReadOnly(true);
    connect(m_unknown, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_template.unknownText = text;
        refreshPreviewLine();
    });
    // This also fires when showStep loads the check box from the template, but then it merely
    // writes the same value back.
    connect(m_exclude, &QCheckBox::toggled, this, [this](bool on) {
        m_template.exclude = on;
        refreshPreviewLine();
    });
    connect(m_padding, &QCheckBox::toggled, this, [this](bool on) {
        m_template.padding = on;
        refreshPreviewLine();
    });
    m_previewLine = new QLabel(page);
    m_previewLine->setObjectName("lblPreview");
    m_previewLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* save = new QPushButton("&Save", page);
    save->setObjectName("btnSave");
    auto* saveAs = new QPushButton("Save &As", page);
    saveAs->setObjectName("btnSaveAs");
    auto* load = new QPushButton("&Load", page);
    load->setObjectName("btnLoad");
    connect(save, &QPushButton::clicked, this, [this] { saveTemplate(false); });
    connect(saveAs, &QPushButton::clicked, this, [this] { saveTemplate(true); });
    connect(load, &QPushButton::clicked, this, [this] {
        const QString name = m_dialogs->ChooseTemplate(
            this, TemplateNames(templateFolder(), kRenameTemplateExtension));
        // An empty name means that nothing was chosen. The draft's rows are shown again only after
        // a successful read.
        if (!name.isEmpty() && loadTemplate(name)) {
            fillRows();
            if (m_rowsView->topLevelItemCount() > 0)
                m_rowsView->setCurrentItem(m_rowsView->topLevelItem(0));
        }
    });

    auto* edit = new QFormLayout;
    edit->addRow("Value", m_value);
    edit->addRow("Prefix", m_prefix);
    edit->addRow("Suffix", m_suffix);
    auto* rowButtons = new QHBoxLayout;
    for (QPushButton* b : {add, m_rowDelete, m_rowUp, m_rowDown})
        rowButtons->addWidget(b);
    edit->addRow(rowButtons);
    auto* general = new QGroupBox("General Settings", page);
    auto* generalForm = new QFormLayout(general);
    generalForm->addRow("String To Use In Empty Fields", m_unknown);
    generalForm->addRow(m_exclude);
    generalForm->addRow(m_padding);
    generalForm->addRow("Current Template", m_current);
    auto* files = new QHBoxLayout;
    for (QPushButton* b : {save, saveAs, load})
        files->addWidget(b);
    generalForm->addRow(files);
    auto* previewBox = new QGroupBox("Preview", page);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_previewLine);

    auto* right = new QVBoxLayout;
    right->addLayout(edit);
    right->addWidget(general);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_rowsView, 1);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addWidget(previewBox);
    return page;
}

QWidget* TfrmRenameWizard::makePreviewPage()
{
    auto* page = new QWidget(this);
    m_preview = new QTreeWidget(page);
    m_preview->setObjectName("lvPreview");
    m_preview->setHeaderLabels({"Path", "Old Filename", "New Filename", "Problem"});
    m_preview->setRootIsDecorated(false);
    m_preview->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_editName = new QPushButton("&Edit", page);
    m_editName->setObjectName("btnEdit");
    m_editName->setEnabled(false);
    m_summary = new QLabel(page);
    m_summary->setObjectName("lblSummary");
    // Clearing the list leaves no current item, which disables the button again until a line is
    // picked.
    connect(m_preview, &QTreeWidget::currentItemChanged, this,
            [this] { m_editName->setEnabled(m_preview->currentItem() != nullptr); });
    connect(m_preview, &QTreeWidget::itemDoubleClicked, this, &TfrmRenameWizard::editName);
    connect(m_editName, &QPushButton::clicked, this, &TfrmRenameWizard::editName);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(m_editName);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_preview, 1);
    layout->addLayout(bottom);
    return page;
}

// Switches the page and adapts heading and buttons. The editor's general settings are loaded from
// m_template here, but its rows are not: callers run fillRows before going to step 2.
void TfrmRenameWizard::showStep(int step)
{
    m_pages->setCurrentIndex(step);
    m_heading->setText(kHeadings[step]);
    m_previous->setEnabled(step > 0);
    m_next->setText(step == 3 ? "&Finish" : "&Next");
    if (step == 2) {
        m_unknown->setText(m_template.unknownText);
        m_exclude->setChecked(m_template.exclude);
        m_padding->setChecked(m_template.padding);
        m_current->setText(withExtension(m_template.name));
        refreshPreviewLine();
    }
}

// Refills both lists from the folder and keeps each selection by name, since row numbers shift
// when templates come or go. A name that no longer exists leaves its list without a selection.
void TfrmRenameWizard::readTemplateNames()
{
    const QStringList names = TemplateNames(templateFolder(), kRenameTemplateExtension);
    for (QListWidget* list : {m_editList, m_useList}) {
        const QString chosen = list->currentItem() ? list->currentItem()->text() : QString();
        list->clear();
        list->addItems(names);
        if (const int at = int(names.indexOf(chosen)); at >= 0)
            list->setCurrentRow(at);
    }
}

// Reads a template into the draft. Success ends creating mode, so Next does not ask about saving
// and Previous goes back to the choice page instead of the field page. On failure the reason is
// shown and both flags stay as they were.
bool TfrmRenameWizard::loadTemplate(const QString& name)
{
    const QString file = TemplatePath(templateFolder(), name, kRenameTemplateExtension);
    if (Result read = ReadRenameTemplate(file, m_template); !read) {
        m_dialogs->Inform(this, read.text());
        return false;
    }
    m_saved = true;
    m_creating = false;
    return true;
}

void TfrmRenameWizard::fillRows()
{
    // Clearing and adding items can change the current item; the flag keeps rowSelected from
    // running while the list is only partly built.
    m_filling = true;
    m_rowsView->clear();
    for (const PlainRow& row : m_template.rows)
        m_rowsView->addTopLevelItem(new QTreeWidgetItem({row.value, row.prefix, row.suffix}));
    m_filling = false;
    // With nothing selected after the refill, this empties and disables the row editors. A caller
    // that wants a row open has to select it afterwards.
    rowSelected();
    refreshPreviewLine();
}

// Copies the selected row into the editors, or empties and disables them when there is none.
void TfrmRenameWizard::rowSelected()
{
    if (m_filling)
        return;
    const int row = m_rowsView->indexOfTopLevelItem(m_rowsView->currentItem());
    const bool any = row >= 0;
    // Setting the value box fires rowEdited. Without the flag, going from row 0 to row 1 would
    // write row 0's prefix and suffix into row 1, as those edits are loaded after the box.
    m_filling = true;
    m_value->setEnabled(any);
    m_prefix->setEnabled(any);
    m_suffix->setEnabled(any);
    m_rowDelete->setEnabled(any);
    m_rowUp->setEnabled(any && row > 0);
    m_rowDown->setEnabled(any && row < m_template.rows.size() - 1);
    // findText gives -1 for a value the box does not list; the lower limit of 0 turns that into
    // the empty entry.
    m_value->setCurrentIndex(any ? std::max(0, m_value->findText(m_template.rows[row].value)) : 0);
    m_prefix->setText(any ? m_template.rows[row].prefix : QString());
    m_suffix->setText(any ? m_template.rows[row].suffix : QString());
    m_filling = false;
}

// Writes the three editors back to the current row of the draft.
void TfrmRenameWizard::rowEdited()
{
    if (m_filling)
        return;
    QTreeWidgetItem* item = m_rowsView->currentItem();
    const int row = m_rowsView->indexOfTopLevelItem(item);
    if (row < 0)
        return;
    PlainRow& r = m_template.rows[row];
    r.value = m_value->currentText().isEmpty() ? QString("Undefined") : m_value->currentText();
    r.prefix = m_prefix->text();
    r.suffix = m_suffix->text();
    // The list item is updated in place, because a refill through fillRows would lose the
    // selection and disable the editor being typed in.
    item->setText(0, r.value);
    item->setText(1, r.prefix);
    item->setText(2, r.suffix);
    // Makes Next ask about saving when the template is a new one.
    m_saved = false;
    refreshPreviewLine();
}

void TfrmRenameWizard::refreshPreviewLine()
{
    // The first file of the run shows what the template makes; without files, the sample values.
    QString line;
    TParseObject parser;
    if (!m_files.isEmpty()) {
        // Works on a copy with the current draft, so m_options keeps its format until
        // buildPreview.
        RenameOptions options = m_options;
        options.format = m_template;
        QString error;
        // When no name can be built, the reason takes its place in the preview line.
        if (!BuildNewName(m_files.first(), options, line, error))
            line = error;
    } else {
        parser.SetUnknownText(m_template.unknownText);
        parser.LoadSampleValues();
        if (m_template.padding)
            parser.PadNumbers();
        // The rows are joined to a line, the values are put in, and the illegal characters are
        // replaced last, so those that come from the values are covered too.
        line = ReplaceIllegalChars(
            parser.Substitute(parser.BuildLine(m_template.rows, m_template.exclude)),
            m_options.illegal);
    }
    m_previewLine->setText(line);
}

// Writes the draft to the template folder and returns whether that succeeded. Without askName it
// writes to the current name and does not ask before overwriting. A cancelled or blank name, a
// name that is not allowed, a refused overwrite and a write error all give false.
bool TfrmRenameWizard::saveTemplate(bool askName)
{
    QString name = withExtension(m_template.name);
    if (askName) {
        // Offers the current name as a suggestion and receives what the user enters.
        QString given = m_template.name;
        if (!m_dialogs->GetText(this, "Save template", "Template decription: ", given) ||
            given.trimmed().isEmpty())
            return false;
        name = withExtension(given);
        if (!IsTemplateName(name)) {
            m_dialogs->Inform(this, "\"" + given + "\" cannot be the name of a template.");
            return false;
        }
        if (QFile::exists(templateFolder() + name) &&
            !m_dialogs->AskYesNo(this, QString("Rename template \"%1\" already exists.\r\rWould "
                                               "you like to overwrite the existing template?.")
                                           .arg(name)))
            return false;
    }
    // Creates the folder and its parents where needed; a folder that exists is no error.
    QDir().mkpath(templateFolder());
    if (Result written = WriteRenameTemplate(templateFolder() + name, m_template); !written) {
        m_dialogs->ShowError(this, written.text());
        return false;
    }
    // The draft takes its new name only after the write, so a failed attempt leaves name and saved
    // state alone.
    m_template.name = name;
    m_saved = true;
    m_current->setText(name);
    readTemplateNames();
    return true;
}

// Acts on the Use list when Use is checked and otherwise on the Edit list, also while Create is
// checked. Nothing happens without a selected template.
void TfrmRenameWizard::deleteTemplate()
{
    QListWidget* list = m_use->isChecked() ? m_useList : m_editList;
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    const QString question =
        list == m_useList
            ? QString("Are you sure that you would like to delete the template: %1").arg(name)
            : QString("Are you sure that you would like to delete template\r\n\r\n%1").arg(name);
    if (!m_dialogs->AskYesNo(this, question))
        return;
    if (Result r = DeleteTemplate(templateFolder(), name, kRenameTemplateExtension); !r)
        m_dialogs->ShowError(this, r.text());
    // Runs after a failed deletion too, so the lists show what the folder really holds.
    readTemplateNames();
}

// Renames the selected template, choosing the list in the same way as deleteTemplate. A cancelled,
// empty or unchanged name ends it without a message.
void TfrmRenameWizard::renameTemplate()
{
    QListWidget* list = m_use->isChecked() ? m_useList : m_editList;
    QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const QString name = item->text();
    QString newName = name;
    if (!m_dialogs->GetText(this, "Enter a new name for the template", "New name", newName) ||
        newName.isEmpty() || newName == name)
        return;
    if (Result r = RenameTemplate(templateFolder(), name, newName, kRenameTemplateExtension); !r) {
        m_dialogs->Inform(this, r.text());
        return;
    }
    readTemplateNames();
    // readTemplateNames looks for the old name, which is gone, so the renamed template has to be
    // selected here. This is done in both lists.
    for (QListWidget* l : {m_editList, m_useList}) {
        const auto found = l->findItems(newName, Qt::MatchExactly);
        if (!found.isEmpty())
            l->setCurrentItem(found.first());
    }
}

// Plans the new names from the draft; finish does the renaming later. A new plan replaces the old
// one, so names edited by hand are lost when the user goes back and then forward again.
void TfrmRenameWizard::buildPreview()
{
    m_options.format = m_template;
    BatchProgressWindow progress(m_services, nullptr, "Reading tags...", kRenameAnimation,
                                 int(m_files.size()));
    m_plan = RenamePlan::Plan(m_files, m_rows, m_options, &progress);
    fillPreview();
}

// Shows one line per step in the plan's order. editName uses the line number as the step's index,
// so the list must not be sorted or filtered.
void TfrmRenameWizard::fillPreview()
{
    m_preview->clear();
    if (!m_plan)
        return;
    for (const RenamePlan::Step& step : m_plan->steps()) {
        auto* item = new QTreeWidgetItem({step.folder, step.oldName, step.newName, step.problem});
        if (!step.problem.isEmpty())
            for (int c = 0; c < 4; ++c) {
                item->setForeground(c, QColor(0x80, 0, 0));
                item->setToolTip(c, step.problem);
            }
        m_preview->addTopLevelItem(item);
    }
    for (int c = 0; c < 3; ++c)
        m_preview->resizeColumnToContents(c);
    // A step with a problem is counted as keeping its name. With 10 files, 7 of them moving and 2
    // with a problem, the text reads "7 of 10 files get a new name. 2 will keep their names (see
    // Problem)."
    const int skipped = int(std::count_if(m_plan->steps().begin(), m_plan->steps().end(),
                                          [](const auto& s) { return !s.problem.isEmpty(); }));
    m_summary->setText(QString("%1 of %2 files get a new name.%3")
                           .arg(m_plan->MovingCount())
                           .arg(m_plan->steps().size())
                           .arg(skipped ? QString(" %1 will keep their names (see Problem).").arg(skipped)
                                        : QString()));
}

// Changes one planned name and nothing on disk. The box starts with the planned name, and
// cancelling leaves the plan as it is.
void TfrmRenameWizard::editName()
{
    const int row = m_preview->indexOfTopLevelItem(m_preview->currentItem());
    if (!m_plan || row < 0)
        return;
    QString name = m_plan->steps()[std::size_t(row)].newName;
    if (!m_dialogs->GetText(this, "Modify Filename", "New Filename", name))
        return;
    m_plan->SetNewName(row, name);
    fillPreview();
    // The refill dropped the selection, so the edited line is made current again.
    m_preview->setCurrentItem(m_preview->topLevelItem(row));
}

// Carries out the plan, reports the problems in one message and closes the dialog as accepted,
// even if some files failed.
void TfrmRenameWizard::finish()
{
    if (!m_plan)
        return;
    {
        // The inner block ends the progress window's life before the message about problems opens.
        BatchProgressWindow progress(m_services, m_list, "Renaming files...", kRenameAnimation,
                                     int(m_files.size()));
        m_results = m_plan->Perform(progress, [this](int row, const QString& file) {
            // Files without a row, or a run without a list view, have no line to update. The name
            // is what follows the last slash; without a slash the search gives -1 and the whole
            // text is used.
            if (m_list && row >= 0)
                m_list->SetItemFileName(row, file.mid(file.lastIndexOf('/') + 1));
        });
    }
    QStringList problems;
    for (const FileResult& r : m_results)
        problems += r.result.messages();
    if (!problems.isEmpty())
        m_dialogs->Inform(this, problems.join("\r\n\r\n"));
    // Ends in done, which stores the last template choice.
    accept();
}

// Checks the current page, prepares the next one and only then shows it. A missing selection, a
// failed load or a cancelled question leaves the user on the same page.
void TfrmRenameWizard::btnNextClick()
{
    switch (Step()) {
    case 0:
        if (m_create->isChecked()) {
            // Stays set until a template is loaded, and with m_saved decides on the save question
            // at step 2.
            m_creating = true;
            m_saved = false;
            showStep(1);
            return;
        }
        {
            QListWidget* list = m_edit->isChecked() ? m_editList : m_useList;
            if (!list->currentItem()) {
                m_dialogs->Inform(this, kSelectTemplate);
                return;
            }
            if (!loadTemplate(list->currentItem()->text()))
                return;
            if (m_edit->isChecked()) {
                fillRows();
                if (m_rowsView->topLevelItemCount() > 0)
                    m_rowsView->setCurrentItem(m_rowsView->topLevelItem(0));
                showStep(2);
            } else {
                // Using a template as it stands skips the editor and goes directly to the preview.
                buildPreview();
                showStep(3);
            }
        }
        return;
    case 1: {
        const QStringList fields = m_fields->SelectedFields();
        if (fields.isEmpty()) {
            m_dialogs->Inform(this, kNoFields);
            return;
        }
        // The rows are made anew from the chosen fields, so prefixes and suffixes entered before
        // going back to this page are not carried over.
        m_template.rows.clear();
        for (const QString& f : fields)
            m_template.rows.append({f, {}, {}});
        fillRows();
        // The check for an empty selection above guarantees that there is a first row.
        m_rowsView->setCurrentItem(m_rowsView->topLevelItem(0));
        showStep(2);
        m_prefix->setFocus();
        return;
    }
    case 2:
        if (m_template.rows.isEmpty()) {
            m_dialogs->Inform(this, kNoFields);
            return;
        }
        // Asked only for a new template that is not yet saved. No goes on with the unsaved draft;
        // Yes goes on only if the save succeeds, so cancelling the name box keeps the user here.
        if (m_creating && !m_saved) {
            const auto answer = m_dialogs->AskYesNoCancel(
                this, "Would you like to save the template before running\r\nthe wizard?");
            if (answer == NamingDialogs::Answer::Cancel)
                return;
            if (answer == NamingDialogs::Answer::Yes && !saveTemplate(true))
                return;
        }
        buildPreview();
        showStep(3);
        return;
    default:
        finish();
    }
}

// Goes back along the path that was taken: preview to editor, editor to field page for a new
// template, and anything else to the choice page.
void TfrmRenameWizard::btnPreviousClick()
{
    const int step = Step();
    if (step == 3) {
        // A template taken by Use reached the preview without its rows being shown, so the editor
        // has to be filled first.
        fillRows();
        showStep(2);
    } else if (step == 2 && m_creating) {
        showStep(1);
    } else if (step >= 1) {
        // Returning to the choice page drops the draft and starts a fresh one under the default
        // name.
        m_template = TRenameTemplate();
        m_template.name = "Noname00.hrw";
        readTemplateNames();
        showStep(0);
    }
}

// Both accept and reject end here, so the choice is remembered after Cancel as well.
void TfrmRenameWizard::done(int result)
{
    // Stores -1 for Create and otherwise the row of the Use list, also when Edit is checked. With
    // no row selected there, currentRow is -1 too, and Prepare then starts with Create.
    m_settings.SetRenameLastTemplate(m_create->isChecked() ? -1 : m_useList->currentRow());
    QDialog::done(result);
}
