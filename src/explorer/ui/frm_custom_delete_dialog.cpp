/*
 * Asks what is to happen to files being removed: move them to the recycle bin, delete them from
 * the disk, or, with neither button chosen, take them off the list only. The two buttons clear
 * each other, so at most one is on when Choice turns their state into a result. Choice has a
 * meaning only after the dialog was accepted, as a cancel does not reset the buttons.
 */
#include "explorer/ui/frm_custom_delete_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmCustomDeleteDialog::TfrmCustomDeleteDialog(const QString& message, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmCustomDeleteDialog");
    setWindowTitle("Orvane");
    auto* title = new QLabel("Confirm Delete", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lblMessage = new QLabel(message, this);
    rbRecycle = new QRadioButton("Delete to Recycle Bin", this);
    rbHarddisk = new QRadioButton("Delete files from Harddisk", this);
    // Neither choice is made at first: OK alone removes only the rows.
    auto* group = new QButtonGroup(this);
    // Radio buttons with one parent exclude each other by default, and the user could then not
    // clear a choice once made. A group that is not exclusive lifts this, so a second click
    // switches a button off again.
    group->setExclusive(false);
    group->addButton(rbRecycle);
    group->addButton(rbHarddisk);
    // Acts only on switching on. The other button's own handler then gets false and does nothing,
    // so the two do not call each other in turn.
    connect(rbRecycle, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbHarddisk->setChecked(false);
    });
    connect(rbHarddisk, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbRecycle->setChecked(false);
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(lblMessage);
    layout->addWidget(rbRecycle);
    layout->addWidget(rbHarddisk);
    // Moves to the trash are kept in the undo journal; deletions from the disk cannot be.
    auto* noUndo = new QLabel("Files deleted from the hard disk cannot be brought back with "
                              "Edit > Undo.",
                              this);
    noUndo->setObjectName("lblNoUndo");
    noUndo->setIndent(20);
    layout->addWidget(noUndo);
    layout->addWidget(buttons);
}

DeleteChoice TfrmCustomDeleteDialog::Choice() const
{
    if (rbHarddisk->isChecked())
        return DeleteChoice::Harddisk;
    if (rbRecycle->isChecked())
        return DeleteChoice::RecycleBin;
    return DeleteChoice::ListOnly;
}
