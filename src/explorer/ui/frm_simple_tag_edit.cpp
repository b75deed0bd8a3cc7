/*
 * Edits the cached ID3v1 and ID3v2 values of one file in a form whose widgets are kept in a map by
 * SimpleField. The constructor builds the widgets, Prepare fills the lists and empties the form,
 * OpenFile reads the cache into m_opened and shows it, and SaveCachedTags passes the opened, shown
 * and current values to the writer. m_shown is the base against which a change is measured, so it
 * is taken only after the form is filled. Run Prepare before OpenFile for each file, because empty
 * cached values do not overwrite text already in a field.
 */
#include "explorer/ui/frm_simple_tag_edit.h"

#include "base/files/folder_services.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "player/player_control.h"
#include "tagging/tag_commit.h"
#include "tags/tables/genre_object.h"
#include "tags/tables/media_object.h"
#include "tools/bpm_counter.h"
#include "tools/ui/frm_bpm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using F = SimpleField;

// Sorting drops the table's own order, so an entry's position in the combo box does not give its
// place in the table; work with the text instead.
QStringList names(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& name : list)
        out.append(QString::fromStdString(name));
    out.sort(Qt::CaseInsensitive);
    return out;
}

// A tempo as the mask shows it: three whole digits, the separator, two decimals. The mask holds
// no more than 999.99; a faster count is shown as that.
// The fields enabled by either tag, only by ID3v2, only by ID3v1.
bool enabledFor(SimpleField field, bool v1, bool v2)
{
    // With only ID3v1 ticked, Artist and Comment are enabled and BPM is not; with only ID3v2
    // ticked, BPM is enabled and Comment is not.
    switch (field) {
    case F::Artist:
    case F::Title:
    case F::Genre:
    case F::RecordingYear:
    case F::Album:
    case F::Track:
        return v1 || v2;
    case F::Comment:
        return v1;
    // A field not listed above counts as ID3v2 only, so a new SimpleField that ID3v1 can also hold
    // needs its own case.
    default:
        return v2;
    }
}

} // namespace

