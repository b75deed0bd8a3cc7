#pragma once

#include "listmaking/list_templates.h"
#include "listmaking/ui/template_editor_base.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class THtmlColorEdit;
class ListFieldSet;
class TemplateRowsEditor;
struct CssClassSettings;

// The HTML list editor of the make-list wizard: page properties, head and foot texts, rows,
// the style-sheet classes, and the row line of the preview file.
class HtmlTemplateEditor : public TemplateEditorBase
{
    Q_OBJECT
public:
    explicit HtmlTemplateEditor(const ListFieldSet& fields, QWidget* parent = nullptr);

    void SetTemplate(const HtmlTemplate& html);
    HtmlTemplate Template() const;

    // How a class is edited (the style sheet editor); false when cancelled.
    std::function<bool(CssClassSettings& settings, bool fixedName)> editClass;
    void AddClass();
    void EditClass();
    void DeleteClass();
    QTreeWidget* ClassTree() const { return m_classes; }

private:
    void refillClassBox();
    QTreeWidgetItem* selectedClass() const;
    void setClassLines(QTreeWidgetItem* item, const QStringList& lines);

    QLineEdit* m_title;
    QCheckBox* m_useBackground;
    THtmlColorEdit* m_background;
    QCheckBox* m_useHeaders;
    THtmlColorEdit* m_headerColor;
    QCheckBox* m_useStripes;
    THtmlColorEdit* m_stripe1;
    THtmlColorEdit* m_stripe2;
    QCheckBox* m_useBorder;
    THtmlColorEdit* m_borderColor;
    QSpinBox* m_width;
    QSpinBox* m_border;
    QSpinBox* m_padSpaces;
    QTreeWidget* m_classes;
    QPushButton* m_editClass;
    QPushButton* m_deleteClass;
};
