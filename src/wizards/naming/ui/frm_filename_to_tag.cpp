#include "wizards/naming/ui/frm_filename_to_tag.h"

#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/main_services.h"
#include "tagging/tag_commit.h"
#include "tagging/tag_writer.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"
#include "wizards/naming/filename_tag_plan.h"
#include "wizards/naming/filename_templates.h"
#include "wizards/naming/ui/naming_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kWriteAnimation = 1;

// The markers the step page shows, in the order of the form.
const int kShown[] = {kArtist,   kTitle,     kSubtitle,  kRemix,         kComment,  kAlbum,
                      kRecordingYear, kReleaseYear, kTitleSort, kTrack, kDisc,   kBPM,
                      kEncodedBy, kSoftware, kCopyright, kPublisher,   kProduced};

bool inBothTags(int marker)
{
    return marker == kArtist || marker == kTitle || marker == kComment || marker == kAlbum ||
           marker == kRecordingYear || marker == kTrack;
}

QString number(int n)
{
    return n > 0 ? QString::number(n) : QString();
}

// The file's own value of a marker's field.
QString ownValue(const TMP3Object& m, int marker)
{
    const auto q = [](const std::string& s) { return QString::fromStdString(s).trimmed(); };
    switch (marker) {
    case kArtist:
        return q(m.GetArtist());
    case kTitle:
        return q(m.GetTitle());
    case kSubtitle:
        return q(m.GetFrameText("TIT3"));
    case kRemix:
        return q(m.GetFrameText("TPE4"));
    case kComment:
        return q(m.GetComment());
    case kAlbum:
        return q(m.GetAlbum());
    case kReleaseYear:
        return q(m.GetReleaseYear());
    case kRecordingYear:
        return q(m.GetYear());
    case kTitleSort:
        return q(m.GetFrameText("TSOT"));
    case kTrack:
        return number(m.TrackNo());
    case kDisc:
        return number(m.DiscNo());
    case kBPM:
        return q(m.GetBPM());
    case kEncodedBy:
        return q(m.GetFrameText("TENC"));
    case kSoftware:
        return q(m.GetFrameText("TSSE"));
    case kCopyright:
        return q(m.GetFrameText("TCOP"));
    case kPublisher:
        return q(m.GetFrameText("TPUB"));
    case kProduced:
        return q(m.GetFrameText("TPRO"));
    default:
        return {};
    }
}

} // namespace

TfrmFilenameToTag::TfrmFilenameToTag(MainServices& services, TRegObject& settings,
                                     QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings),
      m_dialogs(std::make_unique<NamingDialogs>())
{
    setObjectName("frmFilenameToTag");
    setWindowTitle("Filename to tag wizard v2.5");
    m_heading = new QLabel(this);
    m_heading->setObjectName("lblHeader");
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_heading->setFont(big);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_pages = new QStackedWidget(this);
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
    buttons->addStretch();
    for (QPushButton* b : {cancel, m_previous, m_next, m_all, m_finish})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_progress);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    resize(900, 640);
}

TfrmFilenameToTag::~TfrmFilenameToTag() = default;

