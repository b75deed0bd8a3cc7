/*
 * Shows local tip pages in a dialog, starting at the given index page, and lets the user choose
 * whether tips appear at start-up. The check box is only read back through ShowAtStart; nothing is
 * stored here.
 */
#include "app/ui/frm_tip_of_day.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TfrmTipOfDay::TfrmTipOfDay(const QString& indexPage, bool showAtStart, QWidget* parent)
    : QDialog(parent), m_browser(new QTextBrowser(this)),
      m_showAtStart(new QCheckBox("Show tips at startup", this))
{
    setObjectName("frmTipOfDay");
    setWindowTitle("Tip of the day");
    m_browser->setOpenLinks(true);
    // Links between local pages open in this browser; web links are not passed on to the system.
    m_browser->setOpenExternalLinks(false);
    m_browser->setSource(QUrl::fromLocalFile(indexPage));
    m_showAtStart->setChecked(showAtStart);
    auto* close = new QPushButton("Close", this);
    close->setDefault(true);
    // Escape rejects the dialog instead, so the result code says nothing about the check box.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showAtStart);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addLayout(buttons);
    resize(460, 320);
}

bool TfrmTipOfDay::ShowAtStart() const
{
    return m_showAtStart->isChecked();
}
