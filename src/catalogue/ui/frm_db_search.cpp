/*
 * Lets the user describe a search on one of two tabs and turns it into a RecordQuery that a new
 * TfrmResultView runs. The normal page fills m_items once; the advanced page starts empty, and
 * AddRow() and DeleteRow() grow and shrink m_rows. Search() reads the current tab, taking values
 * through InputText() so that the query builders get plain text from whatever widget holds the
 * value. Positions carry meaning: an entry of m_items shares its index with NormalItems() and its
 * radio button id, and a row of m_rows shares its index with its grid row.
 */
#include "catalogue/ui/frm_db_search.h"

#include "base/ui/main_services.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/catalogue_record_commands.h"
#include "catalogue/ui/frm_result_view.h"
#include "tags/tables/genre_object.h"

#include <QButtonGroup>
#include <QMap>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace cataloguesearch;

namespace {

// Two digits, a colon and two digits, with _ drawn for a blank. QLineEdit::text() drops the blanks
// but keeps the colon, so an untouched box reads as ":" and not as empty text.
constexpr char kLengthMask[] = "99:99;_";

QStringList sortedGenres()
{
    QStringList genres;
    for (const std::string& name : TGenreObject().Names())
        genres.append(QString::fromStdString(name));
    genres.sort(Qt::CaseInsensitive);
    return genres;
}

// The eight on/off combinations of 1, 2 and L, with "None" for all off. The chosen text itself
// goes into the condition, so the spelling matters: "21", not "12".
const QStringList& tagSetTexts()
{
    static const QStringList texts = {"None", "1", "2", "21", "L", "1L", "2L", "21L"};
    return texts;
}

QComboBox* comboOf(const QStringList& items, bool editable, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->addItems(items);
    // Adding items to an empty combo box selects the first one; clearing the text makes an
    // editable box start blank rather than with a value nobody chose.
    if (editable)
        combo->setCurrentText(QString());
    return combo;
}

QComboBox* operatorCombo(QWidget* parent)
{
    auto* combo = comboOf(Operators(), false, parent);
    combo->setObjectName("cmbOperator");
    return combo;
}

QLineEdit* lengthEdit(QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setInputMask(kLengthMask);
    return edit;
}

} // namespace

TfrmDBSearch::TfrmDBSearch(MainServices& services, TRegObject& settings, TdmOrvane& catalogue,
                           CatalogueDialogs& dialogs, const CatalogueTools& tools,
                           QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings), m_catalogue(catalogue),
      m_dialogs(dialogs), m_tools(tools)
{
    setObjectName("frmDBSearch");
    setWindowTitle("Orvane - Search Database");
    auto* heading = new QLabel("Orvane - Search Database", this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    pages = new QTabWidget(this);
    pages->setObjectName("pages");
    // Search() takes tab index 0 for the normal page, so this page has to be added first.
    pages->addTab(makeNormalPage(), "Normal Search");
    pages->addTab(makeAdvancedPage(), "Advanced Search");
    auto* buttons = new QDialogButtonBox(this);
    btnSearch = buttons->addButton("Search", QDialogButtonBox::AcceptRole);
    btnSearch->setObjectName("btnSearch");
    btnSearch->setDefault(true);
    QPushButton* cancel = buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    // Only the button's own click is connected, not the box's accepted signal, so a search leaves
    // the dialog open.
    connect(btnSearch, &QPushButton::clicked, this, &TfrmDBSearch::Search);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(pages, 1);
    layout->addWidget(buttons);
    resize(560, 520);
}

// Makes one line per entry of NormalItems(). The item's name picks the widget; names without a
// branch of their own get an editable combo box, filled from the value history if the map below
// has a table for them.
QWidget* TfrmDBSearch::makeNormalPage()
{
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(" Fields to search in ", page);
    auto* grid = new QGridLayout(group);
    m_itemGroup = new QButtonGroup(this);
    const QMap<QString, QString> histories = {{"Artist", "tblArtists"},
                                              {"Title", "tblTitles"},
                                              {"Subtitle", "tblSubtitles"},
                                              {"Album", "tblAlbums"},
                                              {"Remix", "tblRemixes"}};
    const QStringList& items = NormalItems();
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        NormalItem entry;
        entry.button = new QRadioButton(item, group);
        entry.button->setObjectName("rb" + QString(item).remove(' '));
        // The id equals the position in m_items, which lets Search() go from checkedId() straight
        // to the entry.
        m_itemGroup->addButton(entry.button, i);
        if (item == "Year") {
            auto* spin = new QSpinBox(group);
            spin->setRange(0, 9999);
            spin->setValue(2000);
            entry.input = spin;
        } else if (item == "Songlength") {
            entry.input = lengthEdit(group);
            entry.op = operatorCombo(group);
        } else if (item == "Bitrate" || item == "Frequency") {
            auto* spin = new QSpinBox(group);
            spin->setRange(0, 1000000);
            entry.input = spin;
            entry.op = operatorCombo(group);
        } else if (item == "Genre") {
            entry.input = comboOf(sortedGenres(), false, group);
        } else if (item == "Tempo") {
            entry.input = comboOf({"", "Fast", "Moderate", "None", "Pretty fast", "Pretty slow",
                                   "Slow"},
                                  false, group);
        } else if (item == "Mood") {
            entry.input = comboOf({"Comatose", "Mellow", "Morose", "None", "Tranquil", "Upbeat",
                                   "Wild"},
                                  false, group);
        } else if (item == "Rating") {
            entry.input = comboOf({"Bad Taste", "Excellent", "Fair", "Good", "None", "Poor",
                                   "Very Good"},
                                  false, group);
        } else if (item == "Encoding Type") {
            entry.input = comboOf(EncodingEntries(), false, group);
        } else {
            entry.input = comboOf(histories.contains(item)
                                      ? m_services.ReadValueHistory(histories.value(item))
                                      : QStringList(),
                                  true, group);
        }
        entry.input->setObjectName("input" + QString(item).remove(' '));
        grid->addWidget(entry.button, i, 0);
        // Items without an operator keep a null op and an empty middle column; Search() compares
        // them with "=".
        if (entry.op)
            grid->addWidget(entry.op, i, 1);
        grid->addWidget(entry.input, i, 2);
        m_items.append(entry);
    }
    grid->setColumnStretch(2, 1);
    m_items.first().button->setChecked(true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addStretch(1);
    return page;
}

QWidget* TfrmDBSearch::makeAdvancedPage()
{
    auto* page = new QWidget(this);
    auto* rows = new QWidget(page);
    m_rowsLayout = new QGridLayout(rows);
    m_rowsLayout->setColumnStretch(2, 1);
    btnAdd = new QPushButton("&Add", page);
    btnAdd->setObjectName("btnAdd");
    btnDelete = new QPushButton("&Delete", page);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setEnabled(false);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmDBSearch::AddRow);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmDBSearch::DeleteRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(rows);
    layout->addStretch(1);
    layout->addLayout(buttons);
    return page;
}

