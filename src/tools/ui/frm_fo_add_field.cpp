/*
 * Lets the user pick one tag field from a fixed list. The visible label is itself the result: the
 * folder organizer puts the text from Field() into its chain as it stands.
 */
#include "tools/ui/frm_fo_add_field.h"

#include "tools/ui/tool_window_kit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFOAddField::TfrmFOAddField(QWidget* parent)
    : QDialog(parent, Qt::Tool), m_items(new QComboBox(this))
{
    setWindowTitle("Orvane - Add Field");
    setObjectName("frmFOAddField");
    m_items->setObjectName("comboItems");
    // Changing a label here also changes the level name that the organizer passes on to its plan.
    m_items->addItems({"Album", "Artist", "Genre", "Mood", "BPM", "Release Year"});
    m_items->setCurrentIndex(0);
    auto* ok = new QPushButton("Ok", this);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeToolHeading("Field To Add", this));
    layout->addWidget(m_items);
    layout->addLayout(buttons);
}

QString TfrmFOAddField::Field() const
{
    return m_items->currentText();
}

void TfrmFOAddField::SetField(const QString& field)
{
    // The box is not editable, so a text that matches no entry leaves the selection as it was.
    m_items->setCurrentText(field);
}
