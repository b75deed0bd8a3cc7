/*
 * Edits the tags of a series of files one file at a time. loadIndex puts a file's values on the
 * form, CacheCurrentTags stores the form's changes in cache files, and commitFiles hands those
 * caches over to be written to the files themselves. The navigation buttons cache the shown file
 * before they move on, and closing runs through finishClosing however it was started. m_session
 * holds the file list, the current index and the state of the caches that these steps share. Files
 * have to be added before BeginEditing, which sets up the navigation by their count and loads the
 * first.
 */
#include "explorer/ui/ate/frm_ate.h"

#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_field.h"
#include "base/ui/main_services.h"
#include "explorer/ate_checks.h"
#include "explorer/ate_copy.h"
#include "explorer/ui/ate/ate_list_panel.h"
#include "player/player_control.h"
#include "tagging/tag_commit.h"
#include "tags/tables/genre_object.h"
#include "tags/tables/lan_object.h"
#include "tags/tables/media_object.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

using F = AteField;

constexpr int kProgressPictureWriting = 1;
constexpr char kApplyQuestion[] = "Would you like to apply the changes stored in the cache?";

// Sorted for display without regard to case, so the position of a name no longer tells its place
// in the source table.
QStringList sortedNames(const std::vector<std::string>& names)
{
    QStringList out;
    for (const std::string& name : names)
        out.append(QString::fromStdString(name));
    out.sort(Qt::CaseInsensitive);
    return out;
}

// The session gets these values once, when the window is constructed; later changes to the
// settings do not reach it through here.
AteOptions optionsFrom(const TRegObject& settings)
{
    AteOptions options;
    options.mp3 = ReadMP3Options(settings);
    options.cacheFolder = GetTagCacheFolder(settings);
    options.readFileDate = settings.GetID3TaggerReadFileDate();
    options.filenameAsOriginal = settings.GetID3TaggerUseFilenameAsOriginalFilename();
    return options;
}

} // namespace

TfrmATE::TfrmATE(MainServices& services, TRegObject& settings, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings),
      m_dialogs(std::make_unique<AteDialogs>()),
      m_session(std::make_unique<AteSession>(optionsFrom(settings)))
{
    setObjectName("frmATE");
    setWindowTitle("Advanced Tag Editor");
    setSizeGripEnabled(true);

    auto* play = new QToolButton(this);
    play->setObjectName("btnPlay");
    play->setText("Play");
    play->setToolTip("Play the file in the player");
    // There may be no player, and the current index is negative while no file is loaded.
    connect(play, &QToolButton::clicked, this, [this] {
        if (PlayerControl* player = m_services.Player(); player && m_session->Current() >= 0)
            player->PlayFile(m_session->CurrentFile());
    });
    auto* heading = new QLabel("Advanced Tag Editor", this);
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(play);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("pcPages");
    buildPages(m_tabs);
    connectLists();

    auto* status = new QStatusBar(this);
    status->setObjectName("sbStatus");
    status->setSizeGripEnabled(false);
    // The middle panel holds the file name and takes the spare width.
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(this);
        m_status[i]->setObjectName(QString("lblStatus%1").arg(i));
        status->addWidget(m_status[i], i == 1 ? 1 : 0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_tabs, 1);
    layout->addWidget(buildBottomBar());
    layout->addWidget(status);
    resize(1120, 760);
}

TfrmATE::~TfrmATE() = default;

// Takes ownership and destroys the previous dialogs. The pointer must not be null, since the other
// methods use m_dialogs without a check.
void TfrmATE::SetDialogs(std::unique_ptr<AteDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

QString TfrmATE::StatusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_status[panel]->text() : QString();
}

QCheckBox* TfrmATE::OptionBox(const QString& objectName) const
{
    return findChild<QCheckBox*>(objectName);
}

