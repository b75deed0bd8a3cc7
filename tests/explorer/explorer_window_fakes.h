/*
 * Stands in for everything the file list window reaches outside itself, so its tests run without a
 * main window, a player or a user. The window calls FakeServices for progress and the player, and
 * ScriptedDialogs for questions. Both record what they are told in public lists, and their public
 * fields and queues decide what they answer. A test fills the answers before it triggers a command
 * and reads the records afterwards.
 */
#pragma once

#include <QMap>
#include <functional>

// Fakes for the file list window's widget tests: the main window's services with a recording
// progress window, a player, and dialogs that answer from a script.

#include "base/files/folder_services.h"
#include "base/skin/skin_object.h"
#include "base/ui/main_services.h"
#include "explorer/ui/explorer_dialogs.h"
#include "player/player_control.h"

#include <QStringList>
#include <deque>
#include <functional>

// Keeps the names of files handed over and plays nothing. A file is recorded even when error is
// set or running is false, so tests can count the attempts. The fake never changes running itself.
class RecordingPlayer : public PlayerControl
{
public:
    QStringList played, enqueued;
    QString error;       // what every play or enqueue fails with
    bool running = true; // a file handed over while false starts no player
    bool IsPlayerRunning() override { return running; }
    void Play() override {}
    void Pause() override {}
    void Stop() override {}
    void PlayFile(const QString& fileName) override { played.append(fileName); }
    void EnqueueFile(const QString& fileName) override { enqueued.append(fileName); }
    void SetVolume(int) override {}
    int Volume() const override { return 0; }
    int GetTrackLength() override { return 0; }
    int GetPosition() override { return 0; }
    void JumpTo(int) override {}
    PlayState GetPlayState() override { return Stopped; }
    QString GetTimeText() override { return {}; }
    int KnobPosition() const override { return 0; }
    void ToggleTimeMode() override {}
    void SetTimeMode(TimeMode) override {}
    TimeMode GetTimeMode() const override { return Elapsed; }
    QString GetCurrentEntry() override { return {}; }
    QString LastError() const override { return error; }
};

class FakeServices : public MainServices
{
public:
    QStringList progressTexts;
    QStringList commands;
    // Each value passed to SetOwnDelete in order, so a test can tell a flag set and cleared once
    // from one toggled for each file.
    QList<bool> ownDeleteChanges;
    bool progressOpen = false;
    bool cancelAfterSteps = false; // the user presses Stop once a step was shown
    int stepsShown = 0;
    QString playerState;
    // Stays at -1 until SetProgressMax is called, which keeps "never set" apart from a maximum of
    // 0.
    int progressMax = -1;
    RecordingPlayer player;
    TSkinObject skin;
    // Called at every progress step, to look at the world in the middle of a batch.
    std::function<void()> onStep;

    bool CommitCachedTags(const QString&, const QString&, const QString&) override { return true; }
    bool WaitUntilWritable(const QString&) override { return true; }
    QString GetAudioFileMask() const override { return "*.mp3"; }
    void actCreateProgress() override { progressOpen = true; }
    void actDeleteProgress() override { progressOpen = false; }
    bool ProgressExists() const override { return progressOpen; }
    void SetProgressCommand(const QString& text, int) override { commands.append(text); }
    void SetProgressMax(int maximum) override { progressMax = maximum; }
    void StepProgress() override {}
    // The text is stored and counted before onStep runs, so the callback sees the number of the
    // current step, starting at 1. It may change cancelAfterSteps and thereby stop the batch at
    // exactly that step.
    void StepProgressText(const QString& text) override
    {
        progressTexts.append(text);
        ++stepsShown;
        if (onStep)
            onStep();
    }
    void ShowProgressImage(int) override {}
    void AnimateProgress() override {}
    void LowerProgressCommand() override {}
    void UpdateMoveActions(QAbstractItemView*) override {}
    void UpdateCloseAll() override {}
    void SetOwnDelete(bool on) override { ownDeleteChanges.append(on); }
    void SetFileSelected(bool on) override { fileSelected = on; }
    void UpdateWatchedFolders() override {}
    PlayerControl* Player() override { return &player; }
    void ShowPlayerState(const QString& text) override { playerState = text; }
    // Stays false until a step was shown, even with cancelAfterSteps set beforehand, so a batch
    // gets through its first step. A test that runs a second batch must reset stepsShown to get
    // the same effect.
    bool ProgressCancelled() const override { return cancelAfterSteps && stepsShown > 0; }
    const TSkinObject& Skin() const override { return skin; }
    void ShowHelpContext(int) override {}
    QString ApplyTextTransforms(const QString& text) override { return transform(text); }
    void ReloadTextTransformSettings() override { ++transformReloads; }
    void ShowTextTransformSettings(int page) override { transformPagesShown.append(page); }
    // A table without an entry in histories gives an empty list.
    QStringList ReadValueHistory(const QString& table) override { return histories.value(table); }
    void AddValueHistory(const QString& table, const QString& text) override
    {
        addedHistory.append(table + "=" + text);
    }

