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
    return text.isEmpty() ? QStringList() : text.split('\n');
}

PlainTemplateEditor::PlainTemplateEditor(const ListFieldSet& fields, QWidget* parent)
    : QWidget(parent), m_header(new QPlainTextEdit(this)), m_footer(new QPlainTextEdit(this)),
      m_rows(new TemplateRowsEditor(TemplateRowsEditor::Kind::Plain, fields, this)),
      m_rowPreview(new QLineEdit(this)), m_unknown(new QLineEdit("Unknown", this)),
      m_name(new QLineEdit("Noname00.hmt", this)),
      m_exclude(new QCheckBox("Exclude Empty Fields", this)),
      m_pad(new QCheckBox("Pad numbers ( 7=07 )", this)), m_previewValues(fields)
{
    m_header->setObjectName("memoHeader");
    m_footer->setObjectName("memoFooter");
    m_rowPreview->setObjectName("edtRowPreview");
    m_rowPreview->setReadOnly(true);
    m_unknown->setObjectName("edtUnknown");
    m_name->setObjectName("edtCurrentTemplate");
    m_name->setReadOnly(true);
    m_exclude->setObjectName("chkExclude");
    m_pad->setObjectName("chkPad");
    m_exclude->setChecked(true);
    m_pad->setChecked(true);

    auto* tabs = new QTabWidget(this);
    tabs->addTab(textTab(m_header, "btnImportHeader", this, [this] { emit importRequested(true); }),
                 "Header");
    auto* rowsTab = new QWidget(this);
    auto* rowsLayout = new QVBoxLayout(rowsTab);
    rowsLayout->addWidget(m_rows, 1);
    auto* previewRow = new QFormLayout;
    previewRow->addRow("Row Preview", m_rowPreview);
    rowsLayout->addLayout(previewRow);
    tabs->addTab(rowsTab, "Rows");
    tabs->addTab(textTab(m_footer, "btnImportFooter", this, [this] { emit importRequested(false); }),
                 "Footer");
    tabs->setCurrentIndex(1);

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

    connect(m_rows, &TemplateRowsEditor::changed, this, &PlainTemplateEditor::refreshPreview);
    connect(m_unknown, &QLineEdit::textChanged, this, &PlainTemplateEditor::refreshPreview);
    connect(m_exclude, &QCheckBox::toggled, this, &PlainTemplateEditor::refreshPreview);
    connect(m_pad, &QCheckBox::toggled, this, &PlainTemplateEditor::refreshPreview);
}

void PlainTemplateEditor::SetTemplate(const PlainTemplate& plain)
{
    m_header->setPlainText(plain.header.join('\n'));
    m_footer->setPlainText(plain.footer.join('\n'));
    m_unknown->setText(plain.unknownText);
    m_exclude->setChecked(plain.exclude);
    m_pad->setChecked(plain.padding);
    m_rows->SetPlainRows(plain.rows);
    refreshPreview();
}

PlainTemplate PlainTemplateEditor::Template() const
{
    PlainTemplate plain;
    plain.header = LinesOf(*m_header);
    plain.footer = LinesOf(*m_footer);
    plain.unknownText = m_unknown->text();
    plain.rows = m_rows->PlainRows();
    plain.exclude = m_exclude->isChecked();
    plain.padding = m_pad->isChecked();
    return plain;
}

void PlainTemplateEditor::SetTemplateName(const QString& name)
{
    m_name->setText(name);
}

QString PlainTemplateEditor::TemplateName() const
{
    return m_name->text();
}

void PlainTemplateEditor::SetPreviewValues(const TParseObject& values)
{
    m_previewValues = values;
    refreshPreview();
}

QString PlainTemplateEditor::PreviewLine() const
{
    return m_rowPreview->text();
}

void PlainTemplateEditor::ImportText(bool header, const QString& text)
{
    (header ? m_header : m_footer)->setPlainText(text);
}

void PlainTemplateEditor::refreshPreview()
{
    m_rowPreview->setText(m_rows->Line(m_previewValues, m_unknown->text(), m_pad->isChecked(),
                                       m_exclude->isChecked()));
}