QPushButton* TfrmATE::Button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// The counterpart of storeSettings: an option box added to one has to be added to the other, or
// its state is lost between sessions.
void TfrmATE::readSettings()
{
    m_saveV1->setChecked(m_settings.GetID3TaggerSaveID31());
    m_saveV2->setChecked(m_settings.GetID3TaggerSaveID32());
    m_capitalize->setChecked(m_settings.GetID3TaggerCaseConvert());
    m_autoConvert->setChecked(m_settings.GetID3TaggerAutoConvert());
    m_remixAsComment->setChecked(m_settings.GetID3TaggerUseRemixAsComment());
    m_autoTrack->setChecked(m_settings.GetID3TaggerAutoIncTrack());
    m_autoPlay->setChecked(m_settings.GetID3TaggerAutoplaySong());
}

void TfrmATE::storeSettings()
{
    m_settings.SetID3TaggerSaveID31(m_saveV1->isChecked());
    m_settings.SetID3TaggerSaveID32(m_saveV2->isChecked());
    m_settings.SetID3TaggerCaseConvert(m_capitalize->isChecked());
    m_settings.SetID3TaggerAutoConvert(m_autoConvert->isChecked());
    m_settings.SetID3TaggerUseRemixAsComment(m_remixAsComment->isChecked());
    m_settings.SetID3TaggerAutoIncTrack(m_autoTrack->isChecked());
    m_settings.SetID3TaggerAutoplaySong(m_autoPlay->isChecked());
}

void TfrmATE::AddFile(const QString& fileName)
{
    m_session->AddFile(fileName);
}

// Reads the settings before the first load because loadIndex looks at the option boxes. With no
// files it still fills the lists and sets the buttons, then stops.
void TfrmATE::BeginEditing()
{
    readSettings();
    const QStringList genres = sortedNames(TGenreObject().Names());
    // The casts are unchecked: these fields have to be built as TLabelledComboBox.
    static_cast<TLabelledComboBox*>(Field(F::Genre))->SetItems(genres);
    static_cast<TLabelledComboBox*>(Field(F::V1Genre))->SetItems(genres);
    static_cast<TLabelledComboBox*>(Field(F::Media))->SetItems(sortedNames(TMediaObject().Names()));
    QStringList languages;
    for (const std::string& name : TLANObject().LanguageNames())
        languages.append(QString::fromStdString(name));
    static_cast<TLabelledComboBox*>(Field(F::Language))->SetItems(languages);

    const int count = m_session->Count();
    m_editing->setVisible(count > 1);
    m_progress->setVisible(count > 1);
    // A range of 0 to 0 would turn the bar into a busy indicator, hence a maximum of at least 1.
    m_progress->setRange(0, std::max(count, 1));
    if (count == 0) {
        updateNavigation();
        return;
    }
    loadIndex(0, false);
    for (const auto& [field, widget] : m_fields) {
        const char* table = InfoOf(field).history;
        // An empty history name marks a field without a value history.
        if (auto* combo = qobject_cast<TLabelledComboBox*>(widget); combo && *table)
            combo->SetItems(m_services.ReadValueHistory(table));
    }
}

// A name that is not in the series is ignored. Naming the file already shown counts as a reload of
// the same file.
void TfrmATE::LoadFile(const QString& fileName)
{
    const int index = m_session->Files().indexOf(fileName);
    if (index >= 0)
        loadIndex(index, index == m_session->Current());
}

