/*
 * Lays out the widgets the base class has already made, as three tabs with the options and command
 * buttons below, and converts between them and a PlainTemplate. The widgets themselves hold the
 * template being edited: SetTemplate fills them and Template reads them back, with no copy kept in
 * between. The import and command buttons only emit signals, which leaves files and dialogs to
 * whoever is connected.
 */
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
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Adding edit to the layout makes the tab its parent. The tab is also the context of the
// connection, so import is no longer called once the tab is gone.
QWidget* textTab(QPlainTextEdit* edit, const char* importName, QWidget* parent,
                 const std::function<void()>& import)
{
    auto* tab = new QWidget(parent);
    auto* button = new QPushButton("Import", tab);
    button->setObjectName(importName);
    QObject::connect(button, &QPushButton::clicked, tab, import);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(edit, 1);
    layout->addWidget(button, 0, Qt::AlignRight);
    return tab;
}

} // namespace

QStringList LinesOf(const QPlainTextEdit& edit)
{
    const QString text = edit.toPlainText();
    // Splitting an empty text would give one empty line, so it is turned into no lines at all. A
    // closing line break does count: "a\n" gives "a" and an empty line.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

PlainTemplateEditor::PlainTemplateEditor(const ListFieldSet& fields, QWidget* parent)
    : TemplateEditorBase(TemplateRowsEditor::Kind::Plain, fields, "Noname00.hmt",
                         "Exclude Empty Fields", parent)
{
    m_head->setObjectName("memoHeader");
    m_foot->setObjectName("memoFooter");
    m_unknown->setText("Unknown");
    m_exclude->setObjectName("chkExclude");
    m_pad->setObjectName("chkPad");
    // Both options start ticked and stay so until SetTemplate or the user changes them.
    m_exclude->setChecked(true);
    m_pad->setChecked(true);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(textTab(m_head, "btnImportHeader", this, [this] { emit importRequested(true); }),
                 "Header");
    auto* rowsTab = new QWidget(this);
    auto* rowsLayout = new QVBoxLayout(rowsTab);
    rowsLayout->addWidget(m_rows, 1);
    auto* previewRow = new QFormLayout;
    previewRow->addRow("Row Preview", m_rowPreview);
    rowsLayout->addLayout(previewRow);
    tabs->addTab(rowsTab, "Rows");
    tabs->addTab(textTab(m_foot, "btnImportFooter", this, [this] { emit importRequested(false); }),
                 "Footer");
    tabs->setCurrentIndex(1);

    // Connects the click straight to one of the editor's own signals, so no slot is needed in
    // between.
    const auto button = [this](const QString& text, const char* name, void (PlainTemplateEditor::*signal)()) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, signal);
        return b;
    };
    auto* options = new QGridLayout;
    options->addWidget(new QLabel("String To Use In Empty Fields", this), 0, 0);
    options->addWidget(m_unknown, 0, 1);
    options->addWidget(new QLabel("Current Template", this), 1, 0);
    options->addWidget(m_name, 1, 1);
    options->addWidget(m_exclude, 2, 0);
    options->addWidget(m_pad, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("&Preview", "btnPreview", &PlainTemplateEditor::previewRequested));
    buttons->addStretch();
    buttons->addWidget(button("&Load", "btnLoad", &PlainTemplateEditor::loadRequested));
    buttons->addWidget(button("&Save", "btnSave", &PlainTemplateEditor::saveRequested));
    buttons->addWidget(button("Save &As", "btnSaveAs", &PlainTemplateEditor::saveAsRequested));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);
}

// Leaves the shown template name alone; SetTemplateName sets that.
void PlainTemplateEditor::SetTemplate(const PlainTemplate& plain)
{
    m_head->setPlainText(plain.header.join('\n'));
    m_foot->setPlainText(plain.footer.join('\n'));
    m_unknown->setText(plain.unknownText);
    m_exclude->setChecked(plain.exclude);
    m_pad->setChecked(plain.padding);
    m_rows->SetPlainRows(plain.rows);
    // Options that change above redraw the preview while the old rows are still in place; this
    // last call leaves it matching the complete template.
    refreshPreview();
}

PlainTemplate PlainTemplateEditor::Template() const
{
    PlainTemplate plain;
    plain.header = LinesOf(*m_head);
    plain.footer = LinesOf(*m_foot);
    plain.unknownText = m_unknown->text();
    plain.rows = m_rows->PlainRows();
    plain.exclude = m_exclude->isChecked();
    plain.padding = m_pad->isChecked();
    return plain;
}
