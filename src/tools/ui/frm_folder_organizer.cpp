/*
 * Collects a chain of tag fields and a destination, then has a plan copy or move the files and
 * reports what failed. The chain lives in the tree widget itself: every level is the single child
 * of the one above, and m_current points to the deepest. Prepare() comes first, then AddFile() for
 * each file. Adding, removing and browsing each end in updateButtons(), which opens Ok once there
 * is a level and a destination.
 */
#include "tools/ui/frm_folder_organizer.h"

#include "base/files/program_folder.h"
#include "base/ui/batch_progress_window.h"
#include "explorer/ui/mp3_list_view.h"
#include "tools/ui/frm_fo_add_field.h"
#include "tools/ui/tool_window_kit.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The progress window's copy animation.
constexpr int kCopyAnimation = 4;

} // namespace

TfrmFolderOrganizer::TfrmFolderOrganizer(MainServices& services, TMP3Options mp3,
                                         IllegalCharOptions illegal, QWidget* parent)
    : QDialog(parent), m_services(services), m_mp3(std::move(mp3)), m_illegal(illegal),
      m_tree(new QTreeWidget(this)), m_copy(new QRadioButton("Copy file(s)", this)),
      m_move(new QRadioButton("Move file(s)", this)), m_undefined(new QLineEdit("_undefined", this)),
      m_destination(new QLineEdit(this)), m_remove(new QPushButton("Remove field", this)),
      m_ok(new QPushButton("Ok", this))
{
    setWindowTitle("Orvane - Folder Organizer");
    setObjectName("frmFolderOrganizer");
    // A new dialog is built for each question, so the choice starts at the first field every time.
    askField = [this]() -> std::optional<QString> {
        TfrmFOAddField dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.Field();
    };
    askFolder = [this] {
        return QFileDialog::getExistingDirectory(this, "Destination Root Folder",
                                                 m_destination->text());
    };
    showError = [this](const QString& m) { QMessageBox::critical(this, "Orvane", m); };

    m_tree->setObjectName("treeItems");
    m_tree->setHeaderHidden(true);
    // The root node stands for the destination and is no level. It is never removed, so m_current
    // always points to a node.
    m_current = new QTreeWidgetItem(m_tree, {"Root"});
    m_copy->setChecked(true);
    m_undefined->setObjectName("editUndefinedField");
    m_destination->setObjectName("editDestination");
    // Read-only, so a folder enters only through btnBrowseClick(), which adds the trailing
    // backslash.
    m_destination->setReadOnly(true);
    auto* add = new QPushButton("Add field", this);
    add->setObjectName("btnAddField");
    m_remove->setObjectName("btnRemoveField");
    m_ok->setObjectName("btnOk");
    m_ok->setDefault(true);
    auto* browse = new QPushButton("...", this);
    browse->setObjectName("btnBrowse");
    auto* cancel = new QPushButton("Cancel", this);
    connect(add, &QPushButton::clicked, this, &TfrmFolderOrganizer::btnAddFieldClick);
    connect(m_remove, &QPushButton::clicked, this, &TfrmFolderOrganizer::btnRemoveFieldClick);
    connect(browse, &QPushButton::clicked, this, &TfrmFolderOrganizer::btnBrowseClick);
    connect(m_ok, &QPushButton::clicked, this, &TfrmFolderOrganizer::btnOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* structure = new QGroupBox("Directory structure", this);
    auto* treeLayout = new QVBoxLayout(structure);
    treeLayout->addWidget(m_tree);
    auto* fieldButtons = new QHBoxLayout;
    fieldButtons->addWidget(add);
    fieldButtons->addWidget(m_remove);
    fieldButtons->addStretch();
    treeLayout->addLayout(fieldButtons);

    auto* settings = new QGroupBox("Settings", this);
    auto* form = new QFormLayout(settings);
    auto* method = new QGroupBox("File-method", settings);
    method->setObjectName("radioFileMethod");
    auto* methodLayout = new QVBoxLayout(method);
    methodLayout->addWidget(m_copy);
    methodLayout->addWidget(m_move);
    form->addRow(method);
    form->addRow("Undefined Field Name", m_undefined);
    auto* destination = new QHBoxLayout;
    destination->addWidget(m_destination, 1);
    destination->addWidget(browse);
    form->addRow("Destination Root Folder", destination);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("Folder Organizer", this));
    auto* middle = new QHBoxLayout;
    middle->addWidget(structure, 1);
    middle->addWidget(settings, 1);
    layout->addLayout(middle);
    layout->addLayout(buttons);
    updateButtons();
}

