/*
 * Plans a re-reading of tag texts, shows the plan as a tree and writes the part of it the user
 * leaves checked. Preview builds m_plan from the files and the current options; Fix carries out a
 * copy of that same plan, so what is written is what was shown. Top-level row i of the tree stands
 * for step i of the plan, and the two are dropped together whenever an option changes. Files must
 * be added before the preview, because the plan covers the list as it is at that moment.
 */
#include "tools/ui/frm_fix_encoding.h"

#include "base/settings/mp3_options.h"
#include "base/settings/reg_object.h"
#include "base/ui/main_services.h"
#include "explorer/ui/explorer_tools.h"
#include "explorer/ui/mp3_list_view.h"
#include "tools/ui/tool_window_kit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Used as column indexes of the preview tree, so the order must match the header labels set in the
// constructor.
enum Column { FileColumn, OldColumn, NewColumn };

} // namespace

TfrmFixEncoding::TfrmFixEncoding(MainServices& services, TagWriteOptions write, QWidget* parent)
    : QDialog(parent), m_services(services), m_write(std::move(write)),
      m_guess(new QRadioButton("&Guess each file's code page from its texts", this)),
      m_given(new QRadioButton("&Read every file as:", this)), m_page(new QComboBox(this)),
      m_keepV1(new QRadioButton("&Keep the ID3v1 tag as it is", this)),
      m_refreshV1(new QRadioButton(
          "R&efresh the ID3v1 tag with the new texts (characters Latin-1 lacks become \"?\")",
          this)),
      m_preview(new QTreeWidget(this)), m_summary(new QLabel(this)),
      m_fix(new QPushButton("&Fix", this))
{
    setWindowTitle("Orvane - Fix text encoding");
    setObjectName("frmFixEncoding");
    // Messages go through this member, so a caller can replace the blocking message box.
    inform = [this](const QString& m) { QMessageBox::information(this, "Orvane", m); };

    // Two choices, each its own group: the four buttons share a parent.
    auto* pageChoice = new QButtonGroup(this);
    pageChoice->addButton(m_guess);
    pageChoice->addButton(m_given);
    auto* v1Choice = new QButtonGroup(this);
    v1Choice->addButton(m_keepV1);
    v1Choice->addButton(m_refreshV1);
    m_guess->setObjectName("rbGuess");
    m_given->setObjectName("rbGiven");
    m_guess->setChecked(true);
    m_page->setObjectName("cmbCodePage");
    // Latin-1 is the reading to be corrected, so it is no choice here. For example, the bytes CF
    // F0 E8 E2 E5 F2 read as Latin-1 give "Ïðèâåò", and as Windows-1251 "Привет".
    for (const CodePageInfo& info : CodePages())
        if (info.page != CodePage::Latin1)
            m_page->addItem(info.label, static_cast<int>(info.page));
    // Found by its stored value and not by position, so the order of the code page table may
    // change.
    m_page->setCurrentIndex(m_page->findData(static_cast<int>(CodePage::Windows1251)));
    m_page->setEnabled(false);
    m_keepV1->setObjectName("rbKeepV1");
    m_refreshV1->setObjectName("rbRefreshV1");
    m_keepV1->setChecked(true);

    m_preview->setObjectName("tvPreview");
    m_preview->setHeaderLabels({"File / field", "Now (read as Latin-1)", "After the fix"});
    m_preview->setRootIsDecorated(true);
    m_preview->setUniformRowHeights(true);
    m_preview->header()->setStretchLastSection(true);
    m_preview->setColumnWidth(FileColumn, 220);
    m_preview->setColumnWidth(OldColumn, 230);
    m_summary->setObjectName("lblSummary");

    auto* preview = new QPushButton("&Preview", this);
    preview->setObjectName("btnPreview");
    preview->setDefault(true);
    m_fix->setObjectName("btnFix");
    m_fix->setEnabled(false);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");

    // One button of each pair is enough: checking the other one unchecks it, and toggled fires for
    // that too. The connections come after the starting choices, so setting those up triggers
    // nothing.
    connect(m_guess, &QRadioButton::toggled, this, &TfrmFixEncoding::optionsChanged);
    connect(m_page, &QComboBox::currentIndexChanged, this, &TfrmFixEncoding::optionsChanged);
    connect(m_keepV1, &QRadioButton::toggled, this, &TfrmFixEncoding::optionsChanged);
    connect(preview, &QPushButton::clicked, this, &TfrmFixEncoding::btnPreviewClick);
    connect(m_fix, &QPushButton::clicked, this, &TfrmFixEncoding::btnFixClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* pageBox = new QGroupBox("Code page of the old texts", this);
    auto* pageLayout = new QVBoxLayout(pageBox);
    pageLayout->addWidget(m_guess);
    auto* given = new QHBoxLayout;
    given->addWidget(m_given);
    given->addWidget(m_page, 1);
    pageLayout->addLayout(given);
    auto* v1Box = new QGroupBox("ID3v1 tag", this);
    auto* v1Layout = new QVBoxLayout(v1Box);
    v1Layout->addWidget(m_keepV1);
    v1Layout->addWidget(m_refreshV1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_summary, 1);
    buttons->addWidget(preview);
    buttons->addWidget(m_fix);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("Fix text encoding", this));
    layout->addWidget(new QLabel("Texts of old tags written in another code page than Latin-1 "
                                 "are read again and written as Unicode ID3v2 frames. Every "
                                 "other frame stays as it is.",
                                 this));
    layout->addWidget(pageBox);
    layout->addWidget(v1Box);
    layout->addWidget(m_preview, 1);
    layout->addLayout(buttons);
    resize(780, 560);
    // No signal has fired for the starting choices, so the summary and the enabled states are set
    // here once.
    optionsChanged();
}

