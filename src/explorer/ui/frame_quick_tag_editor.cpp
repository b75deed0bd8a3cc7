/*
 * Shows the tag fields of one file and writes back what the user changed. LoadFile reads the file
 * into m_loaded, showValues fills the fields, and m_shown records what they then display. An edit
 * runs updateApply, which switches "Apply" on, and ApplyTags hands m_loaded, m_shown and the
 * present field values to QuickTagEdits to find what must be written. After a successful write all
 * these starting points move forward together. An empty m_fileName means that no file is chosen,
 * and nothing can then be applied.
 */
#include "explorer/ui/frame_quick_tag_editor.h"

#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "tagging/tag_writer.h"
#include "tags/tables/genre_object.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kCoverSize = 128;
// The "\r" breaks are turned into "\n" by the default inform handler; a handler set from outside
// receives the text as it stands here.
constexpr char kNoTagsChosen[] = "You haven't selected to save any tags.\r\rSelect the tag types "
                                 "you would like to save, and try again.";

QString displayText(QString text)
{
    // "\r\n" is replaced before the single "\r", so that a pair gives one line break and not two.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

TLabelledComboBox* historyCombo(const QString& caption, const QString& name, QWidget* parent)
{
    auto* combo = new TLabelledComboBox(caption, TLabelledComboBox::Kind::Editable, parent);
    combo->setObjectName(name);
    combo->SetLockVisible(false);
    combo->SetSaveBoxVisible(false);
    return combo;
}

QStringList sortedGenreNames()
{
    QStringList names;
    for (const std::string& name : TGenreObject().Names())
        names.append(QString::fromStdString(name));
    names.sort(Qt::CaseInsensitive);
    return names;
}

// A check box with a small button beside it that opens the settings it stands for.
QWidget* optionWithSettings(QCheckBox* box, const QString& tip, QWidget* parent,
                            const std::function<void()>& open)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the box a child of row, whatever parent it was created with, so the two
    // move and disappear together.
    layout->addWidget(box, 1);
    auto* button = new QToolButton(row);
    button->setText("...");
    button->setToolTip(tip);
    // Built from the name of the box ("chkCapitalize" gives "chkCapitalizeSettings"), so the box
    // must be named before it is passed in.
    button->setObjectName(box->objectName() + "Settings");
    // With row as the context object the connection ends when row is destroyed, and open is not
    // called after that.
    QObject::connect(button, &QToolButton::clicked, row, open);
    layout->addWidget(button);
    return row;
}

} // namespace

