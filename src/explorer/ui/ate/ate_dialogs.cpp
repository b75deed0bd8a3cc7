/*
 * Puts the editor's modal dialogs, file choosers and message boxes behind one set of methods. The
 * Edit methods share one pattern: build the dialog from the caller's values, run it, and copy the
 * result back only if it was accepted, so a cancelled dialog leaves the arguments unchanged.
 * Message texts for questions, notices and errors pass through AteDisplayText first.
 */
#include "explorer/ui/ate/ate_dialogs.h"

#include "explorer/ui/ate/ate_commercial_dialog.h"
#include "explorer/ui/ate/ate_frame_dialog.h"
#include "explorer/ui/ate/ate_picture_dialog.h"
#include "explorer/ui/ate/ate_rating_dialog.h"
#include "explorer/ui/ate/ate_text_dialog.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

QString AteDisplayText(QString text)
{
    // The pair has to be replaced first; otherwise "a\r\nb" would end up with two line breaks
    // instead of one.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

bool AteDialogs::EditText(QWidget* parent, const AteTextDialogSpec& spec, AteTextInput& input)
{
    TfrmATETextDialog dialog(spec, input, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after acceptance, so on a false return input still holds what the caller passed
    // in.
    input = dialog.Input();
    return true;
}

bool AteDialogs::EditRating(QWidget* parent, QString& email, int& rating)
{
    TfrmATERatingDialog dialog(email, rating, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    email = dialog.Email();
    rating = dialog.Rating();
    return true;
}

bool AteDialogs::EditPicture(QWidget* parent, const QString& caption, AtePictureInput& input)
{
    TfrmATEPictureDialog dialog(caption, input, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    input = dialog.Input();
    return true;
}

bool AteDialogs::EditCommercial(QWidget* parent, AteRow& row)
{
    TfrmATECommercialDialog dialog(row, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    row = dialog.Row();
    return true;
}

bool AteDialogs::EditFrame(QWidget* parent, AteRow& row)
{
    TfrmATEFrameDialog dialog(row, parent);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    row = dialog.Row();
    return true;
}

QString AteDialogs::ChooseFrameID(QWidget* parent, const QStringList& ids)
{
    bool ok = false;
    const QString id =
        QInputDialog::getItem(parent, "Orvane - Add Frame", "Frame", ids, 0, false, &ok);
    // Only the first four characters of the chosen entry are returned, so each entry in ids must
    // begin with the frame ID; a description may follow it. The list is not editable, so the user
    // cannot type another ID.
    return ok ? id.left(4) : QString();
}

QString AteDialogs::OpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

QString AteDialogs::SaveFile(QWidget* parent, const QString& title, const QString& suggested,
                             const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, suggested, filter);
}

QMessageBox::StandardButton AteDialogs::Ask(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons)
{
    return QMessageBox::question(parent, "Orvane", AteDisplayText(text), buttons);
}

void AteDialogs::Inform(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, "Orvane", AteDisplayText(text));
}

void AteDialogs::ShowError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, "Orvane", AteDisplayText(text));
}

void AteDialogs::OpenUrl(const QString& url)
{
    // There is no parent widget to pass here, so the warning opens as a window of its own.
    if (!QDesktopServices::openUrl(QUrl(url)))
        QMessageBox::warning(nullptr, "Orvane",
                             QString("No program could be started to open %1.").arg(url));
}
