/*
 * Edits one text file in a child window and guards its unsaved changes. Each edit sets m_changed
 * through textChanged; loading, saving and New clear it again once they succeed. LoadFile stores
 * the format it found in m_format, and SaveFile encodes with it, so a file goes back the way it
 * was stored. Opening another file asks through changesSettled, while closing asks in closeEvent;
 * both treat a cancelled or failed save as a reason to stop.
 */
#include "app/ui/frm_text_viewer.h"

#include "app/textfile/text_document.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStatusBar>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const char* const kTextFilter =
    "Text files (*.txt)|*.txt|Info files (*.nfo)|*.nfo|Description files (*.diz)|*.diz|"
    "M3U Playlists (*.m3u)|*.m3u|PLS Playlists (*.pls)|*.pls|Lyrics files (*.lrc)|*.lrc|"
    "All files (*.*)|*.*";

// "Caption|mask|Caption|mask" as the file dialog's filter list.
QString dialogFilter(const QString& pairs)
{
    // Takes the parts in pairs and ignores a last caption without a mask. A caption that already
    // has a bracket is used as it is: "Text files (*.txt)" stays, while "Lists" with "*.m3u"
    // becomes "Lists (*.m3u)".
    const QStringList parts = pairs.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters.append(parts[i].contains('(') ? parts[i] : parts[i] + " (" + parts[i + 1] + ")");
    return filters.join(";;");
}

} // namespace

TfrmTextViewer::TfrmTextViewer(QWidget* parent)
    : QWidget(parent), m_menu(new QMenuBar(this)), m_editor(new QPlainTextEdit(this)),
      m_status(new QStatusBar(this))
{
    setObjectName("frmTextViewer");
    // An accepted close deletes the viewer, so pointers to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Orvane - Text viewer/editor...");
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setFont(QFont("Monospace"));

    QMenu* file = m_menu->addMenu("&File");
    file->addAction("&New", this, &TfrmTextViewer::mnuNewClick);
    file->addAction("&Open File", this, &TfrmTextViewer::mnuOpenClick);
    file->addAction("&Save file", this, [this] { mnuSaveClick(); });
    file->addSeparator();
    // Closes the window frame around the viewer too, which then asks about unsaved changes.
    file->addAction("&Close", this, [this] {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            frame->close();
        else
            close();
    });
    QMenu* edit = m_menu->addMenu("&Edit");
    edit->addAction("&Undo", QKeySequence::Undo, m_editor, &QPlainTextEdit::undo);
    edit->addAction("C&ut", QKeySequence::Cut, m_editor, &QPlainTextEdit::cut);
    edit->addAction("&Copy", QKeySequence::Copy, m_editor, &QPlainTextEdit::copy);
    edit->addAction("&Paste", QKeySequence::Paste, m_editor, &QPlainTextEdit::paste);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_menu);
    layout->addWidget(m_editor);
    layout->addWidget(m_status);
    // Fires for changes made by code as well, so whoever replaces the text has to reset the flag
    // afterwards.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_changed = true; });
    resize(520, 380);
}

QString TfrmTextViewer::FileFilter()
{
    return dialogFilter(kTextFilter);
}

bool TfrmTextViewer::LoadFile(const QString& path)
{
    const TextDocumentRead read = ReadTextDocument(path);
    // On failure the method returns before touching the editor, so the old text, name, format and
    // changed flag remain.
    if (!read.ok) {
        showError(QString("Could not open %1: %2").arg(path, read.error));
        return false;
    }
    m_format = read.document.format;
    m_editor->setPlainText(read.document.text);
    // Must follow setPlainText, whose textChanged signal has just set the flag.
    m_changed = false;
    setFileName(path);
    return true;
}

bool TfrmTextViewer::SaveFile(const QString& path)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
    // write leaves the existing file as it was.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // The raw text keeps no-break spaces, which the plain-text form turns into blanks.
        QString text = m_editor->document()->toRawText();
        // Raw text separates paragraphs with U+2029 and soft breaks with U+2028. Two paragraphs
        // "a" and "b" become "a\nb\n" with the final line feed added below; an empty text stays
        // empty.
        text.replace(QChar::ParagraphSeparator, '\n').replace(QChar::LineSeparator, '\n');
        if (!text.isEmpty() && !text.endsWith('\n'))
            text += '\n';
        const QByteArray bytes = EncodeTextDocument(text, m_format);
        if (file.write(bytes) == bytes.size() && file.commit()) {
            m_changed = false;
            setFileName(path);
            return true;
        }
    }
    showError(QString("Could not save %1: %2").arg(path, file.errorString()));
    return false;
}

bool TfrmTextViewer::changesSettled()
{
    if (!m_changed)
        return true;
    const auto answer =
        QMessageBox::question(this, "Orvane", "Would you like to save your changes?",
                              QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // True means the caller may discard the text. After No the flag stays set, so cancelling the
    // file dialog that follows in mnuOpenClick still leaves the text marked as changed.
    return answer == QMessageBox::No || (answer == QMessageBox::Yes && mnuSaveClick());
}

void TfrmTextViewer::mnuNewClick()
{
    if (!m_changed || !changesSettled())
        return;
    m_editor->clear();
    // A new text must not inherit the storage format of the file shown before.
    m_format = TextDocumentFormat();
    m_changed = false;
    setFileName(QString());
}

void TfrmTextViewer::mnuOpenClick()
{
    // Loading replaces the text: changes are saved or given up first.
    if (!changesSettled())
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, "Select a textfile to load", m_fileName, FileFilter());
    if (!path.isEmpty())
        LoadFile(path);
}

bool TfrmTextViewer::mnuSaveClick()
{
    // Asks for a name on each save, starting from the current one. A name typed without an
    // extension gets the default: "notes" becomes "notes.txt".
    QFileDialog dialog(this, "Save the textfile", m_fileName, FileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(kDefaultExtension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    return SaveFile(dialog.selectedFiles().first());
}

void TfrmTextViewer::closeEvent(QCloseEvent* event)
{
    if (m_changed) {
        const auto answer =
            QMessageBox::question(this, "Orvane", "Save document?",
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Ignoring the event keeps the window open with its text. No falls through to accept and
        // drops the changes.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Yes && !mnuSaveClick())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TfrmTextViewer::setFileName(const QString& path)
{
    // Keeps the path as given, for the file dialogs to start from; the status bar shows its
    // absolute form, or nothing for a new text.
    m_fileName = path;
    m_status->showMessage(path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath());
}

void TfrmTextViewer::showError(const QString& text)
{
    QMessageBox::critical(this, "Orvane", text);
}
