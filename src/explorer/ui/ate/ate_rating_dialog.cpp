/*
 * Asks for an e-mail address and a rating on a slider of eight steps. The widgets hold the only
 * copy of both values, and the getters read them directly, so the caller has to look at the
 * dialog's result to tell OK from Cancel.
 */
#include "explorer/ui/ate/ate_rating_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

TfrmATERatingDialog::TfrmATERatingDialog(const QString& email, int rating, QWidget* parent)
    : QDialog(parent)
{
    setObjectName("frmATERatingDialog");
    setWindowTitle("Popularity Information");
    m_email = new QLineEdit(email, this);
    m_email->setObjectName("edtEmail");
    m_rating = new QSlider(Qt::Horizontal, this);
    m_rating->setObjectName("tbRating");
    m_rating->setRange(0, 7);
    m_rating->setTickPosition(QSlider::TicksBelow);
    m_rating->setTickInterval(1);
    // Qt's default page step of 10 would jump from one end of this range to the other.
    m_rating->setPageStep(1);
    // A rating outside the range opens at the nearest end, so 9 shows as 7.
    m_rating->setValue(std::clamp(rating, 0, 7));
    auto* marks = new QGridLayout;
    // The slider spans the three columns, which puts the labels below its left end, middle and
    // right end.
    marks->addWidget(m_rating, 0, 0, 1, 3);
    marks->addWidget(new QLabel("Bad", this), 1, 0, Qt::AlignLeft);
    marks->addWidget(new QLabel("OK", this), 1, 1, Qt::AlignHCenter);
    marks->addWidget(new QLabel("Great", this), 1, 2, Qt::AlignRight);
    auto* form = new QFormLayout;
    form->addRow("&E-mail", m_email);
    form->addRow("&Rating", marks);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString TfrmATERatingDialog::Email() const
{
    return m_email->text();
}

int TfrmATERatingDialog::Rating() const
{
    return m_rating->value();
}
