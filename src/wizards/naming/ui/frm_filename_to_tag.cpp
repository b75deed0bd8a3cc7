#include "wizards/naming/ui/frm_filename_to_tag.h"

#include "base/files/local_path.h"
#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/batch_progress_window.h"
#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/components/labelled_track.h"
#include "base/ui/main_services.h"
#include "player/player_control.h"
#include "tagging/tag_commit.h"
#include "tagging/tag_writer.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"
#include "tags/tables/media_object.h"
#include "tools/bpm_counter.h"
#include "tools/ui/frm_bpm.h"
#include "wizards/naming/filename_templates.h"
#include "wizards/naming/ui/naming_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using F = SimpleField;

constexpr int kWriteAnimation = 1;

// The fields of the step page in the order of the form, the marker that fills each (-1: none)
// and the value history its drop-down offers.
struct FieldSpec
{
    SimpleField field;
    int marker;
    const char* objectName;
    const char* caption;
    const char* history;
};
const FieldSpec kFieldSpecs[] = {
    {F::Artist, kArtist, "cbArtist", "Artist/Group", "tblArtists"},
    {F::Title, kTitle, "cbTitle", "Title", "tblTitles"},
    {F::Subtitle, kSubtitle, "cbSubtitle", "Sub-Title", "tblSubtitles"},
    {F::Remix, kRemix, "cbRemix", "Remix", "tblRemixes"},
    {F::TitleSort, kTitleSort, "edtTitleSort", "Title Sort Order", nullptr},
    {F::Comment, kComment, "edtComment", "Comment", nullptr},
    {F::Album, kAlbum, "cbAlbum", "Album", "tblAlbums"},
    {F::Media, -1, "cbMedia", "Media", nullptr},
    {F::Genre, -1, "cbGenre", "Genre", nullptr},
    {F::DefinedGenre, -1, "cbDefinedGenre", "Defined Genre", "tblGenreDef"},
    {F::RecordingYear, kRecordingYear, "edtRecordingYear", "Recording Year", nullptr},
    {F::RecordingDate, -1, "edtRecordingDate", "Date", nullptr},
    {F::ReleaseYear, kReleaseYear, "edtReleaseYear", "Release Year", nullptr},
    {F::ReleaseDate, -1, "edtReleaseDate", "Date", nullptr},
    {F::Track, kTrack, "edtTrack", "Current Track / Total Tracks", nullptr},
    {F::Disc, kDisc, "edtCD", "Current CD / Total CDs", nullptr},
    {F::BPM, kBPM, "edtBPM", "BPM", nullptr},
    {F::EncodedBy, kEncodedBy, "cbEncodedBy", "Encoded By", "tblEncodedBy"},
    {F::SoftwareSettings, kSoftware, "cbSoftwareSettings", "Software Sett.", "tblEncodedUsing"},
    {F::Copyright, kCopyright, "cbCopyright", "Copyright \u00a9", "tblCopyrights"},
    {F::Publisher, kPublisher, "cbPublisher", "Publisher", "tblCopyrights"},
    {F::Produced, kProduced, "edtProduced", "Produced", nullptr},
};

bool inBothTags(SimpleField field)
{
    return field == F::Artist || field == F::Title || field == F::Comment || field == F::Album ||
           field == F::Genre || field == F::RecordingYear || field == F::Track;
}

bool isTextField(SimpleField field)
{
    switch (field) {
    case F::Genre:
    case F::Media:
    case F::RecordingYear:
    case F::RecordingDate:
    case F::ReleaseYear:
    case F::ReleaseDate:
    case F::Track:
    case F::Disc:
    case F::BPM:
        return false;
    default:
        return true;
    }
}

// A masked date or tempo with no digit other than 0: no value.
bool isBlankMask(const QString& text)
{
    static const QRegularExpression blank("^[0 .,:-]*$");
    return blank.match(text).hasMatch();
}

