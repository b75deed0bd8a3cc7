/*
 * Edits the stored fields of catalogue records, one record at a time. The caller queues ids with
 * AddRecord and then calls BeginEditing, which fills the drop-downs and loads the first record.
 * Next, Previous and All save through SaveRecord when that is switched on, then move m_current and
 * call loadRecord, which leaves locked fields out when it fills in the new values. The label at
 * the bottom doubles as the flag for unsaved changes. Closing goes through done, which asks about
 * unsaved changes unless m_closeConfirmed says that this is settled.
 */
#include "catalogue/ui/frm_db_edit.h"

#include "base/settings/reg_object.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_spin.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "catalogue/dm_orvane.h"
#include "catalogue/ui/catalogue_dialogs.h"
#include "catalogue/ui/catalogue_record_commands.h"
#include "tags/tables/genre_object.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using Field = TfrmDBEdit::Field;

namespace {

// Longest text, in characters, that the genre, tempo, mood and rating boxes are set to accept.
constexpr int kMaxListText = 32;
// These two texts are the state itself, not just its display: tagChanged compares the label with
// kChanged, so they have to differ.
constexpr char kChanged[] = "Tag changed";
constexpr char kUnchanged[] = "Tag unchanged";

// Follows the user's locale, for example a comma in German. SaveRecord passes it to BpmValue along
// with the text typed.
QChar decimalSeparator()
{
    return QLocale().decimalPoint().at(0);
}

// The value history each field offers and fills.
const std::map<Field, const char*>& historyTables()
{
    // Each field named here has to be a combo box, because BeginEditing casts its widget without a
    // check.
    static const std::map<Field, const char*> tables = {
        {Field::LeadArtist, "tblArtists"}, {Field::Title, "tblTitles"},
        {Field::Subtitle, "tblSubtitles"}, {Field::Album, "tblAlbums"},
        {Field::Remix, "tblRemixes"}};
    return tables;
}

} // namespace

