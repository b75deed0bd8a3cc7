/*
 * Replaces the window's collaborators with objects that count or store the calls made on them, so
 * a test can drive the window and then read public fields. Answers such as the player's state or
 * the catalogue's tab come from fields a test may set beforehand. The file list keeps its rows in
 * a real item model behind a real view, so selection works as in Qt. Message boxes are answered
 * from a timer, because a modal box holds up the test's own code until it is closed.
 */
#pragma once

// Fakes for the main window's widget tests: a player, a file list window and a catalogue window,
// a temporary Orvane home with the shipped resources, and an answerer for message boxes.

#include "app/startup/shipped_resources.h"
#include "base/ui/child_window.h"
#include "base/ui/main_services.h"
#include "player/player_control.h"
#include "support/test_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

class FakePlayer : public PlayerControl
{
public:
    bool running = true;
    int stops = 0;
    int plays = 0;
    QStringList playedFiles;
    // This and jumpedTo start at -1, so a test can tell that no call has come.
    int volume = -1;
    int jumpedTo = -1;
    int length = 256;
    int position = 0;
    PlayState state = Playing;
    TimeMode mode = Elapsed;
    std::function<void()> onStop;

    bool IsPlayerRunning() override { return running; }
    void Play() override { ++plays; }
    // Of Play, Pause and Stop only this one changes the state; a test that needs Playing or
    // Stopped sets the field itself.
    void Pause() override { state = Paused; }
    void Stop() override
    {
        // Counted before the hook runs, so a handler in onStop sees this call included.
        ++stops;
        if (onStop)
            onStop();
    }
    void PlayFile(const QString& fileName) override { playedFiles.append(fileName); }
    void EnqueueFile(const QString&) override {}
    void SetVolume(int x) override { volume = x; }
    int Volume() const override { return volume; }
    int GetTrackLength() override { return length; }
    int GetPosition() override { return position; }
    void JumpTo(int milliseconds) override { jumpedTo = milliseconds; }
    PlayState GetPlayState() override { return state; }
    // Depends on the mode alone; changing position or length does not alter the text.
    QString GetTimeText() override { return mode == Remaining ? "-01:00/04:16" : "03:16/04:16"; }
    int KnobPosition() const override { return 123; }
    void ToggleTimeMode() override { mode = mode == Elapsed ? Remaining : Elapsed; }
    void SetTimeMode(TimeMode m) override { mode = m; }
    TimeMode GetTimeMode() const override { return mode; }
    QString GetCurrentEntry() override { return "/music/Artist - Title.mp3"; }
    QString LastError() const override { return {}; }
};