// Takes what the form shows now, lets the session combine it with the tags of the file at index,
// and shows the result. The form has to be read first, since showValues overwrites it.
void TfrmATE::loadIndex(int index, bool sameFile)
{
    AteCarry carry;
    carry.shown = FormValues();
    carry.locked = lockedFields();
    // A reload does not advance the track number, as it is still the same file.
    carry.autoTrack = m_autoTrack->isChecked() && !sameFile;
    carry.autoConvert = m_autoConvert->isChecked();
    // The same file again (after "Save") shows what was just written: its rows, checked
    // where the form kept the same frames.
    std::array<QSet<QString>, kAteListCount> keptKeys;
    // exchange clears the mark on the carried row while testing it, so a reload does not carry the
    // row over as a kept one. Only its key is remembered, for marking the matching row after the
    // load.
    if (sameFile) {
        for (int l = 0; l < kAteListCount; ++l)
            for (AteRow& row : carry.shown.List(AteList(l)))
                if (std::exchange(row.keep, false))
                    keptKeys[std::size_t(l)].insert(RowKey(AteList(l), row));
    }
    AteValues values;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Result read = m_session->Load(index, carry, m_firstLoad, values);
    QApplication::restoreOverrideCursor();
    // When another file is loaded the key sets are empty and this loop changes nothing.
    for (int l = 0; l < kAteListCount; ++l)
        for (AteRow& row : values.List(AteList(l)))
            if (keptKeys[std::size_t(l)].contains(RowKey(AteList(l), row)))
                row.keep = true;
    m_firstLoad = false;
    showValues(values);
    const QString file = m_session->CurrentFile();
    setWindowTitle(file);
    m_status[0]->setText(m_session->HasCache(index) ? "Cached" : "Not Cached");
    m_status[1]->setText(QFileInfo(file).fileName());
    m_editing->setText(QString("Editing file %1 of %2").arg(index + 1).arg(m_session->Count()));
    m_progress->setValue(index + 1);
    showInfo();
    // The button may not exist. It is enabled only if the file has a Lyrics3 tag with at least one
    // lyric line.
    if (m_getLyrics3) {
        const AteTags& tags = m_session->Tags();
        m_getLyrics3->setEnabled(tags.info && tags.info->HasLyrics3() &&
                                 !tags.info->Lyrics3().LyricLines().empty());
    }
    updateEnabled();
    updateChanged();
    updateNavigation();
    // Reported last, so the form, title and buttons already belong to the new file while the
    // message is open. A failed read does not go back to the previous file.
    if (!read.ok())
        m_dialogs->ShowError(this, read.text());
    if (const QStringList errors = m_session->TakeDecodeErrors(); !errors.isEmpty())
        m_dialogs->Inform(this, "The ID3v2 tag of " + file + " could not be read completely:\n\n" +
                                    errors.join("\n\n"));
    if (m_autoPlay->isChecked())
        if (PlayerControl* player = m_services.Player())
            player->PlayFile(file);
}

// Stores the form's changes for the current file in its caches. False means that the user has been
// told of a problem, and callers then stay on this file. Nothing loaded or nothing changed counts
// as success.
bool TfrmATE::CacheCurrentTags()
{
    if (!m_session->Loaded() || m_session->Current() < 0)
        return true;
    const AteValues now = FormValues();
    const AteChanges changes = m_session->ChangesOf(now);
    if (!changes.Any())
        return true;
    // Checked before the histories are updated, so rejected input is not offered again later.
    if (const Result checked = atecheck::CheckChanges(now, changes); !checked.ok()) {
        m_dialogs->Inform(this, checked.text());
        return false;
    }
    // The value histories learn what was typed.
    for (const AteFieldInfo& info : AteFieldTable())
        if (*info.history && !now[info.field].text.isEmpty() && info.field != F::ContentGroup)
            m_services.AddValueHistory(info.history, now[info.field].text);
    // Kept apart from the result, so the status shows a cache that was written even if the call as
    // a whole failed.
    bool wrote = false;
    const Result cached =
        m_session->CacheCurrent(now, m_saveV2->isChecked(), m_saveV1->isChecked(), wrote);
    if (!cached.ok())
        m_dialogs->Inform(this, cached.text());
    if (wrote)
        m_status[0]->setText("Cached");
    return cached.ok();
}

void TfrmATE::setButtonsEnabled(bool enabled)
{
    for (QPushButton* b : {m_save, m_clear, m_exit, m_previous, m_all, m_next})
        b->setEnabled(enabled);
}

// Sets the buttons from the count and the current index. With three files, index 2 is the last:
// "All" is off and "Next" reads "Done". With a single file "Next" is off and keeps its name.
void TfrmATE::updateNavigation()
{
    const int count = m_session->Count();
    const int current = m_session->Current();
    const bool last = current >= count - 1;
    m_save->setEnabled(count > 0);
    m_clear->setEnabled(count > 0);
    m_exit->setEnabled(true);
    m_previous->setEnabled(current > 0);
    m_all->setEnabled(count > 1 && !last);
    m_next->setEnabled(count > 1);
    m_next->setText(count > 1 && last ? "&Done" : "&Next");
}

