/*
 * Holds the rows of a list as plain texts and serves them to a Qt view, with colours that depend
 * on each row's tag set. SetLayout must come first, because row cells are sized to its columns.
 * Files enter through FillRow and AppendFileRows, which share fillCells, while catalogue rows
 * bring ready cells and an id. Sorting computes a row order and hands it to ApplyRowOrder, which
 * moves the rows and the view's persistent indexes together.
 */
#include "explorer/mp3_list_model.h"

#include "explorer/list_sort.h"
#include "tags/mp3/mp3_object.h"

#include <QBrush>
#include <QColor>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <numeric>

namespace {

// The lowest byte is red: 0x00FF0000 gives pure blue.
QColor colourOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// One mark per bit of Row::fromID3v1, which also bounds the shifts below; cells in columns 64 and
// up hold text but no mark.
constexpr int kMarkBits = 64;

} // namespace

TMP3ListModel::TMP3ListModel(TLvMode mode, QObject* parent)
    : QAbstractTableModel(parent), m_mode(mode)
{
}

void TMP3ListModel::SetLayout(const ListLayout& layout)
{
    beginResetModel();
    m_columns = layout.columns;
    m_colours = layout.colours;
    // Rebuilt after m_columns is set, since ColumnOf searches it. Entry k belongs to caption k of
    // FileColumnCaptions, with -1 for a caption this list does not show.
    m_fileColumnOf.clear();
    for (const QString& caption : FileColumnCaptions())
        m_fileColumnOf.push_back(ColumnOf(caption));
    // Old rows have cells for the old columns, and the sort column is an index into those too.
    m_rows.clear();
    m_sortColumn = -1;
    endResetModel();
}

void TMP3ListModel::SetColumnWidth(int column, int width)
{
    if (column >= 0 && column < int(m_columns.size()))
        m_columns[column].width = width;
}

void TMP3ListModel::ColoursChanged()
{
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

int TMP3ListModel::ColumnOf(const QString& caption) const
{
    for (int i = 0; i < int(m_columns.size()); ++i)
        if (m_columns[i].caption == caption)
            return i;
    return -1;
}

int TMP3ListModel::AppendRow()
{
    const int row = rowCount();
    beginInsertRows({}, row, row);
    Row added;
    // Each row keeps exactly one cell per column; Cell and data index the cells relying on that.
    added.cells.resize(qsizetype(m_columns.size()));
    m_rows.push_back(std::move(added));
    endInsertRows();
    return row;
}

void TMP3ListModel::AppendRows(std::vector<QList<QString>> cells, const QList<qint64>& ids)
{
    if (cells.empty())
        return;
    const int first = rowCount();
    // The last row is inclusive: three rows added to ten are 10 to 12.
    beginInsertRows({}, first, first + int(cells.size()) - 1);
    m_rows.reserve(m_rows.size() + cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Row added;
        added.cells = std::move(cells[i]);
        added.cells.resize(qsizetype(m_columns.size()));
        added.id = ids.value(qsizetype(i), -1);
        m_rows.push_back(std::move(added));
    }
    endInsertRows();
}

qint64 TMP3ListModel::RowId(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[row].id : -1;
}

void TMP3ListModel::SetRowId(int row, qint64 id)
{
    if (row >= 0 && row < rowCount())
        m_rows[row].id = id;
}

// A linear search, since sorting and removal move rows about. Rows without an id carry -1, so
// asking for -1 finds the first of those.
int TMP3ListModel::RowOfId(qint64 id) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (m_rows[row].id == id)
            return row;
    return -1;
}

void TMP3ListModel::SetRowCells(int row, QList<QString> cells)
{
    if (row < 0 || row >= rowCount())
        return;
    // Brings a short or long list to the column count. The row keeps its id and its place; sorting
    // again is left to Resort.
    cells.resize(qsizetype(m_columns.size()));
    m_rows[row].cells = std::move(cells);
    m_rows[row].fromID3v1 = 0;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TMP3ListModel::ClearRowCells(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    Row& target = m_rows[row];
    for (QString& cell : target.cells)
        cell.clear();
    target.fromID3v1 = 0;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

QString TMP3ListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[row].cells[column];
}

bool TMP3ListModel::CellFromID3v1(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= kMarkBits)
        return false;
    return (m_rows[row].fromID3v1 >> column) & 1;
}

