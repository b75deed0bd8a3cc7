/*
 * Runs a dialog that walks through a list of files, one step per file plus a closing preview step,
 * and writes the resulting tags at the end. The step number m_current drives everything: the
 * navigation slots change it and call showStep, which rebuilds the page from that file's
 * FileState. Before moving on, Next and Previous store the page in that state through
 * saveCurrentFile, so btnFinishClick works from the states and not from the widgets. A row edited
 * in the preview takes a second path through cache files, which Finish commits instead of writing
 * the stored fields. AddFile has to come before Prepare, which sizes the progress bar and shows
 * the first step. While m_filling is set, the option handlers that check it do not show the step
 * again.
 */
#include "wizards/naming/ui/frm_filename_to_tag.h"

#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/main_services.h"
#include "player/player_control.h"
#include "tagging/tag_commit.h"
#include "tagging/tag_writer.h"
#include "tags/mp3/mp3_object.h"
#include "tools/ui/frm_bpm.h"
#include "wizards/naming/filename_templates.h"
#include "wizards/naming/ui/filename_to_tag_fields.h"
#include "wizards/naming/ui/naming_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace filenametotag;

namespace {

using F = SimpleField;

constexpr int kWriteAnimation = 1;

} // namespace

// Builds the widgets and connections but shows no file yet; Prepare does that once the files have
// been added.
TfrmFilenameToTag::TfrmFilenameToTag(MainServices& services, TRegObject& settings, QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings),
      m_dialogs(std::make_unique<NamingDialogs>())
{
    setObjectName("frmFilenameToTag");
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    setWindowTitle("Filename to tag wizard v2.5");
    // An empty optional means the counter was cancelled, which a caller can tell apart from a
    // counter accepted with empty text.
    countBPM = [this]() -> std::optional<QString> {
        TfrmBPM counter(this);
        if (counter.exec() != QDialog::Accepted)
            return std::nullopt;
        return counter.GetBPMText();
    };
    m_heading = new QLabel(this);
    m_heading->setObjectName("lblHeader");
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_heading->setFont(big);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_pages = new QStackedWidget(this);
    // The order matters: showStep selects the pages by index, 0 for the step page and 1 for the
    // preview.
    m_pages->addWidget(makeStepPage());
    m_pages->addWidget(makePreviewPage());

    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    m_first = new QPushButton("&First File", this);
    m_first->setObjectName("btnFirst");
    m_previous = new QPushButton("&Previous", this);
    m_previous->setObjectName("btnPrevious");
    m_next = new QPushButton("&Next", this);
    m_next->setObjectName("btnNext");
    m_all = new QPushButton("&All", this);
    m_all->setObjectName("btnAll");
    m_finish = new QPushButton("&Finish", this);
    m_finish->setObjectName("btnFinish");
    m_next->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_first, &QPushButton::clicked, this, &TfrmFilenameToTag::btnFirstClick);
    connect(m_previous, &QPushButton::clicked, this, &TfrmFilenameToTag::btnPreviousClick);
    connect(m_next, &QPushButton::clicked, this, &TfrmFilenameToTag::btnNextClick);
    connect(m_all, &QPushButton::clicked, this, &TfrmFilenameToTag::btnAllClick);
    connect(m_finish, &QPushButton::clicked, this, &TfrmFilenameToTag::btnFinishClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_first);
    // The stretch keeps First File at the left edge, apart from the other buttons.
    buttons->addStretch();
    for (QPushButton* b : {cancel, m_previous, m_next, m_all, m_finish})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_progress);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(1100, 760);
}

// Defined here and not in the header, because destroying the unique_ptr needs the complete
// NamingDialogs type and the header only forward-declares it.
TfrmFilenameToTag::~TfrmFilenameToTag() = default;

