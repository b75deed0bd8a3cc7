// The player side of the main window: the one-second timer, the player commands, the time mode
// and the background commands of the Settings menu.
#include "app/background/background_mode.h"
#include "app/player_bar/player_bar_rules.h"
#include "base/settings/reg_object.h"
#include "app/ui/background_mdi_area.h"
#include "base/ui/child_window.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_splash.h"
#include "app/ui/main_status_bar.h"
#include "app/ui/main_toolbar.h"
#include "app/ui/player_bar.h"
#include "player/player_control.h"

#include <QAction>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

// Keeps the player controls of the main window in step with `winamp` and stores the user's choices
// of time mode and background. Each TimerTick refreshes the commands, the clock, the position knob
// and the state text, and compares with the position and state of the tick before. play takes what
// to start from the active child window, and ToggleTimeMode ends in a tick so that the new mode
// shows at once. winamp may be null: isRunning then gives false, so code behind that test uses the
// pointer unchecked.
bool TfrmMain::isRunning() const
{
    return winamp && winamp->IsPlayerRunning();
}

void TfrmMain::updatePlayerCommands()
{
    const bool running = isRunning();
    m_actions.actPlay->setEnabled(winamp && (running || m_fileSelected));
    m_actions.actPause->setEnabled(running);
    m_actions.actStop->setEnabled(running);
}

void TfrmMain::SetFileSelected(bool on)
{
    m_fileSelected = on;
    // A selected file can be played at once; the timer disables Play again when it may not.
    if (on && winamp)
        m_actions.actPlay->setEnabled(true);
}

void TfrmMain::TimerTick()
{
    // Runs once: clearing the pointer keeps later ticks out, and deleteLater leaves the deletion
    // to the event loop.
    if (m_splash && !m_firstActivation) {
        m_splash->close();
        m_splash->deleteLater();
        m_splash.clear();
    }
    updatePlayerCommands();
    PlayerBar* bar = m_toolbar->Player();
    if (isRunning()) {
        m_statusBar->SetTimeText(winamp->GetTimeText());
        bar->SetPositionKnob(winamp->KnobPosition());
        const qint64 position = winamp->GetPosition();
        const PlayerControl::PlayState state = winamp->GetPlayState();
        // A growing position shows the entry that plays; a pause or stop changes no position,
        // so a changed state is shown as well, or the panel would say "Playing" ever after.
        if (position > m_lastPlayerPosition || state != m_lastPlayState) {
            const QString entry = winamp->GetCurrentEntry();
            m_statusBar->SetStateText(
                player_bar::PlayStateText(state, QFileInfo(entry).completeBaseName()));
        }
        // Stored even when the position fell. If the last one was 200 and the next entry starts at
        // 0, this tick leaves the text alone, and the next tick with a position above 0 shows the
        // new entry.
        m_lastPlayerPosition = position;
        m_lastPlayState = state;
    } else {
        m_statusBar->SetTimeText(player_bar::IdleTimeText(m_timeMode == 1));
        bar->SetPositionKnob(0);
        m_statusBar->SetStateText(player_bar::kNoFileSelected);
        // With -1, even a position of 0 counts as growth, so the first tick of a running player
        // writes the state text.
        m_lastPlayerPosition = -1;
        m_lastPlayState = PlayerControl::Stopped;
    }
}

void TfrmMain::ToggleTimeMode()
{
    m_timeMode = m_timeMode == 1 ? 0 : 1;
    if (winamp)
        winamp->SetTimeMode(m_timeMode == 1 ? PlayerControl::Remaining : PlayerControl::Elapsed);
    m_settings.SetTimeMode(m_timeMode);
    TimerTick();
}

void TfrmMain::play()
{
    if (!winamp)
        return;
    OrvaneChildWindow* child = ActiveChild();
    // The database explorer plays its own selection; LastError is not looked at on this path.
    if (child && child->ChildKind() == OrvaneChildWindow::Kind::DatabaseExplorer) {
        child->PlaySelection();
        return;
    }
    const QString file = child && child->ChildKind() == OrvaneChildWindow::Kind::FileList
                             ? child->SelectedFile()
                             : QString();
    // An empty name means that there is no active file list or nothing selected in it, and the
    // player starts without being given a file.
    if (file.isEmpty())
        winamp->Play();
    else
        winamp->PlayFile(file);
    if (!winamp->LastError().isEmpty())
        QMessageBox::critical(this, "Orvane", winamp->LastError());
}

void TfrmMain::SetBackgroundMode(int mode)
{
    const BackgroundMode chosen = BackgroundModeFromSetting(mode);
    m_actions.BackgroundModeAction(int(chosen))->setChecked(true);
    StoreBackgroundMode(m_settings, chosen);
    m_mdiArea->SetMode(chosen);
}

void TfrmMain::loadBackgroundPicture()
{
    const QString file =
        QFileDialog::getOpenFileName(this, "Please choose a picture to use as backgrond picture",
                                     QFileInfo(m_backgroundPicturePath).path(),
                                     "Pictures (*.png *.gif *.jpg *.jpeg *.bmp);;All files (*)");
    if (file.isEmpty())
        return;
    // The picture is loaded before anything is stored, so a file that fails leaves the old path
    // and setting in place.
    if (!m_mdiArea->LoadPicture(file)) {
        QMessageBox::critical(this, "Orvane",
                              QString("The picture %1 could not be loaded.").arg(file));
        return;
    }
    m_backgroundPicturePath = file;
    StoreBackgroundPicture(m_settings, file);
}

void TfrmMain::changeColor()
{
    const QColor color = QColorDialog::getColor(ColorFromSetting(m_settings.GetBackgroundColor()),
                                                this, "Change color");
    // A cancelled colour dialog returns an invalid colour.
    if (!color.isValid())
        return;
    m_mdiArea->SetBackgroundColor(color);
    StoreBackgroundColor(m_settings, color);
}

// The text lasts only until a tick writes its own: at the next tick when no player runs, otherwise
// once the position grows or the state changes.
void TfrmMain::ShowPlayerState(const QString& text)
{
    m_statusBar->SetStateText(text);
}