void TfrmFilenameToTag::SetDialogs(std::unique_ptr<NamingDialogs> dialogs)
{
    m_dialogs = std::move(dialogs);
}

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
    connect(m_templates, &QComboBox::activated, this, &TfrmFilenameToTag::templateChosen);
    connect(m_format, &QLineEdit::textEdited, this, &TfrmFilenameToTag::formatEdited);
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
    m_result = new QLabel(page);
    m_result->setObjectName("lblResult");
    m_message = new QLabel(page);
    m_message->setObjectName("lblMessage");
    m_fullPath = new QCheckBox("Use the FULL path as filename", page);
    m_fullPath->setObjectName("chkFullPath");
    m_capitalizer = new QCheckBox("Capitalizer", page);
    m_capitalizer->setObjectName("chkCapitalizer");
    m_saveV1 = new QCheckBox("Save ID3 v1.1", page);
    m_saveV1->setObjectName("chkSaveID31");
    m_saveV2 = new QCheckBox("Save ID3 v2.4.0", page);
    m_saveV2->setObjectName("chkSaveID32");
    connect(m_fullPath, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            showStep();
    });
    for (QCheckBox* box : {m_saveV1, m_saveV2})
        connect(box, &QCheckBox::toggled, this, &TfrmFilenameToTag::updateEnabled);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel("Template:", page), 0, 0);
    auto* templateRow = new QHBoxLayout;
    templateRow->addWidget(m_templates, 1);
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
    top->addWidget(m_nameText, 2, 1);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(m_result);
    resultRow->addWidget(m_message, 1);
    top->addLayout(resultRow, 3, 1);
    auto* options = new QHBoxLayout;
    for (QCheckBox* box : {m_fullPath, m_capitalizer, m_saveV1, m_saveV2})
        options->addWidget(box);
    options->addStretch();
    top->addLayout(options, 4, 1);

    auto* fieldsBox = new QGroupBox("Fields", page);
    auto* grid = new QGridLayout(fieldsBox);
    int at = 0;
    for (int marker : kShown) {
        const int column = (at % 2) * 5;
        const int row = at / 2;
        ++at;
        auto* lock = new QCheckBox(fieldsBox);
        lock->setObjectName(QString("chkLock%1").arg(marker, 2, 10, QChar('0')));
        lock->setToolTip("Keeps the value from file to file");
        auto* edit = new QLineEdit(fieldsBox);
        edit->setObjectName(QString("edtField%1").arg(marker, 2, 10, QChar('0')));
        const QString code = QString("%%1").arg(marker, 2, 10, QChar('0'));
        auto* add = new QToolButton(fieldsBox);
        add->setText(code);
        add->setToolTip("Copies the field's number into the Template Format box");
        auto* drop = new QToolButton(fieldsBox);
        drop->setText("-");
        drop->setToolTip(QString("Removes the field's number (%1) from the Template Format box").arg(code));
        connect(add, &QToolButton::clicked, this, [this, code] {
            m_format->setText(m_format->text() + code);
            formatEdited();
        });
        connect(drop, &QToolButton::clicked, this, [this, code] {
            QString text = m_format->text();
            const qsizetype i = text.indexOf(code);
            if (i >= 0)
                m_format->setText(text.remove(i, code.size()));
            formatEdited();
        });
        connect(edit, &QLineEdit::textEdited, this, [this, marker] {
            m_touched[std::size_t(marker)] = true;
        });
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            if (m_capitalizer->isChecked() && edit->isModified())
                edit->setText(transformed(edit->text()));
        });
        m_fieldEdits[std::size_t(marker)] = edit;
        m_locks[std::size_t(marker)] = lock;
        grid->addWidget(lock, row, column);
        grid->addWidget(new QLabel(FilenameFieldCaption(marker), fieldsBox), row, column + 1);
        grid->addWidget(edit, row, column + 2);
        grid->addWidget(add, row, column + 3);
        grid->addWidget(drop, row, column + 4);
    }
    m_genreLock = new QCheckBox(fieldsBox);
    m_genreLock->setObjectName("chkLockGenre");
    m_genre = new QComboBox(fieldsBox);
    m_genre->setObjectName("cbGenre");
    m_genre->setEditable(true);
    m_genre->addItem(QString());
    TGenreObject genres;
    QStringList names;
    for (const std::string& name : genres.Names())
        names.append(QString::fromStdString(name));
    names.sort(Qt::CaseInsensitive);
    m_genre->addItems(names);
    m_genre->setToolTip("<Unable to be read from filename>");
    const int genreRow = (at + 1) / 2;
    grid->addWidget(m_genreLock, genreRow, 0);
    grid->addWidget(new QLabel("Genre", fieldsBox), genreRow, 1);
    grid->addWidget(m_genre, genreRow, 2);
    auto* hint = new QLabel("Use %99 in the Template Format to remove unwanted information from "
                            "the filename.",
                            fieldsBox);
    grid->addWidget(hint, genreRow, 5, 1, 5);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(fieldsBox, 1);
    return page;
}

