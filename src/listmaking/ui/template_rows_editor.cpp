/*
 * Edits the rows of a list template in a tree whose items are the only store of the rows.
 * Selecting a row copies its texts into the fields below through showSelected; an edit there goes
 * back through editSelected, which emits changed so that a preview can follow. While m_showing is
 * set, field changes come from code and are not written back. Plain rows use the columns value,
 * prefix, suffix; Html rows use value, class, prefix, suffix, header name, so column numbers
 * depend on the kind.
 */
#include "listmaking/ui/template_rows_editor.h"

#include "listmaking/list_field_set.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

enum Column { Value = 0 };

} // namespace

TemplateRowsEditor::TemplateRowsEditor(Kind kind, const ListFieldSet& fields, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_rows(new QTreeWidget(this)), m_value(new QComboBox(this)),
      m_prefix(new QLineEdit(this)), m_suffix(new QLineEdit(this)),
      m_delete(new QPushButton("&Delete", this)), m_up(new QPushButton("&Up", this)),
      m_down(new QPushButton("&Down", this))
{
    m_rows->setObjectName("lvRows");
    m_rows->setRootIsDecorated(false);
    m_rows->setHeaderLabels(kind == Kind::Plain
                                ? QStringList{"Value", "Prefix", "Suffix"}
                                : QStringList{"Value", "Class", "Prefix", "Suffix", "Header Name"});
    m_rows->header()->setSectionResizeMode(QHeaderView::Stretch);
    m_value->setObjectName("cbValue");
    // The empty entry at index 0 is shown for a row whose value is not in the list.
    m_value->addItem(QString());
    m_value->addItems(fields.SortedNames());
    m_prefix->setObjectName("edtPrefix");
    m_suffix->setObjectName("edtSuffix");
    auto* add = new QPushButton("&Add", this);
    add->setObjectName("btnAddRow");
    m_delete->setObjectName("btnDeleteRow");
    m_up->setObjectName("btnRowUp");
    m_down->setObjectName("btnRowDown");

    auto* form = new QFormLayout;
    form->addRow("Value", m_value);
    // m_class and m_name exist only for Html and stay null for Plain, which is why later code
    // tests them.
    if (kind == Kind::Html) {
        m_class = new QComboBox(this);
        m_class->setObjectName("cbClass");
        m_class->addItem(QString());
        form->addRow("Class", m_class);
    }
    form->addRow("Prefix", m_prefix);
    form->addRow("Suffix", m_suffix);
    if (kind == Kind::Html) {
        m_name = new QLineEdit(this);
        m_name->setObjectName("edtName");
        form->addRow("Header Name", m_name);
    }
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {add, m_delete, m_up, m_down})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(form, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_rows, 1);
    layout->addLayout(bottom);

    connect(add, &QPushButton::clicked, this, &TemplateRowsEditor::AddRow);
    connect(m_delete, &QPushButton::clicked, this, &TemplateRowsEditor::DeleteRow);
    connect(m_up, &QPushButton::clicked, this, [this] { MoveRow(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { MoveRow(1); });
    connect(m_rows, &QTreeWidget::currentItemChanged, this, &TemplateRowsEditor::showSelected);
    connect(m_value, &QComboBox::currentTextChanged, this, &TemplateRowsEditor::editSelected);
    if (m_class)
        connect(m_class, &QComboBox::currentTextChanged, this, &TemplateRowsEditor::editSelected);
    // textEdited fires for typing only, not for setText, whereas the combo boxes'
    // currentTextChanged also fires when code changes them and so depends on m_showing.
    for (QLineEdit* edit : {m_prefix, m_suffix, m_name})
        if (edit)
            connect(edit, &QLineEdit::textEdited, this, &TemplateRowsEditor::editSelected);
    showSelected();
}

void TemplateRowsEditor::SetPlainRows(const QList<PlainRow>& rows)
{
    m_rows->clear();
    for (const PlainRow& row : rows)
        m_rows->addTopLevelItem(new QTreeWidgetItem(QStringList{row.value, row.prefix, row.suffix}));
    showSelected();
    emit changed();
}

QList<PlainRow> TemplateRowsEditor::PlainRows() const
{
    QList<PlainRow> rows;
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_rows->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
}

void TemplateRowsEditor::SetHtmlRows(const QList<HtmlRow>& rows)
{
    m_rows->clear();
    for (const HtmlRow& row : rows)
        m_rows->addTopLevelItem(new QTreeWidgetItem(
            QStringList{row.value, row.cssClass, row.prefix, row.suffix, row.name}));
    showSelected();
    emit changed();
}

QList<HtmlRow> TemplateRowsEditor::HtmlRows() const
{
    QList<HtmlRow> rows;
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_rows->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3), item->text(4)});
    }
    return rows;
}

QString TemplateRowsEditor::Line(TParseObject values, const QString& unknownText, bool pad,
                                 bool exclude) const
{
    values.SetUnknownText(unknownText);
    if (pad)
        values.PadNumbers();
    const QString line = m_kind == Kind::Plain ? values.BuildLine(PlainRows(), exclude)
                                               : values.BuildLine(HtmlRows(), exclude);
    return values.Substitute(line);
}

