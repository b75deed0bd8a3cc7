/*
 * Shows the stored facts of a collection or an alias and lets the user change its name and, for an
 * alias, its icon and map path. Create() reads the catalogue first and returns a dialog only if
 * that worked. The constructor keeps the original values; btnOKClick() compares the boxes with
 * them and writes to the catalogue only if something differs. The change is recorded for the
 * caller only after a successful write.
 */
#include "catalogue/ui/frm_node_properties.h"

#include "base/ui/components/picture_combo_box.h"
#include "catalogue/catalogue_properties.h"
#include "catalogue/ui/catalogue_dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace catalogueproperties;

// Lays out the title, an empty fields layout and the information lines. The derived constructor
// runs later, yet its edit boxes come out above the lines because m_fields already holds that
// place; what it adds to layout() itself, such as the buttons, goes to the bottom.
TfrmNodeProperties::TfrmNodeProperties(const QString& caption, const QString& heading,
                                       const QStringList& lines, QWidget* parent)
    : QDialog(parent), m_lines(lines)
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("<b>" + heading + "</b>", this);
    layout->addWidget(title);
    m_fields = new QVBoxLayout;
    layout->addLayout(m_fields);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setObjectName("lblInfo");
        layout->addWidget(label);
    }
    layout->addStretch();
    resize(380, sizeHint().height());
}

// ---- collection

TfrmCollectionProperties* TfrmCollectionProperties::Create(QSqlDatabase& db, int cid,
                                                           const QString& name,
                                                           CatalogueDialogs& dialogs,
                                                           QWidget* parent, QString& message)
{
    // On failure the result is null and message says why; on success message is left as it was.
    // The counts and dates are turned into text once and don't follow later changes to the
    // catalogue.
    CollectionInfo info;
    if (auto s = ReadCollection(db, cid, info); !s) {
        message = s.message;
        return nullptr;
    }
    const QStringList lines = {
        QString("Collection contains %1 aliases").arg(info.aliases),
        QString("Collection contains %1 folders.").arg(info.folders),
        QString("Collection contains %1 files.").arg(info.files),
        FormatCatalogueDate("Create Date: ", info.date, info.time),
        FormatCatalogueDate("Modified Date: ", info.dateModified, info.timeModified)};
    return new TfrmCollectionProperties(db, cid, name, lines, dialogs, parent);
}

TfrmCollectionProperties::TfrmCollectionProperties(QSqlDatabase& db, int cid, const QString& name,
                                                   const QStringList& lines,
                                                   CatalogueDialogs& dialogs, QWidget* parent)
    : TfrmNodeProperties("Orvane - Collection Properties", "Collection Properties", lines,
                         parent),
      m_db(db), m_cid(cid), m_name(name), m_dialogs(dialogs)
{
    setObjectName("frmCollectionProperties");
    edtName = new QLineEdit(name, this);
    edtName->setObjectName("edtName");
    auto* form = new QFormLayout;
    form->addRow("Collection name:", edtName);
    fields()->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    // OK leads to btnOKClick() rather than accept(), so the checks there decide whether and how
    // the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmCollectionProperties::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
}

void TfrmCollectionProperties::btnOKClick()
{
    const QString name = edtName->text();
    // An unchanged name closes the dialog as accepted without touching the catalogue, and
    // m_newName isn't set. The comparison is case-sensitive: "Jazz" changed to "jazz" is a rename.
    if (name == m_name) {
        accept();
        return;
    }
    // The dialog stays open here, so the user can type another name.
    if (name.isEmpty()) {
        m_dialogs.Inform(this, "An collection cannot have a zero-length string as a name.");
        return;
    }
    const SqlStatus renamed = RenameCollection(m_db, m_cid, name);
    if (!renamed) {
        // The catalogue keeps the old name; the tree shows what it holds after a refresh.
        m_dialogs.Inform(this,
                         "Error changing Collection properties.\r\n\r\nMessage: " + renamed.message);
        reject();
        return;
    }
    // Set only after the rename succeeded, so a cancelled or failed edit leaves it untouched.
    m_newName = name;
    accept();
}

// ---- alias