EncodingFixOptions TfrmFixEncoding::Options() const
{
    EncodingFixOptions o;
    o.source =
        m_guess->isChecked() ? EncodingFixOptions::Source::Auto : EncodingFixOptions::Source::Given;
    // Filled in even when guessing, while the box is disabled; o.source tells which way applies.
    // The item data holds the enum as an int, hence the cast back.
    o.page = static_cast<CodePage>(m_page->currentData().toInt());
    o.id3v1 = m_refreshV1->isChecked() ? EncodingFixOptions::ID3v1::Refresh
                                       : EncodingFixOptions::ID3v1::Keep;
    return o;
}

// Goes through the radio buttons, so a real change reaches optionsChanged() and drops the preview.
// Setting the choice already made emits nothing and keeps it.
void TfrmFixEncoding::SetGuess(bool guess)
{
    (guess ? m_guess : m_given)->setChecked(true);
}

// Selects the page only. It is not used as the given page until SetGuess(false) or the user picks
// the other radio button.
void TfrmFixEncoding::SetCodePage(CodePage page)
{
    m_page->setCurrentIndex(m_page->findData(static_cast<int>(page)));
}

void TfrmFixEncoding::SetRefreshID3v1(bool refresh)
{
    (refresh ? m_refreshV1 : m_keepV1)->setChecked(true);
}

bool TfrmFixEncoding::FixEnabled() const
{
    return m_fix->isEnabled();
}

// A preview of other options is no preview of these: it goes, and "Fix" waits for a new one.
void TfrmFixEncoding::optionsChanged()
{
    m_page->setEnabled(m_given->isChecked());
    // The plan and the rows go together: rows without their plan, or with another one, would no
    // longer match its steps by index.
    m_plan.reset();
    m_preview->clear();
    m_fix->setEnabled(false);
    m_summary->setText(
        QString("%1 file(s). Preview to see what would change.").arg(m_files.size()));
}

