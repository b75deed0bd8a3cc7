/*
 * Lets a user move field names between two lists and put the chosen ones in order. Moving takes an
 * item out of one list and hands it to the other, and the selected list's own order is the result
 * that SelectedFields reads. The available list is sorted again when an item returns to it. Moves
 * end in updateButtons, which works out from both lists which buttons are enabled.
 */
#include "listmaking/ui/field_chooser_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

FieldChooserPage::FieldChooserPage(const QStringList& fields, QWidget* parent)
    : QWidget(parent), m_fields(fields)
{
    m_available = new QListWidget(this);
    m_available->setObjectName("lbAvailable");
    m_selected = new QListWidget(this);
    m_selected->setObjectName("lbSelected");
    m_available->addItems(fields);
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_selected->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const char* const captions[] = {"A&dd", "&Add All", "&Remove", "R&emove All", "&Up", "&Down"};
    const char* const names[] = {"btnAdd", "btnAddAll", "btnRemove", "btnRemoveAll", "btnUp",
                                 "btnDown"};
    auto* buttons = new QVBoxLayout;
    // Captions, object names and m_buttons share one index, which the connections below and
    // updateButtons rely on.
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(names[i]);
        m_buttons.append(b);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { move(m_available, m_selected, false); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { move(m_available, m_selected, true); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { move(m_selected, m_available, false); });
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { move(m_selected, m_available, true); });
    for (int i : {4, 5})
        connect(m_buttons[i], &QPushButton::clicked, this, [this, i] {
            // Only the current row moves, even when several are selected.
            const int row = m_selected->currentRow();
            const int to = row + (i == 4 ? -1 : 1);
            if (row < 0 || to < 0 || to >= m_selected->count())
                return;
            // The item is taken out before it goes in again, so "to" counts in the shortened list:
            // moving B down in A, B, C leaves A, C, and inserting at 2 gives A, C, B.
            m_selected->insertItem(to, m_selected->takeItem(row));
            m_selected->setCurrentRow(to);
            updateButtons();
        });
    // takeItem gives up the list's ownership of the item and addItem passes it on, so the item is
    // neither copied nor deleted.
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_selected->addItem(m_available->takeItem(m_available->row(item)));
        updateButtons();
    });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_available->addItem(m_selected->takeItem(m_selected->row(item)));
        m_available->sortItems();
        updateButtons();
    });
    connect(m_available, &QListWidget::itemSelectionChanged, this, &FieldChooserPage::updateButtons);
    connect(m_selected, &QListWidget::itemSelectionChanged, this, &FieldChooserPage::updateButtons);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Available Fields", this), 0, 0);
    grid->addWidget(new QLabel("Selected Fields", this), 0, 2);
    grid->addWidget(m_available, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(m_selected, 1, 2);
    updateButtons();
}

QStringList FieldChooserPage::SelectedFields() const
{
    QStringList out;
    for (int i = 0; i < m_selected->count(); ++i)
        out.append(m_selected->item(i)->text());
    return out;
}

void FieldChooserPage::SetSelectedFields(const QStringList& fields)
{
    m_selected->clear();
    m_available->clear();
    // The order of the argument becomes the order of the selected list, while the available list
    // follows the order given to the constructor.
    for (const QString& f : fields)
        if (m_fields.contains(f))
            m_selected->addItem(f);
    for (const QString& f : m_fields)
        if (!fields.contains(f))
            m_available->addItem(f);
    updateButtons();
}

void FieldChooserPage::move(QListWidget* from, QListWidget* to, bool all)
{
    QList<QListWidgetItem*> items = from->selectedItems();
    if (all) {
        items.clear();
        for (int i = 0; i < from->count(); ++i)
            items.append(from->item(i));
    }
    // Rows shift with each item taken, so the items are collected first and each one's row is
    // looked up when its turn comes.
    for (QListWidgetItem* item : items)
        to->addItem(from->takeItem(from->row(item)));
    if (to == m_available)
        m_available->sortItems();
    // A move can change the counts without a change of selection, so the buttons are refreshed
    // here as well.
    updateButtons();
}

void FieldChooserPage::updateButtons()
{
    const int row = m_selected->currentRow();
    m_buttons[0]->setEnabled(!m_available->selectedItems().isEmpty());
    m_buttons[1]->setEnabled(m_available->count() > 0);
    m_buttons[2]->setEnabled(!m_selected->selectedItems().isEmpty());
    m_buttons[3]->setEnabled(m_selected->count() > 0);
    // Up needs a row above the current one and Down a row below; without a current row, row is -1
    // and both are off.
    m_buttons[4]->setEnabled(row > 0);
    m_buttons[5]->setEnabled(row >= 0 && row < m_selected->count() - 1);
}