QStringList sortedNames(const std::vector<std::string>& list)
{
    QStringList out;
    for (const std::string& name : list)
        out.append(QString::fromStdString(name));
    out.sort(Qt::CaseInsensitive);
    return out;
}

// The file's own value of a field, as the field shows it.
QString ownValue(const TMP3Object& m, SimpleField field)
{
    const auto q = [](const std::string& s) { return QString::fromStdString(s).trimmed(); };
    switch (field) {
    case F::Artist:
        return q(m.GetArtist());
    case F::Title:
        return q(m.GetTitle());
    case F::Subtitle:
        return q(m.GetFrameText("TIT3"));
    case F::Remix:
        return q(m.GetFrameText("TPE4"));
    case F::TitleSort:
        return q(m.GetFrameText("TSOT"));
    case F::Comment:
        return q(m.GetComment());
    case F::Album:
        return q(m.GetAlbum());
    case F::Media:
        return q(m.GetMediaType());
    case F::Genre:
        return m.HasID3v2() ? q(m.GetGenreText()) : q(m.GetV1GenreName());
    case F::DefinedGenre:
        return q(m.GetGenreRefinement());
    case F::RecordingYear:
        return q(m.GetYear());
    case F::RecordingDate:
        return q(m.GetRecordingDate());
    case F::ReleaseYear:
        return q(m.GetReleaseYear());
    case F::ReleaseDate:
        return q(m.GetReleaseDate());
    case F::Track: {
        const int n = m.HasID3v2() ? m.TrackNo() : m.GetV1Track() == 255 ? 0 : m.GetV1Track();
        const int of = m.HasID3v2() ? m.TrackOf() : 0;
        return n > 0 || of > 0 ? QString("%1/%2").arg(n).arg(of) : QString();
    }
    case F::Disc:
        return m.DiscNo() > 0 || m.DiscOf() > 0 ? QString("%1/%2").arg(m.DiscNo()).arg(m.DiscOf())
                                                 : QString();
    case F::BPM:
        return q(m.GetBPM());
    case F::EncodedBy:
        return q(m.GetFrameText("TENC"));
    case F::SoftwareSettings:
        return q(m.GetFrameText("TSSE"));
    case F::Copyright:
        return q(m.GetFrameText("TCOP"));
    case F::Publisher:
        return q(m.GetFrameText("TPUB"));
    case F::Produced:
        return q(m.GetFrameText("TPRO"));
    }
    return {};
}

int markerOf(SimpleField field)
{
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.field == field)
            return spec.marker;
    return -1;
}

} // namespace

