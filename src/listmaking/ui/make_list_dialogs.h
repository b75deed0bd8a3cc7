#pragma once

#include "listmaking/css_class.h"

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

// The questions the list wizards ask and the windows they open; widget tests script them.
class MakeListDialogs
{
public:
    virtual ~MakeListDialogs() = default;
    // Empty when cancelled.
    virtual QString SaveFile(QWidget* parent, const QString& title, const QString& filter,
                             const QString& suffix);
    virtual QString OpenFile(QWidget* parent, const QString& title, const QString& filter);
    virtual void Inform(QWidget* parent, const QString& text);
    virtual bool AskYesNo(QWidget* parent, const QString& text);
    // False when cancelled.
    virtual bool GetText(QWidget* parent, const QString& title, const QString& label,
                         QString& value);
    // "Orvane - Load template": the chosen name, empty when cancelled.
    virtual QString ChooseTemplate(QWidget* parent, const QStringList& names);
    // The style sheet editor on a class; false when cancelled. A fixed name cannot be changed.
    virtual bool EditCssClass(QWidget* parent, CssClassSettings& settings, bool fixedName);
    // Opens a file with the desktop's default program.
    virtual void OpenWithDefaultProgram(const QString& fileName);
};

// Message texts use "\r\n" and "\r" for line breaks; message boxes want "\n".
QString ShownText(QString text);
