/*
 * Turns a target play time into a selection of rows in the list view given through SetListView.
 * The radio buttons or the minutes box supply the target, which TargetSeconds converts to seconds.
 * OK reads the play time of every row, lets MatchToTime decide row by row and applies the outcome
 * as one new selection, then tells errors and the total and closes. The list has to be set before
 * OK is pressed, otherwise the window just closes as if cancelled.
 */
#include "tools/ui/frm_match_to_time.h"

#include "base/ui/batch_progress_window.h"
#include "explorer/ui/mp3_list_view.h"
#include "tools/match_to_time.h"
#include "tools/ui/tool_window_kit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TmatchtoTimeForm::TmatchtoTimeForm(MainServices& services, TMP3Options options, QWidget* parent)
    : QDialog(parent), m_services(services), m_options(std::move(options)),
      m_totalTime(new QGroupBox(" Total time ", this)), m_choices(new QButtonGroup(this)),
      m_userDefined(new QCheckBox("User defined time", this)), m_minutes(new QSpinBox(this)),
      m_minutesLabel(new QLabel("minutes", this))
{
    setWindowTitle("Orvane - Match to time");
    setObjectName("matchtoTimeForm");
    inform = [this](const QString& m) { QMessageBox::information(this, "Orvane", m); };

    m_totalTime->setObjectName("totalTime");
    auto* choices = new QVBoxLayout(m_totalTime);
    const char* const labels[] = {"60 Minutes", "74 Minutes ", "80 Minutes ", "90 Minutes ",
                                  "100 Minutes"};
    // The button ids are the label positions 0 to 4. TargetSeconds passes the checked id to
    // TotalTimeChoiceSeconds, so the labels must stay in the order that function counts in.
    for (int i = 0; i < 5; ++i) {
        auto* button = new QRadioButton(labels[i], m_totalTime);
        m_choices->addButton(button, i);
        choices->addWidget(button);
    }
    m_choices->button(0)->setChecked(true);
    m_userDefined->setObjectName("userDefinedTime");
    m_minutes->setObjectName("minutes");
    // Minutes up to a thousand days: far more than any list, and no overflow of the seconds.
    m_minutes->setRange(0, 1440000);
    m_minutes->setEnabled(false);
    m_minutesLabel->setObjectName("textMinutes");
    m_minutesLabel->setEnabled(false);
    connect(m_userDefined, &QCheckBox::toggled, this, &TmatchtoTimeForm::userDefinedChanged);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OkBtn");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CancelBtn");
    connect(ok, &QPushButton::clicked, this, &TmatchtoTimeForm::OkBtnClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* user = new QHBoxLayout;
    user->addWidget(m_userDefined);
    user->addWidget(m_minutes);
    user->addWidget(m_minutesLabel);
    user->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("Match to time", this));
    layout->addWidget(m_totalTime);
    layout->addLayout(user);
    layout->addLayout(buttons);
}

// The two ways to give a target exclude each other, so enabling one side disables the other. A
// disabled radio button keeps its check mark, and clearing the box brings the former choice back.
void TmatchtoTimeForm::userDefinedChanged()
{
    const bool on = m_userDefined->isChecked();
    m_minutes->setEnabled(on);
    m_minutesLabel->setEnabled(on);
    m_totalTime->setEnabled(!on);
}

// An id without a button, such as 5 or -1, yields null here and leaves the present choice as it
// was.
void TmatchtoTimeForm::SetTotalTimeChoice(int index)
{
    if (auto* button = m_choices->button(index))
        button->setChecked(true);
}

// Changing the box emits toggled, so userDefinedChanged adjusts the enabled states. The spin box
// clamps the minutes to its range and takes them even when the box is off.
void TmatchtoTimeForm::SetUserDefinedMinutes(bool on, int minutes)
{
    m_userDefined->setChecked(on);
    m_minutes->setValue(minutes);
}

// The minutes are widened to 64 bits before the multiplication; 45 minutes give 2700 seconds.
std::int64_t TmatchtoTimeForm::TargetSeconds() const
{
    if (m_userDefined->isChecked())
        return std::int64_t(m_minutes->value()) * 60;
    return TotalTimeChoiceSeconds(m_choices->checkedId());
}

void TmatchtoTimeForm::OkBtnClick()
{
    if (!m_list) {
        reject();
        return;
    }
    // The row number is the common index from here on: files, times and choice.rows all describe
    // row i at position i.
    QStringList files;
    for (int row = 0; row < m_list->RowCount(); ++row)
        files.append(m_list->GetFileName(row));
    std::vector<PlayTime> times;
    {
        // The inner block destroys the progress window before the selection changes and the
        // messages appear.
        BatchProgressWindow progress(m_services, m_list, "Reading play times...", 0,
                                     int(files.size()));
        times = ReadPlayTimes(files, m_options, progress);
    }
    // The dialog stays open in this case, with neither accept nor reject called, so OK can be
    // pressed again.
    if (times.size() != std::size_t(files.size())) // stopped: the selection stays as it was
        return;
    const MatchToTimeChoice choice = MatchToTime(times, TargetSeconds());

    // One new selection: the rows chosen, and the rows without a time as they were.
    std::vector<bool> before(choice.rows.size(), false);
    // The old selection must be copied before ClearAndSelect below wipes it.
    for (int row : m_list->SelectedRows())
        if (row < int(before.size()))
            before[std::size_t(row)] = true;
    QItemSelection selection;
    auto* model = m_list->model();
    const int lastColumn = model->columnCount() - 1;
    // If rows 0, 1 and 2 were all selected and come back as Selected, Unchanged and neither of
    // these, rows 0 and 1 end up selected and row 2 is dropped.
    for (int row = 0; row < int(choice.rows.size()); ++row) {
        const auto state = choice.rows[std::size_t(row)];
        if (state == MatchToTimeChoice::Row::Selected ||
            (state == MatchToTimeChoice::Row::Unchanged && before[std::size_t(row)]))
            selection.select(model->index(row, 0), model->index(row, std::max(lastColumn, 0)));
    }
    // Replacing the selection in a single call spares listeners a change signal for every row.
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    if (!choice.errors.isEmpty())
        inform(choice.errors.join("\r\n\r\n"));
    inform(TotalTimeText(choice.total));
    accept();
}
