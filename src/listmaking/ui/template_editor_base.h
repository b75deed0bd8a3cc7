#pragma once

#include "listmaking/parse_object.h"
#include "listmaking/ui/template_rows_editor.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class ListFieldSet;

// What the plain text and the HTML template editors share: the texts before and after the rows,
// the rows with the row line of the preview file, the text for empty fields, the exclude and pad
// options, the template's name, and the commands the wizard carries out.
class TemplateEditorBase : public QWidget
{
    Q_OBJECT
public:
    void SetTemplateName(const QString& name);
    QString TemplateName() const;
    TemplateRowsEditor* Rows() const { return m_rows; }
    // The values of the preview file, as read; the row preview shows its line.
    void SetPreviewValues(const TParseObject& values);
    QString PreviewLine() const;
    // Text imported into the header (true) or the footer (false).
    void ImportText(bool header, const QString& text);

signals:
    void previewRequested();
    void loadRequested();
    void saveRequested();
    void saveAsRequested();
    // Import into the header (true) or the footer (false).
    void importRequested(bool header);

protected:
    TemplateEditorBase(TemplateRowsEditor::Kind kind, const ListFieldSet& fields,
                       const QString& untitledName, const QString& excludeCaption,
                       QWidget* parent);
    void refreshPreview();

    QPlainTextEdit* const m_head;
    QPlainTextEdit* const m_foot;
    TemplateRowsEditor* const m_rows;
    QLineEdit* const m_rowPreview;
    QLineEdit* const m_unknown;
    QLineEdit* const m_name;
    QCheckBox* const m_exclude;
    QCheckBox* const m_pad;

private:
    TParseObject m_previewValues;
};
