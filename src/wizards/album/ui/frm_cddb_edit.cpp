/*
 * Lets the user correct a copy of one album row in a modal form and hands the result back by
 * value. The constructor fills the controls from the row, using the kTexts table to tie the five
 * free-text fields to their AlbumRow members, and Row() reads them back through the same table.
 * Year and BPM also depend on their save boxes. The caller's row stays untouched, so the caller
 * runs the dialog and reads Row() and Capitalizer() once it is accepted.
 */
#include "wizards/album/ui/frm_cddb_edit.h"

#include "base/ui/components/labelled_combo_box.h"
#include "base/ui/components/labelled_edit.h"
#include "base/ui/components/labelled_mask_edit.h"
#include "base/ui/main_services.h"
#include "tags/tables/genre_object.h"
#include "tools/bpm_counter.h"
#include "tools/ui/frm_bpm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pointer to member lets one table entry serve both directions: the constructor reads the row
// through it and Row() writes through it.
struct TextField {
    const char* caption;
    const char* history;
    QString AlbumRow::*value;
};

// The position here is also the index into m_texts and the grid row. Artist must stay first
// because Artist() returns m_texts[0], and a sixth entry would need the array size and both loops
// of 5 changed too.
const TextField kTexts[] = {{"Artist / Group", "tblArtists", &AlbumRow::artist},
                            {"Title", "tblTitles", &AlbumRow::title},
                            {"Sub-Title", "tblSubTitles", &AlbumRow::subtitle},
                            {"Remix", "tblRemixes", &AlbumRow::remix},
                            {"Copyright ©", "tblCopyrights", &AlbumRow::copyright}};

} // namespace