void TfrmATE::btnNextClick()
{
    if (m_session->Count() == 0)
        return;
    setButtonsEnabled(false);
    const bool ok = CacheCurrentTags();
    // Runs before ok is tested, because the buttons disabled above have to come back after a
    // failure too.
    updateNavigation();
    if (!ok)
        return;
    const int current = m_session->Current();
    // On the last file this button is "Done" and ends the editing through the normal close path.
    if (current >= m_session->Count() - 1) {
        close();
        return;
    }
    // Takes the part before the slash: "3/12" gives 3, so the next file gets 4. Text that is not a
    // number counts as 0 and gives 1. It has to run before loadIndex, while the form still shows
    // the old track.
    m_session->SetNextTrack(fieldValue(F::Track).text.section('/', 0, 0).toInt() + 1);
    loadIndex(current + 1, false);
}

void TfrmATE::btnPreviousClick()
{
    const int current = m_session->Current();
    if (current <= 0)
        return;
    setButtonsEnabled(false);
    const bool ok = CacheCurrentTags();
    updateNavigation();
    if (!ok)
        return;
    // Counts down in the same way and stops at 0: "3/12" gives 2, and an empty track gives 0
    // instead of -1.
    m_session->SetNextTrack(std::max(fieldValue(F::Track).text.section('/', 0, 0).toInt() - 1, 0));
    loadIndex(current - 1, false);
}

void TfrmATE::btnSaveClick()
{
    if (m_session->Count() == 0)
        return;
    if (!CacheCurrentTags())
        return;
    const int current = m_session->Current();
    // Without a cache made by this series there is nothing to write, but the reload below still
    // takes place.
    if (m_session->CachedBySeries().contains(current)) {
        BatchProgressWindow progress(m_services, nullptr, "Writing tags...", 0, 1);
        m_services.ShowProgressImage(kProgressPictureWriting);
        commitFiles({current});
        progress.StepFile(1, 1);
    }
    loadIndex(current, true);
}

// Goes through the remaining files as if "Next" were pressed on each, so that carried values reach
// their caches, and then writes the caches of the whole series. A failure or a stop leaves the
// window open.
void TfrmATE::btnAllClick()
{
    if (!CacheCurrentTags())
        return;
    const int count = m_session->Count();
    {
        // The block ends this progress window before commitFiles opens its own.
        BatchProgressWindow progress(m_services, nullptr, "Caching files...", 0,
                                     count - m_session->Current() - 1);
        int step = 0;
        // Fixed before the loop, since loadIndex moves the current index. With five files and
        // index 1 current, 5 - 1 - 1 = 3 files remain: 2, 3 and 4.
        const int total = count - m_session->Current() - 1;
        for (int index = m_session->Current() + 1; index < count; ++index) {
            m_session->SetNextTrack(fieldValue(F::Track).text.section('/', 0, 0).toInt() + 1);
            loadIndex(index, false);
            if (!CacheCurrentTags())
                return; // the user was told; the window stays on the file that failed
            progress.StepFile(++step, total);
            // A stop comes after the file has been cached but before anything is written; the
            // caches made so far remain for a later "All" or the question on closing.
            if (progress.StopRequested())
                return;
        }
    }
    if (!commitFiles(m_session->CachedBySeries()))
        return;
    // Tells finishClosing that the caches are already written, so it neither caches the form again
    // nor asks.
    m_closedByAll = true;
    close();
}

void TfrmATE::btnExitClick()
{
    close();
}

void TfrmATE::btnClearClick()
{
    for (const auto& [field, widget] : m_fields)
        widget->Clear();
    // Rows checked to be kept survive the clearing.
    for (auto& rows : m_rows.lists)
        std::erase_if(rows, [](const AteRow& r) { return !r.keep; });
    // Read back from the widgets after they were cleared, so that it matches what they now show.
    m_lastText.clear();
    for (const auto& [field, widget] : m_fields)
        m_lastText[field] = widget->Text();
    refreshLists();
    updateChanged();
}