void TfrmFixEncoding::btnPreviewClick()
{
    {
        // The inner block ends the life of the busy cursor once the plan is made, before the tree
        // is filled.
        BusyCursor busy;
        SilentProgress progress;
        m_plan = EncodingFix::Plan(m_files, Options(), m_write.mp3, progress);
    }
    m_preview->clear();
    int changing = 0;
    // Every step gets a top-level row, also those with an error or nothing to fix. Leaving one out
    // would shift the later rows, and btnFixClick() would then skip the wrong files.
    for (const EncodingFix::Step& step : m_plan->steps()) {
        auto* file = new QTreeWidgetItem(m_preview);
        file->setText(FileColumn, QFileInfo(step.file).fileName());
        file->setToolTip(FileColumn, step.file);
        if (!step.error.isEmpty()) {
            file->setText(OldColumn, step.error);
            continue;
        }
        if (step.changes.empty()) {
            file->setText(OldColumn, "Nothing to fix");
            continue;
        }
        ++changing;
        file->setFlags(file->flags() | Qt::ItemIsUserCheckable);
        // A check box appears only once a check state is set, so only files with changes show one.
        file->setCheckState(FileColumn, Qt::Checked);
        // The page comes from the step and not from the options, since guessing can give each file
        // its own.
        file->setText(NewColumn, InfoOf(step.page).label);
        for (const EncodingFixChange& c : step.changes) {
            auto* field = new QTreeWidgetItem(file);
            field->setText(FileColumn, c.field);
            // An empty old text means that the new text comes from the ID3v1 tag; that source is
            // shown instead, with a note.
            field->setText(OldColumn,
                           c.from.isEmpty() ? c.source + "  (ID3v1; no frame yet)" : c.from);
            field->setText(NewColumn, c.to);
        }
        file->setExpanded(true);
    }
    // With 12 files planned, 3 of them with changes, this reads "3 of 12 file(s) have texts to
    // fix."
    m_summary->setText(
        QString("%1 of %2 file(s) have texts to fix.").arg(changing).arg(m_plan->steps().size()));
    m_fix->setEnabled(changing > 0);
}

void TfrmFixEncoding::btnFixClick()
{
    // The method is public and can be called without the button, also before a preview or after a
    // change of options has dropped the plan.
    if (!m_plan || !m_fix->isEnabled())
        return;
    // The skips go into a copy. If nothing is checked the window stays open, and m_plan must still
    // hold every step for the next try.
    EncodingFix plan = *m_plan;
    int writing = 0;
    for (int i = 0; i < m_preview->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* file = m_preview->topLevelItem(i);
        // Tree items are user-checkable by default, and one without a check box reports Unchecked.
        // Rows with an error or nothing to fix are therefore skipped here as well. The index i
        // stays right only as long as Skip() leaves the steps in their places.
        if (file->flags().testFlag(Qt::ItemIsUserCheckable) &&
            file->checkState(FileColumn) != Qt::Checked)
            plan.Skip(static_cast<std::size_t>(i));
        else if (!plan.steps()[static_cast<std::size_t>(i)].changes.empty())
            ++writing;
    }
    // Returns without accept(), so the preview stays and the user can check files again.
    if (writing == 0) {
        inform("No file is checked: nothing was changed.");
        return;
    }
    // The count passed on is that of the plan's steps, not of the files in `writing`.
    m_results = RunToolBatch(m_services, EncodingFix::kCommand, int(plan.steps().size()),
                             [&](const WritabilityCheck& writable, BatchProgress& progress) {
                                 return plan.Perform(m_write, writable, progress);
                             });
    if (const QString problems = ProblemsText(m_results); !problems.isEmpty())
        inform(problems);
    // Closes as accepted even after problems, because other files may have been written and
    // OpenFixEncoding() reloads the rows only on acceptance.
    accept();
}

void OpenFixEncoding(ExplorerToolRequest& request, const TRegObject& settings)
{
    TagWriteOptions write;
    write.mp3 = ReadMP3Options(settings);
    write.commit = ReadTagCommitOptions(settings);
    TfrmFixEncoding window(*request.services, write, request.parent);
    for (const QString& file : request.files)
        window.AddFile(file);
    if (window.exec() != QDialog::Accepted || !request.listView)
        return;
    // Reloads every row of the request, including those of files that were unchecked or had
    // nothing to fix.
    for (int row : request.rows)
        request.listView->ReloadItem(row);
}
