#pragma once

#include "listmaking/parse_object.h"

class ListFieldSet;

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The rows of a list template: a list of rows (value, and the class, prefix, suffix and heading
// an HTML row has) with the fields below it that edit the selected row, and buttons to add,
// delete and move rows.
class TemplateRowsEditor : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Plain, Html };
    TemplateRowsEditor(Kind kind, const ListFieldSet& fields, QWidget* parent = nullptr);

    void SetPlainRows(const QList<PlainRow>& rows);
    QList<PlainRow> PlainRows() const;
    void SetHtmlRows(const QList<HtmlRow>& rows);
    QList<HtmlRow> HtmlRows() const;
    int RowCount() const;
    // The row line of these rows for the values given, as a list shows it.
    QString Line(TParseObject values, const QString& unknownText, bool pad, bool exclude) const;
    // The class names an HTML row can take (after an empty entry).
    void SetClasses(const QStringList& names);
    void RenameClass(const QString& from, const QString& to);

    void AddRow();
    void DeleteRow();
    void MoveRow(int by);

signals:
    void changed();

private:
    void showSelected();
    void editSelected();
    void updateButtons();

    Kind m_kind;
    QTreeWidget* m_rows;
    QComboBox* m_value;
    QComboBox* m_class = nullptr;
    QLineEdit* m_prefix;
    QLineEdit* m_suffix;
    QLineEdit* m_name = nullptr;
    QPushButton* m_delete;
    QPushButton* m_up;
    QPushButton* m_down;
    bool m_showing = false;
};
