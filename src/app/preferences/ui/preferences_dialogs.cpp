/*
 * Supplies the Preferences with real Qt dialogs through a set of replaceable functions. Standard()
 * fills each function with a lambda that captures nothing and gets its parent window on every
 * call. Message texts pass through one helper that evens out their line breaks. The dialogs are
 * modal, so each call returns only once the user has answered.
 */
#include "app/preferences/ui/preferences_dialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

// The texts carry "\r" and "\r\n" line breaks.
QString shown(QString text)
{
    // The pair has to be replaced first; otherwise "a\r\nb" would turn into two line breaks
    // instead of one.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

} // namespace

PreferencesDialogs PreferencesDialogs::Standard()
{
    PreferencesDialogs d;
    d.chooseFolder = [](QWidget* parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(parent, title, start);
    };
    d.chooseFile = [](QWidget* parent, const QString& title, const QString& start,
                      const QString& filter, const QString& defaultSuffix) {
        QFileDialog dialog(parent, title, start, filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(defaultSuffix);
        // Cancelling gives an empty string, which callers take as no choice.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    d.inform = [](QWidget* parent, const QString& text) {
        QMessageBox::information(parent, "Orvane", shown(text));
    };
    d.showError = [](QWidget* parent, const QString& text) {
        QMessageBox::critical(parent, "Orvane", shown(text));
    };
    d.ask = [](QWidget* parent, const QString& text) {
        return QMessageBox::question(parent, "Orvane", shown(text),
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    d.askText = [](QWidget* parent, const QString& title, const QString& prompt, QString& text) {
        bool ok = false;
        const QString entered =
            QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
        // The caller's text changes only on OK, so an emptied field can be told from a cancelled
        // box.
        if (ok)
            text = entered;
        return ok;
    };
    return d;
}