// Takes ownership and destroys the dialogs set before. The pointer must not be null, since the
// prompts call through it without a check.
void TfrmFilenameToTag::SetDialogs(std::unique_ptr<NamingDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

// Appends the file with default state. The position in m_files gives its step (index 0 is step 1)
// and later its preview row, so the order of the calls is the order of the wizard.
void TfrmFilenameToTag::AddFile(const QString& fileName, int row)
{
    FileState state;
    state.file = fileName;
    state.row = row;
    m_files.push_back(state);
}

QWidget* TfrmFilenameToTag::makeStepPage()
{
    auto* page = new QWidget(this);
    m_templates = new QComboBox(page);
    m_templates->setObjectName("cbTemplates");
    m_format = new QLineEdit(page);
    m_format->setObjectName("edtFormat");
    // The limit holds for setText as well as for typing, so a longer format read from a template
    // is cut to 255 characters in the box.
    m_format->setMaxLength(255);
    m_autoSelect = new QCheckBox("Auto-Select Template", page);
    m_autoSelect->setObjectName("chkAutoSelect");
    m_selectNow = new QPushButton("Select", page);
    m_selectNow->setObjectName("btnAutoSelectNow");
    m_selectNow->setToolTip("Selects the template that fits the file name");
    auto* save = new QToolButton(page);
    save->setText("Save");
    save->setObjectName("btnSaveTemplate");
    save->setToolTip("Saves the Template");
    auto* remove = new QToolButton(page);
    remove->setText("Delete");
    remove->setObjectName("btnDeleteTemplate");
    remove->setToolTip("Delete the selected Template");
    auto* rename = new QToolButton(page);
    rename->setText("Rename");
    rename->setObjectName("btnRenameTemplate");
    rename->setToolTip("Rename the selected Template");
    auto* copy = new QPushButton("Copy", page);
    copy->setObjectName("btnCopy");
    copy->setToolTip("Copies the current template to all files preceeding the current one");
    // activated and textEdited are emitted for user actions only. The setCurrentIndex and setText
    // calls elsewhere in this class therefore do not come back into these slots; with
    // currentIndexChanged or textChanged, showStep would call itself through them.
    connect(m_templates, &QComboBox::activated, this, &TfrmFilenameToTag::templateChosen);
    connect(m_format, &QLineEdit::textEdited, this, &TfrmFilenameToTag::formatEdited);
    // The template list and the format box are locked while the choice is automatic. The m_filling
    // check lets Prepare set the box without starting a match before a step is shown, and the
    // m_current check skips the preview, which has no current file.
    connect(m_autoSelect, &QCheckBox::toggled, this, [this](bool on) {
        m_templates->setEnabled(!on);
        m_format->setEnabled(!on);
        if (on && !m_filling && m_current <= int(m_files.size())) {
            autoSelect();
            showStep();
        }
    });
    connect(m_selectNow, &QPushButton::clicked, this, [this] {
        autoSelect();
        showStep();
    });
    connect(save, &QToolButton::clicked, this, &TfrmFilenameToTag::saveTemplate);
    connect(remove, &QToolButton::clicked, this, &TfrmFilenameToTag::deleteTemplate);
    connect(rename, &QToolButton::clicked, this, &TfrmFilenameToTag::renameTemplate);
    connect(copy, &QPushButton::clicked, this, [this] {
        for (std::size_t i = std::size_t(m_current - 1); i < m_files.size(); ++i)
            m_files[i].format = m_format->text();
    });

    m_nameText = new QLineEdit(page);
    m_nameText->setObjectName("edtFilename");
    m_nameText->setReadOnly(true);
    auto* play = new QToolButton(page);
    play->setObjectName("btnPlay");
    play->setText("Play");
    play->setToolTip("Plays the current file");
    connect(play, &QToolButton::clicked, this, [this] {
        // On the preview step m_current is one past the last file, so there is nothing to play.
        if (m_current < 1 || m_current > int(m_files.size()))
            return;
        if (PlayerControl* player = m_services.Player())
            player->PlayFile(m_files[std::size_t(m_current - 1)].file);
    });
    m_result = new QLabel(page);
    m_result->setObjectName("lblResult");
    m_message = new QLabel(page);
    m_message->setObjectName("lblMessage");
    m_fullPath = new QCheckBox("Use the FULL path as filename", page);
    m_fullPath->setObjectName("chkFullPath");
    m_capitalizer = new QCheckBox("Capitalizer", page);
    m_capitalizer->setObjectName("chkCapitalizer");
    auto* wordReplacer = new QToolButton(page);
    wordReplacer->setObjectName("btnWordReplacer");
    wordReplacer->setText("...");
    wordReplacer->setToolTip("Word replacer settings");
    connect(wordReplacer, &QToolButton::clicked, this, [this] {
        m_services.ShowTextTransformSettings(0);
        m_services.ReloadTextTransformSettings();
        // The step is shown again with the new rules; what the user typed stays.
        if (m_current <= int(m_files.size())) {
            keepCurrentValues();
            showStep();
        }
    });
    m_charReplacer = new QCheckBox("Character Replacer", page);
    m_charReplacer->setObjectName("chkCharReplacer");
    m_charReplacer->setToolTip("Reads underscores in the file name as spaces");
    // Typed values are stored before the step is rebuilt, because showStep clears the fields and
    // would lose them otherwise.
    connect(m_charReplacer, &QCheckBox::toggled, this, [this] {
        if (!m_filling && m_current <= int(m_files.size())) {
            keepCurrentValues();
            showStep();
        }
    });
    m_saveV1 = new QCheckBox("Save ID3 v1.1", page);
    m_saveV1->setObjectName("chkSaveID31");
    m_saveV2 = new QCheckBox("Save ID3 v2.4.0", page);
    m_saveV2->setObjectName("chkSaveID32");
    // Changes the text the format is matched against, so the step is shown again. showStep enables
    // this box on the first step only, which keeps one setting for the whole run.
    connect(m_fullPath, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            showStep();
    });
    // Not held back by m_filling: a change made by Prepare reaches updateEnabled too.
    for (QCheckBox* box : {m_saveV1, m_saveV2})
        connect(box, &QCheckBox::toggled, this, &TfrmFilenameToTag::updateEnabled);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Template:", page), 0, 0);
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_templates, 1);
    // The list type is spelled out because the buttons have different classes and the compiler
    // could not deduce a common element type.
    for (QWidget* w : std::initializer_list<QWidget*>{save, remove, rename, m_selectNow})
        templateRow->addWidget(w);
    top->addLayout(templateRow, 0, 1);
    top->addWidget(new QLabel("Template Format:", page), 1, 0);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_format, 1);
    formatRow->addWidget(copy);
    formatRow->addWidget(m_autoSelect);
    top->addLayout(formatRow, 1, 1);
    top->addWidget(new QLabel("Filename:", page), 2, 0);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameText, 1);
    nameRow->addWidget(play);
    top->addLayout(nameRow, 2, 1);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(m_result);
    resultRow->addWidget(m_message, 1);
    top->addLayout(resultRow, 3, 1);
    auto* options = new QHBoxLayout;
    options->addWidget(m_fullPath);
    options->addWidget(m_capitalizer);
    options->addWidget(wordReplacer);
    for (QCheckBox* box : {m_charReplacer, m_saveV1, m_saveV2})
        options->addWidget(box);
    options->addStretch();
    top->addLayout(options, 4, 1);

    QGroupBox* fieldsBox = makeFieldsBox(page);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(fieldsBox, 1);
    return page;
}