TfrmSimpleTagEdit::TfrmSimpleTagEdit(MainServices& services, TRegObject& settings,
                                     QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings)
{
    setObjectName("frmSimpleTagEdit");
    setWindowTitle("Simple Tag Editor");
    inform = [this](const QString& text) { QMessageBox::information(this, "Orvane", text); };
    // An empty result means the counter was cancelled, which the Edit button handler takes as
    // leaving the BPM field alone.
    countBPM = [this]() -> std::optional<QString> {
        TfrmBPM counter(this);
        if (counter.exec() != QDialog::Accepted)
            return std::nullopt;
        return counter.GetBPMText();
    };

    auto* heading = new QLabel("Edit Track", this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    m_file = new QLineEdit(this);
    m_file->setObjectName("edtFile");
    m_file->setReadOnly(true);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("File:", this));
    fileRow->addWidget(m_file, 1);
    auto* play = new QToolButton(this);
    play->setObjectName("btnPlay");
    play->setText("Play");
    play->setToolTip("Play the file");
    connect(play, &QToolButton::clicked, this, [this] {
        // The player is fetched at each click rather than kept, and the click does nothing when
        // there is no player or no file has been opened.
        if (PlayerControl* player = m_services.Player(); player && !m_fileName.isEmpty())
            player->PlayFile(m_fileName);
    });
    fileRow->addWidget(play);

    const auto combo = [this](const QString& caption, const char* table) {
        auto* c = new TLabelledComboBox(caption, TLabelledComboBox::Kind::Editable, this);
        // The table name travels with the widget as a dynamic property; Prepare reads it back to
        // decide which history to load into which box.
        c->setProperty("historyTable", QString(table));
        return c;
    };
    const auto edit = [this](const QString& caption) { return new TLabelledEdit(caption, this); };
    const auto year = [this](const QString& caption) {
        auto* e = new TLabelledEdit(caption, this);
        // The pattern accepts zero to four digits, so the field may be left empty and a fifth
        // digit is refused. It does not demand four digits: "19" passes too.
        e->Editor()->setValidator(
            new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), e));
        e->Editor()->setPlaceholderText("none");
        return e;
    };
    const auto date = [this](const QString& caption) {
        auto* e = new TLabelledMaskEdit(caption, this);
        e->SetInputMask("99-99;0");
        return e;
    };

    // Each field must be registered here before the layout code below asks for it, since Field()
    // uses at() and throws for a missing entry.
    addField(F::Artist, combo("Artist/Group", "tblArtists"));
    addField(F::Title, combo("Title", "tblTitles"));
    addField(F::TitleSort, edit("Title Sort Order"));
    addField(F::Subtitle, combo("Sub-Title", "tblSubtitles"));
    addField(F::Remix, combo("Remix", "tblRemixes"));
    addField(F::Comment, edit("Comment"));
    addField(F::Genre, new TLabelledComboBox("Genre", TLabelledComboBox::Kind::DropDownList, this));
    addField(F::DefinedGenre, edit("Defined Genre"));
    addField(F::RecordingYear, year("Recording Year"));
    addField(F::RecordingDate, date("Date"));
    addField(F::ReleaseYear, year("Release Year"));
    addField(F::ReleaseDate, date("Date"));
    auto* bpm = new TLabelledMaskEdit("BPM", this);
    bpm->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
    addField(F::BPM, bpm);
    addField(F::Album, combo("Album", "tblAlbums"));
    addField(F::Media, new TLabelledComboBox("Media", TLabelledComboBox::Kind::DropDownList, this));
    addField(F::Track, new TLabelledTrack("Current Track / Total Tracks", this));
    addField(F::Disc, new TLabelledTrack("Current CD / Total CDs", this));
    addField(F::Copyright, combo("Copyright ©", "tblCopyrights"));
    addField(F::Produced, edit("Produced"));
    addField(F::Publisher, edit("Publisher"));
    addField(F::EncodedBy, combo("Encoded By", "tblEncodedBy"));
    addField(F::SoftwareSettings, combo("Software Sett.", "tblEncodedUsing"));

    auto* bpmEdit = new QPushButton("Edit", this);
    bpmEdit->setObjectName("btnBPMEdit");
    connect(bpmEdit, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> tempo = countBPM()) {
            // The counted tempo goes through the same MaskText conversion as a cached one in
            // showValue, so both fit the input mask. The save box is ticked as well, because
            // setting the text alone would not mark the value for saving.
            Field(F::BPM)->SetText(TBPMCounter::MaskText(*tempo));
            Field(F::BPM)->SetSaved(true);
        }
    });

    // A group of rows; a row of one widget spans the width, two share it.
    const auto group = [this](const QString& title,
                              std::initializer_list<std::initializer_list<QWidget*>> rows) {
        auto* box = new QGroupBox(title, this);
        auto* grid = new QGridLayout(box);
        int r = 0;
        for (const auto& row : rows) {
            int c = 0;
            for (QWidget* w : row) {
                grid->addWidget(w, r, c, 1, row.size() == 1 ? 2 : 1);
                ++c;
            }
            ++r;
        }
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        // After the loop r is one past the last row. Stretching that empty row absorbs spare
        // height and keeps the fields together at the top: the four rows of "Media" use 0 to 3,
        // and row 4 stretches.
        grid->setRowStretch(r, 1);
        return box;
    };
    // The BPM field and its button are wrapped in one widget so that they count as a single
    // full-width row for group().
    auto* bpmRow = new QWidget(this);
    auto* bpmLayout = new QHBoxLayout(bpmRow);
    bpmLayout->setContentsMargins(0, 0, 0, 0);
    bpmLayout->addWidget(bpm, 1);
    bpmLayout->addWidget(bpmEdit, 0, Qt::AlignBottom);
    auto* recording =
        group("Recording", {{Field(F::Artist)}, {Field(F::Title)}, {Field(F::TitleSort)},
                            {Field(F::Subtitle), Field(F::Remix)}, {Field(F::Comment)},
                            {Field(F::Genre), Field(F::DefinedGenre)},
                            {Field(F::RecordingYear), Field(F::RecordingDate)},
                            {Field(F::ReleaseYear), Field(F::ReleaseDate)}, {bpmRow}});
    auto* media = group("Media", {{Field(F::Album)}, {Field(F::Media)}, {Field(F::Track)},
                                  {Field(F::Disc)}});
    auto* misc = group("Miscallaneous",
                       {{Field(F::Copyright)}, {Field(F::Produced)}, {Field(F::Publisher)}});
    auto* mpeg = group("MPEG Info", {{Field(F::EncodedBy)}, {Field(F::SoftwareSettings)}});

    m_saveV1 = new QCheckBox("Save ID3 v1.1", this);
    m_saveV1->setObjectName("chkSaveID3v1");
    m_saveV2 = new QCheckBox("Save ID3 v2.4.0", this);
    m_saveV2->setObjectName("chkSaveID3v2");
    m_saveV1->setChecked(true);
    m_saveV2->setChecked(true);
    // Connected after the boxes get their first ticks, so building the form does not run
    // updateEnabled; Prepare and OpenFile call it themselves.
    connect(m_saveV1, &QCheckBox::toggled, this, &TfrmSimpleTagEdit::updateEnabled);
    connect(m_saveV2, &QCheckBox::toggled, this, &TfrmSimpleTagEdit::updateEnabled);
    m_capitalizer = new QCheckBox("Capitalizer", this);
    m_capitalizer->setObjectName("chkCapitalizer");
    auto* rules = new QToolButton(this);
    rules->setObjectName("btnWordReplacer");
    rules->setText("...");
    rules->setToolTip("Word replacer settings");
    connect(rules, &QToolButton::clicked, this, [this] {
        m_services.ShowTextTransformSettings(0);
        m_services.ReloadTextTransformSettings();
    });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setObjectName("btnOk");
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // The dialog closes only after a successful write; on failure it stays open with the
        // user's entries intact.
        if (SaveCachedTags())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* right = new QVBoxLayout;
    right->addWidget(media);
    right->addWidget(misc);
    right->addWidget(mpeg);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(recording, 1);
    columns->addLayout(right, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(m_saveV1);
    options->addWidget(m_saveV2);
    options->addSpacing(16);
    options->addWidget(m_capitalizer);
    options->addWidget(rules);
    options->addStretch();
    options->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fileRow);
    layout->addLayout(columns);
    layout->addLayout(options);

    // Only free text fields get the word transformation. Genre, Media, years, dates, BPM, track
    // and disc are left out because their content is picked from a list or is numeric.
    for (TLabelledField* field : {Field(F::Artist), Field(F::Title), Field(F::TitleSort),
                                  Field(F::Subtitle), Field(F::Remix), Field(F::Comment),
                                  Field(F::DefinedGenre), Field(F::Album), Field(F::Copyright),
                                  Field(F::Produced), Field(F::Publisher), Field(F::EncodedBy),
                                  Field(F::SoftwareSettings)})
        connect(field, &TLabelledField::left, this, [this, field] { transformOnLeave(field); });
}

