/*
 * Looks up a disc for a list of files, shows its tracks in a table and writes the table into the
 * files. Prepare() must run before the AddFile() calls because it empties the file list. Next()
 * then reads the TOC, runs the lookup and, on success, lets fill() load the table and move to step
 * 2; m_step keeps Next() and Finish() to their own page. From there the table is the one store of
 * track data: EditTrack() changes its cells and Finish() collects them through rows(). Files and
 * tracks are paired purely by position.
 */
#include "wizards/album/ui/frm_cddb_wizard.h"

#include "base/settings/reg_object.h"
#include "base/settings/settings_options.h"
#include "base/ui/main_services.h"
#include "tags/tables/genre_object.h"
#include "wizards/album/ui/frm_cddb_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The values index the table columns, the captions in kColumns and the texts array in fill(), so a
// new or moved column has to change in all three. ColumnCount must stay last, as it gives the
// number of columns.
enum Column { Track, Artist, Title, SubTitle, Remix, Year, Genre, Copyright, BPM, ColumnCount };

const char* const kColumns[] = {"Track", "Artist", "Title",     "Sub-Title", "Remix",
                                "Year",  "Genre",  "Copyright", "BPM"};

} // namespace

TfrmCDDBWizard::TfrmCDDBWizard(MainServices& services, TRegObject& settings,
                               TagWriteOptions write, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings), m_write(std::move(write))
{
    setWindowTitle("Orvane - CDDB Wizard");
    // The dialogs are reached through these function members, which are called at the moment of
    // use, so a caller can replace them at any time after construction.
    showError = [this](const QString& m) { QMessageBox::critical(this, "Orvane", m); };
    editTrack = [](TfrmCDDBEdit& editor) { return editor.exec() == QDialog::Accepted; };
    chooseMatch = [this](const std::vector<DiscInfo>& discs) {
        QStringList items;
        for (const DiscInfo& d : discs)
            items << DiscSummary(d);
        bool ok = false;
        const QString chosen =
            QInputDialog::getItem(this, "Orvane - CDDB Wizard",
                                  "Several discs match. Choose the one to use:", items, 0, false,
                                  &ok);
        // The input box returns the chosen text, not its index, so the text is looked up again in
        // items, which has the same order as discs. A cancelled box gives -1, which Next() takes
        // as no choice.
        return ok ? int(items.indexOf(chosen)) : -1;
    };

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel("CDDB Wizard");
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    heading->setFont(bold);
    layout->addWidget(heading);
    // The pages are switched by number: the first one added is index 0 (step 1) and the second
    // index 1 (step 2).
    m_pages = new QStackedWidget;
    layout->addWidget(m_pages, 1);

    auto* one = new QWidget;
    auto* oneLayout = new QVBoxLayout(one);
    oneLayout->addWidget(
        new QLabel("Please choose how the TOC (Table Of Contents) will be read below:"));
    auto* toc = new QGroupBox("TOC Reading");
    auto* tocLayout = new QVBoxLayout(toc);
    tocLayout->addWidget(new QLabel("Read Table Of Contents from:"));
    m_fromFiles = new QRadioButton("The MP3 files");
    m_fromCd = new QRadioButton("An Audio-CD");
    m_fromFiles->setChecked(true);
    tocLayout->addWidget(m_fromFiles);
    tocLayout->addWidget(m_fromCd);
    oneLayout->addWidget(toc);
    auto* serviceRow = new QHBoxLayout;
    auto* serviceLabel = new QLabel("Look the disc up in:");
    m_service = new QComboBox;
    // The order matters: Prepare() and Next() treat index 1 as the CDDB service and index 0 as
    // MusicBrainz.
    m_service->addItems({"MusicBrainz", "CDDB (gnudb)"});
    serviceLabel->setBuddy(m_service);
    serviceRow->addWidget(serviceLabel);
    serviceRow->addWidget(m_service);
    serviceRow->addStretch();
    oneLayout->addLayout(serviceRow);
    auto* transforms = new QHBoxLayout;
    m_capitalizer = new QCheckBox("&Capitalizer");
    m_wordReplacer = new QCheckBox("&Word Replacer");
    m_capitalizer->setChecked(true);
    m_wordReplacer->setChecked(true);
    auto* capSettings = new QPushButton("...");
    auto* wordSettings = new QPushButton("...");
    capSettings->setToolTip("Capitalizer settings");
    wordSettings->setToolTip("Word replacer settings");
    connect(capSettings, &QPushButton::clicked, this,
            [this] { m_services.ShowTextTransformSettings(1); });
    connect(wordSettings, &QPushButton::clicked, this,
            [this] { m_services.ShowTextTransformSettings(0); });
    transforms->addWidget(m_capitalizer);
    transforms->addWidget(capSettings);
    transforms->addWidget(m_wordReplacer);
    transforms->addWidget(wordSettings);
    transforms->addStretch();
    oneLayout->addLayout(transforms);
    for (const char* text :
         {"If you choose to read the TOC from an Audio-CD, please insert the CD in your primary "
          "CD-ROM volume and press the Next button.",
          "If the TOC will be read from the MP3 files just press Next. Please note that the CDDB "
          "server may not always find the entry by reading from the MP3 files. If the CDDB "
          "reading fails, please try with the Audio-CD choice."}) {
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        oneLayout->addWidget(label);
    }
    oneLayout->addStretch();
    m_pages->addWidget(one);

    auto* two = new QGroupBox("CD Information");
    auto* twoLayout = new QVBoxLayout(two);
    m_tracks = new QTableWidget(0, ColumnCount);
    QStringList headers;
    for (const char* c : kColumns)
        headers << c;
    m_tracks->setHorizontalHeaderLabels(headers);
    m_tracks->verticalHeader()->hide();
    m_tracks->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tracks->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tracks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    twoLayout->addWidget(m_tracks, 1);
    auto* albumRow = new QHBoxLayout;
    m_editTrack = new QPushButton("&Edit Track");
    m_editTrack->setEnabled(false);
    auto* albumLabel = new QLabel("Album:");
    m_album = new QComboBox;
    m_album->setEditable(true);
    m_album->setMinimumWidth(300);
    albumLabel->setBuddy(m_album);
    albumRow->addWidget(m_editTrack);
    albumRow->addStretch();
    albumRow->addWidget(albumLabel);
    albumRow->addWidget(m_album, 1);
    twoLayout->addLayout(albumRow);
    // currentRow() is -1 without a current cell, so the button is off until there is a track to
    // edit.
    connect(m_tracks, &QTableWidget::itemSelectionChanged, this,
            [this] { m_editTrack->setEnabled(m_tracks->currentRow() >= 0); });
    connect(m_editTrack, &QPushButton::clicked, this,
            [this] { EditTrack(m_tracks->currentRow()); });
    connect(m_tracks, &QTableWidget::cellDoubleClicked, this, [this](int row) { EditTrack(row); });
    m_pages->addWidget(two);

    auto* bottom = new QHBoxLayout;
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    m_stepLabel = new QLabel("Step 1/2");
    auto* cancel = new QPushButton("Cancel");
    m_previous = new QPushButton("Previous");
    m_next = new QPushButton("Next");
    m_finish = new QPushButton("&Finish");
    m_next->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_previous, &QPushButton::clicked, this, &TfrmCDDBWizard::Previous);
    connect(m_next, &QPushButton::clicked, this, &TfrmCDDBWizard::Next);
    connect(m_finish, &QPushButton::clicked, this, &TfrmCDDBWizard::Finish);
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_stepLabel);
    bottom->addWidget(cancel);
    bottom->addWidget(m_previous);
    bottom->addWidget(m_next);
    bottom->addWidget(m_finish);
    layout->addLayout(bottom);
    m_status = new QLabel;
    layout->addWidget(m_status);
    resize(820, 520);
}