// Builds the widgets and their layout; values and records come later, with BeginEditing. Each
// field must pass through addField before it is used, because m_fields.at throws for one that is
// missing.
TfrmDBEdit::TfrmDBEdit(MainServices& services, TRegObject& settings, TdmOrvane& catalogue,
                       CatalogueDialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings), m_catalogue(catalogue),
      m_dialogs(dialogs)
{
    setObjectName("frmDBEdit");
    setWindowTitle("Orvane - Database Items Editor");
    auto* heading = new QLabel("Database Items Editor", this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    heading->setFont(font);

    // Editable, so a text that is not in the drop-down can be typed as well.
    auto combo = [](const QString& caption) {
        return new TLabelledComboBox(caption, TLabelledComboBox::Kind::Editable);
    };
    addField(Field::LeadArtist, combo("Lead Artist"));
    addField(Field::ArtistSortOrder, new TLabelledEdit("Artist Sort Order"));
    addField(Field::FeaturedArtist, new TLabelledEdit("Featured Artist"));
    addField(Field::Title, combo("&Title"));
    addField(Field::TitleSortOrder, new TLabelledEdit("Title Sort Order"));
    addField(Field::Subtitle, combo("Sub title"));
    addField(Field::Album, combo("A&lbum"));
    addField(Field::AlbumSortOrder, new TLabelledEdit("Album Sort Order"));
    addField(Field::Remix, combo("Remix / cover"));
    for (const auto& [field, caption] :
         {std::pair{Field::Genre, "&Genre"}, {Field::Tempo, "Tempo"}, {Field::Mood, "Mood"},
          {Field::Rating, "Rating"}}) {
        auto* box = combo(caption);
        box->SetMaxLength(kMaxListText);
        addField(field, box);
    }
    addField(Field::Track, new TLabelledTrack("Track"));
    addField(Field::Disc, new TLabelledTrack("Disc"));
    auto* year = new TLabelledSpin("Release Year");
    year->SetClearValue(0);
    addField(Field::ReleaseYear, year);
    auto* bpm = new TLabelledMaskEdit("Beats Per Minute");
    bpm->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
    addField(Field::Bpm, bpm);
    auto* bitrate = new TLabelledSpin("Bitrate");
    bitrate->SetRange(0, 100000);
    addField(Field::Bitrate, bitrate);
    auto* frequency = new TLabelledSpin("Frequency");
    frequency->SetRange(0, 1000000);
    addField(Field::Frequency, frequency);
    auto* length = new TLabelledMaskEdit("Song length");
    length->SetInputMask("99:99;0");
    length->SetClearText("00:00");
    addField(Field::SongLength, length);
    // The marks of the track, disc, year and tempo say whether they are written.
    for (Field f : {Field::Track, Field::Disc, Field::ReleaseYear, Field::Bpm})
        m_fields.at(f)->SetSaveBoxVisible(true);

    lblEncoding = new QLabel(this);
    lblEncoding->setObjectName("lblEncoding");
    lblFileName = new QLabel(this);
    lblFileName->setObjectName("lblFileName");
    lblFileName->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    const Field order[] = {Field::LeadArtist,     Field::ArtistSortOrder, Field::FeaturedArtist,
                           Field::Title,          Field::TitleSortOrder,  Field::Subtitle,
                           Field::Album,          Field::AlbumSortOrder,  Field::Remix,
                           Field::Genre,          Field::Tempo,           Field::Mood,
                           Field::Rating,         Field::Track,           Field::Disc,
                           Field::ReleaseYear,    Field::Bpm,             Field::Bitrate,
                           Field::Frequency,      Field::SongLength};
    // Counts the cells of a grid three columns wide: position 4, the fifth field, goes to row 1,
    // column 1, counted from 0.
    int position = 0;
    for (Field f : order) {
        grid->addWidget(m_fields.at(f), position / 3, position % 3);
        ++position;
    }
    // After the 20 fields position is 20, so the last field lies in row 6 and the two label lines
    // take rows 7 and 8.
    auto* encodingLabel = new QLabel("Encoding type:", this);
    grid->addWidget(encodingLabel, position / 3 + 1, 0);
    grid->addWidget(lblEncoding, position / 3 + 1, 1);
    auto* fileLabel = new QLabel("File name:", this);
    grid->addWidget(fileLabel, position / 3 + 2, 0);
    grid->addWidget(lblFileName, position / 3 + 2, 1, 1, 2);

    lblRecord = new QLabel(this);
    lblRecord->setObjectName("lblRecord");
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    auto* capitalizer = new QToolButton(this);
    capitalizer->setText("Aa");
    capitalizer->setToolTip("Capitalizer settings");
    connect(capitalizer, &QToolButton::clicked, this,
            [this] { m_services.ShowTextTransformSettings(1); });
    chkSaveEnabled = new QCheckBox("Save &Enabled", this);
    chkCapitalize = new QCheckBox("&Capitalize", this);
    chkAutoTrack = new QCheckBox("Auto Inc./Dec. Track", this);
    btnSave = new QPushButton("&Save", this);
    btnClear = new QPushButton("&Clear", this);
    btnExit = new QPushButton("E&xit", this);
    btnPrevious = new QPushButton("&Previous", this);
    btnAll = new QPushButton("&All", this);
    btnNext = new QPushButton("&Next", this);
    // The default button answers Enter, which lets the user step through the records from the
    // keyboard.
    btnNext->setDefault(true);
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveRecord(); });
    connect(btnClear, &QPushButton::clicked, this, &TfrmDBEdit::ClearFields);
    // Goes through closeEvent, so Exit asks about unsaved changes just as the window's close
    // button does.
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnPrevious, &QPushButton::clicked, this, &TfrmDBEdit::Previous);
    connect(btnAll, &QPushButton::clicked, this, &TfrmDBEdit::All);
    connect(btnNext, &QPushButton::clicked, this, &TfrmDBEdit::Next);

    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(lblRecord);
    progressRow->addWidget(m_progress, 1);
    progressRow->addWidget(capitalizer);
    auto* checks = new QHBoxLayout;
    checks->addWidget(chkSaveEnabled);
    checks->addWidget(chkCapitalize);
    checks->addWidget(chkAutoTrack);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnSave, btnClear, btnExit})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (QPushButton* b : {btnPrevious, btnAll, btnNext})
        buttons->addWidget(b);
    m_tagState = new QLabel(kUnchanged, this);
    m_tagState->setObjectName("lblTagState");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid, 1);
    layout->addLayout(progressRow);
    layout->addLayout(checks);
    layout->addLayout(buttons);
    layout->addWidget(m_tagState);
}

