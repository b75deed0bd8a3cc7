/*
 * Lays out the page for editing an HTML list template and converts between its widgets and an
 * HtmlTemplate. The widgets hold the template while it is edited: SetTemplate() spreads one over
 * them and Template() builds a new one from what they show. Style classes live in a two-level
 * tree, with a class name at the top and its property lines as children, and changes to the tree
 * end in refillClassBox() so that the row editor gets the current names. Loading, saving,
 * previewing and importing are only signalled outwards, while the class dialog is reached through
 * the editClass callback.
 */
#include "listmaking/ui/html_template_editor.h"

#include "base/ui/components/html_color_edit.h"
#include "listmaking/css_class.h"
#include "listmaking/ui/plain_template_editor.h"
#include "listmaking/ui/template_rows_editor.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

THtmlColorEdit* colorEdit(const char* name, QWidget* parent)
{
    auto* edit = new THtmlColorEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Both limits are inclusive, and QSpinBox pulls any value set later into them.
QSpinBox* spin(const char* name, int low, int high, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(low, high);
    return box;
}

} // namespace

// The base class supplies the fields used here without being created here, such as m_unknown,
// m_pad, m_rows and m_name. This constructor only places them in its own layouts, which also
// reparents them.
HtmlTemplateEditor::HtmlTemplateEditor(const ListFieldSet& fields, QWidget* parent)
    : TemplateEditorBase(TemplateRowsEditor::Kind::Html, fields, "Noname00.hmh",
                         "Exclude nonexisting fields", parent),
      m_title(new QLineEdit(this)),
      m_useBackground(new QCheckBox("Use background color", this)),
      m_background(colorEdit("edtBackground", this)),
      m_useHeaders(new QCheckBox("Use table headers", this)),
      m_headerColor(colorEdit("edtHeaderColor", this)),
      m_useStripes(new QCheckBox("Use row stripes (row color 1)", this)),
      m_stripe1(colorEdit("edtRowColor1", this)), m_stripe2(colorEdit("edtRowColor2", this)),
      m_useBorder(new QCheckBox("Create a \"nice\" border", this)),
      m_borderColor(colorEdit("edtBorderColor", this)),
      m_width(spin("spinTableWidth", 0, 10000, this)), m_border(spin("spinTableBorder", 0, 100, this)),
      m_padSpaces(spin("spinPadSpaces", 1, 20, this)), m_classes(new QTreeWidget(this)),
      m_editClass(new QPushButton("Edit", this)), m_deleteClass(new QPushButton("Delete", this))
{
    m_title->setObjectName("edtDocTitle");
    m_classes->setObjectName("treeviewCSS");
    m_classes->setHeaderLabel("Cascading Style Sheet Classes");
    m_editClass->setObjectName("btnEditClass");
    m_deleteClass->setObjectName("btnDelClass");

    auto* properties = new QWidget(this);
    auto* grid = new QGridLayout(properties);
    // Counts grid rows. The last widget of each row uses r++, so widgets that share a row must be
    // added before that increment.
    int r = 0;
    grid->addWidget(new QLabel("Document title", properties), r, 0);
    grid->addWidget(m_title, r++, 1, 1, 2);
    // These three checkbox and colour pairs have the same shape. The stripes follow separately
    // because one checkbox governs two colours.
    for (auto [box, colour] : {std::pair{m_useBackground, m_background},
                               std::pair{m_useHeaders, m_headerColor},
                               std::pair{m_useBorder, m_borderColor}}) {
        grid->addWidget(box, r, 0);
        grid->addWidget(colour, r++, 1);
    }
    grid->addWidget(m_useStripes, r, 0);
    grid->addWidget(m_stripe1, r++, 1);
    grid->addWidget(new QLabel("Row color 2", properties), r, 0, Qt::AlignRight);
    grid->addWidget(m_stripe2, r++, 1);
    grid->addWidget(new QLabel("Table width", properties), r, 0);
    grid->addWidget(m_width, r++, 1);
    grid->addWidget(new QLabel("Table border", properties), r, 0);
    grid->addWidget(m_border, r++, 1);
    auto* padRow = new QHBoxLayout;
    padRow->addWidget(m_padSpaces);
    auto* nbsp = new QLabel("&nbsp;", properties);
    // Plain text makes the label show the entity as typed instead of leaving Qt to decide whether
    // it is markup.
    nbsp->setTextFormat(Qt::PlainText);
    padRow->addWidget(nbsp);
    padRow->addStretch();
    grid->addWidget(new QLabel("Pad each item with", properties), r, 0);
    grid->addLayout(padRow, r++, 1);
    grid->addWidget(new QLabel("Use this text when a field is unknown:", properties), r, 0);
    grid->addWidget(m_unknown, r++, 1, 1, 2);
    grid->addWidget(m_pad, r, 0);
    grid->addWidget(m_exclude, r++, 1);
    auto* preview = new QPushButton("&Preview", properties);
    preview->setObjectName("btnPreview");
    connect(preview, &QPushButton::clicked, this, &HtmlTemplateEditor::previewRequested);
    grid->addWidget(preview, r++, 2);
    // After the last r++, r is the first unused row. Giving it the stretch keeps the fields
    // together at the top when the page grows.
    grid->setRowStretch(r, 1);

    // Builds the Header and Footer tabs alike. The flag picks the button's object name and is what
    // importRequested() carries, so the receiver knows which text to fill. The click handler
    // copies the flag because it runs long after this constructor has returned.
    const auto textTab = [this](QPlainTextEdit* edit, bool header) {
        auto* tab = new QWidget(this);
        auto* button = new QPushButton("&Import", tab);
        button->setObjectName(header ? "btnImportHeader" : "btnImportFooter");
        connect(button, &QPushButton::clicked, this, [this, header] { emit importRequested(header); });
        auto* layout = new QVBoxLayout(tab);
        layout->addWidget(edit, 1);
        layout->addWidget(button, 0, Qt::AlignRight);
        return tab;
    };
    auto* rowsTab = new QWidget(this);
    auto* rowsLayout = new QVBoxLayout(rowsTab);
    rowsLayout->addWidget(m_rows, 1);
    auto* previewRow = new QFormLayout;
    previewRow->addRow("Row Preview", m_rowPreview);
    rowsLayout->addLayout(previewRow);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(properties, "Properties");
    tabs->addTab(textTab(m_head, true), "Header");
    tabs->addTab(textTab(m_foot, false), "Footer");
    tabs->addTab(rowsTab, "Rows");

    auto* addClass = new QPushButton("Add", this);
    addClass->setObjectName("btnAddClass");
    connect(addClass, &QPushButton::clicked, this, &HtmlTemplateEditor::AddClass);
    connect(m_editClass, &QPushButton::clicked, this, &HtmlTemplateEditor::EditClass);
    connect(m_deleteClass, &QPushButton::clicked, this, &HtmlTemplateEditor::DeleteClass);
    m_editClass->setEnabled(false);
    m_deleteClass->setEnabled(false);
    // Edit and Delete start disabled and come on when a class is selected. A property line matches
    // neither branch, so moving from a class to one of its lines leaves them enabled, and
    // selectedClass() then resolves the line to its class.
    connect(m_classes, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QTreeWidgetItem* item = m_classes->currentItem();
        // The tree can keep a current item after the selection is cleared, so both are checked.
        if (!item || m_classes->selectedItems().isEmpty()) {
            m_editClass->setEnabled(false);
            m_deleteClass->setEnabled(false);
        } else if (!item->parent()) {
            m_editClass->setEnabled(true);
            m_deleteClass->setEnabled(true);
        }
    });
    auto* classButtons = new QHBoxLayout;
    classButtons->addWidget(addClass);
    classButtons->addWidget(m_editClass);
    classButtons->addWidget(m_deleteClass);
    // Connects the click straight to the given signal of this editor, so no slot is needed in
    // between.
    const auto button = [this](const QString& text, const char* name,
                               void (HtmlTemplateEditor::*signal)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, signal);
        return b;
    };
    auto* templateButtons = new QHBoxLayout;
    templateButtons->addWidget(button("&Load", "btnLoad", &HtmlTemplateEditor::loadRequested));
    templateButtons->addWidget(button("&Save", "btnSave", &HtmlTemplateEditor::saveRequested));
    templateButtons->addWidget(button("Save &As", "btnSaveAs", &HtmlTemplateEditor::saveAsRequested));
    auto* side = new QVBoxLayout;
    side->addWidget(m_classes, 1);
    side->addLayout(classButtons);
    side->addWidget(new QLabel("Current Template", this));
    side->addWidget(m_name);
    side->addLayout(templateButtons);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs, 3);
    layout->addLayout(side, 2);
    // The shared fields were made first; in the focus chain they go where they stand.
    setTabOrder(m_padSpaces, m_unknown);
    setTabOrder(m_unknown, m_pad);
    setTabOrder(m_pad, m_exclude);
    setTabOrder(m_deleteClass, m_name);

    // Comes last because it writes to the widgets and the row editor set up above. The page thus
    // starts out showing a default template.
    SetTemplate(HtmlTemplate());
}