// Column 0 is the file name and the others follow kFieldSpecs. fillPreview and editPreviewRow walk
// the same table, so reordering it moves headers and values together.
QWidget* TfrmFilenameToTag::makePreviewPage()
{
    auto* page = new QWidget(this);
    m_preview = new QTreeWidget(page);
    m_preview->setObjectName("lvResultPreview");
    QStringList headers = {"File"};
    for (const FieldSpec& spec : kFieldSpecs)
        headers.append(QString::fromUtf8(spec.caption));
    m_preview->setHeaderLabels(headers);
    m_preview->setRootIsDecorated(false);
    m_edit = new QPushButton("&Edit", page);
    m_edit->setObjectName("btnEdit");
    m_edit->setEnabled(false);
    connect(m_preview, &QTreeWidget::currentItemChanged, this,
            [this] { m_edit->setEnabled(m_preview->currentItem() != nullptr); });
    // Double click and button share one slot, which takes the current row of the list and not an
    // argument of the signal.
    connect(m_preview, &QTreeWidget::itemDoubleClicked, this, &TfrmFilenameToTag::editPreviewRow);
    connect(m_edit, &QPushButton::clicked, this, &TfrmFilenameToTag::editPreviewRow);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Result Preview:", page));
    layout->addWidget(m_preview, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_edit);
    layout->addLayout(row);
    return page;
}

