/*
 * Edits one word rule in two line edits, which are its only storage. A caller may fill them with
 * SetRule(), runs the dialog and reads both texts back, untrimmed, once it is accepted.
 */
#include "tools/ui/frm_edit_word_replace.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The line edits enforce this for typing, pasting and setText(): a text of 70 characters is cut to
// its first 64.
constexpr int kMaxRuleLength = 64;
}

TfrmEditWordReplace::TfrmEditWordReplace(QWidget* parent)
    : QDialog(parent), m_original(new QLineEdit(this)), m_replacement(new QLineEdit(this))
{
    setWindowTitle("Orvane -  Word Properties");
    m_original->setObjectName("edtOriginal");
    m_replacement->setObjectName("edtReplace");
    m_original->setMaxLength(kMaxRuleLength);
    m_replacement->setMaxLength(kMaxRuleLength);

    auto* title = new QLabel("Word Properties", this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* form = new QFormLayout;
    form->addRow("Original", m_original);
    form->addRow("Replace with", m_replacement);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // textChanged fires only on a change, so the state for the empty field at the start is set by
    // hand.
    ok->setEnabled(false);
    // The signal also fires for setText(), so SetRule() with an existing rule turns OK on. The
    // replacement is not checked and may be empty.
    connect(m_original, &QLineEdit::textChanged, ok,
            [ok](const QString& text) { ok->setEnabled(!text.isEmpty()); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfrmEditWordReplace::SetRule(const QString& original, const QString& replacement)
{
    m_original->setText(original);
    m_replacement->setText(replacement);
}

QString TfrmEditWordReplace::Original() const
{
    return m_original->text();
}

QString TfrmEditWordReplace::Replacement() const
{
    return m_replacement->text();
}
