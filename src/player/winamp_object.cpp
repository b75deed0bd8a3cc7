/*
 * Drives the external player through MprisClient and converts between its units and those of the
 * player bar. Questions about the state read the player's properties, which MprisClient keeps for
 * 200 ms, and commands make it drop them. PlayFile and EnqueueFile open the file through the
 * launcher when no player is found; otherwise they hand the player a file URI. m_lastError holds
 * the outcome of the last such command.
 */
#include "player/winamp_object.h"

#include "player/player_program.h"
#include "player/player_time_text.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// How long PlayFile waits for the player to load the file it was handed.
constexpr qint64 kLoadWaitMs = 1000;
// How long it waits for the player to show that it paused.
constexpr qint64 kPauseWaitMs = 300;

const char* const kCannotQueue =
    "The player cannot add files to its playlist. Play the file instead.";
const char* const kCannotOpen = "The player could not open the file:\n\n%1";

QString fileUri(const QString& fileName)
{
    return QUrl::fromLocalFile(fileName).toString(QUrl::FullyEncoded);
}

} // namespace

// The program's file name becomes the preferred player, so "/usr/bin/mpv" favours the service
// named after mpv. Reading the volume below can block for the bus timeout.
TWinampObject::TWinampObject(QDBusConnection bus, const QString& playerSetting,
                             std::unique_ptr<AssociationLauncher> launcher, int timeoutMs)
    : m_mpris(std::move(bus), QFileInfo(PlayerProgramFromSetting(playerSetting)).fileName(),
              timeoutMs),
      m_playerSetting(playerSetting), m_program(PlayerProgramFromSetting(playerSetting)),
      m_launcher(std::move(launcher))
{
    // The starting volume is the running player's; without one it stays 0.
    const QVariant volume = m_mpris.Properties(MprisClient::kPlayerInterface).value("Volume");
    // MPRIS gives the volume as a fraction: 0.5 becomes 128, and 1.5 would become 383 but is held
    // at 255.
    if (volume.isValid())
        m_volume = std::clamp(int(std::lround(volume.toDouble() * 255)), 0, 255);
}

bool TWinampObject::callPlayer(const char* method, const QVariantList& args)
{
    return m_mpris.Call(MprisClient::kPlayerInterface, method, args);
}

// Without a "Metadata" entry the map is empty, and the lookups in it then give 0 or an empty
// string.
QVariantMap TWinampObject::metadata(const QVariantMap& playerProperties) const
{
    return MprisClient::ToMap(playerProperties.value("Metadata"));
}

// A player resting after a timeout counts as not running.
bool TWinampObject::IsPlayerRunning()
{
    return !m_mpris.FindPlayer().isEmpty();
}

void TWinampObject::Play()
{
    callPlayer("Play");
}

void TWinampObject::Pause()
{
    callPlayer("Pause");
}

void TWinampObject::Stop()
{
    callPlayer("Stop");
}

QString TWinampObject::OpenWithAssociation(const QString& fileName)
{
    m_lastError = m_launcher ? m_launcher->Open(m_program, fileName) : QString();
    return m_lastError;
}

bool TWinampObject::addToTrackList(const QString& uri, bool setAsCurrent)
{
    // Properties of this interface and of the track list are not cached, so adding a file costs
    // two reads besides the AddTrack call.
    const QVariantMap root = m_mpris.Properties(MprisClient::kRootInterface);
    if (!root.value("HasTrackList").toBool())
        return false;
    // New tracks go after the last one; NoTrack would put them first.
    QDBusObjectPath after(MprisClient::kNoTrack);
    const QVariant tracks = m_mpris.Properties(MprisClient::kTrackListInterface).value("Tracks");
    QList<QDBusObjectPath> ids;
    if (tracks.canConvert<QDBusArgument>())
        ids = qdbus_cast<QList<QDBusObjectPath>>(tracks.value<QDBusArgument>());
    else
        ids = tracks.value<QList<QDBusObjectPath>>();
    if (!ids.isEmpty())
        after = ids.last();
    return m_mpris.Call(MprisClient::kTrackListInterface, "AddTrack",
                        {uri, QVariant::fromValue(after), setAsCurrent});
}

void TWinampObject::PlayFile(const QString& fileName)
{
    m_lastError.clear();
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    // The player has its own working directory, so a relative path could name another file there.
    const QString file = info.absoluteFilePath();
    m_lastFile = file;
    if (!IsPlayerRunning()) {
        OpenWithAssociation(file);
        return;
    }
    const QString uri = fileUri(file);
    // Players without OpenUri may still take the file through their track list.
    if (!callPlayer("OpenUri", {uri}) && !addToTrackList(uri, true)) {
        m_lastError = QString(kCannotOpen).arg(file);
        return;
    }
    waitUntilCurrent(file);
    const PlayState state = GetPlayState();
    if (state == Paused)
        Play();
    else if (state == Stopped) {
        // Some players report "Stopped" after OpenUri, while playing, until their pause state
        // changes; a pause they have seen puts their report right.
        Pause();
        // The result of the wait is not checked: after 300 ms Play is sent whether or not the
        // pause was seen.
        waitFor([this] { return GetPlayState() == Paused; }, kPauseWaitMs);
    }
    // Play has no effect on a player that already plays, so repeating it after the Paused case
    // does no harm.
    Play();
}