// Call it after the files are added: the progress range and the first step depend on m_files. With
// no files, step 1 is already past the end and the preview appears at once.
void TfrmFilenameToTag::Prepare()
{
    m_services.ReloadTextTransformSettings();
    readTemplates();
    for (auto& [field, widget] : m_fields)
        if (auto* combo = qobject_cast<TLabelledComboBox*>(widget)) {
            // A combo box without a history table yields an empty string here and keeps its items
            // as they are.
            const QString table = combo->property("historyTable").toString();
            if (!table.isEmpty())
                combo->SetItems(m_services.ReadValueHistory(table));
        }
    // Setting the boxes below emits toggled, and the handlers would call showStep in the middle of
    // the setup, with only some of the options loaded.
    m_filling = true;
    m_autoSelect->setChecked(m_settings.GetFilenameToTagAutoSelectTemplate());
    // Set directly as well, because setChecked emits nothing when the box already has that state,
    // and the handler would then not run.
    m_templates->setEnabled(!m_autoSelect->isChecked());
    m_format->setEnabled(!m_autoSelect->isChecked());
    m_capitalizer->setChecked(m_settings.GetFilenameToTagCaseConvert());
    m_saveV1->setChecked(m_settings.GetFilenameToTagSaveID31());
    m_saveV2->setChecked(m_settings.GetFilenameToTagSaveID32());
    m_fullPath->setChecked(m_settings.GetFilenameToTagUseFullPath());
    m_filling = false;
    m_current = 1;
    // One more than the number of files, because the preview counts as a step: 3 files give the
    // range 1 to 4.
    m_progress->setRange(1, int(m_files.size()) + 1);
    showStep();
}

// Refills the list and keeps the selection by name, as indexes shift when templates come or go.
// The blank last entry stands for a format that belongs to no template; it is selected when the
// earlier name is gone. With 3 templates it has index 3.
void TfrmFilenameToTag::readTemplates()
{
    const QString chosen = m_templates->currentText();
    m_templates->clear();
    m_templates->addItems(ListFilenameTemplates(FilenameTemplateFolder()));
    m_templates->addItem(QString());
    const int at = m_templates->findText(chosen);
    m_templates->setCurrentIndex(at >= 0 ? at : m_templates->count() - 1);
}

QString TfrmFilenameToTag::transformed(const QString& text) const
{
    return m_capitalizer->isChecked() ? m_services.ApplyTextTransforms(text) : text;
}

// Underscores are replaced before the transforms, so with both boxes checked the word rules get
// "my song" and not "my_song".
QString TfrmFilenameToTag::fromName(const QString& text) const
{
    QString value = text;
    if (m_charReplacer->isChecked())
        value.replace('_', ' ');
    return transformed(value);
}

// Tries the stored templates on the current file's name. One match is taken at once, several are
// put to the user, and with none, or an empty answer, the format box keeps its text. The result
// goes to the box only; the file's state is not changed here.
void TfrmFilenameToTag::autoSelect()
{
    if (m_current < 1 || m_current > int(m_files.size()))
        return;
    const QString folder = FilenameTemplateFolder();
    const QString name =
        NameText(m_files[std::size_t(m_current - 1)].file, m_fullPath->isChecked());
    QStringList matching;
    for (const QString& t : ListFilenameTemplates(folder)) {
        QString format;
        FilenameFields fields;
        // A template that cannot be read is passed over silently, like one that does not match.
        if (ReadFilenameTemplate(folder, t, format) && MatchTemplate(name, format, fields))
            matching.append(t);
    }
    QString chosen;
    if (matching.size() == 1)
        chosen = matching.first();
    else if (matching.size() > 1)
        chosen = m_dialogs->ChooseOne(this, "Select Template",
                                      "There was more than one matching template. Please choose "
                                      "which template to use from the listbox on the right.",
                                      matching);
    QString format;
    if (!chosen.isEmpty() && ReadFilenameTemplate(folder, chosen, format)) {
        m_format->setText(format);
        m_templates->setCurrentIndex(m_templates->findText(chosen));
    }
}