void TfrmFolderOrganizer::Prepare(TMP3ListView* listView)
{
    // Only the pointer is kept. It may be null, in which case btnOkClick() updates no rows.
    m_list = listView;
    m_files.clear();
    m_rows.clear();
    // Removes the chain from its deepest level upwards. With Root > Artist > Album, Album goes
    // first and then Artist; the loop stops at Root, which has no parent. The parent is read
    // before the delete, since the item is gone afterwards. Destination, method and undefined name
    // are kept.
    while (m_current->parent()) {
        QTreeWidgetItem* parent = m_current->parent();
        delete m_current;
        m_current = parent;
    }
    updateButtons();
}

// Both lists grow together, so that entry i of each belongs to the same file. A negative row marks
// a file without a row in the list view.
void TfrmFolderOrganizer::AddFile(const QString& fileName, int rowIndex)
{
    m_files.append(fileName);
    m_rows.append(rowIndex);
}

QStringList TfrmFolderOrganizer::Chain() const
{
    QStringList chain;
    // Climbs from the deepest level and prepends, which gives the order from the top down: Root >
    // Artist > Album becomes {"Artist", "Album"}. The root has no parent and is left out.
    for (QTreeWidgetItem* item = m_current; item && item->parent(); item = item->parent())
        chain.prepend(item->text(0));
    return chain;
}

bool TfrmFolderOrganizer::OkEnabled() const
{
    return m_ok->isEnabled();
}

bool TfrmFolderOrganizer::RemoveEnabled() const
{
    return m_remove->isEnabled();
}

void TfrmFolderOrganizer::SetMethod(FolderOrganizerOptions::Method method)
{
    (method == FolderOrganizerOptions::Method::Move ? m_move : m_copy)->setChecked(true);
}

void TfrmFolderOrganizer::SetUndefinedName(const QString& name)
{
    m_undefined->setText(name);
}

// Has to be called after every change of the chain or the destination, as no signal does it.
void TfrmFolderOrganizer::updateButtons()
{
    m_remove->setEnabled(m_current->parent() != nullptr);
    m_ok->setEnabled(!m_destination->text().isEmpty() && m_current->parent() != nullptr);
}

void TfrmFolderOrganizer::btnAddFieldClick()
{
    const std::optional<QString> field = askField();
    if (field) {
        // A repeated field is refused and the chain stays as it was. With the six fields of the
        // dialog this also limits the chain to six levels.
        if (Chain().contains(*field)) {
            showError("You cannot add the same field twice!");
        } else {
            // Added below the deepest node and not below the selected one, which keeps the tree a
            // single chain.
            m_current = new QTreeWidgetItem(m_current, {*field});
        }
    }
    // A new child would stay hidden under its collapsed parent.
    m_tree->expandAll();
    updateButtons();
}

void TfrmFolderOrganizer::btnRemoveFieldClick()
{
    // The deepest level goes, whichever node is selected.
    if (QTreeWidgetItem* parent = m_current->parent()) {
        // The deepest node has no children, so exactly one level goes. The tree item's destructor
        // also takes it out of its parent.
        delete m_current;
        m_current = parent;
    }
    updateButtons();
}

void TfrmFolderOrganizer::btnBrowseClick()
{
    const QString folder = askFolder();
    // An empty answer means the question was cancelled; the earlier destination stays.
    if (!folder.isEmpty())
        m_destination->setText(AddTrailingBackslash(folder));
    updateButtons();
}

void TfrmFolderOrganizer::btnOkClick()
{
    // The method is public, so a direct call must meet the same conditions as a click on the
    // button.
    if (!m_ok->isEnabled())
        return;
    FolderOrganizerOptions options;
    options.levels = Chain();
    options.destination = m_destination->text();
    options.undefinedName = m_undefined->text();
    options.illegal = m_illegal;
    options.method = m_move->isChecked() ? FolderOrganizerOptions::Method::Move
                                         : FolderOrganizerOptions::Method::Copy;
    const FolderOrganizer plan = FolderOrganizer::Plan(m_files, m_rows, options, m_mp3);
    {
        // The block destroys the progress window and then the busy cursor before any error message
        // is shown.
        BusyCursor busy;
        BatchProgressWindow progress(m_services, nullptr, "Copying files...", kCopyAnimation,
                                     int(m_files.size()));
        // Receives a row and its new folder from the plan. Files added with row -1 have nothing to
        // update in the list.
        m_results = plan.Perform(progress, [this](int row, const QString& folder) {
            if (m_list && row >= 0)
                m_list->SetItemPath(row, folder);
        });
    }
    QStringList problems;
    for (const FileResult& r : m_results)
        if (!r.result.ok())
            problems += r.result.messages();
    // A message shared by several files is shown once: three files failing with the same text give
    // one paragraph.
    problems.removeDuplicates();
    if (!problems.isEmpty())
        showError(problems.join("\r\n\r\n"));
    // The window closes even when some files failed; Results() still holds the outcomes.
    accept();
}