void TWinampObject::waitUntilCurrent(const QString& file)
{
    // Either sign ends the wait; the second one covers a player that loads the file but stays
    // paused. The file must be an absolute path to match GetCurrentEntry.
    waitFor([&] { return GetPlayState() == Playing || GetCurrentEntry() == file; }, kLoadWaitMs);
}

void TWinampObject::waitFor(const std::function<bool()>& condition, qint64 timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the first sleep, so a state already reached costs no delay.
    // It reads properties up to 200 ms old, so a change may be seen that much late, and a slow bus
    // call can stretch the wait past timeoutMs.
    while (!condition() && timer.elapsed() < timeoutMs && IsPlayerRunning())
        QThread::msleep(10);
}

void TWinampObject::EnqueueFile(const QString& fileName)
{
    m_lastError.clear();
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    const QString file = info.absoluteFilePath();
    if (!IsPlayerRunning()) {
        OpenWithAssociation(file);
        return;
    }
    // A player without a track list cannot queue; opening the file would cut off the track
    // that plays, so the file is left out and the user is told.
    if (!addToTrackList(fileUri(file), false))
        m_lastError = kCannotQueue;
}

void TWinampObject::SetVolume(int x)
{
    // The value is kept even when no player runs. Slider 125 becomes 129 and is sent as 129 / 255,
    // about 0.506.
    m_volume = ScalePlayerVolume(x);
    if (IsPlayerRunning())
        m_mpris.SetProperty(MprisClient::kPlayerInterface, "Volume", m_volume / 255.0);
}

int TWinampObject::GetTrackLength()
{
    const QVariantMap properties = m_mpris.Properties(MprisClient::kPlayerInterface);
    // MPRIS lengths are in microseconds: 215500000 gives 215 seconds, and a missing length gives
    // 0.
    return int(metadata(properties).value("mpris:length").toLongLong() / 1000000);
}

int TWinampObject::GetPosition()
{
    const QVariantMap properties = m_mpris.Properties(MprisClient::kPlayerInterface);
    return int(properties.value("Position").toLongLong() / 1000);
}

void TWinampObject::JumpTo(int milliseconds)
{
    // This copy outlives the invalidation by SetPosition, so the seek further down still has a
    // position to start from: a target of 90 s from 60 s seeks by +30000000 microseconds.
    const QVariantMap properties = m_mpris.Properties(MprisClient::kPlayerInterface);
    if (properties.isEmpty())
        return;
    // Widening comes before the multiplication, because one hour is 3600000000 microseconds and
    // does not fit in 32 bits.
    const qint64 target = qint64(std::max(milliseconds, 0)) * 1000;
    const QVariant trackId = metadata(properties).value("mpris:trackid");
    const QString id = trackId.value<QDBusObjectPath>().path();
    // SetPosition must name the current track; an empty id or NoTrack names none, so both go on to
    // Seek.
    if (!id.isEmpty() && id != MprisClient::kNoTrack) {
        if (callPlayer("SetPosition", {QVariant::fromValue(QDBusObjectPath(id)), target}))
            return;
    }
    // Without a track id the jump is a relative seek from where the player is.
    callPlayer("Seek", {target - properties.value("Position").toLongLong()});
}

PlayerControl::PlayState TWinampObject::GetPlayState()
{
    const QString status =
        m_mpris.Properties(MprisClient::kPlayerInterface).value("PlaybackStatus").toString();
    if (status == "Playing")
        return Playing;
    if (status == "Paused")
        return Paused;
    // Any other status counts as stopped, including the empty one when no player answers.
    return Stopped;
}

QString TWinampObject::GetTimeText()
{
    // Position and length come from one map and so belong to the same reading; separate calls
    // could fall on either side of a refresh.
    const QVariantMap properties = m_mpris.Properties(MprisClient::kPlayerInterface);
    const qint64 position = properties.value("Position").toLongLong() / 1000;
    const qint64 length = metadata(properties).value("mpris:length").toLongLong() / 1000000;
    const PlayerTimeText time = ComputePlayerTimeText(position, length, m_timeMode);
    m_knob = time.knob;
    return time.text;
}

void TWinampObject::ToggleTimeMode()
{
    m_timeMode = m_timeMode == Elapsed ? Remaining : Elapsed;
}

QString TWinampObject::GetCurrentEntry()
{
    const QVariantMap properties = m_mpris.Properties(MprisClient::kPlayerInterface);
    const QString url = metadata(properties).value("xesam:url").toString();
    if (url.isEmpty())
        return QString();
    const QUrl parsed(url);
    // Local files come back as plain paths, which waitUntilCurrent can compare; other addresses,
    // such as a stream's, stay as they are.
    return parsed.isLocalFile() ? parsed.toLocalFile() : url;
}

QString TWinampObject::GetPlayerFolder() const
{
    // This starts from the raw setting because m_program is empty when the setting names a folder.
    return PlayerFolderFromSetting(m_playerSetting);
}
