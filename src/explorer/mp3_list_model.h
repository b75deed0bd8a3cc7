#pragma once

#include "explorer/list_layout.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>

class TMP3Object;

// The rows of an audio file list: per row only the texts of its cells and one bit per cell that
// says whether the value came from the ID3v1 tag. Column 0 is the row caption ("Path" for
// files, "Tags" for catalogue records). Colours follow the tag set of a row when the colour
// method is 1.
class TMP3ListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TMP3ListModel(TLvMode mode, QObject* parent = nullptr);

    TLvMode Mode() const { return m_mode; }
    void SetMode(TLvMode mode) { m_mode = mode; }

    // Replaces the columns and colours; the rows are emptied.
    void SetLayout(const ListLayout& layout);
    const std::vector<ListColumn>& Columns() const { return m_columns; }
    void SetColumnWidth(int column, int width);
    ListColours& Colours() { return m_colours; }
    const ListColours& Colours() const { return m_colours; }
    // Colours changed: repaint every row.
    void ColoursChanged();

    // The column of a caption, or -1.
    int ColumnOf(const QString& caption) const;

    int AppendRow();
    // Appends rows in one step, each with the cells of every column and its id (catalogue rows
    // carry the id of their record; sorting keeps it with its row).
    void AppendRows(std::vector<QList<QString>> cells, const QList<qint64>& ids);
    qint64 RowId(int row) const;
    void SetRowId(int row, qint64 id);
    // The first row with the id, or -1.
    int RowOfId(qint64 id) const;
    // Replaces every cell of a row.
    void SetRowCells(int row, QList<QString> cells);
    void ClearRowCells(int row);
    QString Cell(int row, int column) const;
    bool CellFromID3v1(int row, int column) const;
    void SetCell(int row, int column, const QString& text, bool fromID3v1);
    // The "Tags" text of a row.
    QString TagSet(int row) const;
    // Sets every column of the row from a file's object: path and name from fileName, the rest
    // as the file column table gives them. Captions that are no column are skipped.
    void FillRow(int row, const TMP3Object& file, const QString& fileName);
    // Appends one row per file in a single insertion (a list adds thousands): filled from its
    // read file, or with only its folder and name where the file is null (it could not be read).
    void AppendFileRows(const std::vector<std::pair<QString, const TMP3Object*>>& files);

    void RemoveRow(int row);
    void Clear();
    // Rows in the order given: order[i] is the old row now at i.
    void ApplyRowOrder(const QList<int>& order);

    // The column sorted by, or -1; re-applied by Resort after rows change.
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }
    void Resort();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    struct Row
    {
        QList<QString> cells;
        quint64 fromID3v1 = 0;
        qint64 id = -1;
    };

    int tagColumn() const { return m_mode == TLvMode::lmDBE ? 0 : 2; }
    int rowColour(const QString& tagSet) const;
    QString fileNameOf(int row) const;
    void fillCells(Row& target, const TMP3Object* file, const QString& fileName);

    TLvMode m_mode;
    std::vector<ListColumn> m_columns;
    std::vector<int> m_fileColumnOf; // list column of each file column caption, or -1
    ListColours m_colours;
    std::vector<Row> m_rows;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