void HtmlTemplateEditor::SetTemplate(const HtmlTemplate& html)
{
    m_title->setText(html.docTitle);
    m_useBackground->setChecked(html.useBackground);
    // Templates store colours without the leading #, so it is added for the field: FF0000 is shown
    // as #FF0000. Template() reads the digits back without it.
    m_background->SetText("#" + html.background);
    m_useHeaders->setChecked(html.useHeaders);
    m_headerColor->SetText("#" + html.headerColor);
    m_useStripes->setChecked(html.useStripes);
    m_stripe1->SetText("#" + html.stripe1);
    m_stripe2->SetText("#" + html.stripe2);
    m_useBorder->setChecked(html.useBorder);
    m_borderColor->SetText("#" + html.borderColor);
    m_width->setValue(html.tableWidth);
    m_border->setValue(html.tableBorder);
    // The spin box limits apply here: a template with 0 pad spaces shows 1, and Template() then
    // returns 1. In the same way a table width of 12000 becomes 10000.
    m_padSpaces->setValue(html.padSpaces);
    m_unknown->setText(html.unknownText);
    m_pad->setChecked(html.padding);
    m_exclude->setChecked(html.exclude);
    m_head->setPlainText(html.docHead.join('\n'));
    m_foot->setPlainText(html.docFoot.join('\n'));
    // Deletes the previous template's classes with their property lines, so nothing is merged into
    // the new one.
    m_classes->clear();
    for (const CssClass& cssClass : html.classes) {
        auto* item = new QTreeWidgetItem(m_classes, QStringList{cssClass.name});
        setClassLines(item, cssClass.properties);
    }
    // The class names go to the row editor before the rows, since the rows set next belong to this
    // template's classes.
    refillClassBox();
    m_rows->SetHtmlRows(html.rows);
}