TfrmFilenameToTag::TfrmFilenameToTag(MainServices& services, TRegObject& settings,
                                     QWidget* parent)
    : QDialog(parent), m_services(services), m_settings(settings),
      m_dialogs(std::make_unique<NamingDialogs>())
{
    setObjectName("frmFilenameToTag");
    setWindowTitle("Filename to tag wizard v2.5");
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
    resize(1100, 760);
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
    auto* play = new QToolButton(page);
    play->setObjectName("btnPlay");
    play->setText("Play");
    play->setToolTip("Plays the current file");
    connect(play, &QToolButton::clicked, this, [this] {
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

    auto* fieldsBox = new QGroupBox("Fields", page);
    auto* grid = new QGridLayout(fieldsBox);
    grid->setVerticalSpacing(2);
    const auto year = [fieldsBox](const QString& caption) {
        auto* e = new TLabelledEdit(caption, fieldsBox);
        e->Editor()->setValidator(
            new QRegularExpressionValidator(QRegularExpression("\\d{0,4}"), e));
        return e;
    };
    const auto date = [fieldsBox](const QString& caption) {
        auto* e = new TLabelledMaskEdit(caption, fieldsBox);
        e->SetInputMask("99-99;0");
        return e;
    };
    constexpr int kColumns = 3;
    int at = 0;
    for (const FieldSpec& spec : kFieldSpecs) {
        const QString caption = QString::fromUtf8(spec.caption);
        TLabelledField* widget = nullptr;
        switch (spec.field) {
        case F::Genre:
        case F::Media: {
            auto* combo =
                new TLabelledComboBox(caption, TLabelledComboBox::Kind::DropDownList, fieldsBox);
            combo->setToolTip("<Unable to be read from filename>");
            combo->SetItems(spec.field == F::Genre ? sortedNames(TGenreObject().Names())
                                                   : sortedNames(TMediaObject().Names()));
            widget = combo;
            break;
        }
        case F::RecordingYear:
        case F::ReleaseYear:
            widget = year(caption);
            break;
        case F::RecordingDate:
        case F::ReleaseDate:
            widget = date(caption);
            break;
        case F::Track:
        case F::Disc:
            widget = new TLabelledTrack(caption, fieldsBox);
            break;
        case F::BPM: {
            auto* bpm = new TLabelledMaskEdit(caption, fieldsBox);
            bpm->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
            bpm->SetClearText("00000");
            widget = bpm;
            break;
        }
        default:
            if (spec.history) {
                auto* combo =
                    new TLabelledComboBox(caption, TLabelledComboBox::Kind::Editable, fieldsBox);
                combo->setProperty("historyTable", QString(spec.history));
                widget = combo;
            } else {
                widget = new TLabelledEdit(caption, fieldsBox);
            }
            break;
        }
        widget->setObjectName(spec.objectName);
        widget->SetSaveBoxVisible(HasSaveBox(spec.field));
        addField(spec.field, widget);

        auto* cell = new QHBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(widget, 1);
        if (spec.field == F::BPM) {
            m_bpmEdit = new QPushButton("Edit", fieldsBox);
            m_bpmEdit->setObjectName("btnBPMEdit");
            m_bpmEdit->setToolTip("Counts the beats per minute");
            connect(m_bpmEdit, &QPushButton::clicked, this, [this] {
                if (const std::optional<QString> tempo = countBPM()) {
                    Field(F::BPM)->SetText(TBPMCounter::MaskText(*tempo));
                    Field(F::BPM)->SetSaved(true);
                }
            });
            cell->addWidget(m_bpmEdit, 0, Qt::AlignBottom);
        }
        if (spec.marker >= 0) {
            const QString code = QString("%%1").arg(spec.marker, 2, 10, QChar('0'));
            auto* add = new QToolButton(fieldsBox);
            add->setText(code);
            add->setObjectName("btnAdd" + code.mid(1));
            add->setToolTip("Copies the field's number into the Template Format box");
            auto* drop = new QToolButton(fieldsBox);
            drop->setText("-");
            drop->setObjectName("btnRemove" + code.mid(1));
            drop->setToolTip(
                QString("Removes the field's number (%1) from the Template Format box").arg(code));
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
            cell->addWidget(add, 0, Qt::AlignBottom);
            cell->addWidget(drop, 0, Qt::AlignBottom);
        }
        grid->addLayout(cell, at / kColumns, at % kColumns);
        ++at;
    }
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    auto* hint = new QLabel("Use %99 in the Template Format to remove unwanted information from "
                            "the filename.",
                            fieldsBox);
    grid->addWidget(hint, (at + kColumns - 1) / kColumns, 0, 1, kColumns);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(fieldsBox, 1);
    return page;
}

void TfrmFilenameToTag::addField(SimpleField field, TLabelledField* widget)
{
    m_fields[field] = widget;
    // A year, date, tempo or position the user types is meant to be written: its save box
    // follows. The box itself stays the user's to clear.
    connect(widget, &TLabelledField::changed, this, [this, field, widget] {
        if (widget->IsSaveBoxVisible() && widget->Text() != m_lastText[field])
            widget->SetSaved(true);
        m_lastText[field] = widget->Text();
    });
    if (isTextField(field))
        connect(widget, &TLabelledField::left, this, [this, widget] {
            if (m_capitalizer->isChecked() && !widget->Text().isEmpty())
                widget->SetText(m_services.ApplyTextTransforms(widget->Text()));
        });
}

TLabelledField* TfrmFilenameToTag::FieldBox(int marker) const
{
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.marker == marker)
            return m_fields.at(spec.field);
    return nullptr;
}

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
    for (auto& [field, widget] : m_fields)
        if (auto* combo = qobject_cast<TLabelledComboBox*>(widget)) {
            const QString table = combo->property("historyTable").toString();
            if (!table.isEmpty())
                combo->SetItems(m_services.ReadValueHistory(table));
        }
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

QString TfrmFilenameToTag::fromName(const QString& text) const
{
    QString value = text;
    if (m_charReplacer->isChecked())
        value.replace('_', ' ');
    return transformed(value);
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
    matchCurrent();
    for (auto& [field, widget] : m_fields)
        m_lastText[field] = widget->Text();
    m_filling = false;
    updateEnabled();
}

void TfrmFilenameToTag::loadOwnTags(const FileState& state)
{
    TMP3Object own(ReadMP3Options(m_settings));
    const bool read = bool(own.LoadFromFile(LocalPath(state.file), false));
    for (auto& [field, widget] : m_fields) {
        const bool locked =
            widget->IsLocked() ||
            (field == F::Track || field == F::Disc
                 ? static_cast<TLabelledTrack*>(widget)->IsCurrentLocked()
                 : false);
        QString value = read && !locked ? ownValue(own, field) : QString();
        if (!value.isEmpty()) {
            if (field == F::BPM)
                value = TBPMCounter::MaskText(value);
            else if (isTextField(field))
                value = transformed(value);
            widget->SetText(value);
            widget->SetSaved(HasSaveBox(field));
        }
        widget->Remember();
    }
}

bool TfrmFilenameToTag::loadEarlierCaches(FileState& state)
{
    const SimpleCacheFiles caches{cacheFile(state.file, ".ID32"), cacheFile(state.file, ".ID31")};
    if (state.cached || (!QFileInfo(caches.id3v2).isFile() && !QFileInfo(caches.id3v1).isFile()))
        return false;
    SimpleCachedTags cached;
    if (Result read = ReadSimpleCachedTags(caches, ReadMP3Options(m_settings), cached); !read.ok())
        m_dialogs->ShowError(this, read.text());
    if (!cached.hasID3v1 && !cached.hasID3v2)
        return false;
    state.earlierCaches = true;
    m_saveV1->setChecked(cached.hasID3v1);
    m_saveV2->setChecked(cached.hasID3v2);
    for (const auto& [field, value] : cached.values) {
        TLabelledField* widget = m_fields.at(field);
        if (widget->IsLocked() || value.text.isEmpty())
            continue;
        widget->SetText(field == F::BPM ? TBPMCounter::MaskText(value.text) : value.text);
        widget->SetSaved(value.save);
    }
    return true;
}

void TfrmFilenameToTag::restoreVisit(const FileState& state)
{
    m_saveV1->setChecked(state.saveV1);
    m_saveV2->setChecked(state.saveV2);
    const auto show = [this](SimpleField field, const QString& text) {
        TLabelledField* widget = m_fields.at(field);
        if (widget->IsLocked())
            return;
        widget->SetText(text);
        widget->SetSaved(HasSaveBox(field));
    };
    const auto position = [&](SimpleField field, int marker, std::optional<int> total) {
        auto* widget = static_cast<TLabelledTrack*>(m_fields.at(field));
        const bool set = state.fields.set[std::size_t(marker)];
        if (!set && !total)
            return;
        const int n = set ? state.fields.values[std::size_t(marker)].toInt() : widget->Current();
        show(field, QString("%1/%2").arg(n).arg(total.value_or(widget->Total())));
    };
    for (const FieldSpec& spec : kFieldSpecs)
        if (spec.marker >= 0 && spec.field != F::Track && spec.field != F::Disc &&
            state.fields.set[std::size_t(spec.marker)]) {
            const QString& value = state.fields.values[std::size_t(spec.marker)];
            show(spec.field, spec.field == F::BPM && !value.isEmpty() ? TBPMCounter::MaskText(value)
                                                                      : value);
        }
    position(F::Track, kTrack, state.extras.totalTracks);
    position(F::Disc, kDisc, state.extras.totalDiscs);
    const std::pair<SimpleField, const std::optional<QString>*> extras[] = {
        {F::Genre, &state.extras.genre},
        {F::DefinedGenre, &state.extras.definedGenre},
        {F::Media, &state.extras.media},
        {F::RecordingDate, &state.extras.recordingDate},
        {F::ReleaseDate, &state.extras.releaseDate}};
    for (const auto& [field, value] : extras)
        if (*value)
            show(field, **value);
}

bool TfrmFilenameToTag::matchCurrent()
{
    FilenameFields fields;
    const bool ok = MatchTemplate(m_nameText->text(), m_format->text(), fields);
    if (ok) {
        m_result->setText("Format OK");
        m_result->setStyleSheet("color: green");
        m_message->clear();
        for (const FieldSpec& spec : kFieldSpecs) {
            if (spec.marker < 0)
                continue;
            const QString& value = fields.values[std::size_t(spec.marker)];
            TLabelledField* widget = m_fields.at(spec.field);
            if (value.isEmpty() || widget->IsLocked())
                continue;
            switch (spec.field) {
            case F::Track:
            case F::Disc: {
                // A position also gives its total: the file's own, or the number of files.
                auto* position = static_cast<TLabelledTrack*>(widget);
                const int n = value.toInt();
                position->SetCurrent(n);
                if (n > 0 && position->Total() < 1)
                    position->SetTotal(int(m_files.size()));
                break;
            }
            case F::BPM:
                widget->SetText(TBPMCounter::MaskText(value));
                break;
            case F::RecordingYear:
            case F::ReleaseYear:
                widget->SetText(value);
                break;
            default:
                widget->SetText(fromName(value));
                break;
            }
            widget->SetSaved(HasSaveBox(spec.field));
            m_touched[spec.field] = true;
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
    keepCurrentValues();
    addToHistories();
    FileState& state = m_files[std::size_t(m_current - 1)];
    if (state.cached) {
        // A new save replaces what the simple tag editor prepared.
        removeCaches(state);
        state.cached = false;
    }
}

void TfrmFilenameToTag::keepCurrentValues()
{
    if (m_current < 1 || m_current > int(m_files.size()))
        return;
    FileState& state = m_files[std::size_t(m_current - 1)];
    state.format = m_format->text();
    state.visited = true;
    state.fields = FilenameFields();
    state.extras = FilenameExtraFields();
    state.saveV1 = m_saveV1->isChecked();
    state.saveV2 = m_saveV2->isChecked();
    // What is written: the values the name gave, the user changed (a field emptied on purpose
    // is taken away), or a lock carries along; a year, date, tempo or position only while its
    // save box is checked.
    const auto setMarker = [&state](int marker, const QString& value) {
        state.fields.values[std::size_t(marker)] = value;
        state.fields.set[std::size_t(marker)] = true;
    };
    for (auto& [field, widget] : m_fields) {
        if (!m_touched[field] && !widget->IsChanged() && !widget->IsLocked())
            continue;
        if (HasSaveBox(field) && !widget->IsSaved())
            continue;
        QString text = widget->Text().trimmed();
        switch (field) {
        case F::Track:
        case F::Disc: {
            auto* position = static_cast<TLabelledTrack*>(widget);
            setMarker(markerOf(field),
                      position->Current() > 0 ? QString::number(position->Current()) : QString());
            (field == F::Track ? state.extras.totalTracks : state.extras.totalDiscs) =
                position->Total();
            break;
        }
        case F::Genre:
            state.extras.genre = text;
            break;
        case F::DefinedGenre:
            state.extras.definedGenre = text;
            break;
        case F::Media:
            state.extras.media = text;
            break;
        case F::RecordingDate:
        case F::ReleaseDate:
            (field == F::RecordingDate ? state.extras.recordingDate : state.extras.releaseDate) =
                isBlankMask(text) ? QString() : text;
            break;
        case F::BPM:
            setMarker(kBPM, isBlankMask(text) ? QString() : text);
            break;
        default:
            setMarker(markerOf(field), text);
            break;
        }
    }
}

void TfrmFilenameToTag::addToHistories()
{
    for (auto& [field, widget] : m_fields) {
        auto* combo = qobject_cast<TLabelledComboBox*>(widget);
        const QString table = combo ? combo->property("historyTable").toString() : QString();
        const QString text = table.isEmpty() ? QString() : transformed(widget->Text().trimmed());
        if (text.isEmpty())
            continue;
        m_services.AddValueHistory(table, text);
        if (!combo->Items().contains(text))
            combo->SetItems(combo->Items() << text);
    }
}

void TfrmFilenameToTag::updateEnabled()
{
    const bool any = m_saveV1->isChecked() || m_saveV2->isChecked();
    for (auto& [field, widget] : m_fields)
        widget->setEnabled(inBothTags(field) ? any : m_saveV2->isChecked());
    m_bpmEdit->setEnabled(m_saveV2->isChecked());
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
        QStringList columns = {state.file.mid(state.file.lastIndexOf('/') + 1)};
        const auto marker = [&state](int m) { return state.fields.values[std::size_t(m)]; };
        const auto position = [&](int m, std::optional<int> total) {
            const QString n = marker(m);
            return total && *total > 0 ? QString("%1/%2").arg(n).arg(*total) : n;
        };
        for (const FieldSpec& spec : kFieldSpecs) {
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

void TfrmFilenameToTag::editPreviewRow()
{
    const int row = m_preview->indexOfTopLevelItem(m_preview->currentItem());
    if (row < 0)
        return;
    FileState& state = m_files[std::size_t(row)];
    const TagEdits edits = FilenameTagPlan::EditsFor(state.fields, int(m_files.size()), state.extras);
    const QString v2 = state.saveV2 ? cacheFile(state.file, ".ID32") : QString();
    const QString v1 = state.saveV1 ? cacheFile(state.file, ".ID31") : QString();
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
            int column = 1;
            for (const FieldSpec& spec : kFieldSpecs)
                item->setText(column++, ownValue(cached, spec.field));
            item->setToolTip(0, "Corrected in the simple tag editor");
        }
    } else if (!state.cached) {
        removeCaches(state);
    }
}

void TfrmFilenameToTag::btnFinishClick()
{
    const auto writable = [this](const QString& file) { return m_services.WaitUntilWritable(file); };
    const TagCommitOptions commitOptions = ReadTagCommitOptions(m_settings);
    const int total = int(m_files.size());
    {
        BatchProgressWindow progress(m_services, nullptr, "Writing tags...", kWriteAnimation, total);
        for (int i = 0; i < total && !progress.StopRequested(); ++i) {
            const FileState& state = m_files[std::size_t(i)];
            progress.StepFile(i + 1, total);
            if (state.cached) {
                const TagCommitResult commit = CommitCachedTags(
                    state.file, cacheFile(state.file, ".ID32"), cacheFile(state.file, ".ID31"),
                    commitOptions, writable);
                FileResult r{state.file, {}};
                for (const QString& m : commit.messages)
                    commit.ok ? r.result.note(m) : r.result.fail(m);
                m_results.push_back(r);
                continue;
            }
            const TagEdits edits = FilenameTagPlan::EditsFor(state.fields, total, state.extras);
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
