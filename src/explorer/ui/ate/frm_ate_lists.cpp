// The frame lists of the advanced tag editor: adding, editing, importing, deleting rows, the
// picture preview and the other frames.
#include "explorer/ui/ate/frm_ate.h"

#include "base/settings/reg_object.h"
#include "explorer/ate_checks.h"
#include "explorer/ui/ate/ate_list_panel.h"
#include "explorer/ui/ate/ate_picture_dialog.h"
#include "tags/id3v2/id3v2_frame_description.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/lan_object.h"

#include <QFile>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

using id3v2desc::FieldValue;

namespace {

// Side in pixels of the square preview area. buildMiscPage sets the same 369 as a literal, so the
// two must change together. showPicture takes 4 off, which makes the label at least 365 by 365.
constexpr int kPreviewSize = 369;

// Qt hands the text over as UTF-8, so accents and other scripts survive the way into a row; q() is
// the way back.
FieldValue text(const QString& t)
{
    return FieldValue::Text(t.toStdString());
}

QString q(const std::string& t)
{
    return QString::fromStdString(t);
}

// The constructor with a length makes a deep copy, so the result stays valid after the row it came
// from is changed or erased. Zero bytes inside the data are kept because the length is given.
QByteArray bytesOf(const ByteVector& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

ByteVector vectorOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

QString languageName(const std::string& code)
{
    return q(TLANObject().NameOfCode(code));
}

// Works on its own copy and cuts from the end only: "  a b \n" becomes "  a b". A text of nothing
// but blanks becomes empty.
QString withoutTrailingBlanks(QString t)
{
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// What the shared text dialog has to offer for one list. editTextRow also uses the two flags to
// decide which values it may write back, so a list without a language never gets one there.
struct TextListSpec
{
    const char* noun; // "User Defined Text"
    bool language;
    bool description;
};

// Only the five text lists set up in the first loop of connectLists come here. The default branch
// stands for the terms of use; a new text list without its own case would be edited as one of
// those.
TextListSpec textSpecOf(AteList list)
{
    switch (list) {
    case AteList::UserTexts:
        return {"User Defined Text", false, true};
    case AteList::Lyrics:
        return {"Unsynchronized Lyrics Text", true, true};
    case AteList::UserURLs:
        return {"User Defined URLs", false, true};
    case AteList::Comments:
        return {"Comment", true, true};
    default:
        return {"Terms Of Use", true, false};
    }
}

// The field a text list keeps its text in.
const char* textKey(AteList list)
{
    // URL rows keep their content under another key than the other text lists. Reading and writing
    // in editTextRow both go through here, so the two cannot drift apart.
    return list == AteList::UserURLs ? "url" : "text";
}

} // namespace

// Wires the buttons and signals of every list panel to the handlers below. The pages must be built
// first, because ListPanel returns a null pointer until makePanel has stored the panel.
void TfrmATE::connectLists()
{
    // The same object names come back on several panels; they are told apart by the panel they sit
    // on. The enabling rule at the end of this method goes by these names.
    const auto on = [this](AteList list, const QString& caption, const char* name,
                           std::function<void()> handler) {
        QPushButton* b = ListPanel(list)->AddButton(caption, name);
        connect(b, &QPushButton::clicked, this, std::move(handler));
        return b;
    };
    // Asks the panel at the moment of the click. Reading the row while connecting would freeze it
    // at the value it had then.
    const auto current = [this](AteList list) { return ListPanel(list)->CurrentRow(); };
    for (AteList list : {AteList::UserTexts, AteList::Lyrics, AteList::UserURLs, AteList::Comments,
                         AteList::Terms}) {
        on(list, "Add", "btnAdd", [this, list] { addTextRow(list); });
        on(list, "Edit", "btnEdit", [this, list, current] { editTextRow(list, current(list)); });
        if (list == AteList::UserTexts)
            on(list, "Import Text", "btnImport", [this, list] { importTextRow(list); });
        if (list == AteList::Comments)
            on(list, "&Import", "btnImport", [this, list] { importTextRow(list); });
        // The button is kept in a member besides being wired, as it does not follow the current
        // row like Edit or Delete.
        if (list == AteList::Lyrics)
            m_getLyrics3 =
                on(list, "Get From Lyrics 3", "btnGetLyrics3", [this] { lyricsFromLyrics3(); });
        on(list, "Delete", "btnDelete", [this, list] { deleteRow(list); });
        if (list == AteList::UserURLs)
            on(list, "&Open", "btnOpen", [this, list, current] {
                const int row = current(list);
                // A negative row means that nothing is selected, and using it as an index would
                // read outside the list.
                if (row >= 0)
                    m_dialogs->OpenUrl(m_rows.List(list)[std::size_t(row)].Text("url"));
            });
        // Activating a row takes the same path as the Edit button, but with the row the signal
        // names instead of the current one.
        connect(ListPanel(list), &TAteListPanel::rowActivated, this,
                [this, list](int row) { editTextRow(list, row); });
    }
    // Minus one is no valid index, which the edit methods take as a request for a new row.
    on(AteList::Ratings, "Add", "btnAdd", [this] { editRating(-1); });
    on(AteList::Ratings, "Edit", "btnEdit",
       [this, current] { editRating(current(AteList::Ratings)); });
    on(AteList::Ratings, "Delete", "btnDelete", [this] { deleteRow(AteList::Ratings); });
    connect(ListPanel(AteList::Ratings), &TAteListPanel::rowActivated, this,
            [this](int row) { editRating(row); });

    on(AteList::Pictures, "Add", "btnAdd", [this] { editPicture(-1); });
    on(AteList::Pictures, "Edit", "btnEdit",
       [this, current] { editPicture(current(AteList::Pictures)); });
    on(AteList::Pictures, "Delete", "btnDelete", [this] { deleteRow(AteList::Pictures); });
    on(AteList::Pictures, "&Save", "btnSavePicture",
       [this, current] { savePicture(current(AteList::Pictures)); });
    connect(ListPanel(AteList::Pictures), &TAteListPanel::rowActivated, this,
            [this](int row) { editPicture(row); });
    // The preview follows the selection; showPicture also copes with the negative row of an empty
    // selection.
    connect(ListPanel(AteList::Pictures), &TAteListPanel::currentRowChanged, this,
            [this](int row) { showPicture(row); });

    on(AteList::Commercials, "Add", "btnAdd", [this] { editCommercial(-1); });
    on(AteList::Commercials, "Edit", "btnEdit",
       [this, current] { editCommercial(current(AteList::Commercials)); });
    on(AteList::Commercials, "Delete", "btnDelete", [this] { deleteRow(AteList::Commercials); });
    connect(ListPanel(AteList::Commercials), &TAteListPanel::rowActivated, this,
            [this](int row) { editCommercial(row); });

    on(AteList::Other, "Add", "btnAdd", [this] { addOtherFrame(); });
    on(AteList::Other, "Edit", "btnEdit",
       [this, current] { editOtherFrame(current(AteList::Other)); });
    on(AteList::Other, "Delete", "btnDelete", [this] { deleteRow(AteList::Other); });
    connect(ListPanel(AteList::Other), &TAteListPanel::rowActivated, this,
            [this](int row) { editOtherFrame(row); });

    for (int l = 0; l < kAteListCount; ++l) {
        const AteList list = AteList(l);
        connect(ListPanel(list), &TAteListPanel::keepToggled, this,
                [this, list](int row, bool keep) {
                    // The panel's row number is used directly as an index into m_rows, so both
                    // must hold the same rows in the same order. The flag is set without going
                    // through storeRow, so the row does not count as edited.
                    auto& rows = m_rows.List(list);
                    if (row >= 0 && row < int(rows.size()))
                        rows[std::size_t(row)].keep = keep;
                });
        // Edit, delete and the row commands need a row.
        connect(ListPanel(list), &TAteListPanel::currentRowChanged, this, [this, list](int row) {
            // The test is by exception: a button not named here is switched off while no row is
            // current. A new command that works without a row must be added to these names.
            for (auto* b : ListPanel(list)->findChildren<QPushButton*>())
                if (b->objectName() != "btnAdd" && b->objectName() != "btnImport" &&
                    b->objectName() != "btnGetLyrics3")
                    b->setEnabled(row >= 0);
        });
    }
}

// Common end of every add, edit and import. It takes the row by value, so callers work on a copy
// and nothing reaches m_rows when a dialog is cancelled.
void TfrmATE::storeRow(AteList list, int row, AteRow value)
{
    auto& rows = m_rows.List(list);
    // An index out of range means append. The row is then pointed at the new last entry, so the
    // selection below lands on it: with three rows, -1 becomes 3.
    if (row < 0 || row >= int(rows.size())) {
        value.edited = true;
        rows.push_back(std::move(value));
        row = int(rows.size()) - 1;
    } else {
        AteRow& old = rows[std::size_t(row)];
        // Confirming a dialog without changing anything leaves the old row and its edited mark
        // alone, so the frame is not taken for a change of the user.
        if (old.values != value.values) {
            value.edited = true;
            old = std::move(value);
        }
    }
    // The list is refreshed before the row is selected, since a row just added is not in the panel
    // until then.
    refreshList(list);
    ListPanel(list)->SetCurrentRow(row);
    updateChanged();
}

void TfrmATE::addTextRow(AteList list)
{
    editTextRow(list, -1);
}

// Adds or edits a row of any of the five text lists; textSpecOf and textKey supply what differs
// between them.
void TfrmATE::editTextRow(AteList list, int row)
{
    const auto& rows = m_rows.List(list);
    const bool adding = row < 0 || row >= int(rows.size());
    const TextListSpec spec = textSpecOf(list);
    const QString verb = adding ? "Add" : "Edit";
    AteTextDialogSpec dialog{QString("Orvane - %1 %2").arg(verb, spec.noun),
                             QString("%1 %2").arg(verb, spec.noun), spec.language,
                             spec.description};
    // A copy in both cases. The dialog's answers are put into it, and storeRow compares it with
    // the row still in the list.
    AteRow value = adding ? AteRow::New(FrameIDOf(list)) : rows[std::size_t(row)];
    AteTextInput input;
    const std::string code = value.Value("language").text;
    // A row without a language code is offered as English, which gives new rows a starting value.
    input.language = code.empty() ? QString("English") : languageName(code);
    input.description = value.Text("description");
    input.text = value.Text(textKey(list));
    const QString shownLanguage = input.language;
    if (!m_dialogs->EditText(this, dialog, input))
        return;
    // The code is rewritten only when the user picked another language or there was none. A code
    // that the table cannot turn into a name and back thus survives an edit of the text alone.
    if (spec.language && (input.language != shownLanguage || code.empty()))
        value.SetValue("language", text(q(TLANObject().CodeOfName(input.language.toStdString()))));
    if (spec.description) {
        QString description = input.description;
        if (list == AteList::UserTexts && description.isEmpty())
            description = "No Description";
        value.SetValue("description", text(description));
    }
    // User texts lose blanks at the end, URLs at both ends, and lyrics, comments and terms stay as
    // typed. So " a " becomes " a", "a" or stays " a ".
    value.SetValue(textKey(list),
                   text(list == AteList::UserTexts  ? withoutTrailingBlanks(input.text)
                        : list == AteList::UserURLs ? input.text.trimmed()
                                                    : input.text));
    storeRow(list, row, std::move(value));
}

void TfrmATE::importTextRow(AteList list)
{
    const QString file =
        m_dialogs->OpenFile(this, "Import Text", "Text files (*.txt);;All files (*)");
    if (file.isEmpty())
        return;
    QString content;
    // A file that cannot be read is reported with the reader's own message, and the list stays as
    // it was.
    if (const Result read = atecheck::ReadTextFile(file, content); !read.ok()) {
        m_dialogs->Inform(this, read.text());
        return;
    }
    AteRow row = AteRow::New(FrameIDOf(list));
    // The number is the list's size before the new row joins it, so an import into an empty list
    // is called "Imported text (0)".
    row.SetValue("description", text(QString("Imported text (%1)").arg(m_rows.List(list).size())));
    row.SetValue("text", text(content));
    // User texts have no language, as textSpecOf says, so only a comment is given one.
    if (list == AteList::Comments)
        row.SetValue("language", text("eng"));
    storeRow(list, -1, std::move(row));
}

// The dialog works with steps from 0 to 7 while the frame holds one byte. Shifting by five bits
// converts between them, each step covering 32 byte values.
void TfrmATE::editRating(int row)
{
    const auto& rows = m_rows.List(AteList::Ratings);
    const bool adding = row < 0 || row >= int(rows.size());
    AteRow value = adding ? AteRow::New("POPM") : rows[std::size_t(row)];
    QString email = adding ? m_settings.GetEMail() : value.Text("email");
    int rating = adding ? 3 : int(value.Value("rating").number >> 5);
    if (!m_dialogs->EditRating(this, email, rating))
        return;
    value.SetValue("email", text(email.trimmed()));
    // Step 6 is stored as 192. A byte of 255 opens as step 7, which would come back as 224; the
    // check below restores 255 when the step was not changed.
    value.SetValue("rating", FieldValue::Number(std::uint64_t(std::clamp(rating, 0, 7)) << 5));
    // A rating left as it was keeps its exact byte.
    if (!adding && (rows[std::size_t(row)].Value("rating").number >> 5) == std::uint64_t(rating))
        value.SetValue("rating", rows[std::size_t(row)].Value("rating"));
    storeRow(AteList::Ratings, row, std::move(value));
}

void TfrmATE::editPicture(int row)
{
    const auto& rows = m_rows.List(AteList::Pictures);
    const bool adding = row < 0 || row >= int(rows.size());
    AteRow value = adding ? AteRow::New("APIC") : rows[std::size_t(row)];
    AtePictureInput input;
    input.description = value.Text("description");
    input.type = adding ? 3 : int(value.Value("type").number);
    input.current = bytesOf(value.Value("data").bytes);
    if (!m_dialogs->EditPicture(this, "Orvane - Attach Picture", input))
        return;
    // Data and MIME type are replaced together so that they keep matching. Without a new file, an
    // existing picture keeps both, and only its description and type can change.
    if (!input.fileName.isEmpty()) {
        QByteArray bytes;
        QString mime;
        if (const Result read = atecheck::ReadPicture(input.fileName, bytes, mime); !read.ok()) {
            m_dialogs->Inform(this, read.text());
            return;
        }
        value.SetValue("data", FieldValue::Bytes(vectorOf(bytes)));
        value.SetValue("mime", text(mime));
    } else if (adding) {
        // A new row without a file would have no picture data, so it is dropped.
        return;
    }
    QString description = input.description;
    // The number is the row's own index: a third picture added without a description becomes "No
    // Description 2", and the first one edited becomes "No Description 0".
    if (description.isEmpty())
        description = QString("No Description %1").arg(adding ? rows.size() : std::size_t(row));
    value.SetValue("description", text(description));
    value.SetValue("type", FieldValue::Number(std::uint64_t(std::clamp(input.type, 0, 20))));
    storeRow(AteList::Pictures, row, std::move(value));
    // Called directly because replacing the image of the selected row need not change the current
    // row, and then no signal would refresh the preview.
    showPicture(ListPanel(AteList::Pictures)->CurrentRow());
}

void TfrmATE::savePicture(int row)
{
    const auto& rows = m_rows.List(AteList::Pictures);
    if (row < 0 || row >= int(rows.size()))
        return;
    const AteRow& picture = rows[std::size_t(row)];
    // The part after the slash becomes the extension: "image/PNG" gives "png" and "image/jpeg"
    // gives "jpg". A type without a slash gives nothing, and "bin" is proposed.
    QString extension = picture.Text("mime").section('/', 1).toLower();
    if (extension == "jpeg")
        extension = "jpg";
    const QString file = m_dialogs->SaveFile(this, "Save Picture",
                                             "picture." + (extension.isEmpty() ? "bin" : extension),
                                             TfrmATEPictureDialog::FileFilter());
    if (file.isEmpty())
        return;
    const QByteArray bytes = bytesOf(picture.Value("data").bytes);
    QFile out(file);
    // Opening for writing empties an existing file. A write that takes fewer bytes than asked
    // counts as a failure, like a file that cannot be opened.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        m_dialogs->Inform(this,
                          "Error extracting attached picture.\r\nError: " + out.errorString());
}

void TfrmATE::showPicture(int row)
{
    const auto& rows = m_rows.List(AteList::Pictures);
    QPixmap picture;
    if (row >= 0 && row < int(rows.size()))
        picture.loadFromData(bytesOf(rows[std::size_t(row)].Value("data").bytes));
    // The pixmap is null both when no row is given and when the data cannot be decoded; the row
    // number decides whether a message is shown.
    if (picture.isNull()) {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(row >= 0 ? "The picture cannot be shown" : QString());
        m_preview->resize(kPreviewSize - 4, kPreviewSize - 4);
        return;
    }
    // Small pictures stand in the middle; large ones scroll.
    m_preview->setPixmap(picture);
    // The scroll area does not size the label, so it is done here. A picture of 200 by 600 gets a
    // label of 365 by 600: centred across, scrolled down.
    m_preview->resize(std::max(picture.width(), kPreviewSize - 4),
                      std::max(picture.height(), kPreviewSize - 4));
}

void TfrmATE::editCommercial(int row)
{
    const auto& rows = m_rows.List(AteList::Commercials);
    const bool adding = row < 0 || row >= int(rows.size());
    AteRow value = adding ? AteRow::New("COMR") : rows[std::size_t(row)];
    // This dialog edits the row itself instead of a separate input structure, which is why it must
    // be given the copy.
    if (!m_dialogs->EditCommercial(this, value))
        return;
    storeRow(AteList::Commercials, row, std::move(value));
}

void TfrmATE::editOtherFrame(int row)
{
    const auto& rows = m_rows.List(AteList::Other);
    if (row < 0 || row >= int(rows.size()))
        return;
    AteRow value = rows[std::size_t(row)];
    // Such a row can still be selected and deleted, but not opened, as there are no fields to show
    // for it.
    if (!value.Kind().editable) {
        m_dialogs->Inform(this, QString("The %1 frame is kept as the data it holds; Orvane "
                                        "writes it back unchanged.")
                                    .arg(q(value.id)));
        return;
    }
    if (!m_dialogs->EditFrame(this, value))
        return;
    storeRow(AteList::Other, row, std::move(value));
}

void TfrmATE::addOtherFrame()
{
    // Kinds that can be edited, under ids no page has a field for and the file does not hold.
    QStringList ids;
    for (const auto& kind : id3v2desc::Descriptions()) {
        if (!kind.editable)
            continue;
        for (const std::string& id : kind.ids) {
            if (HasOwnControl(id))
                continue;
            // A kind that may occur once is left out while a row with that id exists; a repeatable
            // one is offered regardless.
            const auto& rows = m_rows.List(AteList::Other);
            const bool held =
                !kind.repeatable &&
                std::any_of(rows.begin(), rows.end(), [&](const AteRow& r) { return r.id == id; });
            if (!held)
                ids.append(q(id) + " - " + q(kind.name));
        }
    }
    ids.sort();
    // The answer goes straight into AteRow::New, so it must be the bare id and not the whole line
    // with the name behind it.
    const QString id = m_dialogs->ChooseFrameID(this, ids);
    if (id.isEmpty())
        return;
    AteRow value = AteRow::New(id.toStdString());
    if (!m_dialogs->EditFrame(this, value))
        return;
    storeRow(AteList::Other, -1, std::move(value));
}

void TfrmATE::deleteRow(AteList list)
{
    auto& rows = m_rows.List(list);
    const int row = ListPanel(list)->CurrentRow();
    if (row < 0 || row >= int(rows.size()))
        return;
    // The index is checked against m_rows first, because erasing outside the list is undefined.
    // The panel is refreshed right after, so that its row numbers fit the shortened list again.
    rows.erase(rows.begin() + row);
    refreshList(list);
    if (list == AteList::Pictures)
        showPicture(ListPanel(list)->CurrentRow());
    updateChanged();
}

void TfrmATE::lyricsFromLyrics3()
{
    const AteTags& tags = m_session->Tags();
    // Without a Lyrics3 tag, or with an empty one, the command does nothing and says nothing.
    if (!tags.info || !tags.info->HasLyrics3() || tags.info->Lyrics3().LyricLines().empty())
        return;
    QStringList lines;
    for (const std::string& line : tags.info->Lyrics3().LyricLines())
        lines.append(q(line));
    // The lines are joined into one unsynchronized lyrics frame and appended as a new row; lyrics
    // already in the list are not replaced.
    AteRow row = AteRow::New("USLT");
    row.SetValue("language", text("eng"));
    row.SetValue("description", text("Lyrics3"));
    row.SetValue("text", text(lines.join('\n')));
    storeRow(AteList::Lyrics, -1, std::move(row));
}
