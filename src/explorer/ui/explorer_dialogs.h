#pragma once

#include "explorer/ui/frm_custom_delete_dialog.h"
#include "explorer/ui/frm_dir_add.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The questions the file list window asks: file and folder dialogs, message boxes, the "Add
// Directories" and delete dialogs. The window holds one; widget tests give it a scripted one.
class ExplorerDialogs
{
public:
    virtual ~ExplorerDialogs() = default;

    // Empty when cancelled.
    virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter);
    virtual QString OpenFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter);
    virtual QString SaveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter);
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& start);
    // False when cancelled.
    virtual bool GetText(QWidget* parent, const QString& title, const QString& label,
                         QString& value);

    virtual QMessageBox::StandardButton Ask(QWidget* parent, const QString& text,
                                            QMessageBox::StandardButtons buttons);
    virtual void Inform(QWidget* parent, const QString& text);
    virtual void ShowError(QWidget* parent, const QString& text);

    // False when cancelled; options holds the choices.
    virtual bool RunDirAdd(QWidget* parent, DirAddOptions& options);
    // False when cancelled.
    virtual bool RunDelete(QWidget* parent, const QString& message, DeleteChoice& choice);
    virtual void ShowPicture(QWidget* parent, const QString& fileName);
    // "Orvane - Hint Window" before the CD database wizard; true when the user ticked "Don't
    // show this message again.".
    virtual bool ShowCDDBHint(QWidget* parent);
};

// Message texts use "\r\n" and "\r" for line breaks; message boxes want "\n".
QString DisplayText(QString text);
