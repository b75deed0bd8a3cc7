/*
 * Stands in for the naming dialogs so that a wizard can run without a user. Most calls append
 * their text to a shared log, and the scripted questions then take the next answer from the front
 * of their own queue. An empty queue gives the refusing answer, so a test queues only the answers
 * it needs, before the click that asks.
 */
#pragma once

#include "wizards/naming/ui/naming_dialogs.h"

#include <QStringList>
#include <deque>

// Answers the naming wizards' questions from scripts and records what they said.
class ScriptedNamingDialogs : public NamingDialogs
{
public:
    // Not owned: the list must outlive this object.
    QStringList* shown;
    std::deque<QString> texts;        // answers to GetText, in order; none left: cancelled
    std::deque<bool> yesNo;           // answers to AskYesNo; none left: No
    std::deque<Answer> yesNoCancel;   // answers to AskYesNoCancel; none left: Cancel
    QString chosenTemplate;

    explicit ScriptedNamingDialogs(QStringList* log) : shown(log) {}
    void Inform(QWidget*, const QString& text) override { shown->append(text); }
    void ShowError(QWidget*, const QString& text) override { shown->append("error: " + text); }
    bool AskYesNo(QWidget*, const QString& text) override
    {
        shown->append("ask: " + text);
        if (yesNo.empty())
            return false;
        const bool answer = yesNo.front();
        yesNo.pop_front();
        return answer;
    }
    Answer AskYesNoCancel(QWidget*, const QString& text) override
    {
        shown->append("ask: " + text);
        if (yesNoCancel.empty())
            return Answer::Cancel;
        const Answer answer = yesNoCancel.front();
        yesNoCancel.pop_front();
        return answer;
    }
    bool GetText(QWidget*, const QString& title, const QString&, QString& value) override
    {
        shown->append("text: " + title);
        if (texts.empty())
            return false;
        // Set only when an answer is left; on cancel the caller's value stays untouched.
        value = texts.front();
        texts.pop_front();
        return true;
    }
    QString ChooseTemplate(QWidget*, const QStringList&) override { return chosenTemplate; }
    QString ChooseOne(QWidget*, const QString&, const QString&, const QStringList& names) override
    {
        shown->append("choose: " + names.join(","));
        // Picks the second name, or an empty string when there are fewer than two.
        return names.value(1);
    }
};
