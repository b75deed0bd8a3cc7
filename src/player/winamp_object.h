#pragma once

#include "player/association_launcher.h"
#include "player/mpris_client.h"
#include "player/player_control.h"

#include <QDBusConnection>
#include <functional>
#include <memory>

// Player control over MPRIS 2: the player is the first "org.mpris.MediaPlayer2.*" service on the
// bus, or the one named after the configured player program. No player is held: every command
// looks the player up again, so a player started or closed later is found or missed at the next
// command. Without a player, commands do nothing and PlayFile/EnqueueFile start the player
// program (or the desktop's default application) with the file.
class TWinampObject : public PlayerControl
{
public:
    static constexpr int kDefaultTimeoutMs = 500;

    // playerSetting: the "Winamp Path" setting (the player program). Every call to the player
    // waits at most timeoutMs.
    TWinampObject(QDBusConnection bus, const QString& playerSetting,
                  std::unique_ptr<AssociationLauncher> launcher, int timeoutMs = kDefaultTimeoutMs);

    bool IsPlayerRunning() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    void PlayFile(const QString& fileName) override;
    void EnqueueFile(const QString& fileName) override;
    void SetVolume(int x) override;
    int Volume() const override { return m_volume; }
    int GetTrackLength() override;
    int GetPosition() override;
    void JumpTo(int milliseconds) override;
    PlayState GetPlayState() override;
    QString GetTimeText() override;
    int KnobPosition() const override { return m_knob; }
    void ToggleTimeMode() override;
    void SetTimeMode(TimeMode mode) override { m_timeMode = mode; }
    TimeMode GetTimeMode() const override { return m_timeMode; }
    QString GetCurrentEntry() override;
    QString LastError() const override { return m_lastError; }

    // Opens the file with the player program or the desktop's default application; returns the
    // failure text (also kept as LastError), empty when it started.
    QString OpenWithAssociation(const QString& fileName);
    // The folder of the player program, "/" at the end; empty when no program is configured.
    QString GetPlayerFolder() const;
    // The file last handed to PlayFile.
    QString LastFile() const { return m_lastFile; }

private:
    bool callPlayer(const char* method, const QVariantList& args = {});
    QVariantMap metadata(const QVariantMap& playerProperties) const;
    bool addToTrackList(const QString& uri, bool setAsCurrent);
    // Waits a moment until the player plays or names file as its current track.
    void waitUntilCurrent(const QString& file);
    // Polls condition for up to timeoutMs while a player runs.
    void waitFor(const std::function<bool()>& condition, qint64 timeoutMs);

    MprisClient m_mpris;
    QString m_playerSetting;
    QString m_program;
    std::unique_ptr<AssociationLauncher> m_launcher;
    int m_volume = 0;
    TimeMode m_timeMode = Elapsed;
    int m_knob = 0;
    QString m_lastFile;
    QString m_lastError;
};
