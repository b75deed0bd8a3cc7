/*
 * Shows the naming wizards' questions in modal Qt boxes and reduces the outcome to simple values.
 */
#include "wizards/naming/ui/naming_dialogs.h"

#include <QInputDialog>
#include <QMessageBox>

NamingDialogs::Answer NamingDialogs::AskYesNoCancel(QWidget* parent, const QString& text)
{
    const auto button = QMessageBox::question(parent, "Orvane", ShownText(text),
                                              QMessageBox::Yes | QMessageBox::No |
                                                  QMessageBox::Cancel);
    // Escape or closing the box counts as Cancel, because whatever is not Yes or No ends there.
    return button == QMessageBox::Yes ? Answer::Yes
                                      : button == QMessageBox::No ? Answer::No : Answer::Cancel;
}

void NamingDialogs::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, "Orvane", ShownText(text));
}

QString NamingDialogs::ChooseOne(QWidget* parent, const QString& title, const QString& text,
                                 const QStringList& names)
{
    bool ok = false;
    const QString chosen = QInputDialog::getItem(parent, title, text, names, 0, false, &ok);
    // A cancelled getItem can still return the initial entry, so ok decides, not the text.
    return ok ? chosen : QString();
}