// Puts the wizard at step 1 for a new set of files. Call it before AddFile(), since files added
// earlier are dropped here.
void TfrmCDDBWizard::Prepare()
{
    m_files.clear();
    m_rowIndexes.clear();
    m_services.ReloadTextTransformSettings();
    const LookupSettings lookup = LookupSettings::Read(m_settings);
    m_service->setCurrentIndex(lookup.service == LookupSettings::Service::Cddb ? 1 : 0);
    QStringList albums = m_services.ReadValueHistory("tblAlbums");
    albums.sort(Qt::CaseInsensitive);
    m_album->addItems(albums);
    // Qt makes the first entry current when items are added to an empty combo box, so the text is
    // cleared afterwards; otherwise the first album of the history would look like the user's
    // choice.
    m_album->setEditText(QString());
    m_step = 1;
    m_pages->setCurrentIndex(0);
    m_previous->setEnabled(false);
    m_finish->setEnabled(false);
    m_next->setEnabled(true);
}

// The order of the calls decides the pairing: the first file added gets track 1, the second track
// 2.
void TfrmCDDBWizard::AddFile(const QString& fileName, int rowIndex)
{
    m_files << fileName;
    m_rowIndexes << rowIndex;
    m_status->setText(QString("%1 file(s) loaded").arg(m_files.size()));
}