TfrmAliasProperties* TfrmAliasProperties::Create(QSqlDatabase& db, int aid, const QString& name,
                                                 CatalogueDialogs& dialogs, QWidget* parent,
                                                 QString& message)
{
    AliasInfo info;
    if (auto s = ReadAlias(db, aid, info); !s) {
        message = s.message;
        return nullptr;
    }
    const QStringList lines = {
        QString("Alias contains %1 folders.").arg(info.folders),
        QString("Alias contains %1 files.").arg(info.files),
        FormatCatalogueDate("Create Date: ", info.date, info.time),
        FormatCatalogueDate("Modified Date: ", info.dateModified, info.timeModified)};
    // The icon index and the map path go along as starting values for the boxes and as the
    // originals btnOKClick() compares with.
    return new TfrmAliasProperties(db, aid, name, info.iconIndex, info.mapPath, lines, dialogs,
                                   parent);
}

TfrmAliasProperties::TfrmAliasProperties(QSqlDatabase& db, int aid, const QString& name,
                                         int iconIndex, const QString& mapPath,
                                         const QStringList& lines, CatalogueDialogs& dialogs,
                                         QWidget* parent)
    : TfrmNodeProperties("Orvane - Alias Properties", "Alias Properties", lines, parent),
      m_db(db), m_aid(aid), m_name(name), m_icon(iconIndex), m_mapPath(mapPath),
      m_dialogs(dialogs)
{
    setObjectName("frmAliasProperties");
    edtName = new QLineEdit(name, this);
    edtName->setObjectName("edtName");
    edtName->setMaxLength(48);
    cmbIcon = new TPictureComboBox(this);
    cmbIcon->setObjectName("cmbIcon");
    // The position in this list is the icon index: 0 for the CD-R, 1 for the hard disk, 2 for the
    // Zip disk, so the order must not change.
    cmbIcon->SetItems({{style()->standardIcon(QStyle::SP_DriveCDIcon), "CD-R Icon"},
                       {style()->standardIcon(QStyle::SP_DriveHDIcon), "Hard disk icon"},
                       {style()->standardIcon(QStyle::SP_DriveFDIcon), "Zip disk icon"}});
    // A stored index outside the list, such as 5 or -1, shows entry 0.
    cmbIcon->SetValue(iconIndex >= 0 && iconIndex <= 2 ? iconIndex : 0);
    edtMapPath = new QLineEdit(mapPath, this);
    edtMapPath->setObjectName("edtMapPath");
    auto* browse = new QToolButton(this);
    browse->setText("...");
    browse->setToolTip("Choose the folder the alias maps");
    connect(browse, &QToolButton::clicked, this, [this] {
        const QString folder =
            m_dialogs.ChooseFolder(this, "Select the alias map path", edtMapPath->text());
        if (!folder.isEmpty())
            edtMapPath->setText(folder);
    });
    auto* mapRow = new QHBoxLayout;
    mapRow->addWidget(edtMapPath);
    mapRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow("Alias name:", edtName);
    form->addRow("Icon index:", cmbIcon);
    form->addRow("Alias map path:", mapRow);
    fields()->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAliasProperties::btnOKClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
    // Repeats the base class's resize, which ran before the form and buttons existed and so
    // measured a shorter dialog.
    resize(440, sizeHint().height());
}

void TfrmAliasProperties::btnOKClick()
{
    const QString name = edtName->text();
    const int icon = qMax(0, cmbIcon->Value());
    const QString mapPath = edtMapPath->text();
    // This test comes before the empty checks, so an alias stored with an empty map path can be
    // confirmed unchanged.
    if (name == m_name && icon == m_icon && mapPath == m_mapPath) {
        accept();
        return;
    }
    // Unlike the collection dialog, this one closes as rejected and drops all edits, the icon and
    // map path included.
    if (name.isEmpty()) {
        m_dialogs.Inform(this, "An alias cannot have a zero-length string as a name.");
        reject();
        return;
    }
    if (mapPath.isEmpty()) {
        m_dialogs.Inform(this, "An alias cannot have a zero-length string as mappath.");
        reject();
        return;
    }
    // Name, icon and map path are handed over together, even if only one differs.
    const SqlStatus updated = UpdateAlias(m_db, m_aid, name, icon, mapPath);
    if (!updated) {
        m_dialogs.Inform(this, "Error changing alias properties.\r\n\r\nMessage: " +
                                   updated.message);
        reject();
        return;
    }
    // Tells an actual write from an OK that changed nothing, since both end in accept().
    m_changed = true;
    accept();
}
