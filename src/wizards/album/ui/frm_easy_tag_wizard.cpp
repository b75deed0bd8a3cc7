/*
 * Guides the user through tagging a set of files field by field, then previews and writes the
 * tags. The route is a list of step codes in m_steps, with m_position pointing at the current one:
 * 0 is the choice of fields, 1 the shared values, 2 to 15 one page per field (field number plus 2)
 * and 99 the preview. Next() and Previous() store the page being left and build the one being
 * entered, while m_plan holds the values in between. Files must be added before Prepare(), which
 * sizes the plan by their number. The choices are saved in done(), whichever way the dialog
 * closes.
 */
#include "wizards/album/ui/frm_easy_tag_wizard.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_options.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/main_services.h"
#include "player/player_control.h"
#include "tags/tables/genre_object.h"
#include "tags/tables/media_object.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char* const kGroup = ORVANE_GROUP_EASY_TAGGER;
// The values are page indexes in m_pages, so they must follow the order in which buildPages() adds
// the pages. The field steps all share FieldValues, whose rows are rebuilt for each field.
enum Page { FieldChoice, CommonValues, FieldValues, Preview };

QStringList Names(const std::vector<std::string>& names)
{
    QStringList out;
    for (const std::string& n : names)
        out << QString::fromStdString(n);
    return out;
}

// Gives the entries for a field with a fixed list. Media keeps the order of its table, while any
// other field gets the genres sorted by name, so call it just for fields marked pickOnly.
QStringList PickList(EasyField field)
{
    if (field == EasyField::Media)
        return Names(TMediaObject().Names());
    QStringList genres = Names(TGenreObject().Names());
    genres.sort(Qt::CaseInsensitive);
    return genres;
}

// Sets a combo box's value: the entry with the text for pick-only lists, else the text.
void ShowValue(QComboBox* combo, const QString& text)
{
    // findText() returns -1 for a text that is not in the list, and it minds upper and lower case:
    // "rock" does not find "Rock". A pick-only combo then shows nothing and its value reads back
    // as empty.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

QString ValueOf(const QComboBox* combo)
{
    return combo->isEditable() ? combo->currentText() : combo->currentText();
}

} // namespace

TfrmEasyTagWizard::TfrmEasyTagWizard(MainServices& services, TRegObject& settings,
                                     TagWriteOptions write, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings), m_write(std::move(write))
{
    setWindowTitle("Orvane - Easy tagger");
    inform = [this](const QString& m) { QMessageBox::information(this, "Orvane", m); };
    chooseImportFile = [this] {
        return QFileDialog::getOpenFileName(this, "Select a file to import text data from",
                                            QString(),
                                            "Text File(s) (*.txt);;All File(s) (*)");
    };
    buildPages();
}

