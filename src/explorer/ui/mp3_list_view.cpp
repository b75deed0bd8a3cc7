/*
 * Shows audio files as table rows: the view reads the tags and passes them to TMP3ListModel, which
 * holds the cells, columns and colours. Rows come from single reads through AddFile or from a
 * batch, where ReadAhead supplies the reader and AddReads appends the results together. The path
 * and name cells together identify a row's file, so reloading, searching, renaming and removing
 * depend on those two columns being filled. Failed reads are reported as they are met, while
 * decode errors are gathered and shown in one message. The tag options used for reading are
 * cached, so ReloadReadOptions has to follow a change of settings.
 */
#include "explorer/ui/mp3_list_view.h"

#include "explorer/list_read_ahead.h"

#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "explorer/list_file_reader.h"
#include "explorer/list_layout.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

namespace {

// Suspends painting for a scope; painting resumes on every exit.
class PaintingSuspended
{
public:
    // The earlier state is remembered rather than assumed to be on, so a guard inside another one
    // restores "off" and painting resumes only when the outer one ends.
    explicit PaintingSuspended(QWidget* widget) : m_widget(widget), m_was(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~PaintingSuspended() { m_widget->setUpdatesEnabled(m_was); }

private:
    QWidget* m_widget;
    bool m_was;
};

// Cuts the file name off the end and keeps the trailing separator: "/music/a.mp3" has 12
// characters, the name 5, which leaves "/music/". GetFileName relies on that separator when it
// joins the two parts.
QString folderOf(const QString& fullName)
{
    return fullName.left(fullName.size() - QFileInfo(fullName).fileName().size());
}

} // namespace

TMP3ListView::TMP3ListView(TRegObject& settings, TLvMode mode, QWidget* parent)
    : QTableView(parent), m_settings(settings), m_model(new TMP3ListModel(mode, this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsMovable(false);
    // Section -1 means no sort column. It has to be set before setSortingEnabled, which sorts at
    // once by whatever section the header names.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorShown(true);
    setSortingEnabled(true);
    setDragEnabled(mode == TLvMode::lmMP3E);
    setDragDropMode(QAbstractItemView::DragOnly);
    ReloadReadOptions();
}

void TMP3ListView::ReloadReadOptions()
{
    // Rows already in the list keep what was read under the old options until they are reloaded.
    m_readTags = m_settings.GetReadTags();
    m_options = ReadMP3Options(m_settings);
}

void TMP3ListView::SetErrorReporter(std::function<void(const QString&)> reporter)
{
    m_reporter = std::move(reporter);
}

void TMP3ListView::SetDecodeErrorReporter(std::function<void(const QString&)> reporter)
{
    m_decodeReporter = std::move(reporter);
}

void TMP3ListView::noteDecodeErrors(const QString& fileName, const TMP3Object& file)
{
    const std::vector<std::string> texts = file.DecodeErrorsToShow();
    // A file whose errors were already noted is skipped, so reloading it does not bring the same
    // message again.
    if (texts.empty() || m_decodeErrorsShown.contains(fileName))
        return;
    m_decodeErrorsShown.insert(fileName);
    for (const std::string& text : texts)
        m_pendingDecodeErrors.append(QString::fromStdString(text));
    // The flag keeps a single timer pending, however many files add texts before the event loop
    // runs.
    if (!m_decodeErrorsQueued) {
        m_decodeErrorsQueued = true;
        // Not in the middle of a batch: its end shows them all at once.
        QTimer::singleShot(0, this, [this] {
            m_decodeErrorsQueued = false;
            // While updates are off the texts stay in the pending list, and ShowDecodeErrors has
            // to be called once the batch is over.
            if (updatesEnabled())
                ShowDecodeErrors();
        });
    }
}

void TMP3ListView::ShowDecodeErrors()
{
    if (m_pendingDecodeErrors.isEmpty())
        return;
    QString text = "The ID3v2 tags of these files could not be read completely:\n\n" +
                   m_pendingDecodeErrors.join("\n\n");
    // Emptied before the message is shown, because the message box runs its own event loop and
    // errors noted meanwhile must start a new list.
    m_pendingDecodeErrors.clear();
    // The pair is replaced first, so "\r\n" becomes one line break; replacing '\r' first would
    // turn it into two.
    text.replace("\r\n", "\n").replace('\r', '\n');
    if (m_decodeReporter)
        m_decodeReporter(text);
    else
        QMessageBox::information(this, "Orvane", text);
}

void TMP3ListView::report(const QString& text) const
{
    // Without a reporter each failure opens a box that blocks until it is closed, so a batch with
    // three unreadable files shows three in turn.
    if (m_reporter)
        m_reporter(text);
    else
        QMessageBox::critical(const_cast<TMP3ListView*>(this), "Orvane", text);
}

void TMP3ListView::LoadLayout()
{
    const ListLayout layout = ReadListLayout(m_settings, m_regKey, ListViewMode());
    // The sort mark goes first, since its column number may mean a different column in the new
    // layout.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The model needs its columns before the widths are set, as the header sections come from it.
    // For a new layout, a width of 50 under a caption that needs 78 becomes 78; for an existing
    // layout it stays 50.
    m_model->SetLayout(layout);
    // A new user's columns start no narrower than their captions ("Frequency" stays readable);
    // widths the user chose are kept as they are.
    for (int i = 0; i < int(layout.columns.size()); ++i)
        setColumnWidth(i, layout.isNew ? std::max(layout.columns[i].width,
                                                  horizontalHeader()->sectionSizeHint(i))
                                       : layout.columns[i].width);
    if (layout.isNew)
        SaveLayoutWidths();
    viewport()->update();
}

void TMP3ListView::SaveLayoutWidths()
{
    // Dragging a header changes the view's width only, so the widths are copied into the model
    // before its columns are saved.
    for (int i = 0; i < m_model->columnCount(); ++i)
        m_model->SetColumnWidth(i, columnWidth(i));
    SaveListLayoutWidths(m_settings, m_regKey, ListViewMode(), m_model->Columns());
}

void TMP3ListView::SetColorMethod(int value)
{
    // This setter and the colour setters after it write straight into the model's colours, so each
    // must call ColoursChanged for the model to learn of the change.
    m_model->Colours().method = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColorNoTag(int value)
{
    m_model->Colours().noTag = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColor1(int value)
{
    m_model->Colours().id3v1 = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColor2(int value)
{
    m_model->Colours().id3v2 = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColor12(int value)
{
    m_model->Colours().id3v2v1 = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColor1L(int value)
{
    m_model->Colours().id3v1Lyrics = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColor2L(int value)
{
    m_model->Colours().id3v2Lyrics = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColorL(int value)
{
    m_model->Colours().lyrics = value;
    m_model->ColoursChanged();
}
void TMP3ListView::SetColor12L(int value)
{
    m_model->Colours().id3v2v1Lyrics = value;
    m_model->ColoursChanged();
}

int TMP3ListView::addRead(const QString& fileName)
{
    // Reads the file right here, so the caller waits for the disk; AddRead, with a capital, takes
    // a result that was read earlier.
    return AddRead(fileName, ReadListFile(fileName, m_readTags, m_options));
}

std::unique_ptr<ListReadAhead> TMP3ListView::ReadAhead(const QStringList& files) const
{
    return std::make_unique<ListReadAhead>(files, m_readTags, m_options);
}

// Entry i of reads belongs to entry i of fileNames, so fileNames must be at least as long as
// reads.
void TMP3ListView::AddReads(const QStringList& fileNames, const std::vector<ListFileRead>& reads)
{
    std::vector<std::pair<QString, const TMP3Object*>> rows;
    rows.reserve(reads.size());
    // A failed read passes a null object. The pointers are borrowed from reads, which keeps
    // ownership.
    for (std::size_t i = 0; i < reads.size(); ++i)
        rows.emplace_back(fileNames[qsizetype(i)],
                          reads[i].error.isEmpty() ? reads[i].file.get() : nullptr);
    // The rows go in with one call before anything is reported, so a message box opens over the
    // finished batch.
    m_model->AppendFileRows(rows);
    // A row whose file could not be read stays so the user sees which one failed.
    for (std::size_t i = 0; i < reads.size(); ++i) {
        if (!reads[i].error.isEmpty())
            report(ListReadErrorText(reads[i].error, fileNames[qsizetype(i)]));
        else
            noteDecodeErrors(fileNames[qsizetype(i)], *reads[i].file);
    }
}

int TMP3ListView::AddRead(const QString& fileName, ListFileRead read)
{
    const int row = m_model->AppendRow();
    // The file object is used only when error is empty. Path and name are filled in on failure
    // too, so GetFileName still works and ReloadItem can try the file again.
    if (!read.error.isEmpty()) {
        // The row stays so the user sees which file failed; the batch goes on.
        m_model->SetCell(row, pathColumn(), folderOf(fileName), false);
        m_model->SetCell(row, nameColumn(), QFileInfo(fileName).fileName(), false);
        report(ListReadErrorText(read.error, fileName));
        return row;
    }
    m_model->FillRow(row, *read.file, fileName);
    noteDecodeErrors(fileName, *read.file);
    return row;
}

int TMP3ListView::AddFile(const QString& fileName)
{
    return addRead(fileName);
}

int TMP3ListView::AddFileWithTagMask(const QString& fileName, int mask)
{
    // The detected tags must equal the mask exactly; having the wanted ones among others is not
    // enough, so a result of 3 fails a mask of 1. The check comes before the full read, and -1
    // means no row was added.
    if (TMP3Object::DetectTags(QFile::encodeName(fileName).toStdString()) != mask)
        return -1;
    return addRead(fileName);
}

int TMP3ListView::AddFileFromObject(const QString& fileName, const TMP3Object& file)
{
    // The object is already loaded, so nothing is read from disk here and no decode errors are
    // noted.
    const int row = m_model->AppendRow();
    m_model->FillRow(row, file, fileName);
    return row;
}

void TMP3ListView::ReloadItem(int index)
{
    if (index < 0 || index >= RowCount())
        return;
    // The name has to be fetched before the cells are cleared, because it is stored in those
    // cells.
    const QString fileName = GetFileName(index);
    m_model->ClearRowCells(index);
    ListFileRead read = ReadListFile(fileName, m_readTags, m_options);
    if (!read.error.isEmpty()) {
        m_model->SetCell(index, pathColumn(), folderOf(fileName), false);
        m_model->SetCell(index, nameColumn(), QFileInfo(fileName).fileName(), false);
        report(ListReadErrorText(read.error, fileName));
        return;
    }
    m_model->FillRow(index, *read.file, fileName);
    noteDecodeErrors(fileName, *read.file);
}

void TMP3ListView::ReloadItemFromObject(int index, const TMP3Object& file)
{
    if (index < 0 || index >= RowCount())
        return;
    const QString fileName = GetFileName(index);
    m_model->ClearRowCells(index);
    m_model->FillRow(index, file, fileName);
}

void TMP3ListView::FillItem(int item, const TMP3Object& file, const QString& fileName)
{
    m_model->FillRow(item, file, fileName);
}

QString TMP3ListView::GetFileName(int index) const
{
    // No separator is added, so the path cell must end with one, as folderOf leaves it.
    return m_model->Cell(index, pathColumn()) + m_model->Cell(index, nameColumn());
}

QList<int> TMP3ListView::SelectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model gives no promise of top-to-bottom order; sorting makes the first entry
    // the topmost row, which GetSelectedFileName uses.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QString TMP3ListView::GetSelectedFileName() const
{
    const QList<int> rows = SelectedRows();
    return rows.isEmpty() ? QString() : GetFileName(rows.first());
}

QString TMP3ListView::GetTagSet(int index) const
{
    // The "Tags" column: sub-item 1 of a file row, the caption of a catalogue row.
    return m_model->TagSet(index);
}

int TMP3ListView::GetPictureDescriptions(int index, QStringList& list) const
{
    if (index < 0 || index >= RowCount())
        return 0;
    TMP3Object file(m_options);
    // The pictures are read from the file again rather than taken from the row; a failed load
    // gives 0, just like a file without pictures.
    if (!file.LoadParts(QFile::encodeName(GetFileName(index)).toStdString(), false, false, true))
        return 0;
    const int count = file.PictureCount();
    for (int i = 0; i < count; ++i) {
        const QString description = QString::fromStdString(file.PictureDescription(i));
        list.append(description.isEmpty() ? QStringLiteral("No description") : description);
    }
    return count;
}

int TMP3ListView::ColumnTextIndex(const QString& caption) const
{
    const int column = m_model->ColumnOf(caption);
    // Counts sub-items: column 0, the row's caption, gives -1 and column 1 gives 0. A missing
    // column therefore needs its own value, -2.
    return column < 0 ? -2 : column - 1;
}

QString TMP3ListView::GetColumnText(int item, const QString& caption) const
{
    const int column = m_model->ColumnOf(caption);
    return column < 0 ? QString() : m_model->Cell(item, column);
}

void TMP3ListView::SetColumnText(int item, const QString& caption, const QString& text)
{
    SetColumnTextFrom(item, caption, text, false);
}

void TMP3ListView::SetColumnTextFrom(int item, const QString& caption, const QString& text,
                                     bool fromID3v1)
{
    const int column = m_model->ColumnOf(caption);
    if (column >= 0)
        m_model->SetCell(item, column, text, fromID3v1);
}

void TMP3ListView::SetColumnTextByList(int item, const QStringList& captions,
                                       const QString& caption, const QString& text)
{
    // The position in captions is used directly as the column number, so captions must be in the
    // model's column order. Unlike SetColumnText, this keeps the cell's ID3v1 mark.
    const int column = int(captions.indexOf(caption));
    if (column < 0 || column >= m_model->columnCount())
        return;
    m_model->SetCell(item, column, text, m_model->CellFromID3v1(item, column));
}

void TMP3ListView::SetItemFileName(int index, const QString& name)
{
    m_model->SetCell(index, nameColumn(), name, false);
}

void TMP3ListView::SetItemPath(int index, const QString& path)
{
    m_model->SetCell(index, pathColumn(), path, false);
}

void TMP3ListView::ClearItems()
{
    m_model->Clear();
}

void TMP3ListView::DeleteItem(int index)
{
    m_model->RemoveRow(index);
}

int TMP3ListView::FindFile(const QString& path, const QString& name) const
{
    // The comparison is exact, including case and the path's trailing separator; of several equal
    // rows the first is returned.
    const int paths = pathColumn(), names = nameColumn();
    for (int row = 0; row < RowCount(); ++row)
        if (m_model->Cell(row, paths) == path && m_model->Cell(row, names) == name)
            return row;
    return -1;
}

int TMP3ListView::FindPath(const QString& path) const
{
    const int paths = pathColumn();
    for (int row = 0; row < RowCount(); ++row)
        if (m_model->Cell(row, paths) == path)
            return row;
    return -1;
}

int TMP3ListView::FindPathPrefix(const QString& prefix) const
{
    const int paths = pathColumn();
    // Rows in subfolders match as well. The prefix should end with a separator: "/music" would
    // also find "/musical/".
    for (int row = 0; row < RowCount(); ++row)
        if (m_model->Cell(row, paths).startsWith(prefix))
            return row;
    return -1;
}

void TMP3ListView::RemoveFile(const QString& path, const QString& name)
{
    PaintingSuspended suspended(this);
    // Deleting shifts the rows below, so the search starts afresh each time; duplicates of the
    // file go too.
    for (int row = FindFile(path, name); row >= 0 && RowCount() > 0; row = FindFile(path, name))
        DeleteItem(row);
}

void TMP3ListView::RemoveFolder(const QString& path)
{
    PaintingSuspended suspended(this);
    // Only rows with exactly this path go; removing "/music/" leaves those under "/music/live/".
    for (int row = FindPath(path); row >= 0 && RowCount() > 0; row = FindPath(path))
        DeleteItem(row);
}

void TMP3ListView::RenameFile(const QString& oldFullName, const QString& newFullName)
{
    const QString oldPath = folderOf(oldFullName), oldName = QFileInfo(oldFullName).fileName();
    const QString newPath = folderOf(newFullName), newName = QFileInfo(newFullName).fileName();
    if (oldPath == newPath && oldName == newName)
        return;
    // The loop ends because a renamed row no longer matches the old name. The equality check above
    // is essential: with equal names the same row would be found forever.
    for (int row = FindFile(oldPath, oldName); row >= 0; row = FindFile(oldPath, oldName)) {
        SetItemPath(row, newPath);
        SetItemFileName(row, newName);
    }
}

void TMP3ListView::RenameFolder(const QString& oldPath, const QString& newPath)
{
    // An empty old path is a prefix of any path, so without this check newPath would be put in
    // front of each row's folder.
    if (oldPath.isEmpty() || oldPath == newPath)
        return;
    // Only the leading folder is replaced: the same text deeper in a path is another folder.
    const int paths = pathColumn();
    for (int row = 0; row < RowCount(); ++row) {
        // Subfolders move along: with "/a/" renamed to "/b/", "/a/x/" keeps its remainder "x/" and
        // becomes "/b/x/". Both arguments need the trailing separator, or "/a" would also change
        // "/ab/".
        const QString path = m_model->Cell(row, paths);
        if (path.startsWith(oldPath))
            SetItemPath(row, newPath + path.mid(oldPath.size()));
    }
}
