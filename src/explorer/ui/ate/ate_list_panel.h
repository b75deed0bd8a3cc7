#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QHBoxLayout;
class QPushButton;
class QTreeWidget;

// A frame list of the advanced tag editor: a caption, one row per frame with a check box that
// keeps the row for the next file, and the list's buttons below it.
class TAteListPanel : public QGroupBox
{
    Q_OBJECT
public:
    TAteListPanel(const QString& title, const QStringList& headers, const QString& objectName,
                  QWidget* parent = nullptr);

    QPushButton* AddButton(const QString& text, const QString& objectName);
    // Shows the rows; the current row stays where it can.
    void SetRows(const QList<QStringList>& cells, const QList<bool>& keep);
    int CurrentRow() const;
    void SetCurrentRow(int row);
    QTreeWidget* Tree() const { return m_tree; }

signals:
    void keepToggled(int row, bool keep);
    void currentRowChanged(int row);
    // Double click or Enter: the row is to be edited.
    void rowActivated(int row);

private:
    QTreeWidget* m_tree;
    QHBoxLayout* m_buttons;
    bool m_filling = false;
};