// Builds the widgets once; their contents come later, from Prepare(), enterFieldPage() and
// showPreview().
void TfrmEasyTagWizard::buildPages()
{
    auto* layout = new QVBoxLayout(this);
    m_header = new QLabel(EasyStepHeader(0, 0) + "/?");
    QFont bold = m_header->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_header->setFont(bold);
    layout->addWidget(m_header);
    m_pages = new QStackedWidget;
    layout->addWidget(m_pages, 1);

    // Page one: the fields and the tag options.
    auto* one = new QGroupBox(" Select the fields you would like to include in the tag ");
    auto* oneLayout = new QVBoxLayout(one);
    m_fieldList = new QListWidget;
    // Row i of the list stands for EasyField(i). Prepare(), Next() and done() rely on this, so the
    // list must not be sorted or filtered.
    for (int i = 0; i < kEasyFieldCount; ++i) {
        auto* item = new QListWidgetItem(EasyFieldTable(EasyField(i)).text, m_fieldList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    oneLayout->addWidget(m_fieldList);
    auto* please = new QLabel("Please select the options you would like to use:");
    please->setFont(bold);
    oneLayout->addWidget(please);
    m_saveV2 = new QCheckBox("Save ID3 v2.3.0");
    m_saveV1 = new QCheckBox("Save ID3 v1.1");
    m_useTrack = new QCheckBox("Use track number");
    for (QCheckBox* box : {m_saveV2, m_saveV1, m_useTrack}) {
        box->setChecked(true);
        oneLayout->addWidget(box);
    }
    m_pages->addWidget(one);

    // Page two: the values every track shares.
    auto* two = new QGroupBox(" General track information ");
    auto* grid = new QGridLayout(two);
    // One entry per field, indexed by the field number, so that lookups need no search. Fields
    // without a label keep null pointers, which is why other methods test combo or same before
    // using an entry.
    m_common.resize(kEasyFieldCount);
    for (int i = 0, row = 0; i < kEasyFieldCount; ++i) {
        const EasyFieldInfo& info = EasyFieldTable(EasyField(i));
        // The grid row is counted apart from the field number, so a skipped field leaves no gap on
        // the page.
        if (!*info.label)
            continue;
        Common& c = m_common[size_t(i)];
        c.label = new QLabel(info.label);
        c.combo = new QComboBox;
        c.combo->setEditable(!info.pickOnly);
        c.combo->setEnabled(false);
        c.combo->setMinimumWidth(260);
        c.same = new QCheckBox(info.sameText);
        c.label->setBuddy(c.combo);
        // The lambda holds a copy of the three pointers, so it does not depend on where the vector
        // keeps its entries. A value can be typed just while its box is checked, which matches the
        // test Next() makes before applying it.
        connect(c.same, &QCheckBox::toggled, this, [c](bool on) {
            c.label->setEnabled(on);
            c.combo->setEnabled(on);
        });
        // lineEdit() is null for a combo box that is not editable, so pick-only fields are left
        // out. The transform runs when editing ends, not at each key press.
        if (c.combo->isEditable())
            connect(c.combo->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
                c.combo->setEditText(transform(c.combo->currentText()));
            });
        grid->addWidget(c.label, row, 0);
        grid->addWidget(c.combo, row, 1);
        grid->addWidget(c.same, row, 2);
        ++row;
    }
    m_pages->addWidget(two);

    // A field's page: one row per track.
    auto* three = new QWidget;
    auto* threeLayout = new QVBoxLayout(three);
    auto* titleRow = new QHBoxLayout;
    m_pageTitle = new QLabel;
    m_pageTitle->setFont(bold);
    titleRow->addWidget(m_pageTitle, 1);
    auto* import = new QPushButton("Import");
    import->setToolTip("Fill the rows from a text file, one line per track");
    connect(import, &QPushButton::clicked, this, &TfrmEasyTagWizard::importText);
    titleRow->addWidget(import);
    threeLayout->addLayout(titleRow);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    m_rowsHost = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setSpacing(2);
    scroll->setWidget(m_rowsHost);
    threeLayout->addWidget(scroll);
    m_pages->addWidget(three);

    // The preview.
    auto* four = new QGroupBox(" Preview of the generated tags ");
    auto* fourLayout = new QVBoxLayout(four);
    m_preview = new QTableWidget;
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->setSelectionMode(QAbstractItemView::SingleSelection);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fourLayout->addWidget(m_preview);
    auto* previewButtons = new QHBoxLayout;
    m_edit = new QPushButton("&Edit");
    m_play = new QPushButton("Play");
    m_edit->setEnabled(false);
    m_play->setEnabled(false);
    previewButtons->addStretch();
    previewButtons->addWidget(m_edit);
    previewButtons->addWidget(m_play);
    fourLayout->addLayout(previewButtons);
    // Both buttons act on the current preview row, so they are off while there is none.
    connect(m_preview, &QTableWidget::itemSelectionChanged, this, [this] {
        const bool any = m_preview->currentRow() >= 0;
        m_edit->setEnabled(any);
        m_play->setEnabled(any);
    });
    connect(m_edit, &QPushButton::clicked, this,
            [this] { EditPreviewRow(m_preview->currentRow()); });
    // Shared by the Play button and a double click. It tests the player pointer, and the preview
    // row serves directly as the index into m_files because showPreview() fills the rows in file
    // order.
    auto play = [this] {
        const int row = m_preview->currentRow();
        if (row >= 0 && m_services.Player())
            m_services.Player()->PlayFile(m_files.value(row));
    };
    connect(m_play, &QPushButton::clicked, this, play);
    connect(m_preview, &QTableWidget::cellDoubleClicked, this, play);
    m_pages->addWidget(four);

    // The bottom row.
    auto* bottom = new QHBoxLayout;
    m_capitalize = new QCheckBox("Capitalize");
    auto* capitalizer = new QPushButton("Capitalizer...");
    connect(capitalizer, &QPushButton::clicked, this,
            [this] { m_services.ShowTextTransformSettings(1); });
    auto* cancel = new QPushButton("Cancel");
    m_previous = new QPushButton("Previous");
    m_next = new QPushButton("Next");
    m_next->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_previous, &QPushButton::clicked, this, &TfrmEasyTagWizard::Previous);
    connect(m_next, &QPushButton::clicked, this, &TfrmEasyTagWizard::Next);
    bottom->addWidget(m_capitalize);
    bottom->addWidget(capitalizer);
    bottom->addStretch();
    bottom->addWidget(cancel);
    bottom->addWidget(m_previous);
    bottom->addWidget(m_next);
    layout->addLayout(bottom);
    resize(720, 520);
}

