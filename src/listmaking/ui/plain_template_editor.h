#pragma once

#include "listmaking/list_templates.h"
#include "listmaking/ui/template_editor_base.h"

#include <QWidget>

class QPlainTextEdit;

// The plain text list editor of the make-list wizard: header, rows and footer of a template,
// its options, and the row line of the preview file.
class PlainTemplateEditor : public TemplateEditorBase
{
    Q_OBJECT
public:
    explicit PlainTemplateEditor(const ListFieldSet& fields, QWidget* parent = nullptr);

    void SetTemplate(const PlainTemplate& plain);
    PlainTemplate Template() const;
};

// Texts of a multi-line field as the template's lines, and back.
QStringList LinesOf(const QPlainTextEdit& edit);
