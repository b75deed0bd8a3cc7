/*
 * Edits the column rows of one list layout in a tree widget. SetRows fills the tree and Rows reads
 * it back, so the tree itself is the only store of the edited data. Selecting a row copies its
 * width and alignment into the two boxes, whose handlers write changes back to that row. m_filling
 * is set while code changes the widgets, so that the change handlers do not take this for an edit
 * by the user.
 */
#include "app/preferences/ui/column_list_editor.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

namespace {

// These are the tree's column numbers and must match the header labels and the column count of 4.
enum Column { CheckColumn = 0, NameColumn, WidthColumn, AlignColumn };
// Keeps the alignment number beside its text. Values such as -1 or 5 have no text, so the number
// could not be recovered from the cell.
constexpr int kAlignRole = Qt::UserRole;

// The picture over the check marks: an eye, for "shown".
QIcon eyeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath lid;
    // Two curves between (1, 8) and (15, 8), one bent upwards and one downwards, close to form the
    // outline.
    lid.moveTo(1, 8);
    lid.quadTo(8, 1, 15, 8);
    lid.quadTo(8, 15, 1, 8);
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    p.setBrush(QColor(40, 90, 170));
    // The larger circle must be drawn before the black one, which would otherwise be covered.
    p.drawEllipse(QPointF(8, 8), 3, 3);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(8, 8), 1.2, 1.2);
    return QIcon(pixmap);
}

} // namespace

ColumnListEditor::ColumnListEditor(QWidget* parent)
    : QGroupBox("Column Settings", parent), m_list(new QTreeWidget(this)),
      m_width(new QSpinBox(this)), m_align(new QComboBox(this)), m_up(new QPushButton("Up", this)),
      m_down(new QPushButton("Down", this)), m_all(new QPushButton("&All", this)),
      m_none(new QPushButton("&None", this))
{
    m_list->setObjectName("lvColumns");
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QString(), "Column", "Width", "Align"});
    m_list->headerItem()->setIcon(CheckColumn, eyeIcon());
    m_list->header()->setSectionResizeMode(CheckColumn, QHeaderView::ResizeToContents);
    m_list->setColumnWidth(NameColumn, 120);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Mouse presses on a scroll area go to its viewport, so a filter on the tree itself would miss
    // them.
    m_list->viewport()->installEventFilter(this);
    m_width->setObjectName("edtWidth");
    m_width->setRange(0, 9999);
    m_align->setObjectName("cmbAlign");
    // The entry index is stored as the alignment number, so this order must match AlignText.
    m_align->addItems({"Left", "Center", "Right"});
    m_up->setObjectName("btnColumnUp");
    m_down->setObjectName("btnColumnDown");
    m_all->setObjectName("btnAll");
    m_none->setObjectName("btnNone");

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0, 1, 6);
    auto* widthLabel = new QLabel("Width", this);
    widthLabel->setBuddy(m_width);
    auto* alignLabel = new QLabel("Alignment", this);
    alignLabel->setBuddy(m_align);
    layout->addWidget(widthLabel, 1, 0);
    layout->addWidget(m_width, 1, 1);
    layout->addWidget(alignLabel, 1, 2);
    layout->addWidget(m_align, 1, 3);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {m_up, m_down, m_all, m_none}) {
        // Otherwise Enter in a dialog could press one of these buttons.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons, 2, 0, 1, 6);

    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &ColumnListEditor::selectionChanged);
    connect(m_list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        // The width and alignment handlers also change cells, but they report edited() themselves,
        // so only check marks count here.
        if (!m_filling && column == CheckColumn)
            emit edited();
    });
    connect(m_width, &QSpinBox::valueChanged, this, [this](int value) {
        QTreeWidgetItem* item = selectedItem();
        if (m_filling || !item)
            return;
        item->setText(WidthColumn, QString::number(value));
        emit edited();
    });
    connect(m_align, &QComboBox::currentIndexChanged, this, [this](int index) {
        QTreeWidgetItem* item = selectedItem();
        // The index is -1 when the box shows no entry, which is not an alignment to store.
        if (m_filling || !item || index < 0)
            return;
        item->setText(AlignColumn, AlignText(index));
        item->setData(AlignColumn, kAlignRole, index);
        emit edited();
    });
    connect(m_up, &QPushButton::clicked, this, [this] { move(-1); });
    connect(m_down, &QPushButton::clicked, this, [this] { move(1); });
    connect(m_all, &QPushButton::clicked, this, [this] { checkAll(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { checkAll(false); });
    // Nothing is selected yet, so this disables the boxes and the Up and Down buttons.
    selectionChanged();
}

void ColumnListEditor::SetRows(const std::vector<LayoutRow>& rows)
{
    // Without the flag, setting the check marks would report edits while the rows are loaded.
    m_filling = true;
    m_list->clear();
    for (const LayoutRow& row : rows) {
        auto* item = new QTreeWidgetItem(m_list);
        // The flags leave out editing and dragging: texts change only through the boxes, and the
        // order only through Up and Down.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(CheckColumn, row.visible ? Qt::Checked : Qt::Unchecked);
        item->setText(NameColumn, row.name);
        item->setText(WidthColumn, row.width);
        item->setText(AlignColumn, AlignText(row.align));
        item->setData(AlignColumn, kAlignRole, row.align);
    }
    m_filling = false;
    selectionChanged();
}

std::vector<LayoutRow> ColumnListEditor::Rows() const
{
    std::vector<LayoutRow> rows;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_list->topLevelItem(i);
        // The values follow the field order of LayoutRow: name, width, align, visible. The
        // alignment comes from the role, so a number without a text survives the round trip.
        rows.push_back({item->text(NameColumn), item->text(WidthColumn),
                        item->data(AlignColumn, kAlignRole).toInt(),
                        item->checkState(CheckColumn) == Qt::Checked});
    }
    return rows;
}