QWidget* TfrmFilenameToTag::makePreviewPage()
{
    auto* page = new QWidget(this);
    m_preview = new QTreeWidget(page);
    m_preview->setObjectName("lvResultPreview");
    QStringList headers = {"File", "Genre"};
    for (int marker : kShown)
        headers.append(FilenameFieldCaption(marker));
    m_preview->setHeaderLabels(headers);
    m_preview->setRootIsDecorated(false);
    m_edit = new QPushButton("&Edit", page);
    m_edit->setObjectName("btnEdit");
    m_edit->setEnabled(false);
    connect(m_preview, &QTreeWidget::currentItemChanged, this,
            [this] { m_edit->setEnabled(m_preview->currentItem() != nullptr); });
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

void TfrmFilenameToTag::Prepare()
{
    m_services.ReloadTextTransformSettings();
    readTemplates();
    m_filling = true;
    m_autoSelect->setChecked(m_settings.GetFilenameToTagAutoSelectTemplate());
    m_templates->setEnabled(!m_autoSelect->isChecked());
    m_format->setEnabled(!m_autoSelect->isChecked());
    m_capitalizer->setChecked(m_settings.GetFilenameToTagCaseConvert());
    m_saveV1->setChecked(m_settings.GetFilenameToTagSaveID31());
    m_saveV2->setChecked(m_settings.GetFilenameToTagSaveID32());
    m_fullPath->setChecked(m_settings.GetFilenameToTagUseFullPath());
    m_filling = false;
    m_current = 1;
    m_progress->setRange(1, int(m_files.size()) + 1);
    showStep();
}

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

void TfrmFilenameToTag::autoSelect()
{
    if (m_current < 1 || m_current > int(m_files.size()))
        return;
    const QString folder = FilenameTemplateFolder();
    const QString name = NameText(m_files[std::size_t(m_current - 1)].file, m_fullPath->isChecked());
    QStringList matching;
    for (const QString& t : ListFilenameTemplates(folder)) {
        QString format;
        FilenameFields fields;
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

void TfrmFilenameToTag::showStep()
{
    const int count = int(m_files.size());
    m_heading->setText(QString("Filename to tag wizard - Step %1/%2").arg(m_current).arg(count + 1));
    m_progress->setValue(m_current);
    if (m_current > count) {
        fillPreview();
        m_pages->setCurrentIndex(1);
        m_next->setEnabled(false);
        m_all->setEnabled(false);
        m_finish->setEnabled(true);
        m_previous->setEnabled(count > 0);
        return;
    }
    m_pages->setCurrentIndex(0);
    m_finish->setEnabled(false);
    FileState& state = m_files[std::size_t(m_current - 1)];
    m_filling = true;
    if (!state.format.isEmpty())
        m_format->setText(state.format);
    else if (m_autoSelect->isChecked())
        autoSelect();
    m_nameText->setText(NameText(state.file, m_fullPath->isChecked()));
    m_previous->setEnabled(m_current > 1);
    m_fullPath->setEnabled(m_current == 1);
    // Unlocked fields show the file's own tags (through the transforms when "Capitalizer" is on).
    m_touched.fill(false);
    TMP3Object own(ReadMP3Options(m_settings));
    const bool read = bool(own.LoadFromFile(LocalPath(state.file), false));
    for (int marker : kShown) {
        if (m_locks[std::size_t(marker)]->isChecked())
            continue;
        QString value = read ? ownValue(own, marker) : QString();
        if (!value.isEmpty() && !IsNumberMarker(marker))
            value = transformed(value);
        m_fieldEdits[std::size_t(marker)]->setText(value);
    }
    if (!m_genreLock->isChecked())
        m_genre->setCurrentText(read ? QString::fromStdString(own.GetGenre()) : QString());
    // Values kept from an earlier visit of this file win over its tags.
    if (state.visited) {
        for (int marker : kShown)
            if (state.fields.set[std::size_t(marker)]) {
                m_fieldEdits[std::size_t(marker)]->setText(state.fields.values[std::size_t(marker)]);
                m_touched[std::size_t(marker)] = true;
            }
        if (!state.genre.isEmpty())
            m_genre->setCurrentText(state.genre);
    }
    matchCurrent();
    m_filling = false;
    updateEnabled();
}

bool TfrmFilenameToTag::matchCurrent()
{
    FilenameFields fields;
    const bool ok = MatchTemplate(m_nameText->text(), m_format->text(), fields);
    if (ok) {
        m_result->setText("Format OK");
        m_result->setStyleSheet("color: green");
        m_message->clear();
        for (int marker : kShown) {
            const QString& value = fields.values[std::size_t(marker)];
            if (value.isEmpty() || m_locks[std::size_t(marker)]->isChecked())
                continue;
            m_fieldEdits[std::size_t(marker)]->setText(IsNumberMarker(marker) ? value
                                                                              : transformed(value));
            m_touched[std::size_t(marker)] = true;
        }
    } else {
        m_result->setText("Format not valid");
        m_result->setStyleSheet("color: maroon");
        m_message->setText("Adjust the template");
    }
    m_next->setEnabled(ok);
    m_all->setEnabled(ok && m_current < int(m_files.size()));
    return ok;
}

void TfrmFilenameToTag::formatEdited()
{
    const QString name = FindTemplateByFormat(FilenameTemplateFolder(), m_format->text());
    m_templates->setCurrentIndex(name.isEmpty() ? m_templates->count() - 1 : m_templates->findText(name));
    const QString format = m_format->text();
    if (m_current <= int(m_files.size()))
        m_files[std::size_t(m_current - 1)].format = format;
    showStep();
}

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

void TfrmFilenameToTag::saveCurrentFile()
{
    if (m_current < 1 || m_current > int(m_files.size()))
        return;
    FileState& state = m_files[std::size_t(m_current - 1)];
    state.format = m_format->text();
    state.visited = true;
    state.fields = FilenameFields();
    // What is written: the values the name gave, the user typed, or a lock carries along.
    for (int marker : kShown) {
        const std::size_t m = std::size_t(marker);
        const QString value = m_fieldEdits[m]->text().trimmed();
        if ((m_touched[m] || m_locks[m]->isChecked()) && !value.isEmpty() &&
            (!IsNumberMarker(marker) || value.toInt() >= 0)) {
            state.fields.values[m] = value;
            state.fields.set[m] = true;
        }
    }
    const QString genre = m_genre->currentText().trimmed();
    state.genre = genre;
    if (state.cached) {
        // A new save replaces what the simple tag editor prepared.
        removeCaches(state);
        state.cached = false;
    }
}

void TfrmFilenameToTag::updateEnabled()
{
    const bool any = m_saveV1->isChecked() || m_saveV2->isChecked();
    for (int marker : kShown) {
        const bool on = inBothTags(marker) ? any : m_saveV2->isChecked();
        m_fieldEdits[std::size_t(marker)]->setEnabled(on);
        m_locks[std::size_t(marker)]->setEnabled(on);
    }
    m_genre->setEnabled(any);
}

void TfrmFilenameToTag::btnNextClick()
{
    if (m_current > int(m_files.size()))
        return;
    saveCurrentFile();
    ++m_current;
    showStep();
}

void TfrmFilenameToTag::btnPreviousClick()
{
    if (m_current <= 1)
        return;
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

void TfrmFilenameToTag::btnAllClick()
{
    const QString format = m_format->text();
    for (std::size_t i = std::size_t(m_current - 1); i < m_files.size(); ++i)
        if (m_files[i].format.isEmpty())
            m_files[i].format = format;
    while (m_current < int(m_files.size())) {
        btnNextClick();
        if (!matchCurrent()) {
            m_result->setStyleSheet("color: red");
            m_all->setEnabled(false);
            m_next->setEnabled(false);
            return;
        }
    }
    btnNextClick();
}

QString TfrmFilenameToTag::cacheFile(const QString& file, const char* extension) const
{
    return TagCacheFileName(GetTagCacheFolder(m_settings), file, extension);
}

void TfrmFilenameToTag::removeCaches(const FileState& state) const
{
    QFile::remove(cacheFile(state.file, ".ID32"));
    QFile::remove(cacheFile(state.file, ".ID31"));
}

void TfrmFilenameToTag::fillPreview()
{
    m_preview->clear();
    for (const FileState& state : m_files) {
        QStringList columns = {state.file.mid(state.file.lastIndexOf('/') + 1), state.genre};
        for (int marker : kShown)
            columns.append(state.fields.values[std::size_t(marker)]);
        auto* item = new QTreeWidgetItem(columns);
        if (state.cached)
            item->setToolTip(0, "Corrected in the simple tag editor");
        m_preview->addTopLevelItem(item);
    }
    m_preview->resizeColumnToContents(0);
    m_edit->setEnabled(m_preview->currentItem() != nullptr);
}

void TfrmFilenameToTag::editPreviewRow()
{
    const int row = m_preview->indexOfTopLevelItem(m_preview->currentItem());
    if (row < 0)
        return;
    FileState& state = m_files[std::size_t(row)];
    TagEdits edits = FilenameTagPlan::EditsFor(state.fields, int(m_files.size()));
    if (!state.genre.isEmpty())
        edits.Genre(state.genre);
    const QString v2 = m_saveV2->isChecked() ? cacheFile(state.file, ".ID32") : QString();
    const QString v1 = m_saveV1->isChecked() ? cacheFile(state.file, ".ID31") : QString();
    if (!state.cached) {
        if (Result prepared = PrepareCachedTags(state.file, edits, ReadMP3Options(m_settings), v2, v1);
            !prepared) {
            m_dialogs->ShowError(this, prepared.text());
            return;
        }
    }
    const bool changed = editCachedTags && editCachedTags(state.file);
    if (changed) {
        state.cached = true;
        // The row shows what the editor left in the cache files.
        TMP3Object cached(ReadMP3Options(m_settings));
        if (QFile::exists(v2) && cached.LoadFromFile(LocalPath(v2), false)) {
            QTreeWidgetItem* item = m_preview->topLevelItem(row);
            int column = 2;
            for (int marker : kShown)
                item->setText(column++, ownValue(cached, marker));
            item->setText(1, QString::fromStdString(cached.GetGenre()));
            item->setToolTip(0, "Corrected in the simple tag editor");
        }
    } else if (!state.cached) {
        removeCaches(state);
    }
}

void TfrmFilenameToTag::btnFinishClick()
{
    TagWriteOptions options;
    options.mp3 = ReadMP3Options(m_settings);
    options.commit = ReadTagCommitOptions(m_settings);
    options.writeID3v1 = m_saveV1->isChecked();
    options.writeID3v2 = m_saveV2->isChecked();
    const auto writable = [this](const QString& file) { return m_services.WaitUntilWritable(file); };
    const TagWriter writer(options, writable);
    const int total = int(m_files.size());
    {
        BatchProgressWindow progress(m_services, nullptr, "Writing tags...", kWriteAnimation, total);
        for (int i = 0; i < total && !progress.StopRequested(); ++i) {
            const FileState& state = m_files[std::size_t(i)];
            progress.StepFile(i + 1, total);
            if (state.cached) {
                const TagCommitResult commit = CommitCachedTags(
                    state.file, cacheFile(state.file, ".ID32"), cacheFile(state.file, ".ID31"),
                    options.commit, writable);
                FileResult r{state.file, {}};
                for (const QString& m : commit.messages)
                    commit.ok ? r.result.note(m) : r.result.fail(m);
                m_results.push_back(r);
                continue;
            }
            TagEdits edits = FilenameTagPlan::EditsFor(state.fields, total);
            if (!state.genre.isEmpty())
                edits.Genre(state.genre);
            if (!state.visited || edits.empty()) {
                m_results.push_back({state.file, {}});
                continue;
            }
            m_results.push_back(writer.Write(state.file, edits));
        }
    }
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
    readTemplates();
    m_templates->setCurrentIndex(m_templates->findText(name));
}

void TfrmFilenameToTag::deleteTemplate()
{
    const QString name = m_templates->currentText();
    if (name.isEmpty() ||
        !m_dialogs->AskYesNo(this, QString("Are you sure you want to delete the template \"%1\"?").arg(name)))
        return;
    if (Result r = DeleteFilenameTemplate(FilenameTemplateFolder(), name); !r)
        m_dialogs->ShowError(this, r.text());
    readTemplates();
}

void TfrmFilenameToTag::renameTemplate()
{
    const QString name = m_templates->currentText();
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
