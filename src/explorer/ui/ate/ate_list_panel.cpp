/*
 * Shows rows of cells in a tree and reports what the user does with them as signals that carry row
 * numbers. The signals are raised by handlers on the tree. SetRows rebuilds the tree with
 * m_filling set, so the check and selection handlers stay silent until it is done.
 */
#include "explorer/ui/ate/ate_list_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TAteListPanel::TAteListPanel(const QString& title, const QStringList& headers,
                             const QString& objectName, QWidget* parent)
    : QGroupBox(title, parent), m_tree(new QTreeWidget(this)), m_buttons(new QHBoxLayout)
{
    setObjectName(objectName);
    m_tree->setObjectName("list");
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setAllColumnsShowFocus(true);
    m_tree->setHeaderLabels(headers);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setAccessibleName(title);
    m_tree->setToolTip("Checked rows stay in the list for the next file");
    // The check box sits in column 0, so changes in the other columns say nothing about keeping a
    // row.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (m_filling || column != 0)
            return;
        emit keepToggled(m_tree->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!m_filling)
            emit currentRowChanged(item ? m_tree->indexOfTopLevelItem(item) : -1);
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        emit rowActivated(m_tree->indexOfTopLevelItem(item));
    });
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(m_buttons);
}

QPushButton* TAteListPanel::AddButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    // The constructor's stretch stays the last item: the first button goes in at 0, the second at
    // 1, which keeps them on the left in order of adding.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
    return button;
}

void TAteListPanel::SetRows(const QList<QStringList>& cells, const QList<bool>& keep)
{
    // Must be read before clear(), which drops the current item.
    const int current = CurrentRow();
    m_filling = true;
    m_tree->clear();
    for (int i = 0; i < cells.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_tree, cells[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // value(i) gives false past the end, so a shorter keep list leaves the remaining rows
        // unchecked.
        item->setCheckState(0, keep.value(i) ? Qt::Checked : Qt::Unchecked);
    }
    for (int c = 0; c + 1 < m_tree->columnCount(); ++c)
        m_tree->resizeColumnToContents(c);
    if (current >= 0 && current < cells.size())
        m_tree->setCurrentItem(m_tree->topLevelItem(current));
    m_filling = false;
    // One signal stands in for those held back during the fill, and is sent even if the row number
    // is the same, since its contents may differ.
    emit currentRowChanged(CurrentRow());
}

int TAteListPanel::CurrentRow() const
{
    QTreeWidgetItem* item = m_tree->currentItem();
    return item ? m_tree->indexOfTopLevelItem(item) : -1;
}

void TAteListPanel::SetCurrentRow(int row)
{
    // An out-of-range row gives a null item and leaves the selection alone.
    if (QTreeWidgetItem* item = m_tree->topLevelItem(row))
        m_tree->setCurrentItem(item);
}