// Makes the dialog the widget's parent and so its owner, files it under its key, and connects its
// signals for marking changes and for capitalizing.
void TfrmDBEdit::addField(Field field, TLabelledField* widget)
{
    widget->setParent(this);
    // Hidden for each field here; the constructor shows it again for the four fields that need a
    // mark.
    widget->SetSaveBoxVisible(false);
    m_fields[field] = widget;
    // Texts set by the program also raise this signal, so changes made while m_loading is set do
    // not count as the user's edits.
    connect(widget, &TLabelledField::changed, this, [this] {
        if (!m_loading)
            setTagState(true);
    });
    connect(widget, &TLabelledField::left, this, [this, widget] { transformOnLeave(widget); });
}

// To be called before BeginEditing, which sizes the progress bar from the queue and loads its
// first record.
void TfrmDBEdit::AddRecord(qint64 recordId)
{
    m_ids.append(recordId);
}

QString TfrmDBEdit::TagState() const
{
    return m_tagState->text();
}

// Reads the flag back from the label, so a change to the label's text by other means than
// setTagState would upset it.
bool TfrmDBEdit::tagChanged() const
{
    return m_tagState->text() == kChanged;
}

void TfrmDBEdit::setTagState(bool changed)
{
    m_tagState->setText(changed ? kChanged : kUnchanged);
}

// Fills the drop-downs, restores the check boxes from the settings and starts at the first queued
// record. With an empty queue the fields stay unfilled and SaveRecord returns false.
void TfrmDBEdit::BeginEditing()
{
    for (const auto& [field, table] : historyTables()) {
        QStringList values;
        m_catalogue.ReadValueHistory(values, table);
        values.removeDuplicates();
        static_cast<TLabelledComboBox*>(m_fields.at(field))->SetItems(values);
    }
    // The blank first entry lets the user choose no genre.
    QStringList genres = {""};
    for (const std::string& name : TGenreObject().Names())
        genres.append(QString::fromStdString(name));
    static_cast<TLabelledComboBox*>(m_fields.at(Field::Genre))->SetItems(genres);
    static_cast<TLabelledComboBox*>(m_fields.at(Field::Tempo))->SetItems(m_catalogue.TempoValues());
    static_cast<TLabelledComboBox*>(m_fields.at(Field::Mood))->SetItems(m_catalogue.MoodValues());
    static_cast<TLabelledComboBox*>(m_fields.at(Field::Rating))
        ->SetItems(m_catalogue.RatingValues());
    chkSaveEnabled->setChecked(m_settings.GetDBETaggerSaveEnabled());
    chkCapitalize->setChecked(m_settings.GetDBETaggerCaseConvert());
    chkAutoTrack->setChecked(m_settings.GetDBETaggerAutoIncTrack());
    // A QProgressBar with the range 0 to 0 shows a busy animation, so an empty queue still gets a
    // maximum of 1.
    m_progress->setRange(0, qMax(1, int(m_ids.size())));
    m_progress->setValue(1);
    m_current = 0;
    // Zero marks the coming load as the first, so that record shows its own track number and not a
    // counted one.
    m_loaded = 0;
    if (!m_ids.isEmpty())
        loadRecord();
    updateButtons();
}

void TfrmDBEdit::ClearFields()
{
    // Put back at the end and not just set to false, because loadRecord calls this while its own
    // loading is under way. Clearing therefore does not mark the record as changed, also when it
    // comes from the Clear button.
    const bool loading = m_loading;
    m_loading = true;
    for (auto& [field, widget] : m_fields)
        widget->Clear();
    m_loading = loading;
}