    // Returns the text unchanged unless a test puts its own function here.
    std::function<QString(const QString&)> transform = [](const QString& text) { return text; };
    int transformReloads = 0;
    QList<int> transformPagesShown;
    QMap<QString, QStringList> histories;
    QStringList addedHistory;

    bool fileSelected = false;
};

// Answers in order of asking; a question with no scripted answer fails the test.
class ScriptedDialogs : public ExplorerDialogs
{
public:
    QStringList asked;      // every message text shown or asked, in order
    QStringList titles;     // titles of the file and folder dialogs
    // Each kind of dialog has its own queue, so the order counts only among questions of one kind.
    // With an empty queue the dialog behaves as if the user had cancelled it: Ask gives Cancel,
    // the others an empty value or false.
    std::deque<QMessageBox::StandardButton> answers;
    std::deque<QStringList> openFiles;
    std::deque<QString> folders, texts, saveFiles, openFile;
    // The function plays the user: it sees the options the window offers, may change them, and its
    // result says whether the dialog was confirmed.
    std::deque<std::function<bool(DirAddOptions&)>> dirAdds;
    // The first part says whether the dialog was confirmed, the second which kind of deletion was
    // chosen.
    std::deque<std::pair<bool, DeleteChoice>> deletes;
    QStringList shownPictures;
    bool hintTicked = false;
    int hints = 0;

    QStringList OpenFiles(QWidget*, const QString& title, const QString&, const QString&) override
    {
        titles.append(title);
        return take(openFiles);
    }
    QString OpenFile(QWidget*, const QString& title, const QString&, const QString&) override
    {
        titles.append(title);
        return take(openFile);
    }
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
    bool GetText(QWidget*, const QString& title, const QString&, QString& value) override
    {
        // The proposed value is recorded in brackets before the answer replaces it, so a test can
        // check what the input field started with.
        titles.append(title + " [" + value + "]");
        // Without a scripted text the caller's value stays untouched, as after Cancel.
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
    void Inform(QWidget*, const QString& text) override { asked.append(text); }
    // The prefix lets a test tell an error from a plain message, since both go into the same list.
    void ShowError(QWidget*, const QString& text) override { asked.append("Error: " + text); }
    bool RunDirAdd(QWidget*, DirAddOptions& options) override
    {
        // This dialog is passed no title, so a fixed one is recorded to show in titles that it was
        // opened.
        titles.append("Orvane - Add Directories");
        return dirAdds.empty() ? false : take(dirAdds)(options);
    }
    bool RunDelete(QWidget*, const QString& message, DeleteChoice& choice) override
    {
        asked.append(message);
        if (deletes.empty())
            return false;
        auto [ok, chosen] = take(deletes);
        // The choice is handed over even when ok is false, so the caller has to look at the result
        // first.
        choice = chosen;
        return ok;
    }
    void ShowPicture(QWidget*, const QString& fileName) override { shownPictures.append(fileName); }
    bool ShowCDDBHint(QWidget*) override
    {
        ++hints;
        return hintTicked;
    }

private:
    // Removes and returns the oldest entry. An empty queue gives a default value, such as an empty
    // string or list, which for the file and folder dialogs means that nothing was chosen.
    template <class T> static T take(std::deque<T>& queue)
    {
        if (queue.empty())
            return T();
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};
