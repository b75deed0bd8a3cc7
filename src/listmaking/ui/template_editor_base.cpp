/*
 * Creates the widgets both template editors use and keeps the row preview in step with them.
 * Changes to the rows, the empty-field text or the two options lead to refreshPreview, which has
 * the rows editor build the line from the stored preview values. Placing the widgets is left to
 * the derived editor.
 */
#include "listmaking/ui/template_editor_base.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

TemplateEditorBase::TemplateEditorBase(TemplateRowsEditor::Kind kind, const ListFieldSet& fields,
                                       const QString& untitledName,
                                       const QString& excludeCaption, QWidget* parent)
    : QWidget(parent), m_head(new QPlainTextEdit(this)), m_foot(new QPlainTextEdit(this)),
      m_rows(new TemplateRowsEditor(kind, fields, this)), m_rowPreview(new QLineEdit(this)),
      m_unknown(new QLineEdit(this)), m_name(new QLineEdit(untitledName, this)),
      m_exclude(new QCheckBox(excludeCaption, this)),
      m_pad(new QCheckBox("Pad numbers ( 7=07 )", this)), m_previewValues(fields)
{
    m_rowPreview->setObjectName("edtRowPreview");
    m_rowPreview->setReadOnly(true);
    m_unknown->setObjectName("edtUnknown");
    m_name->setObjectName("edtCurrentTemplate");
    m_name->setReadOnly(true);
    connect(m_rows, &TemplateRowsEditor::changed, this, &TemplateEditorBase::refreshPreview);
    // textChanged and toggled also fire when code changes a widget, so loading a template updates
    // the preview too. The head and foot texts are not connected, as the preview holds only the
    // row line.
    connect(m_unknown, &QLineEdit::textChanged, this, &TemplateEditorBase::refreshPreview);
    connect(m_exclude, &QCheckBox::toggled, this, &TemplateEditorBase::refreshPreview);
    connect(m_pad, &QCheckBox::toggled, this, &TemplateEditorBase::refreshPreview);
}

void TemplateEditorBase::SetTemplateName(const QString& name)
{
    m_name->setText(name);
}

QString TemplateEditorBase::TemplateName() const
{
    return m_name->text();
}

void TemplateEditorBase::SetPreviewValues(const TParseObject& values)
{
    m_previewValues = values;
    refreshPreview();
}

QString TemplateEditorBase::PreviewLine() const
{
    return m_rowPreview->text();
}

// Replaces the whole text rather than adding to it.
void TemplateEditorBase::ImportText(bool header, const QString& text)
{
    (header ? m_head : m_foot)->setPlainText(text);
}

void TemplateEditorBase::refreshPreview()
{
    // Line works on a copy of the values, so unticking the pad option shows them as read again.
    m_rowPreview->setText(m_rows->Line(m_previewValues, m_unknown->text(), m_pad->isChecked(),
                                       m_exclude->isChecked()));
}