int TemplateRowsEditor::RowCount() const
{
    return m_rows->topLevelItemCount();
}

void TemplateRowsEditor::SetClasses(const QStringList& names)
{
    if (!m_class)
        return;
    // Refilling the box changes its current text; without the flag, editSelected would blank the
    // class of the selected row.
    m_showing = true;
    m_class->clear();
    m_class->addItem(QString());
    m_class->addItems(names);
    m_showing = false;
    showSelected();
}

// Changes the rows only: the class box keeps its entries until SetClasses is called, and changed
// is not emitted. Column 1 is the class in Html rows alone.
void TemplateRowsEditor::RenameClass(const QString& from, const QString& to)
{
    for (int i = 0; i < m_rows->topLevelItemCount(); ++i)
        if (m_rows->topLevelItem(i)->text(1) == from)
            m_rows->topLevelItem(i)->setText(1, to);
}

void TemplateRowsEditor::AddRow()
{
    // If no field is called "Undefined", the value box shows its empty entry and the row keeps
    // this text until a value is chosen.
    const QStringList texts = m_kind == Kind::Plain
                                  ? QStringList{"Undefined", "", ""}
                                  : QStringList{"Undefined", "", "", "", "Unnamed"};
    auto* item = new QTreeWidgetItem(texts);
    m_rows->addTopLevelItem(item);
    m_rows->setCurrentItem(item);
    emit changed();
}

void TemplateRowsEditor::DeleteRow()
{
    delete m_rows->currentItem();
    // Qt can make a neighbour current while the deleted row still counts, so the buttons are
    // worked out again here. When the first of two rows is deleted, the second is briefly at index
    // 1 with Up enabled; now it is at 0 and Up is disabled.
    showSelected();
    emit changed();
}

void TemplateRowsEditor::MoveRow(int by)
{
    QTreeWidgetItem* item = m_rows->currentItem();
    if (!item)
        return;
    const int from = m_rows->indexOfTopLevelItem(item);
    const int to = from + by;
    if (to < 0 || to >= m_rows->topLevelItemCount())
        return;
    // This method owns the item until it is inserted again. With rows A, B, C, moving A down
    // leaves B, C and inserts at 1, giving B, A, C.
    m_rows->takeTopLevelItem(from);
    m_rows->insertTopLevelItem(to, item);
    // Taking the row out made a neighbour current; this selects the moved row again, and
    // showSelected then updates the buttons for its new place.
    m_rows->setCurrentItem(item);
    emit changed();
}

void TemplateRowsEditor::showSelected()
{
    const QTreeWidgetItem* item = m_rows->currentItem();
    // Without the flag, setting the value box would run editSelected and write the previous row's
    // prefix and suffix into this one.
    m_showing = true;
    const int valueIndex = item ? m_value->findText(item->text(0)) : 0;
    m_value->setCurrentIndex(valueIndex < 0 ? 0 : valueIndex);
    if (m_class)
        m_class->setCurrentIndex(item ? qMax(0, m_class->findText(item->text(1))) : 0);
    // Html rows have the class at column 1, which moves prefix and suffix to 2 and 3.
    const int offset = m_kind == Kind::Html ? 1 : 0;
    m_prefix->setText(item ? item->text(1 + offset) : QString());
    m_suffix->setText(item ? item->text(2 + offset) : QString());
    if (m_name)
        m_name->setText(item ? item->text(4) : QString());
    m_showing = false;
    for (QWidget* w : std::initializer_list<QWidget*>{m_value, m_class, m_prefix, m_suffix, m_name})
        if (w)
            w->setEnabled(item != nullptr);
    updateButtons();
}

void TemplateRowsEditor::editSelected()
{
    // Below, the fields are written together, not just the edited one, which works because
    // showSelected loaded them from this same row.
    QTreeWidgetItem* item = m_rows->currentItem();
    if (m_showing || !item)
        return;
    // An empty value entry keeps the row's own text (such as "Undefined").
    if (!m_value->currentText().isEmpty())
        item->setText(0, m_value->currentText());
    const int offset = m_kind == Kind::Html ? 1 : 0;
    if (m_class)
        item->setText(1, m_class->currentText());
    item->setText(1 + offset, m_prefix->text());
    item->setText(2 + offset, m_suffix->text());
    if (m_name)
        item->setText(4, m_name->text());
    emit changed();
}

void TemplateRowsEditor::updateButtons()
{
    QTreeWidgetItem* item = m_rows->currentItem();
    // An index of -1, for no row, disables both move buttons. With three rows, row 0 can only go
    // down and row 2 only up, since 2 + 1 < 3 is false.
    const int at = item ? m_rows->indexOfTopLevelItem(item) : -1;
    m_delete->setEnabled(item != nullptr);
    m_up->setEnabled(at > 0);
    m_down->setEnabled(at >= 0 && at + 1 < m_rows->topLevelItemCount());
}