// Builds the panel in an order that matters: first the fields, then the connections, and last the
// stored settings, the lists and the empty state. LoadSettings and ClearFields touch nearly every
// widget, so none of them may be called before the widgets exist.
TframeQuickTagEditor::TframeQuickTagEditor(MainServices& services, TRegObject& settings,
                                           QWidget* parent)
    : QWidget(parent), m_services(services), m_settings(settings)
{
    setObjectName("frameQuickTagEditor");
    // A default, so the panel can report on its own; the owner may assign another handler after
    // construction.
    inform = [this](const QString& text) {
        QMessageBox::information(this, "Orvane", displayText(text));
    };

    m_fileLabel = new QLabel(this);
    m_fileLabel->setObjectName("lblFile");
    m_fileLabel->setWordWrap(true);
    m_fileLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cover = new QLabel(this);
    m_cover->setObjectName("imgCover");
    m_cover->setAlignment(Qt::AlignCenter);
    m_cover->setFixedHeight(kCoverSize);
    m_cover->setVisible(false);

    auto* v1Group = new QGroupBox("Quick Tag Editor (ID3 v1.1)", this);
    m_title = historyCombo("Title", "cbTitle", v1Group);
    m_artist = historyCombo("Artist", "cbArtist", v1Group);
    m_album = historyCombo("Album", "cbAlbum", v1Group);
    m_genre = new TLabelledComboBox("Genre", TLabelledComboBox::Kind::DropDownList, v1Group);
    m_genre->setObjectName("cbGenre");
    m_genre->SetLockVisible(false);
    m_genre->SetSaveBoxVisible(false);
    m_comment = new TLabelledEdit("Comment", v1Group);
    m_comment->setObjectName("edtComment");
    m_comment->SetLockVisible(false);
    m_comment->SetSaveBoxVisible(false);
    m_year = new TLabelledEdit("Year", v1Group);
    m_year->setObjectName("edtYear");
    m_year->SetLockVisible(false);
    m_year->SetSaveBoxVisible(false);
    // Lets through nothing but up to four digits. An empty year is accepted too, and the
    // placeholder "none" then shows in its place.
    m_year->Editor()->setValidator(
        new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), m_year));
    m_year->Editor()->setPlaceholderText("none");
    auto* v1Layout = new QVBoxLayout(v1Group);
    for (QWidget* w : std::initializer_list<QWidget*>{m_title, m_artist, m_album, m_genre,
                                                      m_comment, m_year})
        v1Layout->addWidget(w);

    auto* v2Group = new QGroupBox("Quick Tag Editor (ID3 v2.4.0)", this);
    m_remix = historyCombo("Remix", "cbRemix", v2Group);
    m_subtitle = historyCombo("Subtitle", "cbSubtitle", v2Group);
    m_track = new TLabelledTrack("Track", v2Group);
    m_track->setObjectName("edtTrack");
    m_track->SetLockVisible(false);
    m_disc = new TLabelledTrack("CD", v2Group);
    m_disc->setObjectName("edtCD");
    m_disc->SetLockVisible(false);
    auto* v2Layout = new QVBoxLayout(v2Group);
    for (QWidget* w : std::initializer_list<QWidget*>{m_remix, m_subtitle, m_track, m_disc})
        v2Layout->addWidget(w);

    m_capitalize = new QCheckBox("Capitalize", this);
    m_capitalize->setObjectName("chkCapitalize");
    m_wordReplacer = new QCheckBox("Word Replacer", this);
    m_wordReplacer->setObjectName("chkWordReplacer");
    m_wordReplacer->setToolTip("The word rules run among the capitaliser's actions when "
                               "\"Capitalize\" is on; the button beside edits them");
    m_saveV1 = new QCheckBox("Save ID3v1", this);
    m_saveV1->setObjectName("chkSaveID3v1");
    m_saveV2 = new QCheckBox("Save ID3v2", this);
    m_saveV2->setObjectName("chkSaveID3v2");
    m_close = new QPushButton("Close", this);
    m_close->setObjectName("btnClose");
    m_apply = new QPushButton("Apply", this);
    m_apply->setObjectName("btnApply");
    m_apply->setToolTip("Write the changed fields into the file (Ctrl+S)");
    m_apply->setEnabled(false);

    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(4, 4, 4, 4);
    contentLayout->addWidget(m_fileLabel);
    contentLayout->addWidget(m_cover);
    contentLayout->addWidget(v1Group);
    contentLayout->addWidget(v2Group);
    contentLayout->addWidget(optionWithSettings(m_capitalize, "Capitalizer settings", content,
                                                [this] { m_services.ShowTextTransformSettings(1); }));
    contentLayout->addWidget(optionWithSettings(m_wordReplacer, "Word replacer settings",
                                                content,
                                                [this] { m_services.ShowTextTransformSettings(0); }));
    contentLayout->addWidget(m_saveV1);
    contentLayout->addWidget(m_saveV2);
    contentLayout->addStretch();
    // Only the fields scroll; the file name and cover scroll with them, while "Close" and "Apply"
    // sit outside the area and stay in view.
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addWidget(m_apply);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);
    setMinimumWidth(250);

    for (TLabelledField* field : fields())
        connect(field, &TLabelledField::changed, this, &TframeQuickTagEditor::updateApply);
    // Only the free text fields are transformed when they are left. Genre comes from a fixed list,
    // and year, track and CD hold numbers.
    for (TLabelledField* field : std::initializer_list<TLabelledField*>{
             m_title, m_artist, m_album, m_comment, m_remix, m_subtitle})
        connect(field, &TLabelledField::left, this, [this, field] { transformOnLeave(field); });
    connect(m_saveV2, &QCheckBox::toggled, this, &TframeQuickTagEditor::updateV2Fields);
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyTags(); });
    connect(m_close, &QPushButton::clicked, this, &TframeQuickTagEditor::closeRequested);

    LoadSettings();
    FillLists();
    ClearFields();
}

TframeQuickTagEditor::~TframeQuickTagEditor()
{
    // The check boxes are still alive here, as QWidget deletes its children only after this body
    // has run. The settings object is held by reference and must outlive the panel.
    StoreSettings();
}

QList<TLabelledField*> TframeQuickTagEditor::fields() const
{
    return {m_title, m_artist, m_album, m_genre, m_comment, m_year,
            m_remix, m_subtitle, m_track, m_disc};
}

void TframeQuickTagEditor::LoadSettings()
{
    m_capitalize->setChecked(m_settings.GetQuickTaggerCaseConvert());
    m_saveV1->setChecked(m_settings.GetQuickTaggerSaveID31());
    m_saveV2->setChecked(m_settings.GetQuickTaggerSaveID32());
    // setChecked emits toggled only when the state really changes, so the dependent fields are
    // brought in line by hand.
    updateV2Fields();
}

