/*
 * Guides the user through removing ID3v1, ID3v2 and Lyrics3 tags, whole or field by field. The
 * selector page decides which kinds are treated and how; each kind set to field removal adds its
 * own page to the path. fieldPages derives that path afresh from the controls whenever it is
 * needed, and both the navigation and the button captions rest on it. After the last page of the
 * path, wipe turns the controls into TagWipeOptions, runs the batch and closes. The arrays of
 * controls are indexed by Kind, and the page of a kind is its number plus one.
 */
#include "tools/ui/frm_tag_wipe_wizard.h"

#include "tools/ui/tool_window_kit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Indexed by Kind, so the order has to match that enum.
const char* const kKindNames[3] = {"ID3 v1.1", "ID3 v2.3.0", "Lyrics3 v2.0"};

} // namespace

TfrmTagWipeWizard::TfrmTagWipeWizard(MainServices& services, TagWriteOptions write,
                                     QWidget* parent)
    : QDialog(parent), m_services(services), m_write(std::move(write)),
      m_pages(new QStackedWidget(this)), m_previous(new QPushButton("Previous", this)),
      m_main(new QPushButton("Wipe Tags", this))
{
    setWindowTitle("Orvane - Tag Wipe Wizard");
    setObjectName("frmTagWipeWizard");
    inform = [this](const QString& m) { QMessageBox::information(this, "Orvane", m); };

    // The order of these calls fixes the page numbers, which must agree with the Page enum:
    // selector 0, then the field pages 1 to 3. Each makeFieldPage call also stores its new list in
    // m_lists through the reference parameter.
    m_pages->addWidget(makeSelector());
    m_pages->addWidget(makeFieldPage("Select Which ID3 v1 Fields To REMOVE From The Tag(s)",
                                     TagWipeID3v1Fields(), m_lists[KindID3v1]));
    m_pages->addWidget(makeFieldPage("Select Which ID3 v2 Fields To REMOVE From The Tag(s)",
                                     TagWipeID3v2Fields(), m_lists[KindID3v2]));
    m_pages->addWidget(makeFieldPage("Select Which Lyrics Fields To REMOVE From The Tag(s)",
                                     TagWipeLyrics3Fields(), m_lists[KindLyrics3]));

    m_previous->setObjectName("btnPrevious");
    m_main->setObjectName("btnNext");
    m_main->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    connect(m_previous, &QPushButton::clicked, this, &TfrmTagWipeWizard::btnPreviousClick);
    connect(m_main, &QPushButton::clicked, this, &TfrmTagWipeWizard::btnNextClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_main);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("Tag Wipe Wizard", this));
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons);
    // Has to come after the pages are built, because updateButtons reads the check boxes and radio
    // buttons created by makeSelector.
    Prepare();
}

// Each kind gets a group box of its own as parent for its two radio buttons. Radio buttons exclude
// each other among siblings, so with one common parent only one of the six could be checked.
QWidget* TfrmTagWipeWizard::makeSelector()
{
    auto* page = new QWidget(this);
    page->setObjectName("frameTagWipeSelector");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Select Which Tags You Would Like To Delete", page));
    for (int k = 0; k < 3; ++k) {
        m_kinds[k] = new QCheckBox(kKindNames[k], page);
        auto* group = new QGroupBox(page);
        auto* radios = new QVBoxLayout(group);
        m_whole[k] = new QRadioButton("Remove the whole tag", group);
        m_fields[k] = new QRadioButton("Select which fields to remove", group);
        m_whole[k]->setChecked(true);
        radios->addWidget(m_whole[k]);
        radios->addWidget(m_fields[k]);
        group->setEnabled(false);
        // A disabled group keeps its radio choice. That choice has no effect while the kind is
        // unticked, since fieldPages and Options look at the check box first.
        connect(m_kinds[k], &QCheckBox::toggled, this, [this, group](bool on) {
            group->setEnabled(on);
            updateButtons();
        });
        // Watching m_fields alone is enough, because switching to either button of the pair
        // toggles it.
        connect(m_fields[k], &QRadioButton::toggled, this, &TfrmTagWipeWizard::updateButtons);
        layout->addWidget(m_kinds[k]);
        layout->addWidget(group);
    }
    layout->addStretch();
    return page;
}

