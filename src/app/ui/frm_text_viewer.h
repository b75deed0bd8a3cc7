#pragma once

#include "app/textfile/text_document.h"
#include "base/ui/child_window.h"

#include <QWidget>

class QMenuBar;
class QPlainTextEdit;
class QStatusBar;

// A child window for viewing and editing a plain-text file (lists, playlists, lyrics).
class TfrmTextViewer : public QWidget, public OrvaneChildWindow
{
    Q_OBJECT
public:
    explicit TfrmTextViewer(QWidget* parent = nullptr);

    Kind ChildKind() const override { return Kind::Other; }

    // The file dialogs' filter and the extension added to a name without one.
    static QString FileFilter();
    static constexpr char kDefaultExtension[] = "txt";

    bool LoadFile(const QString& path);
    bool SaveFile(const QString& path);
    bool IsChanged() const { return m_changed; }
    QString FileName() const { return m_fileName; }
    QPlainTextEdit* Editor() const { return m_editor; }

    void mnuNewClick();
    void mnuOpenClick();
    // Asks for a name; false when cancelled or the file could not be written.
    bool mnuSaveClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Asks to save a changed text; false when the user cancelled or the save failed.
    bool changesSettled();
    void setFileName(const QString& path);
    void showError(const QString& text);

    QMenuBar* m_menu;
    QPlainTextEdit* m_editor;
    QStatusBar* m_status;
    QString m_fileName;
    TextDocumentFormat m_format; // how the loaded file was stored, kept when saving
    bool m_changed = false;
};