// Adds a file at the end; its position is the track index used throughout the plan and the pages.
// A file added after Prepare() would not be counted in the plan's size.
void TfrmEasyTagWizard::AddFile(const QString& fileName)
{
    m_files << fileName;
}

// Starts a new run once the files are known: makes an empty plan for them, restores the saved
// choices and fills the lists on the second page.
void TfrmEasyTagWizard::Prepare()
{
    m_plan = EasyTagPlan(int(m_files.size()));
    m_position = 0;
    // A provisional route that gets the user off the first page; Next() replaces it as soon as the
    // fields are chosen.
    m_steps = {0, 1};
    m_services.ReloadTextTransformSettings();
    m_capitalize->setChecked(m_settings.ReadBoolSetting(kGroup, "Case Convert", true));
    for (int i = 0; i < kEasyFieldCount; ++i) {
        const EasyFieldInfo& info = EasyFieldTable(EasyField(i));
        // Sub Genre has no setting and starts unchecked at every opening.
        const bool on = *info.setting && m_settings.ReadBoolSetting(kGroup, info.setting, false);
        m_fieldList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        Common& c = m_common[size_t(i)];
        if (!c.combo)
            continue;
        // Adding items to an empty combo box makes Qt select the first one. Both branches undo
        // that, with index -1 or empty text, so that a field the user never touched does not carry
        // the first entry as its value.
        if (info.pickOnly) {
            c.combo->addItems(PickList(EasyField(i)));
            c.combo->setCurrentIndex(-1);
        } else if (*info.history) {
            QStringList history = m_services.ReadValueHistory(info.history);
            history.sort(Qt::CaseInsensitive);
            c.combo->addItems(history);
            c.combo->setEditText(QString());
        }
    }
    m_header->setText("Easy tag wizard - Step 1/?");
    m_previous->setEnabled(false);
    m_pages->setCurrentIndex(FieldChoice);
}

QString TfrmEasyTagWizard::Header() const
{
    return m_header->text();
}

QString TfrmEasyTagWizard::transform(const QString& text) const
{
    return m_capitalize->isChecked() && !text.isEmpty() ? m_services.ApplyTextTransforms(text)
                                                        : text;
}

