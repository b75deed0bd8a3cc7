/*
 * Puts the file list window's questions on screen with Qt's stock dialogs and the program's own
 * ones. The methods wait for the user's answer, except ShowPicture, which leaves a viewer open and
 * returns. File filters pass through qtFilter, and the texts of Ask, Inform and ShowError through
 * DisplayText. A method that takes the caller's value by reference writes to it only after OK, so
 * a cancel leaves it as it was.
 */
#include "explorer/ui/explorer_dialogs.h"

#include "explorer/ui/frm_picture_viewer.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QInputDialog>

namespace {

// The filters are given as "Text|pattern|Text|pattern"; Qt wants "Text (pattern);;...".
QString qtFilter(const QString& filter)
{
    // The parts are taken in pairs: "Audio (*.mp3;*.ogg)|*.mp3;*.ogg" becomes "Audio (*.mp3
    // *.ogg)". A last part without a partner is dropped, and an empty filter gives an empty
    // result.
    const QStringList parts = filter.split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates the patterns of one entry by spaces, not semicolons.
        patterns.replace(';', ' ');
        QString text = parts[i];
        // A pattern list already in the text is cut off at the first "(", or it would appear
        // twice.
        entries.append(text.contains('(') ? text.left(text.indexOf('(')).trimmed() + " (" +
                                                patterns + ")"
                                          : text + " (" + patterns + ")");
    }
    return entries.join(";;");
}

} // namespace

QString DisplayText(QString text)
{
    // The pairs go first: in the other order "\r\n" would turn into two line breaks.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    return text;
}

QStringList ExplorerDialogs::OpenFiles(QWidget* parent, const QString& title,
                                       const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, folder, qtFilter(filter));
}

QString ExplorerDialogs::OpenFile(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, folder, qtFilter(filter));
}

QString ExplorerDialogs::SaveFile(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, folder, qtFilter(filter));
}

QString ExplorerDialogs::ChooseFolder(QWidget* parent, const QString& title,
                                      const QString& start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

bool ExplorerDialogs::GetText(QWidget* parent, const QString& title, const QString& label,
                              QString& value)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    // The flag tells a cancel from an empty answer given with OK, which does replace the value.
    if (ok)
        value = answer;
    return ok;
}

QMessageBox::StandardButton ExplorerDialogs::Ask(QWidget* parent, const QString& text,
                                                 QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, "Orvane", DisplayText(text), buttons);
}

void ExplorerDialogs::Inform(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, "Orvane", DisplayText(text));
}

void ExplorerDialogs::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, "Orvane", DisplayText(text));
}

bool ExplorerDialogs::RunDirAdd(QWidget* parent, DirAddOptions& options)
{
    TfrmDirAdd dialog(parent);
    dialog.SetOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    options = dialog.Options();
    return true;
}

bool ExplorerDialogs::RunDelete(QWidget* parent, const QString& message, DeleteChoice& choice)
{
    TfrmCustomDeleteDialog dialog(message, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    choice = dialog.Choice();
    return true;
}

void ExplorerDialogs::ShowPicture(QWidget* parent, const QString& fileName)
{
    // show() does not wait for the window to close, so a viewer on the stack would be gone at
    // once.
    auto* viewer = new TfrmPictureViewer(fileName, parent);
    viewer->show();
}

bool ExplorerDialogs::ShowCDDBHint(QWidget* parent)
{
    QMessageBox hint(QMessageBox::Information, "Orvane - Hint Window",
                     "The CDDB Wizard looks up the selected files as one album in an online CD "
                     "database.\n\nSelect the tracks of one album, in track order, before you "
                     "start it.",
                     QMessageBox::Ok, parent);
    auto* dontShow = new QCheckBox("Don't show this message again.", &hint);
    hint.setCheckBox(dontShow);
    hint.exec();
    // The box is a child of hint, so it is read before hint goes away; the tick counts however the
    // hint was closed.
    return dontShow->isChecked();
}
