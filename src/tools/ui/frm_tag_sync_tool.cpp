/*
 * Collects the choices for copying between ID3v1 and ID3v2 tags and runs the copy over the files
 * added before OK. The widgets are the only store of these choices: the setters work them as a
 * user would, and Options reads them back into a TagSyncOptions. Signals from the radio buttons
 * and the field list lead to updateOk, which keeps OK disabled while there is no field to copy. OK
 * then runs the batch, keeps the outcome for Results, tells the problems and closes.
 */
#include "tools/ui/frm_tag_sync_tool.h"

#include "base/ui/main_services.h"
#include "tools/ui/tool_window_kit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmTagSyncTool::TfrmTagSyncTool(MainServices& services, TagWriteOptions write, QWidget* parent)
    : QDialog(parent), m_services(services), m_write(std::move(write)),
      m_mode(new QComboBox(this)), m_existing(new QComboBox(this)),
      m_all(new QRadioButton("Copy entire TAG contents", this)),
      m_custom(new QRadioButton("Customized TAG contents", this)), m_fields(new QListWidget(this)),
      m_capitalizer(new QCheckBox("Capitalizer", this)), m_ok(new QPushButton("Ok", this))
{
    setWindowTitle("Orvane - TAG Synchronization Tool");
    setObjectName("frmTagSyncTool");
    inform = [this](const QString& m) { QMessageBox::information(this, "Orvane", m); };

    m_mode->setObjectName("cmbSyncMode");
    // Options casts the position of the chosen entry straight to TagSyncOptions::Direction, so the
    // order of the entries must follow that enum. The entries of m_existing are tied to
    // TagSyncOptions::Existing in the same way.
    m_mode->addItems({"Copy ID3 v1.x to ID3 v2.4.0", "Copy ID3 v2.4.0 to ID3 v1.x"});
    m_existing->setObjectName("cmbExistingTags");
    m_existing->addItems(
        {"Leave unchanged", "Insert data only in empty fields", "Always overwrite"});
    m_all->setObjectName("rbAllTAG");
    m_custom->setObjectName("rbCustomTAG");
    m_all->setChecked(true);
    m_fields->setObjectName("clbTAG");
    // The row of a field is the number that Options reports for it, so the rows have to keep the
    // order of TagSyncFields.
    for (const QString& field : TagSyncFields()) {
        auto* item = new QListWidgetItem(field, m_fields);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Set by hand to match the checked m_all, because the signals that call updateOk are not
    // connected yet.
    m_fields->setEnabled(false);
    m_capitalizer->setObjectName("checkCapitalizer");
    m_capitalizer->setChecked(true);
    auto* capitalizerSettings = new QToolButton(this);
    capitalizerSettings->setText("...");
    capitalizerSettings->setToolTip("Capitalizer settings");
    connect(capitalizerSettings, &QToolButton::clicked, this,
            [this] { m_services.ShowTextTransformSettings(1); });
    m_ok->setObjectName("btnOk");
    m_ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("btnCancel");
    // One of the two radio buttons is enough here: they exclude each other, so choosing either one
    // toggles m_all.
    connect(m_all, &QRadioButton::toggled, this, &TfrmTagSyncTool::updateOk);
    connect(m_fields, &QListWidget::itemChanged, this, &TfrmTagSyncTool::updateOk);
    connect(m_ok, &QPushButton::clicked, this, &TfrmTagSyncTool::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* section = new QGroupBox("TAG Synchronization options", this);
    auto* form = new QFormLayout(section);
    form->addRow("Synchronization mode", m_mode);
    form->addRow("How existing tags should be handled", m_existing);
    form->addRow(m_all);
    form->addRow(m_custom);
    form->addRow(m_fields);
    auto* capitalizer = new QHBoxLayout;
    capitalizer->addWidget(m_capitalizer);
    capitalizer->addWidget(capitalizerSettings);
    capitalizer->addStretch();
    form->addRow(capitalizer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("TAG Synchronization Tool", this));
    layout->addWidget(section);
    layout->addLayout(buttons);
}

// Copying the entire tag needs no ticked field, while the custom mode needs at least one.
// Disabling the list keeps its ticks, so they count again when the user returns to the custom
// mode.
void TfrmTagSyncTool::updateOk()
{
    const bool custom = m_custom->isChecked();
    m_fields->setEnabled(custom);
    bool any = false;
    for (int i = 0; i < m_fields->count(); ++i)
        any = any || m_fields->item(i)->checkState() == Qt::Checked;
    m_ok->setEnabled(!custom || any);
}

void TfrmTagSyncTool::SetSyncMode(int index)
{
    m_mode->setCurrentIndex(index);
}

void TfrmTagSyncTool::SetExistingTags(int index)
{
    m_existing->setCurrentIndex(index);
}

// Checking one button clears the other, and the toggled signal of m_all then brings the list and
// OK up to date.
void TfrmTagSyncTool::SetCustom(bool custom)
{
    (custom ? m_custom : m_all)->setChecked(true);
}

// An entry outside the list gives a null item and is ignored. A real change emits itemChanged,
// which runs updateOk.
void TfrmTagSyncTool::SetFieldChecked(int entry, bool checked)
{
    if (auto* item = m_fields->item(entry))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmTagSyncTool::SetCapitalizer(bool on)
{
    m_capitalizer->setChecked(on);
}

bool TfrmTagSyncTool::OkEnabled() const
{
    return m_ok->isEnabled();
}

// Ticked rows are gathered even when allFields is set; rows 0 and 3 ticked give the fields 0 and
// 3.
TagSyncOptions TfrmTagSyncTool::Options() const
{
    TagSyncOptions o;
    o.direction = static_cast<TagSyncOptions::Direction>(m_mode->currentIndex());
    o.existing = static_cast<TagSyncOptions::Existing>(m_existing->currentIndex());
    o.allFields = m_all->isChecked();
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->checkState() == Qt::Checked)
            o.fields.append(i);
    // The function captures this window, so the returned options must not be used after the window
    // is gone. With the box off, transform is left as TagSyncOptions sets it up.
    if (m_capitalizer->isChecked())
        o.transform = [this](const QString& text) { return m_services.ApplyTextTransforms(text); };
    return o;
}

// The check covers direct calls, which do not pass through the disabled button. The callback holds
// sync by reference, which works because sync lives until this method ends.
void TfrmTagSyncTool::btnOkClick()
{
    if (!m_ok->isEnabled())
        return;
    const TagSync sync(m_files, Options());
    m_results = RunToolBatch(m_services, "Synchronizing tags...", int(m_files.size()),
                             [&](const WritabilityCheck& writable, BatchProgress& progress) {
                                 return sync.Perform(m_write, writable, progress);
                             });
    // An empty text means there is nothing to tell. The window closes in either case, and the
    // outcome for the files stays available through Results.
    if (const QString problems = ProblemsText(m_results); !problems.isEmpty())
        inform(problems);
    accept();
}
