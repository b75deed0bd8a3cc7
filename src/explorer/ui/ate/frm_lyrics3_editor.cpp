/*
 * Lets the user edit the Lyrics3 tags of several files in one dialog, one file at a time. ShowFile
 * reads a file's tag into m_loaded and from there into the fields; Save checks the fields, writes
 * them and reads the file again. m_current is the index of the file on show, negative when there
 * is none, and Save writes to that file. Changing the file and closing the dialog both pass
 * through offerChanges, which can stop them. It must therefore run before m_current moves on.
 */
#include "explorer/ui/ate/frm_lyrics3_editor.h"

#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/main_services.h"
#include "explorer/ui/ate/ate_openers.h"
#include "tagging/tag_writer.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

TfrmLyrics3Editor::TfrmLyrics3Editor(MainServices& services, TRegObject& settings,
                                     const QStringList& files, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings),
      m_dialogs(std::make_unique<AteDialogs>()), m_files(files)
{
    setObjectName("frmLyrics3Editor");
    setWindowTitle("Lyrics3 Tag Editor");
    m_file = new QComboBox(this);
    m_file->setObjectName("cbFile");
    // The entries are added in the order of m_files, so an index in the box is also an index into
    // m_files.
    for (const QString& file : files)
        m_file->addItem(QFileInfo(file).fileName(), file);
    m_state = new QLabel(this);
    m_state->setObjectName("lblState");
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    m_title = edit("edtTitle");
    m_artist = edit("edtArtist");
    m_album = edit("edtAlbum");
    m_author = edit("edtAuthor");
    m_lyrics = new QPlainTextEdit(this);
    m_lyrics->setObjectName("memLyrics");
    m_lyrics->setToolTip("One line per lyric line; a line may start with its time, [mm:ss]");
    m_lyrics->setMinimumSize(460, 220);
    m_info = new QPlainTextEdit(this);
    m_info->setObjectName("memInfo");
    m_info->setMaximumHeight(90);

    auto* stamp = new QPushButton("Insert &Time Stamp", this);
    stamp->setObjectName("btnInsertStamp");
    stamp->setToolTip("Puts [00:00] before the current line, or steps its seconds on");
    connect(stamp, &QPushButton::clicked, this, &TfrmLyrics3Editor::insertStamp);

    auto* form = new QFormLayout;
    form->addRow("&File", m_file);
    form->addRow(QString(), m_state);
    form->addRow("T&itle", m_title);
    form->addRow("&Artist", m_artist);
    form->addRow("Al&bum", m_album);
    form->addRow("A&uthor", m_author);
    auto* lyricsHead = new QHBoxLayout;
    lyricsHead->addWidget(new QLabel("&Lyrics", this), 1);
    lyricsHead->addWidget(stamp);
    // The label was added first, so item 0 is the label; putting another item before it would
    // break the cast.
    static_cast<QLabel*>(lyricsHead->itemAt(0)->widget())->setBuddy(m_lyrics);

    auto* buttons = new QDialogButtonBox(this);
    // The apply role does not close the dialog, so the user can save and go on editing.
    auto* save = buttons->addButton("&Save", QDialogButtonBox::ApplyRole);
    save->setObjectName("btnSave");
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    auto* close = buttons->addButton("&Close", QDialogButtonBox::RejectRole);
    close->setObjectName("btnClose");
    connect(save, &QPushButton::clicked, this, [this] { Save(); });
    // This reaches the reject override below, as Escape does, so both ways of closing offer to
    // save changes.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // activated is sent for a choice by the user and not for setCurrentIndex, so putting the index
    // back does not start another round. It has to be put back because the box already shows the
    // new file when ShowFile refuses.
    connect(m_file, &QComboBox::activated, this, [this](int index) {
        if (index != m_current && !ShowFile(index))
            m_file->setCurrentIndex(m_current);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(lyricsHead);
    layout->addWidget(m_lyrics, 1);
    layout->addWidget(new QLabel("I&nformation", this));
    static_cast<QLabel*>(layout->itemAt(layout->count() - 1)->widget())->setBuddy(m_info);
    layout->addWidget(m_info);
    layout->addWidget(buttons);
    // Comes last because ShowFile fills widgets that must exist by then.
    if (!files.isEmpty())
        ShowFile(0);
}

Lyrics3Values TfrmLyrics3Editor::FormValues() const
{
    Lyrics3Values v;
    v.title = m_title->text();
    v.artist = m_artist->text();
    v.album = m_album->text();
    v.author = m_author->text();
    v.lyrics = m_lyrics->toPlainText();
    v.info = m_info->toPlainText();
    return v;
}

// Returns true when the caller may leave the current file: nothing to save, the user chose No, or
// saving worked. Cancel and a failed save return false, so the edits stay on screen.
bool TfrmLyrics3Editor::offerChanges()
{
    if (m_current < 0 || !HasChanges())
        return true;
    const auto answer =
        m_dialogs->Ask(this, "Save the changes of the Lyrics3 tag of " + m_files[m_current] + "?",
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || Save();
}

bool TfrmLyrics3Editor::ShowFile(int index)
{
    // offerChanges runs while m_current still names the old file, because its Save writes to that
    // one. A bad index is turned down before the user is asked anything.
    if (index < 0 || index >= m_files.size() || !offerChanges())
        return false;
    m_current = index;
    m_file->setCurrentIndex(index);
    bool present = false;
    const Result read =
        ReadLyrics3Values(m_files[index], ReadMP3Options(m_settings), m_loaded, present);
    // A read error is reported, but the file still becomes the current one and the fields show
    // what m_loaded holds.
    if (!read.ok())
        m_dialogs->ShowError(this, read.text());
    m_state->setText(present ? "The file has a Lyrics3 v2 tag."
                             : "The file has no Lyrics3 tag; saving text makes one.");
    m_title->setText(m_loaded.title);
    m_artist->setText(m_loaded.artist);
    m_album->setText(m_loaded.album);
    m_author->setText(m_loaded.author);
    m_lyrics->setPlainText(m_loaded.lyrics);
    m_info->setPlainText(m_loaded.info);
    return true;
}

// Returns true once the write has succeeded. A failed check or write shows its message and leaves
// m_loaded as it was, so the edits still count as unsaved.
bool TfrmLyrics3Editor::Save()
{
    if (m_current < 0)
        return false;
    const Lyrics3Values values = FormValues();
    if (const Result checked = CheckLyrics3Values(values); !checked.ok()) {
        m_dialogs->Inform(this, checked.text());
        return false;
    }
    TagWriteOptions options;
    options.mp3 = ReadMP3Options(m_settings);
    options.commit = ReadTagCommitOptions(m_settings);
    // The writer gets a callback through which it can have the services wait for the file to
    // become writable.
    const TagWriter writer(
        options, [this](const QString& file) { return m_services.WaitUntilWritable(file); });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const FileResult written = writer.Write(m_files[m_current], Lyrics3EditsFor(values));
    // Restored before the result is looked at, so an error message does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!written.result.ok()) {
        m_dialogs->ShowError(this, written.result.text());
        return false;
    }
    // m_loaded takes the written values and is then handed to a fresh read, which also tells
    // whether the file now has a tag. The fields are not refilled, so the typed text stays as it
    // is.
    m_loaded = values;
    bool present = false;
    ReadLyrics3Values(m_files[m_current], options.mp3, m_loaded, present);
    m_state->setText(present ? "The file has a Lyrics3 v2 tag." : "The file has no Lyrics3 tag.");
    return true;
}

// Works on the line with the cursor. A line that starts with a time has it moved on by one second;
// other lines get [00:00] in front.
void TfrmLyrics3Editor::insertStamp()
{
    QTextCursor cursor = m_lyrics->textCursor();
    cursor.movePosition(QTextCursor::StartOfBlock);
    const QString line = cursor.block().text();
    static const QRegularExpression stamp("^\\[(\\d\\d):(\\d\\d)\\]");
    const auto match = stamp.match(line);
    if (match.hasMatch()) {
        // Counting in seconds carries into the minutes: [01:59] is 120 seconds after the step and
        // becomes [02:00]. The limit keeps the minutes at two digits, so [99:59] stays.
        const int seconds =
            std::min(match.captured(1).toInt() * 60 + match.captured(2).toInt() + 1, 99 * 60 + 59);
        // Selects the seven characters of [mm:ss], so insertText replaces the old time and leaves
        // the rest of the line.
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 7);
        cursor.insertText(QString("[%1:%2]")
                              .arg(seconds / 60, 2, 10, QChar('0'))
                              .arg(seconds % 60, 2, 10, QChar('0')));
    } else {
        cursor.insertText("[00:00]");
    }
    // The click moved the focus to the button; giving it back lets the user go on typing.
    m_lyrics->setFocus();
}

void TfrmLyrics3Editor::reject()
{
    // If the user cancels or saving fails, the base class is not called and the dialog stays open.
    if (offerChanges())
        QDialog::reject();
}

// Runs the editor modally and returns when it closes. The editor is given references to the
// services and settings, so both must outlive this call, and request.services must not be null.
void OpenLyrics3Editor(ExplorerToolRequest& request, TRegObject& settings)
{
    TfrmLyrics3Editor editor(*request.services, settings, request.files, request.parent);
    editor.exec();
}