void TfrmSimpleTagEdit::addField(SimpleField field, TLabelledField* widget)
{
    // The names are indexed by the enumerator's value, so they must stay in the order of
    // SimpleField with one name for each. An enumerator inserted in the middle without its name
    // here shifts the later ones, and one past the end reads outside the array.
    static const char* const kNames[] = {
        "cbArtist", "cbTitle", "edtTitleSort", "cbSubtitle", "cbRemix", "edtComment",
        "cbGenre", "edtDefinedGenre", "edtRecordingYear", "edtRecordingDate", "edtReleaseYear",
        "edtReleaseDate", "edtBPM", "cbAlbum", "cbMedia", "edtTrack", "edtCD", "cbCopyright",
        "edtProduced", "edtPublisher", "cbEncodedBy", "cbSoftwareSettings"};
    widget->setObjectName(kNames[int(field)]);
    widget->SetSaveBoxVisible(HasSaveBox(field));
    m_fields[field] = widget;
}

void TfrmSimpleTagEdit::Prepare()
{
    for (auto& [field, widget] : m_fields)
        if (auto* combo = qobject_cast<TLabelledComboBox*>(widget)) {
            // Genre and Media carry no such property, so the string is empty for them and they are
            // filled from their own tables below.
            const QString table = combo->property("historyTable").toString();
            if (!table.isEmpty())
                combo->SetItems(m_services.ReadValueHistory(table));
        }
    static_cast<TLabelledComboBox*>(Field(F::Genre))->SetItems(names(TGenreObject().Names()));
    static_cast<TLabelledComboBox*>(Field(F::Media))->SetItems(names(TMediaObject().Names()));
    // Clearing follows the filling of the lists, so any text that SetItems may put into an
    // unlocked field is removed too.
    for (auto& [field, widget] : m_fields)
        widget->Clear();
    // The stored setting is only the starting state; ticking the box in the form is not written
    // back by this class.
    m_capitalizer->setChecked(m_settings.GetQuickTaggerCaseConvert());
    updateEnabled();
}

