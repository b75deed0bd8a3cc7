#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QMenu;
class TSkinObject;

// The side of a child window that the main frame works with: saving and reopening it, filling a
// file list, moving rows, playing, the tools menu, and following file-system changes. The file
// list window and the catalogue window implement it; the defaults fit a window without a list.
class OrvaneChildWindow
{
public:
    enum class Kind { FileList, DatabaseExplorer, Other };

    virtual ~OrvaneChildWindow() = default;
    virtual Kind ChildKind() const = 0;

    // Skin pictures for the window's tool bar (file list: pictures 1 and 10; catalogue: 3, 10).
    virtual void ApplySkin(const TSkinObject&) {}

    // Filling a file list: updates are suspended between Begin and End, which also refreshes
    // the window's counters.
    virtual void BeginAddingFiles() {}
    virtual void AddFile(const QString&) {}
    // Adds the files of a folder through the window's own folder listing.
    virtual void AddFolder(const QString&) {}
    // Adds the existing files a playlist names.
    virtual void AddPlaylist(const QString&) {}
    virtual void EndAddingFiles() {}

    // The full paths of the rows in list order (saved with the window).
    virtual QStringList ListedFiles() const { return {}; }
    virtual void SaveColumnWidths() {}
    // The selected view tab of a catalogue window.
    virtual int SelectedViewTab() const { return 0; }

    // The list whose rows Move up and Move down reorder, and the reordering itself:
    // order[i] is the old row now at i; selected are the new positions to select.
    virtual QAbstractItemView* ListView() { return nullptr; }
    virtual void ApplyRowOrder(const QList<int>&, const QList<int>&) {}

    // The file of the selected row, empty without one.
    virtual QString SelectedFile() const { return {}; }
    // The catalogue window's own Play command.
    virtual void PlaySelection() {}
    virtual QMenu* ToolsMenu() { return nullptr; }

    // File-system changes: folders carry a trailing "/".
    virtual int RowCount() const { return 0; }
    virtual QStringList RowFolders() const { return {}; }
    virtual void RemoveFile(const QString& /*folder*/, const QString& /*name*/) {}
    virtual void RemoveFolder(const QString& /*folder*/) {}
    virtual void RenameFile(const QString& /*oldFolder*/, const QString& /*oldName*/,
                            const QString& /*newFolder*/, const QString& /*newName*/)
    {
    }
    virtual void RenameFolder(const QString& /*oldFolder*/, const QString& /*newFolder*/) {}
    // Called after a batch of file-system changes, so the window refreshes its counters.
    virtual void RefreshCounters() {}
};