// Rebuilds the page for m_current from stored data. Whatever was typed since the last
// keepCurrentValues is not carried over, so callers that want to keep it must store it first.
void TfrmFilenameToTag::showStep()
{
    const int count = int(m_files.size());
    m_heading->setText(
        QString("Filename to tag wizard - Step %1/%2").arg(m_current).arg(count + 1));
    m_progress->setValue(m_current);
    // Past the last file comes the preview. It is refilled on every arrival, since the states may
    // have changed in between, and Finish is enabled only here.
    if (m_current > count) {
        fillPreview();
        m_pages->setCurrentIndex(1);
        m_next->setEnabled(false);
        m_all->setEnabled(false);
        m_finish->setEnabled(true);
        // With no files there is no step to go back to.
        m_previous->setEnabled(count > 0);
        return;
    }
    m_pages->setCurrentIndex(0);
    m_finish->setEnabled(false);
    FileState& state = m_files[std::size_t(m_current - 1)];
    m_filling = true;
    // The file's own format wins, then the automatic choice. With neither, the box keeps the
    // format of the step shown before, so one typed format serves a run of similar names.
    if (!state.format.isEmpty())
        m_format->setText(state.format);
    else if (m_autoSelect->isChecked())
        autoSelect();
    m_nameText->setText(NameText(state.file, m_fullPath->isChecked()));
    m_previous->setEnabled(m_current > 1);
    m_fullPath->setEnabled(m_current == 1);
    // The marks belong to a single showing, and the fields are emptied so that nothing of the
    // previous file stays where this one has no value.
    m_touched.clear();
    for (auto& [field, widget] : m_fields)
        widget->Clear();
    // The file's own tags are what a change is measured against; values kept from an earlier
    // visit, or prepared in cache files by an earlier run, are shown over them and so count as
    // changes.
    loadOwnTags(state);
    if (state.visited)
        restoreVisit(state);
    else
        loadEarlierCaches(state);
    // Runs after the tags and kept values are loaded, because the match works on top of them.
    matchCurrent();
    // Taken after the last fill, so it holds the texts the step itself put in and not those typed
    // later.
    for (auto& [field, widget] : m_fields)
        m_lastText[field] = widget->Text();
    m_filling = false;
    updateEnabled();
}

// Selects the template whose format equals the typed one, or the blank entry, then stores the
// format in the file's state. It has to be stored before showStep, which reads the state and would
// put the old format back.
void TfrmFilenameToTag::formatEdited()
{
    const QString name = FindTemplateByFormat(FilenameTemplateFolder(), m_format->text());
    m_templates->setCurrentIndex(name.isEmpty() ? m_templates->count() - 1
                                                : m_templates->findText(name));
    const QString format = m_format->text();
    if (m_current <= int(m_files.size()))
        m_files[std::size_t(m_current - 1)].format = format;
    showStep();
}

// The blank entry gives an empty format. If the template cannot be read, the format box and the
// file's state stay as they were.
void TfrmFilenameToTag::templateChosen(int index)
{
    const QString name = m_templates->itemText(index);
    QString format;
    if (name.isEmpty()) {
        m_format->clear();
    } else if (Result read = ReadFilenameTemplate(FilenameTemplateFolder(), name, format); !read) {
        m_dialogs->ShowError(this, read.text());
        return;
    }
    m_format->setText(format);
    if (m_current <= int(m_files.size())) {
        FileState& state = m_files[std::size_t(m_current - 1)];
        state.format = format;
        if (name.isEmpty())
            state.visited = false; // the fields come from the file's own tags again
    }
    showStep();
}

