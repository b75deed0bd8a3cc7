#pragma once

// Fakes for the catalogue windows' widget tests: dialogs that answer from a script and small
// tagged audio files.

#include "catalogue/ui/catalogue_dialogs.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

// Answers in order of asking; a question with no scripted answer is answered Cancel (or No).
class ScriptedCatalogueDialogs : public CatalogueDialogs
{
public:
    QStringList asked; // every message shown or asked, in order; errors start with "Error: "
    QStringList titles;
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QString> folders, texts, saveFiles;
    std::deque<std::pair<QString, int>> aliasNames;
    // Each modal window shown runs the next script, which works the window as a user would.
    std::deque<std::function<void(QDialog*)>> modal;
    QList<QWidget*> shownWindows;

    QString SaveFile(QWidget*, const QString& title, const QString&, const QString&) override
    {
        titles.append(title);
        return take(saveFiles);
    }
    QString ChooseFolder(QWidget*, const QString& title, const QString&) override
    {
        titles.append(title);
        return take(folders);
    }
    bool GetText(QWidget*, const QString& title, const QString& label, QString& value) override
    {
        titles.append(title + " / " + label + " [" + value + "]");
        if (texts.empty())
            return false;
        value = take(texts);
        return true;
    }
    QMessageBox::StandardButton Ask(QWidget*, const QString& text,
                                    QMessageBox::StandardButtons) override
    {
        asked.append(text);
        return answers.empty() ? QMessageBox::Cancel : take(answers);
    }
    QMessageBox::StandardButton Warn(QWidget* parent, const QString& text,
                                     QMessageBox::StandardButtons buttons) override
    {
        return Ask(parent, "Warning: " + text, buttons);
    }
    void Inform(QWidget*, const QString& text) override { asked.append(text); }
    void ShowError(QWidget*, const QString& text) override { asked.append("Error: " + text); }
    bool RunAliasName(QWidget*, QString& name, int& icon) override
    {
        titles.append("Orvane - Enter An Alias name (48 Chars) [" + name + "]");
        if (aliasNames.empty())
            return false;
        std::tie(name, icon) = take(aliasNames);
        return true;
    }
    int RunModal(QDialog* dialog) override
    {
        titles.append(dialog->windowTitle());
        if (modal.empty())
            return QDialog::Rejected;
        take(modal)(dialog);
        return dialog->result();
    }
    void ShowWindow(QWidget* window) override
    {
        shownWindows.append(window);
        window->show();
    }

private:
    template <class T> static T take(std::deque<T>& queue)
    {
        if (queue.empty())
            return T();
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// A short CBR stream from the shared fixtures with an ID3v2 tag of these values.
QString MakeTaggedFile(const QString& folder, const QString& name, const QString& artist,
                       const QString& title, const QString& album = QString(),
                       const QString& year = QString());
