/*
 * Asks for an alias name and one of three icons. The caller may prefill both with SetValues, runs
 * the dialog, and then reads AliasName and IconIndex; the icon travels as its position in the list
 * built by the constructor.
 */
#include "catalogue/ui/frm_alias_name.h"

#include "base/ui/components/picture_combo_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmAliasName::TfrmAliasName(QWidget* parent) : QDialog(parent)
{
    setObjectName("frmAliasName");
    setWindowTitle("Orvane - Enter An Alias name (48 Chars)");
    edtAliasName = new QLineEdit(this);
    edtAliasName->setObjectName("edtAliasName");
    // The limit also cuts text set by code, so a 60-character name given to SetValues shows its
    // first 48.
    edtAliasName->setMaxLength(48);
    cmbIcon = new TPictureComboBox(this);
    cmbIcon->setObjectName("cmbIcon");
    // The icons of the three kinds of media an alias can stand for.
    cmbIcon->SetItems({{style()->standardIcon(QStyle::SP_DriveCDIcon), "CD-R Icon"},
                       {style()->standardIcon(QStyle::SP_DriveHDIcon), "Hard disk icon"},
                       {style()->standardIcon(QStyle::SP_DriveFDIcon), "Zip disk icon"}});
    auto* form = new QFormLayout;
    auto* nameLabel = new QLabel("Alias name:", this);
    nameLabel->setBuddy(edtAliasName);
    auto* iconLabel = new QLabel("Icon index:", this);
    iconLabel->setBuddy(cmbIcon);
    form->addRow(nameLabel, edtAliasName);
    form->addRow(iconLabel, cmbIcon);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(360, sizeHint().height());
}

void TfrmAliasName::SetValues(const QString& name, int iconIndex)
{
    edtAliasName->setText(name);
    edtAliasName->selectAll();
    // An index outside 0 to 2 falls back to the first icon, so 5 or -1 selects 0. A fourth icon
    // needs this bound raised.
    cmbIcon->SetValue(iconIndex >= 0 && iconIndex <= 2 ? iconIndex : 0);
}

QString TfrmAliasName::AliasName() const
{
    return edtAliasName->text();
}

int TfrmAliasName::IconIndex() const
{
    // A negative value from the box is reported as 0, so callers never receive a negative index.
    return qMax(0, cmbIcon->Value());
}