// Shows the record at m_current, so the queue must not be empty. Unlocked fields take the record's
// values; locked ones are passed over, which lets one value be carried over several records.
void TfrmDBEdit::loadRecord()
{
    // Stays set until the state label is written at the end; otherwise filling the fields would
    // itself mark the record as changed.
    m_loading = true;
    ClearFields();
    recordedit::RecordFields r;
    const SqlStatus read = recordedit::ReadRecordFields(m_catalogue.database(),
                                                        int(m_ids[m_current]), r);
    if (!read)
        m_dialogs.ShowError(this, CatalogueFailureText(m_catalogue, read.message));
    auto set = [this](Field f, const QString& text) {
        TLabelledField* field = m_fields.at(f);
        if (!field->IsLocked())
            field->SetText(text);
    };
    const std::pair<Field, const QString*> texts[] = {
        {Field::LeadArtist, &r.artist},         {Field::ArtistSortOrder, &r.artistSortOrder},
        {Field::FeaturedArtist, &r.featuredArtist}, {Field::Title, &r.title},
        {Field::TitleSortOrder, &r.titleSortOrder}, {Field::Subtitle, &r.subtitle},
        {Field::Album, &r.album},               {Field::AlbumSortOrder, &r.albumSortOrder},
        {Field::Remix, &r.remix},               {Field::Genre, &r.genre},
        {Field::Mood, &r.mood},                 {Field::Tempo, &r.tempo},
        {Field::Rating, &r.rating}};
    for (const auto& [field, text] : texts)
        set(field, *text);
    TLabelledField* bpm = m_fields.at(Field::Bpm);
    // Without a stored tempo the field stays as ClearFields left it, and its mark is not set here.
    if (!bpm->IsLocked() && !r.bpm.isEmpty()) {
        bpm->SetText(r.bpm);
        bpm->SetSaved(true);
    }
    TLabelledField* year = m_fields.at(Field::ReleaseYear);
    // A locked year is kept and marked, so that it counts for this record too.
    if (year->IsLocked())
        year->SetSaved(true);
    else if (!r.year.isEmpty()) {
        year->SetText(r.year);
        year->SetSaved(true);
    }
    lblEncoding->setText(r.vbr ? "VBR" : "CBR");
    set(Field::Bitrate, QString::number(r.bitrate));
    set(Field::Frequency, QString::number(r.frequency));
    // An empty length is skipped, which leaves the field's clear text, "00:00".
    if (!r.songLength.isEmpty())
        set(Field::SongLength, r.songLength);
    lblFileName->setText(r.fileName);

    auto* track = static_cast<TLabelledTrack*>(m_fields.at(Field::Track));
    // From the second load on the number comes from Next, Previous or All, even if the field is
    // locked, and the total is not touched. m_loaded counts loads and not positions, so going back
    // to the first record also gives it a counted number.
    if (chkAutoTrack->isChecked() && m_loaded > 0) {
        track->SetCurrent(m_nextTrack);
        track->SetSaved(true);
    } else if (!track->IsLocked()) {
        const recordedit::NumberAndTotal t = recordedit::ParseNumberAndTotal(r.track);
        track->SetCurrent(t.number);
        track->SetTotal(t.total);
        track->SetSaved(t.marked);
    }
    auto* disc = static_cast<TLabelledTrack*>(m_fields.at(Field::Disc));
    if (!disc->IsLocked()) {
        const recordedit::NumberAndTotal d = recordedit::ParseNumberAndTotal(r.cd);
        disc->SetCurrent(d.number);
        disc->SetTotal(d.total);
        disc->SetSaved(d.marked);
    }
    ++m_loaded;
    lblRecord->setText(QString("Record %1 of %2").arg(m_current + 1).arg(m_ids.size()));
    // A locked field may hold a value that this record lacks, so one lock is enough to start the
    // record as changed, and Next will save it if saving is on.
    bool anyLocked = false;
    for (const auto& [field, widget] : m_fields)
        anyLocked = anyLocked || widget->IsLocked();
    setTagState(anyLocked);
    m_loading = false;
}