// The copy works on a separate set of values, and only the ID3v1 fields are put back on the form.
void TfrmATE::btnCopyV2ToV1Click()
{
    AteValues values = FormValues();
    CopyID3v2ToID3v1(values, m_remixAsComment->isChecked());
    for (F field :
         {F::V1Title, F::V1Artist, F::V1Album, F::V1Comment, F::V1Genre, F::V1Year, F::V1Track})
        setFieldValue(field, values[field]);
    updateChanged();
}

void TfrmATE::btnCopyV1ToV2Click()
{
    AteValues values = FormValues();
    CopyID3v1ToID3v2(values);
    for (F field : {F::Title, F::LeadArtist, F::Album, F::ReleaseYear, F::Track, F::Genre})
        setFieldValue(field, values[field]);
    // The lists are taken over as a whole, but only the comments are redrawn. If the copy ever
    // changes another list, that one needs a refresh here too.
    m_rows.lists = values.lists;
    refreshList(AteList::Comments);
    updateChanged();
}

// Goes on after a failed file and returns true only if no commit failed. An empty list is a
// success, which lets "All" close the window when nothing was cached.
bool TfrmATE::commitFiles(const QList<int>& indexes)
{
    if (indexes.isEmpty())
        return true;
    BatchProgressWindow progress(m_services, nullptr, "Writing tags...", 0, int(indexes.size()));
    m_services.ShowProgressImage(kProgressPictureWriting);
    bool all = true;
    int step = 0;
    for (int index : indexes) {
        const AteCacheFiles caches = m_session->CacheFilesOf(index);
        // A cache file that does not exist is passed as an empty name.
        const auto existing = [](const QString& file) {
            return QFileInfo(file).isFile() ? file : QString();
        };
        const bool ok = m_services.CommitCachedTags(m_session->Files()[index],
                                                    existing(caches.id3v2), existing(caches.id3v1));
        all = all && ok;
        // The file counts as written once neither of its cache files is left on disk, whatever the
        // commit returned.
        if (!QFileInfo(caches.id3v2).isFile() && !QFileInfo(caches.id3v1).isFile())
            m_session->MarkWritten(index);
        // A single file is not stepped here; btnSaveClick steps a window of its own.
        if (indexes.size() > 1)
            progress.StepFile(++step, int(indexes.size()));
    }
    if (m_session->Current() >= 0)
        m_status[0]->setText(m_session->HasCache(m_session->Current()) ? "Cached" : "Not Cached");
    return all;
}

// Does the work that has to precede closing, and returns false if the window must stay open
// because the form could not be cached. Answering Yes writes the caches, and the other answer
// discards them.
bool TfrmATE::finishClosing()
{
    if (!m_closedByAll) {
        // What the form shows is not lost by closing: it is cached and asked about.
        if (!CacheCurrentTags())
            return false;
        if (m_session->AnyCachedBySeries()) {
            if (m_dialogs->Ask(this, kApplyQuestion, QMessageBox::Yes | QMessageBox::No) ==
                QMessageBox::Yes)
                commitFiles(m_session->CachedBySeries());
            else
                m_session->DiscardCaches();
        }
    }
    // Reached only when the closing goes ahead, so a refused close stores no settings.
    storeSettings();
    return true;
}

// Together with reject it makes sure that finishClosing succeeds only once: m_closing is set
// afterwards, and later passes skip it.
void TfrmATE::closeEvent(QCloseEvent* event)
{
    if (m_closing) {
        event->accept();
        return;
    }
    if (!finishClosing()) {
        event->ignore();
        return;
    }
    // Set before the base handler, which calls reject() on a visible dialog; otherwise
    // finishClosing would run a second time.
    m_closing = true;
    event->accept();
    QDialog::closeEvent(event);
}

void TfrmATE::reject()
{
    // Escape and the window's close button end the editing the same way "Exit" does.
    if (m_closing) {
        QDialog::reject();
        return;
    }
    if (!finishClosing())
        return;
    // Set first because the base reject can lead back into closeEvent.
    m_closing = true;
    QDialog::reject();
}