// Picks the input by caption first and by kind second, so Genre and Songlength get their special
// widgets whatever kind FindField() reports. A caption without a SearchField ends up with a plain
// line edit.
QWidget* TfrmDBSearch::makeValueInput(const QString& fieldName, QWidget* parent)
{
    const SearchField* field = FindField(fieldName);
    QWidget* input = nullptr;
    if (fieldName == "Genre") {
        input = comboOf(sortedGenres(), true, parent);
    } else if (fieldName == "Songlength") {
        input = lengthEdit(parent);
    } else if (field && field->kind == ValueKind::Number) {
        auto* edit = new QLineEdit("0", parent);
        edit->setValidator(new QIntValidator(0, 2147483647, edit));
        input = edit;
    } else if (field && field->kind == ValueKind::Encoding) {
        input = comboOf(EncodingEntries(), false, parent);
    } else if (field && field->kind == ValueKind::TagSet) {
        input = comboOf(tagSetTexts(), false, parent);
    } else {
        input = new QLineEdit(parent);
    }
    input->setObjectName("inputValue");
    return input;
}

// Appends a condition row at the end of the grid, up to kMaxConditions. The limit is tested here
// as well as through the button, because the method is public.
void TfrmDBSearch::AddRow()
{
    if (m_rows.size() >= kMaxConditions)
        return;
    QWidget* parent = m_rowsLayout->parentWidget();
    ConditionRow row;
    QStringList captions;
    for (const SearchField& field : AdvancedFields())
        captions.append(field.caption);
    row.field = comboOf(captions, false, parent);
    row.field->setObjectName("cmbField");
    row.op = operatorCombo(parent);
    row.value = makeValueInput(captions.first(), parent);
    row.join = comboOf(Joins(), false, parent);
    row.join->setObjectName("cmbJoin");
    const int index = int(m_rows.size());
    m_rowsLayout->addWidget(row.field, index, 0);
    m_rowsLayout->addWidget(row.op, index, 1);
    m_rowsLayout->addWidget(row.value, index, 2);
    m_rowsLayout->addWidget(row.join, index, 3);
    // The captured index stays right for the row's whole life because rows are removed from the
    // end only. Deleting from the middle would leave later rows pointing one too far.
    connect(row.field, &QComboBox::currentIndexChanged, this, [this, index] { fieldChanged(index); });
    m_rows.append(row);
    btnAdd->setEnabled(m_rows.size() < kMaxConditions);
    btnDelete->setEnabled(true);
}