// Moves the page into the file's state and the histories; no tags are written yet.
void TfrmFilenameToTag::saveCurrentFile()
{
    if (m_current < 1 || m_current > int(m_files.size()))
        return;
    keepCurrentValues();
    addToHistories();
    FileState& state = m_files[std::size_t(m_current - 1)];
    // The flag must drop together with the files: btnFinishClick commits the cache files of a
    // state marked as cached and would ignore the fields just stored.
    if (state.cached) {
        // A new save replaces what the simple tag editor prepared.
        removeCaches(state);
        state.cached = false;
    }
}

void TfrmFilenameToTag::btnNextClick()
{
    if (m_current > int(m_files.size()))
        return;
    // Has to run before the step number changes, since it stores into the file m_current points
    // to.
    saveCurrentFile();
    ++m_current;
    showStep();
}

void TfrmFilenameToTag::btnPreviousClick()
{
    if (m_current <= 1)
        return;
    // Coming back from the preview there is no page to store.
    if (m_current <= int(m_files.size()))
        saveCurrentFile();
    --m_current;
    showStep();
}

void TfrmFilenameToTag::btnFirstClick()
{
    m_current = 1;
    showStep();
}

// Steps forward until the preview or until a name does not fit its format, where it stops for the
// user to correct it. From step 1 of 3 files the loop shows steps 2 and 3, and the last call moves
// on to step 4, the preview.
void TfrmFilenameToTag::btnAllClick()
{
    const QString format = m_format->text();
    // Files that already have a format keep it; the others get the one in the box.
    for (std::size_t i = std::size_t(m_current - 1); i < m_files.size(); ++i)
        if (m_files[i].format.isEmpty())
            m_files[i].format = format;
    while (m_current < int(m_files.size())) {
        btnNextClick();
        // showStep has matched already but drops the outcome, so the match is repeated to learn
        // whether it succeeded.
        if (!matchCurrent()) {
            m_result->setStyleSheet("color: red");
            m_all->setEnabled(false);
            m_next->setEnabled(false);
            return;
        }
    }
    btnNextClick();
}

// Preparing, committing and removing all take the path from here, so they agree on where a file's
// cache lies.
QString TfrmFilenameToTag::cacheFile(const QString& file, const char* extension) const
{
    return TagCacheFileName(GetTagCacheFolder(m_settings), file, extension);
}

// Either file may be missing, as when only one tag version was prepared. QFile::remove then just
// returns false, which is ignored.
void TfrmFilenameToTag::removeCaches(const FileState& state) const
{
    QFile::remove(cacheFile(state.file, ".ID32"));
    QFile::remove(cacheFile(state.file, ".ID31"));
}

// Adds one row per file in the order of m_files; editPreviewRow relies on this when it uses the
// row number as an index.
void TfrmFilenameToTag::fillPreview()
{
    m_preview->clear();
    for (const FileState& state : m_files) {
        // Without a slash lastIndexOf gives -1, so mid starts at 0 and keeps the whole name. For
        // "/music/a.mp3" the last slash is at 6 and mid(7) gives "a.mp3".
        QStringList columns = {state.file.mid(state.file.lastIndexOf('/') + 1)};
        const auto marker = [&state](int m) { return state.fields.values[std::size_t(m)]; };
        // Number "3" with a total of 12 shows as "3/12"; without a total, or with 0, it stays "3".
        const auto position = [&](int m, std::optional<int> total) {
            const QString n = marker(m);
            return total && *total > 0 ? QString("%1/%2").arg(n).arg(*total) : n;
        };
        for (const FieldSpec& spec : kFieldSpecs) {
            // The fields whose marker is -1 need a case of their own. In the default branch -1
            // would become a huge index into the marker values, so a new field without a marker
            // needs a case here too.
            switch (spec.field) {
            case F::Track:
                columns.append(position(kTrack, state.extras.totalTracks));
                break;
            case F::Disc:
                columns.append(position(kDisc, state.extras.totalDiscs));
                break;
            case F::Genre:
                columns.append(state.extras.genre.value_or(QString()));
                break;
            case F::DefinedGenre:
                columns.append(state.extras.definedGenre.value_or(QString()));
                break;
            case F::Media:
                columns.append(state.extras.media.value_or(QString()));
                break;
            case F::RecordingDate:
                columns.append(state.extras.recordingDate.value_or(QString()));
                break;
            case F::ReleaseDate:
                columns.append(state.extras.releaseDate.value_or(QString()));
                break;
            default:
                columns.append(marker(spec.marker));
                break;
            }
        }
        auto* item = new QTreeWidgetItem(columns);
        if (state.cached)
            item->setToolTip(0, "Corrected in the simple tag editor");
        m_preview->addTopLevelItem(item);
    }
    m_preview->resizeColumnToContents(0);
    m_edit->setEnabled(m_preview->currentItem() != nullptr);
}

