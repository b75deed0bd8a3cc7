#pragma once

#include "listmaking/list_templates.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class ListFieldSet;
class TemplateRowsEditor;

// The plain text list editor of the make-list wizard: header, rows and footer of a template,
// its options, and the row line of the preview file.
class PlainTemplateEditor : public QWidget
{
    Q_OBJECT
public:
    explicit PlainTemplateEditor(const ListFieldSet& fields, QWidget* parent = nullptr);

    void SetTemplate(const PlainTemplate& plain);
    PlainTemplate Template() const;
    void SetTemplateName(const QString& name);
    QString TemplateName() const;
    TemplateRowsEditor* Rows() const { return m_rows; }
    // The values of the preview file, as read; the row preview shows its line.
    void SetPreviewValues(const TParseObject& values);
    QString PreviewLine() const;

signals:
    void previewRequested();
    void loadRequested();
    void saveRequested();
    void saveAsRequested();
    // Import into the header (true) or the footer (false).
    void importRequested(bool header);

public:
    void ImportText(bool header, const QString& text);

private:
    void refreshPreview();

    QPlainTextEdit* m_header;
    QPlainTextEdit* m_footer;
    TemplateRowsEditor* m_rows;
    QLineEdit* m_rowPreview;
    QLineEdit* m_unknown;
    QLineEdit* m_name;
    QCheckBox* m_exclude;
    QCheckBox* m_pad;
    TParseObject m_previewValues;
};

// Texts of a multi-line field as the template's lines, and back.
QStringList LinesOf(const QPlainTextEdit& edit);