// Applies the text transforms when the user leaves a field, if Capitalize is checked. Numbers,
// masks and the track boxes are passed over by the type check.
void TfrmDBEdit::transformOnLeave(TLabelledField* field)
{
    if (!chkCapitalize->isChecked() || m_loading)
        return;
    if (!qobject_cast<TLabelledEdit*>(field) && !qobject_cast<TLabelledComboBox*>(field))
        return;
    const QString text = field->Text();
    const QString transformed = m_services.ApplyTextTransforms(text);
    // An unchanged text is not set again, so merely passing through a field does not mark the
    // record as changed.
    if (transformed != text) {
        field->SetText(transformed);
        setTagState(true);
    }
}

// Writes the fields to the record at m_current and returns true once they are stored. It returns
// false for an empty queue or after showing an error, and callers then stay on the record.
bool TfrmDBEdit::SaveRecord()
{
    if (m_ids.isEmpty())
        return false;
    auto text = [this](Field f) { return m_fields.at(f)->Text(); };
    // Pairs of history table and text, stored along with the record. The featured artist joins the
    // lead artist in tblArtists, so the artist drop-down will offer both.
    QList<QPair<QString, QString>> histories = {
        {"tblArtists", text(Field::LeadArtist)}, {"tblArtists", text(Field::FeaturedArtist)},
        {"tblTitles", text(Field::Title)},       {"tblSubtitles", text(Field::Subtitle)},
        {"tblAlbums", text(Field::Album)},       {"tblRemixes", text(Field::Remix)}};
    // Each drop-down offers the texts used since.
    for (Field f : {Field::LeadArtist, Field::Title, Field::Subtitle, Field::Album, Field::Remix,
                    Field::Genre, Field::Tempo, Field::Mood, Field::Rating}) {
        auto* box = static_cast<TLabelledComboBox*>(m_fields.at(f));
        QString value = box->Text();
        if (chkCapitalize->isChecked())
            value = m_services.ApplyTextTransforms(value);
        QStringList items = box->Items();
        // Empty and repeated texts are kept out. The comparison minds case, so "Rock" and "rock"
        // can both be listed.
        if (!value.isEmpty() && !items.contains(value)) {
            items.append(value);
            box->SetItems(items);
        }
    }
    recordedit::RecordUpdate u;
    u.artist = text(Field::LeadArtist);
    u.artistSortOrder = text(Field::ArtistSortOrder);
    u.featuredArtist = text(Field::FeaturedArtist);
    u.title = text(Field::Title);
    u.titleSortOrder = text(Field::TitleSortOrder);
    u.subtitle = text(Field::Subtitle);
    u.album = text(Field::Album);
    u.albumSortOrder = text(Field::AlbumSortOrder);
    u.remix = text(Field::Remix);
    u.genre = text(Field::Genre);
    u.tempo = text(Field::Tempo);
    u.mood = text(Field::Mood);
    u.rating = text(Field::Rating);
    // Joins number, total and save mark into one stored text. loadRecord takes it apart again with
    // ParseNumberAndTotal.
    auto numberAndTotal = [this](Field f) {
        auto* box = static_cast<TLabelledTrack*>(m_fields.at(f));
        return recordedit::FormatNumberAndTotal({box->Current(), box->Total(), box->IsSaved()});
    };
    u.track = numberAndTotal(Field::Track);
    u.cd = numberAndTotal(Field::Disc);
    u.bpm = recordedit::BpmValue(text(Field::Bpm), decimalSeparator());
    u.year = recordedit::YearValue(static_cast<TLabelledSpin*>(m_fields.at(Field::ReleaseYear))->Value());
    u.songLength = text(Field::SongLength);
    u.bitrate = static_cast<TLabelledSpin*>(m_fields.at(Field::Bitrate))->Value();
    u.frequency = static_cast<TLabelledSpin*>(m_fields.at(Field::Frequency))->Value();
    const SqlStatus s = recordedit::SaveRecord(m_catalogue, int(m_ids[m_current]), u, histories);
    if (!s) {
        m_dialogs.ShowError(this, CatalogueFailureText(m_catalogue, s.message));
        return false;
    }
    // Stays true from the first stored record on, even if a later save fails.
    m_saved = true;
    setTagState(false);
    return true;
}