// Works in two halves: first it takes over the input of the current step, then it moves m_position
// on and sets up the step reached. A return in the first half leaves the wizard where it is.
void TfrmEasyTagWizard::Next()
{
    const int code = m_steps[size_t(m_position)];
    if (code == 0) {
        // Rebuilt from the check marks on each pass, because the user may have come back and
        // changed them. The order follows the field numbers, not the order of clicking.
        m_plan.chosen.clear();
        for (int i = 0; i < kEasyFieldCount; ++i)
            if (m_fieldList->item(i)->checkState() == Qt::Checked)
                m_plan.chosen.push_back(EasyField(i));
        if (m_plan.chosen.empty()) {
            inform("Please select which fields you would like to include.");
            m_previous->setEnabled(false);
            return;
        }
        m_steps = EasySteps(m_plan.chosen);
        // The three extra steps are the field choice, the shared values and the preview: with 2
        // fields chosen the header counts 5 steps.
        m_stepCount = int(m_plan.chosen.size()) + 3;
    } else if (code == 1) {
        // Spreads a shared value over the tracks for each checked field. The test of isEnabled()
        // leaves out a box that is still checked from before although its field is no longer
        // chosen. Leaving this step forwards again repeats SetAll() for the checked fields.
        for (int i = 0; i < kEasyFieldCount; ++i) {
            const Common& c = m_common[size_t(i)];
            if (c.same && c.same->isChecked() && c.same->isEnabled())
                m_plan.SetAll(EasyField(i), ValueOf(c.combo));
        }
    } else if (code >= 2 && code <= 15) {
        storeFieldPage();
    } else if (code == 99) {
        // Returns at once, since the dialog is closing and there is no further step for m_position
        // to move to.
        finish();
        return;
    }
    ++m_position;
    const int now = m_steps[size_t(m_position)];
    m_header->setText(EasyStepHeader(m_position, m_stepCount));
    if (now == 1) {
        for (int i = 0; i < kEasyFieldCount; ++i) {
            const Common& c = m_common[size_t(i)];
            if (!c.same)
                continue;
            // A field that was not chosen is disabled as a whole. For a chosen one the box can be
            // used, but label and value wait until it is checked. This is set on each forward
            // entry because the choice may have changed.
            const bool chosen = m_fieldList->item(i)->checkState() == Qt::Checked;
            c.label->setEnabled(chosen && c.same->isChecked());
            c.same->setEnabled(chosen);
            c.combo->setEnabled(chosen && c.same->isChecked());
        }
        m_previous->setEnabled(true);
        m_pages->setCurrentIndex(CommonValues);
    } else if (now >= 2 && now <= 15) {
        // The code is the field number plus 2: code 2 opens field 0 and code 15 opens field 13.
        enterFieldPage(EasyField(now - 2));
    } else if (now == 99) {
        showPreview();
    }
}

// Goes one step back. Values on a field page are stored first, because entering another field
// deletes its combo boxes; on the shared page the widgets simply keep their state, and nothing
// reaches the plan until Next().
void TfrmEasyTagWizard::Previous()
{
    const int code = m_steps[size_t(m_position)];
    if (code >= 2 && code <= 15)
        storeFieldPage();
    // Undoes the "Finish" caption that showPreview() put on the button.
    if (code == 99)
        m_next->setText("Next");
    if (m_position == 0)
        return;
    --m_position;
    const int now = m_steps[size_t(m_position)];
    m_header->setText(EasyStepHeader(m_position, 0));
    if (now == 0) {
        // The total is shown as "?" again because it depends on the fields, which can now be
        // changed.
        m_header->setText("Easy tag wizard - Step 1/?");
        m_previous->setEnabled(false);
        m_pages->setCurrentIndex(FieldChoice);
    } else if (now == 1) {
        m_pages->setCurrentIndex(CommonValues);
    } else if (now >= 2 && now <= 15) {
        enterFieldPage(EasyField(now - 2));
    }
}

