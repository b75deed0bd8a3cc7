#pragma once

#include "app/preferences/layout_rows.h"

#include <QGroupBox>
#include <vector>

class QComboBox;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

// "Column Settings": the columns of one list layout with a check mark for each visible column,
// its width and its alignment, in display order. Selecting a row edits its width and
// alignment; Up and Down move it; "&All" and "&None" check or uncheck every row. Every edit and
// every click into the list reports edited().
class ColumnListEditor : public QGroupBox
{
    Q_OBJECT
public:
    explicit ColumnListEditor(QWidget* parent = nullptr);

    void SetRows(const std::vector<LayoutRow>& rows);
    std::vector<LayoutRow> Rows() const;

    QTreeWidget* List() const { return m_list; }
    QSpinBox* WidthBox() const { return m_width; }
    QComboBox* AlignBox() const { return m_align; }
    QPushButton* UpButton() const { return m_up; }
    QPushButton* DownButton() const { return m_down; }
    QPushButton* AllButton() const { return m_all; }
    QPushButton* NoneButton() const { return m_none; }

signals:
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectionChanged();
    void move(int step);
    void checkAll(bool on);
    QTreeWidgetItem* selectedItem() const;

    QTreeWidget* m_list;
    QSpinBox* m_width;
    QComboBox* m_align;
    QPushButton* m_up;
    QPushButton* m_down;
    QPushButton* m_all;
    QPushButton* m_none;
    bool m_filling = false;
};