QTreeWidgetItem* ColumnListEditor::selectedItem() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    return selected.size() == 1 ? selected.first() : nullptr;
}

void ColumnListEditor::selectionChanged()
{
    QTreeWidgetItem* item = selectedItem();
    const int index = item ? m_list->indexOfTopLevelItem(item) : -1;
    m_width->setEnabled(item);
    m_align->setEnabled(item);
    // With three rows, row 0 allows only Down and row 2 only Up.
    m_up->setEnabled(item && index > 0);
    m_down->setEnabled(item && index < m_list->topLevelItemCount() - 1);
    if (!item)
        return;
    // Setting the boxes fires their change signals. Unguarded, merely selecting a row with an
    // empty width could write the box's 0 into it.
    m_filling = true;
    m_width->setValue(item->text(WidthColumn).toInt());
    m_align->setCurrentIndex(item->data(AlignColumn, kAlignRole).toInt());
    m_filling = false;
}

void ColumnListEditor::move(int step)
{
    QTreeWidgetItem* item = selectedItem();
    if (!item)
        return;
    const int from = m_list->indexOfTopLevelItem(item);
    const int to = from + step;
    // Stops a move past either end, whatever the state of the buttons.
    if (to < 0 || to >= m_list->topLevelItemCount())
        return;
    m_filling = true;
    // Taking the item out does not delete it, so its texts, check mark and alignment move along.
    // The target index fits both directions: moving B down in A B C leaves A C, and inserting at 2
    // gives A C B.
    m_list->takeTopLevelItem(from);
    m_list->insertTopLevelItem(to, item);
    m_filling = false;
    // Removal loses the selection. Selecting the item again lets repeated clicks carry the same
    // row further.
    m_list->setCurrentItem(item);
    item->setSelected(true);
    // Up and Down depend on the row's position, so they are set again for the new place.
    selectionChanged();
    emit edited();
}

void ColumnListEditor::checkAll(bool on)
{
    // Mutes the signal of each row, so one click gives a single edited(), even if no mark changed.
    m_filling = true;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setCheckState(CheckColumn, on ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
    emit edited();
}

bool ColumnListEditor::eventFilter(QObject* watched, QEvent* event)
{
    // This runs before the list handles the press, so a directly connected receiver still gets the
    // old state from Rows(). If the press leads to a changed check mark, itemChanged reports that
    // separately.
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        emit edited();
    // The event is passed on rather than consumed, so the click still selects or checks the row.
    return QGroupBox::eventFilter(watched, event);
}