// Empty text goes back as it came, without calling the transform service. The check box is read at
// each call, so its state while fill() runs decides how the looked-up texts appear.
QString TfrmCDDBWizard::transform(const QString& text) const
{
    return m_capitalizer->isChecked() && !text.isEmpty() ? m_services.ApplyTextTransforms(text)
                                                         : text;
}

// Carries the wizard from step 1 to step 2. Each early return leaves m_step at 1 and the first
// page in place, so the user can change the source or service and press Next again; fill() makes
// the actual move at the end.
void TfrmCDDBWizard::Next()
{
    if (m_step != 1)
        return;
    // Emptied before the lookup, so that tracks of an earlier disc cannot remain after a failed
    // attempt.
    m_tracks->setRowCount(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt stacks override cursors, so the one set above needs exactly one restore. Doing it in a
    // destructor covers each return below as well as the normal end.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restore;

    DiscToc toc;
    const Result read = m_fromCd->isChecked() ? TocFromDrive(toc) : TocFromFiles(m_files, toc);
    if (!read.ok()) {
        showError(read.messages().join("\r\n"));
        return;
    }
    LookupSettings lookup = LookupSettings::Read(m_settings);
    // The combo box overrides the service that was just read from the settings, while the other
    // lookup settings are kept.
    lookup.service = m_service->currentIndex() == 1 ? LookupSettings::Service::Cddb
                                                    : LookupSettings::Service::MusicBrainz;
    // Written before the lookup starts, so the choice is remembered even if the lookup finds
    // nothing.
    m_settings.WriteStringSetting(ORVANE_GROUP_CDDB, "Service",
                                  m_service->currentIndex() == 1 ? "cddb" : "musicbrainz");
    const LookupOutcome outcome = LookupWithFallback(toc, lookup);
    if (!outcome.result.ok()) {
        showError(outcome.result.messages().join("\r\n"));
        return;
    }
    // A lookup can succeed and still bring no disc, which is a separate case from the error above.
    // The message includes the TOC text so the user can see what was searched for.
    if (outcome.discs.empty()) {
        showError("Neither MusicBrainz nor the CDDB server knows this disc (TOC " + toc.Text() +
                  ").");
        return;
    }
    // A single match is taken without asking. With two or more, the returned index is checked
    // against the list because chooseMatch can be replaced: with 3 discs, 0 to 2 go on, while -1
    // or 3 ends quietly at step 1.
    int chosen = 0;
    if (outcome.discs.size() > 1) {
        chosen = chooseMatch(outcome.discs);
        if (chosen < 0 || chosen >= int(outcome.discs.size()))
            return;
    }
    const DiscInfo& disc = outcome.discs[size_t(chosen)];
    // Must come before fill(), because Finish() hands over the files and the table rows as two
    // lists matched by position.
    const Result count = CheckTrackCount(int(m_files.size()), disc);
    if (!count.ok()) {
        showError(count.messages().join("\r\n"));
        return;
    }
    fill(disc);
}

// Loads the disc into the table and is the one place that enters step 2. The text transform runs
// here, so switching the check box later does not alter tracks already shown.
void TfrmCDDBWizard::fill(const DiscInfo& disc)
{
    m_album->setEditText(disc.album);
    const std::vector<AlbumRow> rows =
        RowsFromDisc(disc, [this](const QString& t) { return transform(t); });
    m_tracks->setRowCount(int(rows.size()));
    for (int n = 0; n < int(rows.size()); ++n) {
        const AlbumRow& r = rows[size_t(n)];
        // The texts stand in Column order. The track number is padded to two digits: row 0 shows
        // "01" and row 11 shows "12".
        const QString texts[ColumnCount] = {QString("%1").arg(n + 1, 2, 10, QChar('0')),
                                            r.artist, r.title, r.subtitle, r.remix, r.year,
                                            r.genre, r.copyright, r.bpm};
        // Each cell gets an item, even for empty text, because rows() and EditTrack() use item()
        // without testing for null. The table owns the items.
        for (int c = 0; c < ColumnCount; ++c)
            m_tracks->setItem(n, c, new QTableWidgetItem(texts[c]));
    }
    m_tracks->resizeColumnsToContents();
    m_pages->setCurrentIndex(1);
    m_next->setEnabled(false);
    m_previous->setEnabled(true);
    m_finish->setEnabled(true);
    m_step = 2;
    m_stepLabel->setText("Step 2/2");
}

// Returns to the first page without touching the table, but pressing Next again empties it and
// repeats the lookup, so edits made to the tracks are lost.
void TfrmCDDBWizard::Previous()
{
    m_pages->setCurrentIndex(0);
    m_step = 1;
    m_stepLabel->setText("Step 1/2");
    m_next->setEnabled(true);
    m_previous->setEnabled(false);
    m_finish->setEnabled(false);
}

// Reverses fill(): turns each table row back into an AlbumRow. The values are given by position,
// so their order must match the member order of AlbumRow. The track number is left out, since the
// row's place in the list already carries it.
std::vector<AlbumRow> TfrmCDDBWizard::rows() const
{
    std::vector<AlbumRow> out;
    for (int n = 0; n < m_tracks->rowCount(); ++n) {
        auto text = [&](int c) { return m_tracks->item(n, c)->text(); };
        out.push_back({text(Artist), text(Title), text(SubTitle), text(Remix), text(Year),
                       text(Genre), text(Copyright), text(BPM)});
    }
    return out;
}

// Copies the table row into an editor and, if the user takes the values, writes them back into the
// same cells. The files are not touched until Finish().
void TfrmCDDBWizard::EditTrack(int row)
{
    // The button passes currentRow(), which can be -1, and item() would then give a null pointer.
    if (row < 0 || row >= m_tracks->rowCount())
        return;
    const auto text = [&](int c) { return m_tracks->item(row, c)->text(); };
    const AlbumRow current{text(Artist), text(Title),     text(SubTitle), text(Remix),
                           text(Year),   text(Genre),     text(Copyright), text(BPM)};
    TfrmCDDBEdit editor(m_services, current, m_capitalizer->isChecked(), this);
    if (!editTrack(editor))
        return;
    // The editor has its own Capitalizer box. Its state comes back to the wizard just when the
    // edit is taken, so a cancelled edit changes neither the box nor the row.
    m_capitalizer->setChecked(editor.Capitalizer());
    const AlbumRow edited = editor.Row();
    // Each value is named with its column, so this list does not depend on the column order. Track
    // is absent because editing cannot move a track.
    const std::pair<Column, QString> values[] = {
        {Artist, edited.artist}, {Title, edited.title},         {SubTitle, edited.subtitle},
        {Remix, edited.remix},   {Year, edited.year},           {Genre, edited.genre},
        {Copyright, edited.copyright}, {BPM, edited.bpm}};
    for (const auto& [column, value] : values)
        m_tracks->item(row, column)->setText(value);
}

// Writes the table into the files and closes the dialog. It does nothing outside step 2, where the
// table may be empty or out of date.
void TfrmCDDBWizard::Finish()
{
    if (m_step != 2)
        return;
    m_progress->setRange(0, int(m_files.size()));
    // Moves the bar as files are handled. The writing blocks the event loop, so events are
    // processed by hand to repaint the bar; user input is excluded so that a click on Finish or
    // Cancel is not handled in the middle of the writing.
    struct BarProgress : SilentProgress {
        QProgressBar* bar;
        void StepFile(int number, int) override
        {
            bar->setValue(number);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    } progress;
    progress.bar = m_progress;
    // The file list and the rows go in side by side, file 0 with row 0. The callback lets the
    // writer ask for a file to become writable, and the outcomes are kept for Results().
    m_results = WriteAlbumRows(
        m_files, rows(), m_album->currentText(), m_write,
        [this](const QString& file) { return m_services.WaitUntilWritable(file); }, progress);
    // Failures are gathered into one message instead of one box per file. The dialog is accepted
    // even so: if one of three files fails, the caller has to look in Results() to learn which.
    QStringList problems;
    for (const FileResult& r : m_results)
        if (!r.result.ok())
            problems << r.result.text();
    if (!problems.isEmpty())
        showError(problems.join("\r\n"));
    accept();
}