void TfrmDBEdit::updateButtons()
{
    // With three records the last index is 2, and 2 + 1 >= 3 turns Next into Done. An empty queue
    // gives Done as well.
    const bool last = m_current + 1 >= m_ids.size();
    btnPrevious->setEnabled(m_current > 0);
    btnNext->setText(last ? "&Done" : "&Next");
}

// Saves if there are changes and Save Enabled is checked, then moves on, or closes the editor
// after the last record. A failed save keeps the user on the record; with saving off the move goes
// ahead without it.
void TfrmDBEdit::Next()
{
    if (tagChanged() && chkSaveEnabled->isChecked() && !SaveRecord())
        return;
    if (m_current + 1 >= m_ids.size()) {
        // Set before accept, because done would otherwise ask about changes that this step has
        // already dealt with.
        m_closeConfirmed = true;
        accept();
        return;
    }
    // Read before loadRecord, which clears the field. With automatic numbering, track 4 here makes
    // the next record 5.
    const int track = static_cast<TLabelledTrack*>(m_fields.at(Field::Track))->Current();
    ++m_current;
    m_progress->setValue(m_current + 1);
    if (chkAutoTrack->isChecked())
        m_nextTrack = track + 1;
    loadRecord();
    updateButtons();
}

// Mirrors Next, counting the track down: from track 5 the record before gets 4. On the first
// record it does nothing.
void TfrmDBEdit::Previous()
{
    if (m_current == 0)
        return;
    if (tagChanged() && chkSaveEnabled->isChecked() && !SaveRecord())
        return;
    const int track = static_cast<TLabelledTrack*>(m_fields.at(Field::Track))->Current();
    --m_current;
    m_progress->setValue(m_current + 1);
    if (chkAutoTrack->isChecked())
        m_nextTrack = track - 1;
    loadRecord();
    updateButtons();
}

// Goes through the rest of the queue from the current record without waiting for the user. It
// saves each record, changed or not, while Save Enabled is checked, so locked values and counted
// track numbers reach them all.
void TfrmDBEdit::All()
{
    for (QPushButton* b : {btnSave, btnClear, btnExit, btnPrevious, btnAll, btnNext})
        b->setEnabled(false);
    while (true) {
        // On a failed save the loop ends with the editor open at the record concerned, and the
        // buttons come back.
        if (chkSaveEnabled->isChecked() && !SaveRecord())
            break;
        if (m_current + 1 >= m_ids.size()) {
            m_closeConfirmed = true;
            accept();
            return;
        }
        const int track = static_cast<TLabelledTrack*>(m_fields.at(Field::Track))->Current();
        ++m_current;
        m_progress->setValue(m_current + 1);
        if (chkAutoTrack->isChecked())
            m_nextTrack = track + 1;
        loadRecord();
    }
    // Previous is left out because updateButtons enables it by position.
    for (QPushButton* b : {btnSave, btnClear, btnExit, btnAll, btnNext})
        b->setEnabled(true);
    updateButtons();
}

// Tells whether the editor may close. Yes counts as consent only if the save succeeds, so a failed
// save keeps the editor and its edits open; Cancel does too.
bool TfrmDBEdit::confirmClose()
{
    if (m_closeConfirmed || !tagChanged())
        return true;
    switch (m_dialogs.Ask(this,
                          "You have made modifications to the data.\r\n\r\nSave the changes "
                          "before closing the editor?",
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return SaveRecord();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void TfrmDBEdit::closeEvent(QCloseEvent* event)
{
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    // QDialog::closeEvent calls reject and through it done, so without the flag the user would be
    // asked twice.
    m_closeConfirmed = true;
    QDialog::closeEvent(event);
}

// The last step of accept and reject alike. Escape comes here without a closeEvent, which is why
// the question is asked here too. The check boxes are stored once the close is settled, whatever
// the result.
void TfrmDBEdit::done(int result)
{
    if (!m_closeConfirmed && !confirmClose())
        return;
    m_closeConfirmed = true;
    m_settings.SetDBETaggerSaveEnabled(chkSaveEnabled->isChecked());
    m_settings.SetDBETaggerCaseConvert(chkCapitalize->isChecked());
    m_settings.SetDBETaggerAutoIncTrack(chkAutoTrack->isChecked());
    QDialog::done(result);
}