// Prepares cache files with the tags the file would get, lets the editor change them, and marks
// the state as cached only if it did. The audio file gets its tags later, in btnFinishClick.
void TfrmFilenameToTag::editPreviewRow()
{
    const int row = m_preview->indexOfTopLevelItem(m_preview->currentItem());
    if (row < 0)
        return;
    FileState& state = m_files[std::size_t(row)];
    const TagEdits edits =
        FilenameTagPlan::EditsFor(state.fields, int(m_files.size()), state.extras);
    // An empty path stands for a tag version that is not to be saved for this file.
    const QString v2 = state.saveV2 ? cacheFile(state.file, ".ID32") : QString();
    const QString v1 = state.saveV1 ? cacheFile(state.file, ".ID31") : QString();
    // A row corrected before keeps its cache files; preparing them again would overwrite the
    // earlier corrections.
    if (!state.cached) {
        if (Result prepared =
                PrepareCachedTags(state.file, edits, ReadMP3Options(m_settings), v2, v1);
            !prepared) {
            m_dialogs->ShowError(this, prepared.text());
            return;
        }
    }
    // Without an editor set this counts as unchanged; calling an empty std::function would throw.
    const bool changed = editCachedTags && editCachedTags(state.file);
    if (changed) {
        state.cached = true;
        // The row shows what the editor left in the cache files.
        TMP3Object cached(ReadMP3Options(m_settings));
        // With ID3v2 switched off the path is empty and does not exist, so the row keeps its
        // texts.
        if (QFile::exists(v2) && cached.LoadFromFile(LocalPath(v2), false)) {
            QTreeWidgetItem* item = m_preview->topLevelItem(row);
            // Column 0 holds the file name and stays.
            int column = 1;
            for (const FieldSpec& spec : kFieldSpecs)
                item->setText(column++, ownValue(cached, spec.field));
            item->setToolTip(0, "Corrected in the simple tag editor");
        }
    } else if (!state.cached) {
        // Files prepared just now for an edit that changed nothing are dropped, and Finish writes
        // the stored fields. If the row was corrected earlier, its files stay.
        removeCaches(state);
    }
}