// Builds the result from the widgets alone and changes nothing, so it can be called at any time,
// for instance for a preview in the middle of editing.
HtmlTemplate HtmlTemplateEditor::Template() const
{
    HtmlTemplate html;
    html.docTitle = m_title->text();
    html.useBackground = m_useBackground->isChecked();
    // A colour the field cannot read keeps the template's default rather than being lost.
    const auto digits = [](const THtmlColorEdit* edit, const QString& fallback) {
        return edit->Digits().isEmpty() ? fallback : edit->Digits();
    };
    // The fallback colours come from a freshly constructed template, not from the one last passed
    // to SetTemplate().
    const HtmlTemplate defaults;
    html.background = digits(m_background, defaults.background);
    html.useHeaders = m_useHeaders->isChecked();
    html.headerColor = digits(m_headerColor, defaults.headerColor);
    html.useStripes = m_useStripes->isChecked();
    html.stripe1 = digits(m_stripe1, defaults.stripe1);
    html.stripe2 = digits(m_stripe2, defaults.stripe2);
    html.useBorder = m_useBorder->isChecked();
    html.borderColor = digits(m_borderColor, defaults.borderColor);
    html.tableWidth = m_width->value();
    html.tableBorder = m_border->value();
    html.padSpaces = m_padSpaces->value();
    html.unknownText = m_unknown->text();
    html.padding = m_pad->isChecked();
    html.exclude = m_exclude->isChecked();
    html.docHead = LinesOf(*m_head);
    html.docFoot = LinesOf(*m_foot);
    // Reverses the tree built by SetTemplate(). Classes and their property lines keep the order
    // they have in the tree.
    for (int i = 0; i < m_classes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_classes->topLevelItem(i);
        CssClass cssClass{item->text(0), {}};
        for (int j = 0; j < item->childCount(); ++j)
            cssClass.properties.append(item->child(j)->text(0));
        html.classes.append(cssClass);
    }
    html.rows = m_rows->HtmlRows();
    return html;
}