// Rebuilds the shared page for one field, with a row per file showing the plan's current value
// beside the file name. Whatever the previous rows held must have been stored by then, since they
// are destroyed here.
void TfrmEasyTagWizard::enterFieldPage(EasyField field)
{
    // Remembered because storeFieldPage() has to know which field the combo boxes on screen belong
    // to.
    m_pageField = field;
    // Deleting the row widget takes its combo box and file name with it and removes the row from
    // the layout. The pointers are invalid afterwards, so the vector is cleared straight away.
    for (QComboBox* combo : m_rowCombos)
        delete combo->parentWidget();
    m_rowCombos.clear();
    const EasyFieldInfo& info = EasyFieldTable(field);
    m_pageTitle->setText(info.pageTitle);
    const Common& common = m_common[size_t(field)];
    QStringList list;
    // A field with a control on the second page reuses the entries already loaded there. Remix can
    // lack one and then reads its history directly; other fields without a control get an empty
    // list.
    if (common.combo)
        for (int i = 0; i < common.combo->count(); ++i)
            list << common.combo->itemText(i);
    else if (field == EasyField::Remix && *info.history)
        list = m_services.ReadValueHistory(info.history);
    for (int k = 0; k < m_files.size(); ++k) {
        auto* row = new QWidget(m_rowsHost);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto* combo = new QComboBox;
        combo->setEditable(!info.pickOnly);
        combo->addItems(list);
        combo->setMinimumWidth(280);
        // Set after the entries are added, so that the plan's value replaces the first entry Qt
        // selected and pick-only fields have something to search.
        ShowValue(combo, m_plan.Value(field, k));
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
                    [this, combo] { combo->setEditText(transform(combo->currentText())); });
        auto* name = new QLineEdit(QFileInfo(m_files[k]).fileName());
        name->setReadOnly(true);
        name->setToolTip(m_files[k]);
        rowLayout->addWidget(combo, 1);
        rowLayout->addWidget(name, 1);
        m_rowsLayout->addWidget(row);
        m_rowCombos.push_back(combo);
    }
    m_pages->setCurrentIndex(FieldValues);
}

// Copies the rows on screen into the plan. Combo k belongs to file k, because enterFieldPage()
// creates them in file order.
void TfrmEasyTagWizard::storeFieldPage()
{
    for (int k = 0; k < int(m_rowCombos.size()); ++k)
        m_plan.SetValue(m_pageField, k, ValueOf(m_rowCombos[size_t(k)]));
}

// Fills the rows from a text file, line k going to file k. The values go into the combo boxes, not
// the plan, so they count once the page is left. Setting text from code does not end an edit, so
// the lines arrive without the text transform.
void TfrmEasyTagWizard::importText()
{
    const QString path = chooseImportFile ? chooseImportFile() : QString();
    if (path.isEmpty())
        return;
    QStringList lines;
    QString error;
    // The number of rows is passed along because the loop below reads one line for each of them.
    // After an error the function returns before any row is changed.
    if (!ReadImportFile(path, int(m_rowCombos.size()), lines, error)) {
        QMessageBox::critical(this, "Orvane", error);
        return;
    }
    for (int k = 0; k < int(m_rowCombos.size()); ++k)
        ShowValue(m_rowCombos[size_t(k)], lines[k]);
}

// Builds the table anew from the plan at each entry, so changes made after going back are shown.
// Column 0 holds the file and the chosen field c stands in column c + 1; EditPreviewRow() depends
// on that offset.
void TfrmEasyTagWizard::showPreview()
{
    QStringList columns{"Filename"};
    for (EasyField f : m_plan.chosen)
        columns << EasyFieldTable(f).column;
    m_preview->clear();
    m_preview->setColumnCount(int(columns.size()));
    m_preview->setHorizontalHeaderLabels(columns);
    m_preview->setRowCount(int(m_files.size()));
    for (int k = 0; k < m_files.size(); ++k) {
        m_preview->setItem(k, 0, new QTableWidgetItem(m_files[k]));
        for (int c = 0; c < int(m_plan.chosen.size()); ++c)
            m_preview->setItem(k, c + 1,
                               new QTableWidgetItem(m_plan.Value(m_plan.chosen[size_t(c)], k)));
    }
    m_preview->resizeColumnsToContents();
    m_next->setText("Finish");
    m_pages->setCurrentIndex(Preview);
}

