#pragma once

#include "explorer/ate_values.h"

#include <QMessageBox>
#include <QString>

class QWidget;

// How the text list dialog is shown: its caption, heading and which inputs it has.
struct AteTextDialogSpec
{
    QString caption;
    QString heading;
    bool language = false;
    bool description = false;
};

// What the text list dialog edits.
struct AteTextInput
{
    QString language; // a name of the language table
    QString description;
    QString text;
};

// What the attach picture dialog edits.
struct AtePictureInput
{
    QString description;
    int type = 3;       // the picture type, "Cover (front)" unless chosen
    QString fileName;   // the picture file chosen; empty: the picture stays
    QByteArray current; // the picture shown while none is chosen
};

// The dialogs and questions of the advanced tag editor and the Lyrics3 editor. The window holds
// one; widget tests give it a scripted one.
class AteDialogs
{
public:
    virtual ~AteDialogs() = default;

    // False when cancelled.
    virtual bool EditText(QWidget* parent, const AteTextDialogSpec& spec, AteTextInput& input);
    virtual bool EditRating(QWidget* parent, QString& email, int& rating);
    virtual bool EditPicture(QWidget* parent, const QString& caption, AtePictureInput& input);
    // A COMR row: its fields and logo (the logo file chosen inside the dialog).
    virtual bool EditCommercial(QWidget* parent, AteRow& row);
    // A frame of any editable kind, field by field as its description gives them.
    virtual bool EditFrame(QWidget* parent, AteRow& row);
    // The kind of frame to add to the other frames: an id, empty when cancelled.
    virtual QString ChooseFrameID(QWidget* parent, const QStringList& ids);

    // Empty when cancelled.
    virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter);
    virtual QString SaveFile(QWidget* parent, const QString& title, const QString& suggested,
                             const QString& filter);
    virtual QMessageBox::StandardButton Ask(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons);
    virtual void Inform(QWidget* parent, const QString& text);
    virtual void ShowError(QWidget* parent, const QString& text);
    virtual void OpenUrl(const QString& url);
};

// Message texts use "\r\n" and "\r" for line breaks; message boxes want "\n".
QString AteDisplayText(QString text);