// Handles the files in order until the end or until the user stops; files after the stop get no
// result. Settings are stored and the dialog closes as accepted even when some files failed.
void TfrmFilenameToTag::btnFinishClick()
{
    const auto writable = [this](const QString& file) {
        return m_services.WaitUntilWritable(file);
    };
    const TagCommitOptions commitOptions = ReadTagCommitOptions(m_settings);
    const int total = int(m_files.size());
    {
        // The inner block ends the life of the progress window before the error dialog opens.
        BatchProgressWindow progress(m_services, nullptr, "Writing tags...", kWriteAnimation,
                                     total);
        for (int i = 0; i < total && !progress.StopRequested(); ++i) {
            const FileState& state = m_files[std::size_t(i)];
            progress.StepFile(i + 1, total);
            // Checked first, because the corrected cache files take the place of the stored
            // fields.
            if (state.cached) {
                const TagCommitResult commit =
                    CommitCachedTags(state.file, cacheFile(state.file, ".ID32"),
                                     cacheFile(state.file, ".ID31"), commitOptions, writable);
                FileResult r{state.file, {}};
                // The messages of a commit that went through are kept as notes; only those of a
                // failed one make the result a failure and show up in the list of problems.
                for (const QString& m : commit.messages)
                    commit.ok ? r.result.note(m) : r.result.fail(m);
                m_results.push_back(r);
                continue;
            }
            const TagEdits edits = FilenameTagPlan::EditsFor(state.fields, total, state.extras);
            // A file whose step was not stored, or with nothing to change, is left untouched but
            // still gets an empty result.
            if (!state.visited || edits.empty()) {
                m_results.push_back({state.file, {}});
                continue;
            }
            // Each file gets the tags chosen while it was shown.
            TagWriteOptions options;
            options.mp3 = ReadMP3Options(m_settings);
            options.commit = commitOptions;
            options.writeID3v1 = state.saveV1;
            options.writeID3v2 = state.saveV2;
            m_results.push_back(TagWriter(options, writable).Write(state.file, edits));
            // Cache files an earlier run left are what was just written, or older: they must
            // not be committed over it later.
            if (state.earlierCaches && m_results.back().result.ok())
                removeCaches(state);
        }
    }
    // Failures are gathered into one dialog at the end, so the batch does not halt at the first of
    // them.
    QStringList problems;
    for (const FileResult& r : m_results)
        if (!r.result.ok())
            problems += r.result.messages();
    if (!problems.isEmpty())
        m_dialogs->ShowError(this, problems.join("\r\n\r\n"));
    m_settings.SetFilenameToTagAutoSelectTemplate(m_autoSelect->isChecked());
    m_settings.SetFilenameToTagCaseConvert(m_capitalizer->isChecked());
    m_settings.SetFilenameToTagSaveID31(m_saveV1->isChecked());
    m_settings.SetFilenameToTagSaveID32(m_saveV2->isChecked());
    m_settings.SetFilenameToTagUseFullPath(m_fullPath->isChecked());
    accept();
}

// This event also arrives on restoring, hence the isMinimized check. A wizard without a parent has
// no other window to take along.
void TfrmFilenameToTag::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && parentWidget())
        parentWidget()->window()->showMinimized();
}

// accept and reject both end here, so Cancel and Escape are covered in one place. Files known only
// as left by an earlier run are kept, since their states are not marked as cached.
void TfrmFilenameToTag::done(int result)
{
    // Tags prepared for the simple tag editor and never written are not left behind for another
    // window to commit.
    if (result != QDialog::Accepted)
        for (const FileState& state : m_files)
            if (state.cached)
                removeCaches(state);
    QDialog::done(result);
}

void TfrmFilenameToTag::saveTemplate()
{
    QString name = m_templates->currentText();
    if (!m_dialogs->GetText(this, "Save Template", "Template Name:", name) || name.isEmpty())
        return;
    if (Result r = SaveFilenameTemplate(FilenameTemplateFolder(), name, m_format->text()); !r) {
        m_dialogs->ShowError(this, r.text());
        return;
    }
    // readTemplates selects the earlier name again, so the new one has to be chosen explicitly
    // afterwards.
    readTemplates();
    m_templates->setCurrentIndex(m_templates->findText(name));
}

void TfrmFilenameToTag::deleteTemplate()
{
    const QString name = m_templates->currentText();
    // The blank entry is no stored template and cannot be deleted.
    if (name.isEmpty() ||
        !m_dialogs->AskYesNo(
            this, QString("Are you sure you want to delete the template \"%1\"?").arg(name)))
        return;
    if (Result r = DeleteFilenameTemplate(FilenameTemplateFolder(), name); !r)
        m_dialogs->ShowError(this, r.text());
    // After a deletion the name is no longer found and the blank entry is selected; after a
    // failure the template is still listed and stays selected. The format box keeps its text in
    // both cases.
    readTemplates();
}

void TfrmFilenameToTag::renameTemplate()
{
    const QString name = m_templates->currentText();
    // Offered as the starting text; returning it unchanged counts as nothing to do.
    QString newName = name;
    if (name.isEmpty() ||
        !m_dialogs->GetText(this, "Rename Template", "New Template Name:", newName) ||
        newName.isEmpty() || newName == name)
        return;
    if (Result r = RenameFilenameTemplate(FilenameTemplateFolder(), name, newName); !r) {
        m_dialogs->ShowError(this, r.text());
        return;
    }
    readTemplates();
    m_templates->setCurrentIndex(m_templates->findText(newName));
}