TfrmCDDBEdit::TfrmCDDBEdit(MainServices& services, const AlbumRow& row, bool capitalizer,
                           QWidget* parent)
    : QDialog(parent), m_services(services), m_row(row)
{
    setWindowTitle("Edit Track");
    // An empty optional means the counter was cancelled, which the button handler tells apart from
    // a counted tempo. The handler calls this member at click time, so a replacement set after
    // construction takes effect.
    countBPM = [this]() -> std::optional<QString> {
        TfrmBPM counter(this);
        if (counter.exec() != QDialog::Accepted)
            return std::nullopt;
        return counter.GetBPMText();
    };
    auto* heading = new QLabel("Edit Track", this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    heading->setFont(bold);

    m_capitalizer = new QCheckBox("&Capitalizer", this);
    m_capitalizer->setObjectName("chkCapitalizer");
    m_capitalizer->setChecked(capitalizer);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        auto* field = new TLabelledComboBox(kTexts[i].caption, TLabelledComboBox::Kind::Editable, this);
        QStringList history = services.ReadValueHistory(kTexts[i].history);
        history.sort(Qt::CaseInsensitive);
        field->SetItems(history);
        field->SetText(row.*kTexts[i].value);
        field->SetLockVisible(false);
        // The check box is read when the field is left, so switching it on changes no text until a
        // field is next left. Empty text is skipped.
        connect(field, &TLabelledField::left, this, [this, field] {
            if (m_capitalizer->isChecked() && !field->Text().isEmpty())
                field->SetText(m_services.ApplyTextTransforms(field->Text()));
        });
        m_texts[i] = field;
        grid->addWidget(field, i, 0, 1, 2);
    }

    m_year = new TLabelledEdit("Recording Year", this);
    m_year->setObjectName("edtYear");
    m_year->SetLockVisible(false);
    m_year->SetSaveBoxVisible(true);
    m_year->SetMaxLength(4);
    // A blank year skips both calls. A year such as " 1987 " is trimmed, shown as 1987 and marked
    // saved, so Row() returns it without further input.
    if (!row.year.trimmed().isEmpty()) {
        m_year->SetText(QString::number(row.year.trimmed().toInt())); // no number reads 0
        m_year->SetSaved(true);
    }
    m_genre = new TLabelledComboBox("Genre", TLabelledComboBox::Kind::DropDownList, this);
    m_genre->SetLockVisible(false);
    QStringList genres;
    for (const std::string& g : TGenreObject().Names())
        genres << QString::fromStdString(g);
    genres.sort(Qt::CaseInsensitive);
    m_genre->SetItems(genres);
    m_genre->SetText(row.genre);

    m_bpm = new TLabelledMaskEdit("BPM", this);
    m_bpm->setObjectName("edtBPM");
    m_bpm->SetLockVisible(false);
    m_bpm->SetSaveBoxVisible(true);
    m_bpm->SetInputMask(TLabelledMaskEdit::DecimalMask(3, 2));
    m_bpm->SetText(TBPMCounter::MaskText(row.bpm));
    // The box starts checked just for a row that already has a tempo; otherwise Row() would return
    // whatever the mask shows as if it were a value.
    m_bpm->SetSaved(!row.bpm.trimmed().isEmpty());
    auto* countTempo = new QPushButton("Edit", this);
    countTempo->setObjectName("btnBPMEdit");
    connect(countTempo, &QPushButton::clicked, this, [this] {
        // Taking a counted tempo also checks the save box, since Row() drops an unsaved BPM. A
        // cancelled count leaves both text and box as they were.
        if (const std::optional<QString> tempo = countBPM()) {
            m_bpm->SetText(TBPMCounter::MaskText(*tempo));
            m_bpm->SetSaved(true);
        }
    });
    grid->addWidget(m_year, 5, 0);
    grid->addWidget(m_genre, 5, 1);
    auto* tempoRow = new QHBoxLayout;
    tempoRow->addWidget(m_bpm, 1);
    tempoRow->addWidget(countTempo, 0, Qt::AlignBottom);
    grid->addLayout(tempoRow, 6, 0);

    // Shown for the form's sake; the wizard writes none of them.
    const char* unused[] = {"Encoded By", "Encoded Using", "Publisher", "Date", "Current CD",
                            "Total CDs"};
    // Two fields go on a grid row, starting below the tempo: i = 3 ("Date") lands in row 7 + 3 / 2
    // = 8, column 1.
    for (int i = 0; i < 6; ++i) {
        auto* field = new TLabelledEdit(unused[i], this);
        field->SetLockVisible(false);
        field->setEnabled(false);
        grid->addWidget(field, 7 + i / 2, i % 2);
    }

    auto* transforms = new QHBoxLayout;
    transforms->addWidget(m_capitalizer);
    for (const auto& [page, tip] : {std::pair{1, "Capitalizer settings"},
                                    std::pair{0, "Word replacer settings"}}) {
        auto* settingsButton = new QToolButton(this);
        settingsButton->setText("...");
        settingsButton->setToolTip(tip);
        // The page number is copied into the lambda because the loop's bindings are gone by the
        // time of the click. The reload follows the settings call so that later transforms in this
        // form work from freshly read settings.
        connect(settingsButton, &QToolButton::clicked, this, [this, page = page] {
            m_services.ShowTextTransformSettings(page);
            m_services.ReloadTextTransformSettings();
        });
        transforms->addWidget(settingsButton);
    }
    transforms->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setObjectName("btnOk");
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addLayout(transforms);
    layout->addWidget(buttons);
}

// Starts from the copy taken at construction and overwrites the edited values, so it can be called
// repeatedly without changing the form.
AlbumRow TfrmCDDBEdit::Row() const
{
    AlbumRow row = m_row;
    for (int i = 0; i < 5; ++i)
        row.*kTexts[i].value = m_texts[i]->Text();
    // An unchecked save box gives an empty year whatever the field shows: 1987 left unsaved comes
    // back as "".
    row.year = m_year->IsSaved() ? m_year->Text().trimmed() : QString();
    row.genre = m_genre->Text();
    row.bpm = m_bpm->IsSaved() ? m_bpm->Text() : QString();
    return row;
}

bool TfrmCDDBEdit::Capitalizer() const
{
    return m_capitalizer->isChecked();
}