// Hands the row editor the complete list of class names in tree order. Call it after any class is
// added, renamed or removed, or the row editor keeps offering the old list.
void HtmlTemplateEditor::refillClassBox()
{
    QStringList names;
    for (int i = 0; i < m_classes->topLevelItemCount(); ++i)
        names.append(m_classes->topLevelItem(i)->text(0));
    m_rows->SetClasses(names);
}

// Returns the class that the current item belongs to, or null when there is none. One step up is
// enough because property lines are the deepest level.
QTreeWidgetItem* HtmlTemplateEditor::selectedClass() const
{
    QTreeWidgetItem* item = m_classes->currentItem();
    return item && item->parent() ? item->parent() : item;
}

// Replaces all property lines of a class. takeChildren() detaches the old items and passes
// ownership to the caller, hence the explicit delete; the new ones belong to the class item.
void HtmlTemplateEditor::setClassLines(QTreeWidgetItem* item, const QStringList& lines)
{
    qDeleteAll(item->takeChildren());
    for (const QString& line : lines)
        new QTreeWidgetItem(item, QStringList{line});
}

// The callback fills in the settings and returns false to abandon the change. Without a callback
// nothing happens.
void HtmlTemplateEditor::AddClass()
{
    CssClassSettings settings;
    if (!editClass || !editClass(settings, false))
        return;
    auto* item = new QTreeWidgetItem(m_classes, QStringList{settings.name});
    setClassLines(item, CssPropertyLines(settings));
    refillClassBox();
}

void HtmlTemplateEditor::EditClass()
{
    QTreeWidgetItem* item = selectedClass();
    if (!item || !editClass)
        return;
    // The tree is the only store of the class, so the dialog's settings are parsed back from its
    // property lines.
    QStringList lines;
    for (int j = 0; j < item->childCount(); ++j)
        lines.append(item->child(j)->text(0));
    // Kept as a copy because the item's text is overwritten before the rows are told about the
    // rename.
    const QString oldName = item->text(0);
    CssClassSettings settings = CssSettingsFromLines(oldName, lines);
    // The flag tells the callback that the class is one of the two with special names, Header and
    // Default. AddClass() passes false.
    if (!editClass(settings, oldName == "Header" || oldName == "Default"))
        return;
    item->setText(0, settings.name);
    // The previous lines are passed along with the new settings, whereas AddClass() has only the
    // settings to build from.
    setClassLines(item, RewriteCssLines(lines, settings));
    // Rows refer to classes by name. If Title becomes Caption, rows using Title are switched
    // first, and only then does the list without Title reach the row editor.
    m_rows->RenameClass(oldName, settings.name);
    refillClassBox();
}

void HtmlTemplateEditor::DeleteClass()
{
    // Deleting a tree item also removes it from the tree and deletes its property lines. With a
    // property line current the whole class goes, and with no current item the delete does
    // nothing.
    delete selectedClass();
    refillClassBox();
}