void TframeQuickTagEditor::StoreSettings()
{
    m_settings.SetQuickTaggerCaseConvert(m_capitalize->isChecked());
    m_settings.SetQuickTaggerSaveID31(m_saveV1->isChecked());
    m_settings.SetQuickTaggerSaveID32(m_saveV2->isChecked());
}

void TframeQuickTagEditor::FillLists()
{
    // Genres come from the built-in table, the other lists from the histories that ApplyTags adds
    // to. A value added there reaches these lists at the next call.
    m_genre->SetItems(sortedGenreNames());
    m_title->SetItems(m_services.ReadValueHistory("tblTitles"));
    m_artist->SetItems(m_services.ReadValueHistory("tblArtists"));
    m_album->SetItems(m_services.ReadValueHistory("tblAlbums"));
    m_remix->SetItems(m_services.ReadValueHistory("tblRemixes"));
    m_subtitle->SetItems(m_services.ReadValueHistory("tblSubtitles"));
}

void TframeQuickTagEditor::showValues(const QuickTagValues& values)
{
    m_title->SetText(values.title);
    m_artist->SetText(values.artist);
    m_album->SetText(values.album);
    m_genre->SetText(values.genre);
    m_comment->SetText(values.comment);
    m_year->SetText(values.year);
    m_remix->SetText(values.remix);
    m_subtitle->SetText(values.subtitle);
    for (auto [field, pair] : {std::pair{m_track, values.track}, std::pair{m_disc, values.disc}}) {
        field->SetCurrent(pair.current);
        field->SetTotal(pair.total);
        field->SetSaved(pair.save);
    }
    // Remember comes after all values are in place, since IsChanged measures later edits from this
    // point.
    for (TLabelledField* field : fields())
        field->Remember();
    // What the fields show is what a change is measured against: a genre the list lacks shows
    // as none and is written only when the user picks one.
    m_shown = currentValues();
}

// Reads the fields back into the same structure that showValues takes, so that two snapshots can
// be compared. It returns what is displayed, which can differ from what the file holds.
QuickTagValues TframeQuickTagEditor::currentValues() const
{
    QuickTagValues v;
    v.title = m_title->Text();
    v.artist = m_artist->Text();
    v.album = m_album->Text();
    v.genre = m_genre->Text();
    v.comment = m_comment->Text();
    v.year = m_year->Text();
    v.remix = m_remix->Text();
    v.subtitle = m_subtitle->Text();
    v.track = {m_track->Current(), m_track->Total(), m_track->IsSaved()};
    v.disc = {m_disc->Current(), m_disc->Total(), m_disc->IsSaved()};
    return v;
}

// Replaces the file shown without asking, so edits not yet applied are lost; HasPendingChanges
// lets the caller find out first. The name is stored before the fields are enabled, because
// updateV2Fields keeps its fields off while the name is empty.
void TframeQuickTagEditor::LoadFile(const QString& fileName, int rowIndex)
{
    m_services.ReloadTextTransformSettings();
    m_fileName = fileName;
    m_rowIndex = rowIndex;
    const Result read = ReadQuickTagFile(fileName, ReadMP3Options(m_settings), m_loaded);
    m_fileLabel->setText(QFileInfo(fileName).fileName());
    m_fileLabel->setToolTip(fileName);
    showValues(m_loaded.values);
    showCover(m_loaded.cover);
    setFieldsEnabled(read.ok());
    // Comes after the fields are filled, so "Apply" ends up off even if filling them has run
    // updateApply.
    m_apply->setEnabled(false);
    if (!read.ok())
        m_fileLabel->setText(m_fileLabel->text() + "\n" + read.text());
}

void TframeQuickTagEditor::ClearFields()
{
    // With the name cleared first, updateApply cannot switch "Apply" on while the fields are being
    // emptied.
    m_fileName.clear();
    m_rowIndex = -1;
    m_loaded = QuickTagFile();
    m_fileLabel->clear();
    m_fileLabel->setToolTip(QString());
    showValues(QuickTagValues());
    showCover({});
    setFieldsEnabled(false);
    m_apply->setEnabled(false);
}