// The row of an entry becomes its field number in Options, so the list must keep the order of
// entries. The caller's pointer is set through list before the page is returned.
QWidget* TfrmTagWipeWizard::makeFieldPage(const QString& heading, const QStringList& entries,
                                          QListWidget*& list)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(heading, page));
    list = new QListWidget(page);
    for (const QString& entry : entries) {
        auto* item = new QListWidgetItem(entry, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    // The handlers look up the list of the current page when they run, so the same three serve
    // every field page.
    const std::pair<const char*, void (TfrmTagWipeWizard::*)()> actions[] = {
        {"Select &All", &TfrmTagWipeWizard::SelectAll},
        {"&Invert", &TfrmTagWipeWizard::Invert},
        {"&Clear", &TfrmTagWipeWizard::ClearAll}};
    for (const auto& [caption, action] : actions) {
        auto* button = new QPushButton(caption, page);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

// Only the page changes; ticks and radio choices made earlier are kept.
void TfrmTagWipeWizard::Prepare()
{
    m_pages->setCurrentIndex(SelectorPage);
    updateButtons();
}

int TfrmTagWipeWizard::CurrentPage() const
{
    return m_pages->currentIndex();
}

QString TfrmTagWipeWizard::MainButtonText() const
{
    return m_main->text();
}

bool TfrmTagWipeWizard::MainButtonEnabled() const
{
    return m_main->isEnabled();
}

// A kind has a page in the path only if it is ticked and set to field removal. With ID3v1 and
// Lyrics3 set to fields and ID3v2 to the whole tag, the result is 1, 3.
QList<int> TfrmTagWipeWizard::fieldPages() const
{
    QList<int> pages;
    for (int k = 0; k < 3; ++k)
        if (m_kinds[k]->isChecked() && m_fields[k]->isChecked())
            pages.append(k + 1);
    return pages;
}

// Page 2 gives m_lists[1]. The selector and numbers out of range give null, which makes the
// callers do nothing.
QListWidget* TfrmTagWipeWizard::listOf(int page) const
{
    return page >= ID3v1Page && page <= Lyrics3Page ? m_lists[page - 1] : nullptr;
}

// Has to run after each change of page or of the selector's controls, as the captions are not
// derived anywhere else. With the path 1, 3, page 1 has position 0 and shows Next, since 1 is less
// than 2; page 3 has position 1 and shows Finish. On the selector the button is enabled once a
// kind is ticked, and it offers the wipe directly when no field page follows.
void TfrmTagWipeWizard::updateButtons()
{
    const int page = CurrentPage();
    const QList<int> pages = fieldPages();
    if (page == SelectorPage) {
        const bool any = m_kinds[0]->isChecked() || m_kinds[1]->isChecked() ||
                         m_kinds[2]->isChecked();
        m_main->setEnabled(any);
        m_main->setText(pages.isEmpty() ? "Wipe Tags" : "Next");
        m_previous->setEnabled(false);
    } else {
        m_main->setEnabled(true);
        m_main->setText(pages.indexOf(page) + 1 < pages.size() ? "Next" : "Finish");
        m_previous->setEnabled(true);
    }
}

// The selector is not in the path, so indexOf gives -1 there and at + 1 is 0, the first field
// page. With the path 1, 3 the steps are selector, 1, 3 and then the wipe. An empty path goes from
// the selector straight to the wipe.
void TfrmTagWipeWizard::btnNextClick()
{
    if (!m_main->isEnabled())
        return;
    const QList<int> pages = fieldPages();
    const int at = pages.indexOf(CurrentPage());
    if (at + 1 < pages.size()) {
        m_pages->setCurrentIndex(pages[at + 1]);
        updateButtons();
        return;
    }
    wipe();
}

// With the path 1, 3, page 3 leads back to page 1, skipping the unused page 2. From the first
// field page the position is 0, which leads to the selector.
void TfrmTagWipeWizard::btnPreviousClick()
{
    const QList<int> pages = fieldPages();
    const int at = pages.indexOf(CurrentPage());
    m_pages->setCurrentIndex(at > 0 ? pages[at - 1] : int(SelectorPage));
    updateButtons();
}

void TfrmTagWipeWizard::SetKindChecked(Kind kind, bool checked)
{
    m_kinds[kind]->setChecked(checked);
}

// Checking one button of the pair clears the other, and updateButtons follows through the toggled
// signal.
void TfrmTagWipeWizard::SetKindFieldSelection(Kind kind, bool fields)
{
    (fields ? m_fields[kind] : m_whole[kind])->setChecked(true);
}

// The selector page and entries outside the list are ignored.
void TfrmTagWipeWizard::SetFieldChecked(Page page, int entry, bool checked)
{
    if (QListWidget* list = listOf(page))
        if (auto* item = list->item(entry))
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmTagWipeWizard::SelectAll()
{
    if (QListWidget* list = listOf(CurrentPage()))
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Checked);
}

void TfrmTagWipeWizard::Invert()
{
    if (QListWidget* list = listOf(CurrentPage()))
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(list->item(i)->checkState() == Qt::Checked
                                             ? Qt::Unchecked
                                             : Qt::Checked);
}

void TfrmTagWipeWizard::ClearAll()
{
    if (QListWidget* list = listOf(CurrentPage()))
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setCheckState(Qt::Unchecked);
}

// The two pointer arrays let one loop fill the separate members for each kind. An unticked kind
// keeps the mode a fresh TagWipeOptions has. If only ID3v2 is ticked, set to fields and has rows 1
// and 4 ticked, id3v2 becomes RemoveFields and id3v2Fields holds 1 and 4.
TagWipeOptions TfrmTagWipeWizard::Options() const
{
    TagWipeOptions o;
    TagWipeOptions::Mode* modes[3] = {&o.id3v1, &o.id3v2, &o.lyrics3};
    QList<int>* fields[3] = {&o.id3v1Fields, &o.id3v2Fields, &o.lyrics3Fields};
    for (int k = 0; k < 3; ++k) {
        if (!m_kinds[k]->isChecked())
            continue;
        // Ticks left on the field page of this kind are passed over when the whole tag goes.
        if (m_whole[k]->isChecked()) {
            *modes[k] = TagWipeOptions::Mode::RemoveTag;
            continue;
        }
        *modes[k] = TagWipeOptions::Mode::RemoveFields;
        for (int i = 0; i < m_lists[k]->count(); ++i)
            if (m_lists[k]->item(i)->checkState() == Qt::Checked)
                fields[k]->append(i);
    }
    return o;
}

// The controls are read once, before the batch starts. The local object is used by the callback
// through a reference and lives until the method ends. Problems are told before the window closes,
// and they do not keep it open.
void TfrmTagWipeWizard::wipe()
{
    const TagWipe wipe(m_files, Options());
    m_results = RunToolBatch(m_services, "Deleting tags...", int(m_files.size()),
                             [&](const WritabilityCheck& writable, BatchProgress& progress) {
                                 return wipe.Perform(m_write, writable, progress);
                             });
    if (const QString problems = ProblemsText(m_results); !problems.isEmpty())
        inform(problems);
    accept();
}
