#pragma once

#include <QString>

// Control of the external media player. The program plays nothing itself; the main window owns
// one controller and drives the player bar and the Play, Pause and Stop commands through it.
class PlayerControl
{
public:
    enum PlayState { Stopped = 0, Playing = 1, Paused = 3 };
    enum TimeMode { Elapsed = 0, Remaining = 1 };

    virtual ~PlayerControl() = default;

    virtual bool IsPlayerRunning() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Plays a file now; starts the player with it when none runs.
    virtual void PlayFile(const QString& fileName) = 0;
    // Adds a file to the player's list without playing it.
    virtual void EnqueueFile(const QString& fileName) = 0;
    // x from 0 to 249 (the volume slider).
    virtual void SetVolume(int x) = 0;
    // The last volume sent, 0 to 255.
    virtual int Volume() const = 0;
    virtual int GetTrackLength() = 0;  // seconds
    virtual int GetPosition() = 0;     // milliseconds
    virtual void JumpTo(int milliseconds) = 0;
    virtual PlayState GetPlayState() = 0;
    // "mm:ss/mm:ss" ("-" first in remaining mode); also moves the position knob.
    virtual QString GetTimeText() = 0;
    // Knob position 0..249 computed by the last GetTimeText.
    virtual int KnobPosition() const = 0;
    virtual void ToggleTimeMode() = 0;
    virtual void SetTimeMode(TimeMode mode) = 0;
    virtual TimeMode GetTimeMode() const = 0;
    // The path of the player's current entry, empty when unknown.
    virtual QString GetCurrentEntry() = 0;
    // The last error text for the user (association failures), empty when none.
    virtual QString LastError() const = 0;
};
