#pragma once

#include <QString>
#include <functional>

class QWidget;

// The standard dialogs and message boxes the Preferences use; tests replace them.
struct PreferencesDialogs
{
    // A folder chosen in the folder dialog, or empty.
    std::function<QString(QWidget* parent, const QString& title, const QString& start)>
        chooseFolder;
    // A file chosen in the file dialog, or empty.
    std::function<QString(QWidget* parent, const QString& title, const QString& start,
                          const QString& filter, const QString& defaultSuffix)>
        chooseFile;
    std::function<void(QWidget* parent, const QString& text)> inform;
    std::function<void(QWidget* parent, const QString& text)> showError;
    // A Yes/No question; true for Yes.
    std::function<bool(QWidget* parent, const QString& text)> ask;
    // The input box; false when cancelled.
    std::function<bool(QWidget* parent, const QString& title, const QString& prompt, QString& text)>
        askText;

    // The dialogs of the platform.
    static PreferencesDialogs Standard();
};