// A file list window: one row per file in a list view.
class FakeFileList : public QWidget, public OrvaneChildWindow
{
public:
    explicit FakeFileList(MainServices& services) : services(services), view(new QListView(this))
    {
        setWindowTitle("VI3 Dadevuza");
        // Done in the body because model is declared after view and is not yet constructed when
        // view is initialized.
        view->setModel(&model);
        view->setSelectionMode(QAbstractItemView::MultiSelection);
        (new QVBoxLayout(this))->addWidget(view);
    }
    Kind ChildKind() const override { return Kind::FileList; }
    void BeginAddingFiles() override { ++begun; }
    void AddFile(const QString& file) override { model.appendRow(new QStandardItem(file)); }
    void AddFolder(const QString& folder) override
    {
        foldersAdded.append(folder);
        progressMaxSeen = services.ProgressExists() ? progressMaximum() : -1;
    }
    void AddPlaylist(const QString& file) override { playlistsAdded.append(file); }
    void EndAddingFiles() override { ++ended; }
    QStringList ListedFiles() const override
    {
        QStringList files;
        for (int i = 0; i < model.rowCount(); ++i)
            files.append(model.item(i)->text());
        return files;
    }
    void SaveColumnWidths() override { ++columnWidthSaves; }
    QAbstractItemView* ListView() override { return view; }
    void ApplyRowOrder(const QList<int>& order, const QList<int>& selected) override
    {
        // order holds old row numbers in their new sequence: rows A B C with order {1, 0, 2}
        // become B A C. The names are copied first because clear() deletes the items.
        const QStringList old = ListedFiles();
        model.clear();
        for (int row : order)
            model.appendRow(new QStandardItem(old[row]));
        // selected counts in the new order; clearing the model has dropped the former selection.
        for (int row : selected)
            view->selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select);
    }
    QString SelectedFile() const override
    {
        const auto rows = view->selectionModel()->selectedRows();
        // An empty string means that no row is selected.
        return rows.isEmpty() ? QString() : model.item(rows.first().row())->text();
    }
    int RowCount() const override { return model.rowCount(); }
    QStringList RowFolders() const override
    {
        QStringList folders;
        // Each folder ends in a slash and appears once: /m/a/x.mp3 and /m/a/y.mp3 together give
        // just "/m/a/".
        for (const QString& file : ListedFiles())
            folders.append(QFileInfo(file).path() + "/");
        folders.removeDuplicates();
        return folders;
    }
    void RemoveFile(const QString& folder, const QString& name) override
    {
        // Plain joining, so folder has to end in a slash.
        removeRows([&](const QString& file) { return file == folder + name; });
    }
    void RemoveFolder(const QString& folder) override
    {
        // The closing slash matters here too: "/m/one" would also match "/m/one two/x.mp3", where
        // "/m/one/" does not.
        removeRows([&](const QString& file) { return file.startsWith(folder); });
    }
    void RenameFile(const QString& oldFolder, const QString& oldName, const QString& newFolder,
                    const QString& newName) override
    {
        for (int i = 0; i < model.rowCount(); ++i)
            if (model.item(i)->text() == oldFolder + oldName)
                model.item(i)->setText(newFolder + newName);
    }
    void RenameFolder(const QString& oldFolder, const QString& newFolder) override
    {
        for (int i = 0; i < model.rowCount(); ++i) {
            QString text = model.item(i)->text();
            // Swaps the prefix and keeps what follows, subfolders included: from /m/album/ to
            // /m/moved/, /m/album/x/a.mp3 becomes /m/moved/x/a.mp3.
            if (text.startsWith(oldFolder))
                model.item(i)->setText(newFolder + text.mid(oldFolder.size()));
        }
    }
    void RefreshCounters() override { ++refreshes; }

    void selectRows(const QList<int>& rows)
    {
        // The given rows replace the selection rather than add to it.
        view->selectionModel()->clear();
        for (int row : rows)
            view->selectionModel()->select(model.index(row, 0), QItemSelectionModel::Select);
    }

    MainServices& services;
    QListView* view;
    QStandardItemModel model;
    QStringList foldersAdded;
    QStringList playlistsAdded;
    int begun = 0;
    int ended = 0;
    int refreshes = 0;
    int columnWidthSaves = 0;
    // -2 means that AddFolder was not called yet; -1 means that it ran without a progress window.
    int progressMaxSeen = -2;
    // Supplied from outside, as this class itself has no way to the progress form. AddFolder calls
    // it only while a progress window exists.
    std::function<int()> progressMaximum = [] { return -1; };

private:
    template <typename Match> void removeRows(Match match)
    {
        // Runs from the end, so removing a row does not shift the rows still to be looked at.
        for (int i = model.rowCount() - 1; i >= 0; --i)
            if (match(model.item(i)->text()))
                model.removeRow(i);
    }
};

class FakeCatalogue : public QWidget, public OrvaneChildWindow
{
public:
    FakeCatalogue() { setWindowTitle("Database Explorer"); }
    Kind ChildKind() const override { return Kind::DatabaseExplorer; }
    int SelectedViewTab() const override { return tab; }
    void PlaySelection() override { ++plays; }
    int tab = 0;
    int plays = 0;
};

// An Orvane home with the shipped skin, tips and help pages.
class GuiHome
{
public:
    // ORVANE_SOURCE_DIR has to be a string literal, since it is joined with the literal after it
    // at compile time.
    GuiHome() { InstallShippedResources(ORVANE_SOURCE_DIR "/resources/", home.path()); }
    QString path() const { return home.path(); }

private:
    ScopedOrvaneHome home;
};

// Answers the message boxes that open from now on with the given buttons, in order, and
// records their texts.
class MessageBoxAnswerer : public QObject
{
public:
    explicit MessageBoxAnswerer(QList<QMessageBox::StandardButton> answers)
        : m_answers(std::move(answers))
    {
        // A modal box runs an event loop of its own, in which this timer keeps firing; that is how
        // a box gets answered while the code that opened it waits.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Once the answers are used up, further boxes are neither recorded nor closed by this
            // object.
            if (!box || m_answers.isEmpty())
                return;
            // Read before the click, which may close and destroy the box.
            texts.append(box->text());
            // The answer is spent even if the box lacks that button; rejecting it keeps the test
            // from hanging.
            if (QAbstractButton* button = box->button(m_answers.takeFirst()))
                button->click();
            else
                box->reject();
        });
        m_timer.start(20);
    }
    QStringList texts;

private:
    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};
