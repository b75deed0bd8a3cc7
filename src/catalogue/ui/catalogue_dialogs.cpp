/*
 * Runs the real modal dialogs and message boxes behind the overridable calls of the catalogue
 * windows.
 */
#include "catalogue/ui/catalogue_dialogs.h"

#include "catalogue/ui/frm_alias_name.h"

#include <QDialog>

bool CatalogueDialogs::RunAliasName(QWidget* parent, QString& name, int& iconIndex)
{
    TfrmAliasName dialog(parent);
    dialog.SetValues(name, iconIndex);
    // On cancel the caller's name and icon index stay untouched, as they are assigned after
    // acceptance.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    name = dialog.AliasName();
    iconIndex = dialog.IconIndex();
    return true;
}

QMessageBox::StandardButton CatalogueDialogs::Warn(QWidget* parent, const QString& text,
                                                   QMessageBox::StandardButtons buttons)
{
    return QMessageBox::warning(parent, "Orvane", DisplayText(text), buttons);
}

int CatalogueDialogs::RunModal(QDialog* dialog)
{
    return dialog->exec();
}

void CatalogueDialogs::ShowWindow(QWidget* window)
{
    // show alone would leave an already open window behind others, hence the raise and the
    // activation.
    window->show();
    window->raise();
    window->activateWindow();
}