void TMP3ListModel::SetCell(int row, int column, const QString& text, bool fromID3v1)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    Row& target = m_rows[row];
    target.cells[column] = text;
    if (column < kMarkBits) {
        const quint64 bit = quint64(1) << column;
        // Clears the bit as well as setting it, so that the mark of an earlier value does not
        // outlive it.
        target.fromID3v1 = fromID3v1 ? (target.fromID3v1 | bit) : (target.fromID3v1 & ~bit);
    }
    // The tag set colours the whole row.
    if (column == tagColumn())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    else
        emit dataChanged(index(row, column), index(row, column));
}

QString TMP3ListModel::TagSet(int row) const
{
    return Cell(row, tagColumn());
}

void TMP3ListModel::FillRow(int row, const TMP3Object& file, const QString& fileName)
{
    if (row < 0 || row >= rowCount())
        return;
    fillCells(m_rows[row], &file, fileName);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TMP3ListModel::AppendFileRows(const std::vector<std::pair<QString, const TMP3Object*>>& files)
{
    if (files.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + int(files.size()) - 1);
    m_rows.reserve(m_rows.size() + files.size());
    for (const auto& [fileName, file] : files) {
        Row added;
        added.cells.resize(qsizetype(m_columns.size()));
        fillCells(added, file, fileName);
        m_rows.push_back(std::move(added));
    }
    endInsertRows();
}

// Writes without signals, so the callers announce the change: FillRow by dataChanged,
// AppendFileRows by the insertion around it. Cells that get no value here keep what they held.
void TMP3ListModel::fillCells(Row& target, const TMP3Object* file, const QString& fileName)
{
    // "/music/a.mp3" splits into "/music/" and "a.mp3". The slash stays with the path because
    // fileNameOf joins the two as they are; without a slash the path is empty.
    const qsizetype slash = fileName.lastIndexOf('/');
    auto set = [&](int column, const QString& text, bool fromID3v1) {
        if (column < 0)
            return;
        target.cells[column] = text;
        if (column < kMarkBits) {
            const quint64 bit = quint64(1) << column;
            target.fromID3v1 = fromID3v1 ? (target.fromID3v1 | bit) : (target.fromID3v1 & ~bit);
        }
    };
    set(ColumnOf("Path"), fileName.left(slash + 1), false);
    set(ColumnOf("Filename"), fileName.mid(slash + 1), false);
    if (file)
        FileColumnValues(*file, m_fileColumnOf, set);
}

void TMP3ListModel::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void TMP3ListModel::Clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

// The order must name each old row exactly once; only its length is checked here, and a repeated
// entry would move the same row twice.
void TMP3ListModel::ApplyRowOrder(const QList<int>& order)
{
    if (order.size() != rowCount())
        return;
    emit layoutAboutToBeChanged();
    std::vector<Row> reordered;
    reordered.reserve(m_rows.size());
    // The inverse of order: for {2, 0, 1} old row 2 goes to 0, so newPosition is {1, 2, 0}.
    std::vector<int> newPosition(m_rows.size());
    for (int i = 0; i < order.size(); ++i) {
        reordered.push_back(std::move(m_rows[order[i]]));
        newPosition[order[i]] = i;
    }
    m_rows = std::move(reordered);
    // These carry the old row numbers until changePersistentIndexList swaps them; without that a
    // selection would stay at its positions and not follow its rows.
    QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newPosition[old.row()], old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged();
}

void TMP3ListModel::Resort()
{
    if (m_sortColumn >= 0)
        sort(m_sortColumn, m_sortOrder);
}

void TMP3ListModel::sort(int column, Qt::SortOrder order)
{
    // Kept even when nothing is sorted now, so that a column chosen on an empty list takes effect
    // at the next Resort.
    m_sortColumn = column;
    m_sortOrder = order;
    if (column < 0 || column >= columnCount() || m_rows.size() < 2)
        return;
    QList<int> rows(rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    const SortKind kind = SortKindOf(m_columns[column].caption);
    if (kind == SortKind::Text) {
        // Stable, so equal cells keep their present order. Each direction has its own strict
        // comparison; negating the ascending one would make equal cells compare as less, which the
        // sort does not allow.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            const int c = QString::compare(m_rows[a].cells[column], m_rows[b].cells[column],
                                           Qt::CaseInsensitive);
            return order == Qt::AscendingOrder ? c < 0 : c > 0;
        });
    } else {
        // Parsed once per row and not in every comparison. Unreadable cells have -1 and so come
        // first ascending, last descending.
        std::vector<double> keys(m_rows.size());
        for (std::size_t i = 0; i < m_rows.size(); ++i)
            keys[i] = kind == SortKind::Time ? TimeSortKey(m_rows[i].cells[column])
                                             : NumberSortKey(m_rows[i].cells[column]);
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    }
    ApplyRowOrder(rows);
}