// Removes the last row, whichever row has the focus. Deleting the widgets also takes them out of
// the layout and drops the field's connection to fieldChanged().
void TfrmDBSearch::DeleteRow()
{
    if (m_rows.isEmpty())
        return;
    const ConditionRow row = m_rows.takeLast();
    for (QWidget* w : {static_cast<QWidget*>(row.field), static_cast<QWidget*>(row.op), row.value,
                       static_cast<QWidget*>(row.join)})
        delete w;
    btnAdd->setEnabled(true);
    btnDelete->setEnabled(!m_rows.isEmpty());
}

// Swaps the value input for one that suits the newly chosen field. The value entered so far is
// lost; the operator and the join stay.
void TfrmDBSearch::fieldChanged(int index)
{
    if (index >= m_rows.size())
        return;
    ConditionRow& row = m_rows[index];
    QWidget* replacement = makeValueInput(row.field->currentText(), m_rowsLayout->parentWidget());
    // The cell is found by the old widget, so that one can be deleted only afterwards.
    m_rowsLayout->replaceWidget(row.value, replacement);
    delete row.value;
    row.value = replacement;
    row.value->show();
}

// In a fixed list, a text that isn't found gives index -1 and clears the selection. A spin box
// takes 0 for text that is no number and clamps the rest to its range: "12000" in the Year box
// becomes 9999.
void TfrmDBSearch::SetInputText(QWidget* input, const QString& text)
{
    if (auto* combo = qobject_cast<QComboBox*>(input)) {
        if (combo->isEditable())
            combo->setCurrentText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    } else if (auto* spin = qobject_cast<QSpinBox*>(input)) {
        spin->setValue(text.toInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(input)) {
        edit->setText(text);
    }
}

QString TfrmDBSearch::InputText(const QWidget* input)
{
    if (auto* combo = qobject_cast<const QComboBox*>(input))
        return combo->currentText();
    if (auto* spin = qobject_cast<const QSpinBox*>(input))
        return QString::number(spin->value());
    if (auto* edit = qobject_cast<const QLineEdit*>(input))
        return edit->text();
    return {};
}

QRadioButton* TfrmDBSearch::ItemButton(const QString& item) const
{
    const qsizetype i = NormalItems().indexOf(item);
    return i < 0 ? nullptr : m_items[i].button;
}

QWidget* TfrmDBSearch::ItemInput(const QString& item) const
{
    const qsizetype i = NormalItems().indexOf(item);
    return i < 0 ? nullptr : m_items[i].input;
}

// Null also for a known item that has no operator, such as Year, so callers must test it.
QComboBox* TfrmDBSearch::ItemOperator(const QString& item) const
{
    const qsizetype i = NormalItems().indexOf(item);
    return i < 0 ? nullptr : m_items[i].op;
}

// A QPointer turns null when its window is destroyed, so dead entries are skipped here; they stay
// in m_results.
QList<TfrmResultView*> TfrmDBSearch::Results() const
{
    QList<TfrmResultView*> open;
    for (const auto& window : m_results)
        if (window)
            open.append(window);
    return open;
}

// Builds the query, runs it in a result window, then shows the window. A failure in either of the
// first two steps is reported and adds nothing to m_results.
void TfrmDBSearch::Search()
{
    cataloguerecords::RecordQuery query;
    SqlStatus built;
    QSqlDatabase& db = m_catalogue.database();
    if (pages->currentIndex() == 0) {
        // checkedId() is -1 if no button is checked; qMax turns that into the first item.
        const int checked = m_itemGroup->checkedId();
        const NormalItem& item = m_items[qMax(0, checked)];
        built = BuildNormalSearch(db, NormalItems()[qMax(0, checked)], InputText(item.input),
                                  item.op ? item.op->currentText() : QString("="), query);
    } else {
        QList<Condition> conditions;
        for (const ConditionRow& row : m_rows)
            conditions.append({row.field->currentText(), row.op->currentText(),
                               InputText(row.value), row.join->currentText()});
        built = BuildAdvancedSearch(db, conditions, query);
    }
    if (!built) {
        m_dialogs.Inform(this, built.message);
        return;
    }
    // The window belongs to the dialog's parent, not to the dialog, so results can outlive it.
    auto* results = new TfrmResultView(m_services, m_settings, m_catalogue, m_dialogs, m_tools,
                                       parentWidget());
    if (auto s = results->ShowResults(query); !s) {
        // The window has not been recorded or passed to ShowWindow() yet, so it is deleted
        // directly.
        delete results;
        m_dialogs.ShowError(this, CatalogueFailureText(m_catalogue, s.message));
        return;
    }
    m_results.append(results);
    m_dialogs.ShowWindow(results);
}