// Edits the chosen fields of a single file in a small dialog built on the spot. Changes reach the
// plan after Ok and are then written by finish() like any others.
void TfrmEasyTagWizard::EditPreviewRow(int row)
{
    if (row < 0 || row >= m_files.size())
        return;
    QDialog editor(this);
    editor.setWindowTitle("Orvane - Single tag editor");
    auto* layout = new QVBoxLayout(&editor);
    auto* heading = new QLabel("Single tag editor");
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* grid = new QGridLayout;
    // Runs parallel to m_plan.chosen: combos[c] edits field chosen[c], which lets the values be
    // read back by index.
    std::vector<QComboBox*> combos;
    for (int c = 0; c < int(m_plan.chosen.size()); ++c) {
        const EasyField f = m_plan.chosen[size_t(c)];
        const EasyFieldInfo& info = EasyFieldTable(f);
        auto* combo = new QComboBox;
        combo->setEditable(!info.pickOnly);
        combo->setMinimumWidth(260);
        // The list must be there before ShowValue(), which can do no more than select an existing
        // entry in a pick-only combo.
        if (info.pickOnly)
            combo->addItems(PickList(f));
        ShowValue(combo, m_plan.Value(f, row));
        grid->addWidget(combo, c, 0);
        grid->addWidget(new QLabel(info.column), c, 1);
        combos.push_back(combo);
    }
    layout->addLayout(grid);
    auto* capitalize = new QCheckBox("Capitalize");
    capitalize->setChecked(m_settings.ReadBoolSetting(kGroup, "Single Edit Case Convert", true));
    layout->addWidget(capitalize);
    for (QComboBox* combo : combos)
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::editingFinished, &editor, [=, this] {
                if (capitalize->isChecked() && !combo->currentText().isEmpty())
                    combo->setEditText(m_services.ApplyTextTransforms(combo->currentText()));
            });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &editor, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &editor, &QDialog::reject);
    layout->addWidget(buttons);
    if (editor.exec() == QDialog::Accepted) {
        // Plan and table are changed together: finish() writes from the plan, while the table is
        // what the user sees.
        for (int c = 0; c < int(combos.size()); ++c) {
            m_plan.SetValue(m_plan.chosen[size_t(c)], row, ValueOf(combos[size_t(c)]));
            m_preview->item(row, c + 1)->setText(ValueOf(combos[size_t(c)]));
        }
    }
    // Saved after Ok and Cancel alike; the check box is still alive because the editor lives until
    // the function returns.
    m_settings.WriteBoolSetting(kGroup, "Single Edit Case Convert", capitalize->isChecked());
}

// Writes the plan into the files, reports failures and closes the wizard.
void TfrmEasyTagWizard::finish()
{
    // Values are added to the histories before the writing starts, so they are offered next time
    // even if a file fails. Fields without a history table and empty values are skipped.
    for (int k = 0; k < m_files.size(); ++k)
        for (EasyField f : m_plan.chosen)
            if (const char* table = EasyFieldTable(f).history; *table)
                if (!m_plan.Value(f, k).isEmpty())
                    m_services.AddValueHistory(table, m_plan.Value(f, k));
    // The tag versions are set on a copy, which leaves the wizard's own plan as it was.
    EasyTagPlan plan = m_plan;
    plan.writeID3v2 = m_saveV2->isChecked();
    plan.writeID3v1 = m_saveV1->isChecked();
    {
        // The enclosing braces end the progress window before the message about problems can
        // appear.
        BatchProgressWindow progress(m_services, nullptr, "Saving tags...", 0,
                                     int(m_files.size()));
        m_results = plan.Perform(
            m_files, m_write,
            [this](const QString& file) { return m_services.WaitUntilWritable(file); }, progress);
    }
    // One message lists the failures by file name. The wizard is accepted even then, with the
    // outcome of each file left in m_results.
    QStringList problems;
    for (const FileResult& r : m_results)
        if (!r.result.ok())
            problems << QFileInfo(r.file).fileName() + ": " + r.result.text();
    if (!problems.isEmpty())
        inform(problems.join("\r\n"));
    accept();
}

// Qt leads both accept() and reject() through here, so the choices are remembered after Cancel
// too. What is saved is the check marks as they stand in the list, even if Next() has not taken
// them into the plan.
void TfrmEasyTagWizard::done(int result)
{
    m_settings.WriteBoolSetting(kGroup, "Case Convert", m_capitalize->isChecked());
    for (int i = 0; i < kEasyFieldCount; ++i)
        if (const char* setting = EasyFieldTable(EasyField(i)).setting; *setting)
            m_settings.WriteBoolSetting(kGroup, setting,
                                        m_fieldList->item(i)->checkState() == Qt::Checked);
    // The base class sets the result and closes the dialog, so this call must stay.
    QDialog::done(result);
}