int TMP3ListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TMP3ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

// The digits run "21" here, while the settings key for the same colour is "12". Text that matches
// nothing, such as the empty cell of a file that could not be read, gives -1, and data then leaves
// the background to the view.
int TMP3ListModel::rowColour(const QString& tagSet) const
{
    const ListColours& c = m_colours;
    if (tagSet == "None")
        return c.noTag;
    if (tagSet == "1")
        return c.id3v1;
    if (tagSet == "2")
        return c.id3v2;
    if (tagSet == "21")
        return c.id3v2v1;
    if (tagSet == "21L")
        return c.id3v2v1Lyrics;
    if (tagSet == "2L")
        return c.id3v2Lyrics;
    if (tagSet == "1L")
        return c.id3v1Lyrics;
    if (tagSet == "L")
        return c.lyrics;
    return -1;
}

QVariant TMP3ListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const Row& row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return row.cells[index.column()];
    case Qt::TextAlignmentRole: {
        const ColumnAlign align = m_columns[index.column()].align;
        const Qt::Alignment horizontal = align == ColumnAlign::Centre ? Qt::AlignHCenter
                                         : align == ColumnAlign::Right ? Qt::AlignRight
                                                                       : Qt::AlignLeft;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
        if (m_colours.method != 1)
            return {};
        const int colour = rowColour(row.cells[tagColumn()]);
        return colour < 0 ? QVariant() : QVariant(QBrush(colourOf(colour)));
    }
    case Qt::ForegroundRole: {
        if (m_colours.method != 1 || m_mode != TLvMode::lmMP3E)
            return {};
        const QString& tagSet = row.cells[tagColumn()];
        // Only rows with more than one kind of tag get marked cells; in a row tagged "1" alone the
        // mark would tell nothing.
        const bool mixed = tagSet == "21" || tagSet == "21L" || tagSet == "2L" || tagSet == "1L";
        if (mixed && CellFromID3v1(index.row(), index.column()))
            return QBrush(colourOf(m_colours.id3v1Text));
        return QBrush(Qt::black);
    }
    default:
        return {};
    }
}

QVariant TMP3ListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[section].caption;
    return {};
}

Qt::ItemFlags TMP3ListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QString TMP3ListModel::fileNameOf(int row) const
{
    return Cell(row, ColumnOf("Path")) + Cell(row, ColumnOf("Filename"));
}

QStringList TMP3ListModel::mimeTypes() const
{
    return {"text/uri-list"};
}

QMimeData* TMP3ListModel::mimeData(const QModelIndexList& indexes) const
{
    // Qt's item views start no drag when the data is null.
    if (m_mode != TLvMode::lmMP3E)
        return nullptr;
    // The view passes one index per selected cell, so the same row can come up once for each of
    // its columns.
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    for (int row : rows)
        urls.append(QUrl::fromLocalFile(fileNameOf(row)));
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}
