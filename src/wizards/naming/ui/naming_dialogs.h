#pragma once

#include "listmaking/ui/make_list_dialogs.h"

// The questions the naming wizards ask; widget tests script them.
class NamingDialogs : public MakeListDialogs
{
public:
    enum class Answer { Yes, No, Cancel };
    virtual Answer AskYesNoCancel(QWidget* parent, const QString& text);
    virtual void ShowError(QWidget* parent, const QString& text);
    // One of several names, or empty when cancelled ("Select Template").
    virtual QString ChooseOne(QWidget* parent, const QString& title, const QString& text,
                              const QStringList& names);
};
