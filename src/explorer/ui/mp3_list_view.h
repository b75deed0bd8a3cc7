#pragma once

#include "explorer/list_columns.h"
#include "explorer/mp3_list_model.h"
#include "tags/mp3/mp3_object.h"

#include <QSet>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class ListReadAhead;
struct ListFileRead;
class TRegObject;

// The report list of audio files shared by the list windows: one row per file (or catalogue
// record), the columns of a stored layout, colouring by tag set, sorting on header click.
// Row indexes are model rows: the row order the user sees.
class TMP3ListView : public QTableView
{
    Q_OBJECT

public:
    TMP3ListView(TRegObject& settings, TLvMode mode, QWidget* parent = nullptr);

    // The layout key below the settings root, e.g. "MP3E/View/Normal".
    QString LvRegKey() const { return m_regKey; }
    void SetLvRegKey(const QString& key) { m_regKey = key; }
    TLvMode ListViewMode() const { return m_model->Mode(); }
    void SetListViewMode(TLvMode mode) { m_model->SetMode(mode); }
    TMP3ListModel* ListModel() const { return m_model; }

    // Shows an error text; by default an error box. Tests and batch callers replace it.
    void SetErrorReporter(std::function<void(const QString&)> reporter);
    // Shows the texts of broken ID3v2 tags ("Show Decode Errors"); by default an information
    // box. Each file's texts are shown once, those of a batch of files in one box.
    void SetDecodeErrorReporter(std::function<void(const QString&)> reporter);
    // Shows the decode errors of the files read since the last box (also done when the event
    // loop runs again while the list paints).
    void ShowDecodeErrors();

    void LoadLayout();
    void SaveLayoutWidths();

    void SetColorMethod(int value);
    void SetColorNoTag(int value);
    void SetColor1(int value);
    void SetColor2(int value);
    void SetColor12(int value);
    void SetColor1L(int value);
    void SetColor2L(int value);
    void SetColorL(int value);
    void SetColor12L(int value);
    const ListColours& Colours() const { return m_model->Colours(); }

    // Adding and refilling rows; each returns the row, or -1 when nothing was added.
    int AddFile(const QString& fileName);
    // Adding many files: reads them ahead on a worker thread with this list's tags and options;
    // each read is then added with AddRead, in order.
    std::unique_ptr<ListReadAhead> ReadAhead(const QStringList& files) const;
    int AddRead(const QString& fileName, ListFileRead read);
    // The same for many files at once, in one insertion of rows.
    void AddReads(const QStringList& fileNames, const std::vector<ListFileRead>& reads);
    int AddFileWithTagMask(const QString& fileName, int mask);
    int AddFileFromObject(const QString& fileName, const TMP3Object& file);
    void ReloadItem(int index);
    void ReloadItemFromObject(int index, const TMP3Object& file);
    void FillItem(int item, const TMP3Object& file, const QString& fileName);

    int RowCount() const { return m_model->rowCount(); }
    QString GetFileName(int index) const;
    QString GetSelectedFileName() const;
    // The selected rows in ascending order.
    QList<int> SelectedRows() const;
    QString GetTagSet(int index) const;
    int GetPictureDescriptions(int index, QStringList& list) const;

    int ColumnTextIndex(const QString& caption) const;
    QString GetColumnText(int item, const QString& caption) const;
    void SetColumnText(int item, const QString& caption, const QString& text);
    void SetColumnTextFrom(int item, const QString& caption, const QString& text, bool fromID3v1);
    void SetColumnTextByList(int item, const QStringList& captions, const QString& caption,
                             const QString& text);

    void SetItemFileName(int index, const QString& name);
    void SetItemPath(int index, const QString& path);
    void ClearItems();
    void DeleteItem(int index);
    void RemoveFile(const QString& path, const QString& name);
    void RemoveFolder(const QString& path);
    void RenameFile(const QString& oldFullName, const QString& newFullName);
    void RenameFolder(const QString& oldPath, const QString& newPath);
    int FindFile(const QString& path, const QString& name) const;
    int FindPath(const QString& path) const;
    int FindPathPrefix(const QString& prefix) const;

    // The reading options of added files; read from the settings at construction.
    void ReloadReadOptions();

private:
    int pathColumn() const { return m_model->ColumnOf("Path"); }
    int nameColumn() const { return m_model->ColumnOf("Filename"); }
    void report(const QString& text) const;
    int addRead(const QString& fileName);
    void noteDecodeErrors(const QString& fileName, const TMP3Object& file);

    TRegObject& m_settings;
    TMP3ListModel* m_model;
    QString m_regKey;
    int m_readTags = 0;
    TMP3Options m_options;
    std::function<void(const QString&)> m_reporter;
    std::function<void(const QString&)> m_decodeReporter;
    QStringList m_pendingDecodeErrors;
    QSet<QString> m_decodeErrorsShown;
    bool m_decodeErrorsQueued = false;
};