void TfrmSimpleTagEdit::showValue(SimpleField field, const SimpleFieldValue& value)
{
    TLabelledField* widget = Field(field);
    // A locked field keeps its value for every file: that is what the lock is for.
    if (widget->IsLocked() || value.text.isEmpty())
        return;
    // A cached tempo is brought into the layout of the input mask first; other fields take their
    // text as it is.
    widget->SetText(field == F::BPM ? TBPMCounter::MaskText(value.text) : value.text);
    if (HasSaveBox(field))
        widget->SetSaved(value.save);
}

void TfrmSimpleTagEdit::OpenFile(const QString& fileName)
{
    m_fileName = fileName;
    m_file->setText(fileName);
    const QString cacheFolder = GetTagCacheFolder(m_settings);
    // The .ID32 name comes first and the .ID31 name second, and this order has to match the
    // members of SimpleCacheFiles.
    m_caches = {TagCacheFileName(cacheFolder, fileName, ".ID32"),
                TagCacheFileName(cacheFolder, fileName, ".ID31")};
    // A failed read is reported but does not stop the method: the form is still filled from what
    // m_opened holds afterwards.
    const Result read = ReadSimpleCachedTags(m_caches, ReadMP3Options(m_settings), m_opened);
    if (!read.ok())
        inform(read.text());
    m_saveV1->setChecked(m_opened.hasID3v1);
    m_saveV2->setChecked(m_opened.hasID3v2);
    for (const auto& [field, value] : m_opened.values)
        showValue(field, value);
    for (auto& [field, widget] : m_fields)
        widget->Remember();
    // What the form shows is what a change is measured against; a locked field is measured
    // against the cache, so the value it keeps is written for this file too.
    m_shown = formValues();
    // Example: Album is locked on "Live" and the cache holds "Demo". m_shown then gets "Demo"
    // while formValues() returns "Live" at saving, so the two differ and the locked value counts
    // as a change.
    for (auto& [field, widget] : m_fields)
        if (widget->IsLocked())
            m_shown[field] = m_opened.values[field];
    // Needed although the check boxes are connected: toggled is not emitted when setChecked leaves
    // a box in the state it already had.
    updateEnabled();
}

// Disabled fields are included as well; which tags to write is passed separately by
// SaveCachedTags. The save flag is false for a field that has no save box.
SimpleTagValues TfrmSimpleTagEdit::formValues() const
{
    SimpleTagValues values;
    for (const auto& [field, widget] : m_fields)
        values[field] = {widget->Text(), HasSaveBox(field) && widget->IsSaved()};
    return values;
}

void TfrmSimpleTagEdit::updateEnabled()
{
    const bool v1 = m_saveV1->isChecked();
    const bool v2 = m_saveV2->isChecked();
    for (auto& [field, widget] : m_fields)
        widget->setEnabled(enabledFor(field, v1, v2));
    // The button is found by its object name, so changing that name in the constructor would leave
    // it enabled with ID3v2 unticked.
    if (auto* edit = findChild<QPushButton*>("btnBPMEdit"))
        edit->setEnabled(v2);
}

void TfrmSimpleTagEdit::transformOnLeave(TLabelledField* field)
{
    if (!m_capitalizer->isChecked() || field->Text().isEmpty())
        return;
    // The transformed text replaces what was typed, so it is also what formValues() collects and
    // what is compared with m_shown.
    field->SetText(m_services.ApplyTextTransforms(field->Text()));
}

bool TfrmSimpleTagEdit::SaveCachedTags()
{
    // Until OpenFile has set a name there are no cache files to write to, so this returns false
    // without a message.
    if (m_fileName.isEmpty())
        return false;
    // m_opened and m_shown are not refreshed after a successful write, so a second save without
    // OpenFile compares with the same starting values.
    const Result written =
        WriteSimpleCachedTags(m_caches, ReadMP3Options(m_settings), m_opened, m_shown,
                              formValues(), m_saveV1->isChecked(), m_saveV2->isChecked());
    if (!written.ok()) {
        inform(written.text());
        return false;
    }
    return true;
}