void TframeQuickTagEditor::showCover(const QByteArray& bytes)
{
    QPixmap picture;
    // Without bytes, or with bytes Qt cannot decode, the label is hidden and takes no room in the
    // layout.
    if (!bytes.isEmpty() && picture.loadFromData(bytes)) {
        // The picture is fitted into a square of kCoverSize with its proportions kept: 500 x 250
        // becomes 128 x 64. Smaller pictures are enlarged.
        m_cover->setPixmap(picture.scaled(kCoverSize, kCoverSize, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
        m_cover->setVisible(true);
    } else {
        m_cover->clear();
        m_cover->setVisible(false);
    }
}

void TframeQuickTagEditor::setFieldsEnabled(bool enabled)
{
    for (TLabelledField* field : fields())
        field->setEnabled(enabled);
    // Runs after the loop, which has just enabled every field: it reads the state of the title
    // field and switches the ID3v2 fields off again when "Save ID3v2" is not ticked.
    if (enabled)
        updateV2Fields();
}

void TframeQuickTagEditor::updateV2Fields()
{
    // The title field stands for "the file could be read", since setFieldsEnabled gives it that
    // state. Track is left alone although it sits in the ID3v2 group, because ID3v1.1 can hold a
    // track number as well.
    const bool on = m_saveV2->isChecked() && !m_fileName.isEmpty() && m_title->isEnabled();
    m_remix->setEnabled(on);
    m_subtitle->setEnabled(on);
    m_disc->setEnabled(on);
}

bool TframeQuickTagEditor::HasPendingChanges() const
{
    // The state of the button is the only record of pending edits, so code that changes fields or
    // starting points must also keep the button right.
    return m_apply->isEnabled();
}

void TframeQuickTagEditor::updateApply()
{
    // Looks at all fields and not just the one that sent the signal, so one field returning to its
    // old value does not hide a change in another.
    bool changed = false;
    for (TLabelledField* field : fields())
        changed = changed || field->IsChanged();
    m_apply->setEnabled(changed && !m_fileName.isEmpty());
}

void TframeQuickTagEditor::transformOnLeave(TLabelledField* field)
{
    // "Capitalize" is the switch for all text transforms here; with it off, the text stays as
    // typed.
    if (!m_capitalize->isChecked() || field->Text().isEmpty())
        return;
    const QString transformed = m_services.ApplyTextTransforms(field->Text());
    if (transformed != field->Text()) {
        field->SetText(transformed);
        // Called directly, so that "Apply" is right whether or not SetText reports the change
        // itself.
        updateApply();
    }
}

// Writes the edits, reports any messages and resets the starting points only on success. After a
// failed write this method leaves m_loaded, m_shown and the button as they were, so the user can
// try again.
bool TframeQuickTagEditor::ApplyTags()
{
    if (m_fileName.isEmpty())
        return false;
    if (!m_saveV1->isChecked() && !m_saveV2->isChecked()) {
        inform(kNoTagsChosen);
        return false;
    }
    // One snapshot serves the histories, the edits and the new m_shown, so all three agree.
    const QuickTagValues now = currentValues();
    const std::pair<const char*, QString> histories[] = {
        {"tblArtists", now.artist}, {"tblTitles", now.title}, {"tblSubtitles", now.subtitle},
        {"tblAlbums", now.album},   {"tblRemixes", now.remix}};
    // The histories are filled before the write and keep the values even if it fails.
    for (const auto& [table, text] : histories)
        m_services.AddValueHistory(table, text);

    // The same two choices go to QuickTagEdits through targets and to the writer through options;
    // both must say the same.
    QuickTagTargets targets;
    targets.id3v1 = m_saveV1->isChecked();
    targets.id3v2 = m_saveV2->isChecked();
    TagWriteOptions options;
    options.mp3 = ReadMP3Options(m_settings);
    options.commit = ReadTagCommitOptions(m_settings);
    options.writeID3v1 = targets.id3v1;
    options.writeID3v2 = targets.id3v2;
    const TagWriter writer(options,
                           [this](const QString& file) { return m_services.WaitUntilWritable(file); });

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the file's values and the displayed ones separately. If the file has a genre the list
    // lacks, m_shown and now are both empty there, which counts as no change, and the genre is not
    // written.
    const FileResult written =
        writer.Write(m_fileName, QuickTagEdits(m_loaded, m_shown, now, targets));
    // The normal cursor is back before the row reloads or a message box opens.
    QApplication::restoreOverrideCursor();
    // The row shows what the file holds now, whether the write went through or not.
    emit rowChanged(m_rowIndex);
    // Tested before the result itself, so messages that come with a successful write are shown
    // too.
    if (!written.result.messages().isEmpty())
        inform(written.result.text());
    if (!written.result.ok())
        return false;
    // The fields as written are the new starting point; the file is read again for the
    // facts a later change is measured against (which tags it has now).
    ReadQuickTagFile(m_fileName, options.mp3, m_loaded);
    // m_loaded, the remembered field values and m_shown must move together; if one stayed behind,
    // the next change would be measured against old values.
    for (TLabelledField* field : fields())
        field->Remember();
    m_shown = now;
    m_apply->setEnabled(false);
    return true;
}
