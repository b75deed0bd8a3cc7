/*
 * Exports a small MPRIS player on a private bus and drives a TWinampObject against it. The three
 * adaptors answer D-Bus calls from a second thread and keep their data in g_state, where they also
 * record the commands received. The tests call the controller from the main thread, then compare
 * the recorded calls and the values it reads. SetUp has to bring up the bus, then the player, then
 * the controller, and TearDown takes them down in reverse.
 */
#include "player/association_launcher.h"
#include "player/winamp_object.h"
#include "private_bus_helpers.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

// The controller against a small MPRIS player of the test's own that has a track list but no
// OpenUri, on a private bus: queuing appends to the list, and playing goes through it.

namespace {

// Both ends live in this process. connectToBus hands back an existing connection when a name is
// reused, so two names are needed for two separate peers.
const char* const kConnection = "orvane-track-list-test";
const char* const kServiceConnection = "orvane-track-list-player";

// Shared by the test thread and the player's thread; everything but the mutex is accessed with the
// mutex held.
struct PlayerState
{
    QMutex mutex;
    QStringList calls;
    QList<QDBusObjectPath> tracks;
    QString status = "Stopped";
    // MPRIS volume, where 1.0 is full.
    double volume = 0.2;
    // Microseconds, as MPRIS has it: 61.5 seconds, which the controller reports as 61500 ms.
    qlonglong position = 61'500'000;
};

PlayerState g_state;

// Takes the mutex itself. It is not recursive, so a caller that already holds it would deadlock;
// the slots below record first and lock afterwards.
void record(const QString& call)
{
    QMutexLocker lock(&g_state.mutex);
    g_state.calls << call;
}

} // namespace

class RootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
public:
    explicit RootAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    // Announces the TrackList interface, which the controller needs to queue files here.
    bool hasTrackList() const { return true; }
    QString identity() const { return "Fake"; }
};

// Has no OpenUri slot, so a call to it would fail and playing a file has to take the track list.
class PlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
public:
    explicit PlayerAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    QString playbackStatus() const
    {
        QMutexLocker lock(&g_state.mutex);
        return g_state.status;
    }
    qlonglong position() const
    {
        QMutexLocker lock(&g_state.mutex);
        return g_state.position;
    }
    double volume() const
    {
        QMutexLocker lock(&g_state.mutex);
        return g_state.volume;
    }
    // Stored but not recorded, so a volume change does not show up in calls().
    void setVolume(double v)
    {
        QMutexLocker lock(&g_state.mutex);
        g_state.volume = v;
    }
    QVariantMap metadata() const
    {
        // No track id: jumps have to seek relative to the position.
        return {{"mpris:length", qlonglong(200'400'000)},
                {"xesam:url", "file:///music/%C3%A4%20b.mp3"}};
    }
public slots:
    void Play()
    {
        // Returns with the mutex released again, before the lock below.
        record("Play");
        QMutexLocker lock(&g_state.mutex);
        g_state.status = "Playing";
    }
    void Pause() { record("Pause"); }
    void Stop() { record("Stop"); }
    // Only records the offset; the position stays where it was.
    void Seek(qlonglong offset) { record(QString("Seek %1").arg(offset)); }
};

class TrackListAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.TrackList")
    Q_PROPERTY(QList<QDBusObjectPath> Tracks READ tracks)
public:
    explicit TrackListAdaptor(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    QList<QDBusObjectPath> tracks() const
    {
        QMutexLocker lock(&g_state.mutex);
        return g_state.tracks;
    }
public slots:
    // Appends at the end whatever "after" says, and records that argument so the tests can check
    // what the controller asked for.
    void AddTrack(const QString& uri, const QDBusObjectPath& after, bool setAsCurrent)
    {
        record(QString("AddTrack %1 after %2 %3")
                   .arg(uri, after.path(), setAsCurrent ? "current" : "queued"));
        QMutexLocker lock(&g_state.mutex);
        // The id is the list size before the append. With /track/first already there, the first
        // added track becomes /track/1 and the next /track/2.
        g_state.tracks << QDBusObjectPath(QString("/track/%1").arg(g_state.tracks.size()));
        if (setAsCurrent)
            g_state.status = "Playing";
    }
};

// Returns an error text, so falling back to starting a program would show in LastError instead of
// passing unnoticed.
class NoLauncher : public AssociationLauncher
{
public:
    QString Open(const QString&, const QString&) override { return "unexpected start"; }
};

class TrackListPlayer : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the bus connections, since Qt D-Bus relies on an application object.
        EnsureCoreApplication();
        QString error;
        ASSERT_TRUE(m_bus.Start(error)) << qPrintable(error);
        {
            // g_state outlives each test, so the parts that the tests change are put back here.
            QMutexLocker lock(&g_state.mutex);
            g_state.calls.clear();
            g_state.tracks = {QDBusObjectPath("/track/first")};
            g_state.status = "Stopped";
        }
        // The player answers from a thread of its own, as a separate program would.
        m_object = new QObject;
        // The adaptors are children of m_object: they move to the thread with it and are deleted
        // with it.
        new RootAdaptor(m_object);
        new PlayerAdaptor(m_object);
        new TrackListAdaptor(m_object);
        m_object->moveToThread(&m_thread);
        m_thread.start();
        QDBusConnection service =
            QDBusConnection::connectToBus(m_bus.Address(), kServiceConnection);
        ASSERT_TRUE(service.registerObject("/org/mpris/MediaPlayer2", m_object,
                                           QDBusConnection::ExportAdaptors));
        // The name is claimed after the object is registered, so whoever finds the player can
        // already call it.
        ASSERT_TRUE(service.registerService("org.mpris.MediaPlayer2.fake"));
        player = std::make_unique<TWinampObject>(
            QDBusConnection::connectToBus(m_bus.Address(), kConnection), "",
            std::make_unique<NoLauncher>());
    }

    void TearDown() override
    {
        // The controller goes first, while its bus still exists. The thread must have ended before
        // m_object is deleted from this one, or a slot could still be running; the daemon stops
        // last.
        player.reset();
        QDBusConnection::disconnectFromBus(kConnection);
        QDBusConnection::disconnectFromBus(kServiceConnection);
        m_thread.quit();
        m_thread.wait();
        delete m_object;
        m_bus.Stop();
    }

    static QStringList calls()
    {
        QMutexLocker lock(&g_state.mutex);
        return g_state.calls;
    }

    std::unique_ptr<TWinampObject> player;
    QTemporaryDir music;

private:
    PrivateSessionBus m_bus;
    QThread m_thread;
    QObject* m_object = nullptr;
};

TEST_F(TrackListPlayer, EnqueueAppendsAfterTheLastTrack)
{
    const QString song = music.path() + "/a b.mp3";
    // Creates an empty file, because the controller ignores paths that do not exist.
    QFile(song).open(QIODevice::WriteOnly);
    player->EnqueueFile(song);
    player->EnqueueFile(song);
    EXPECT_TRUE(player->LastError().isEmpty()) << qPrintable(player->LastError());
    const QString uri = QUrl::fromLocalFile(song).toString(QUrl::FullyEncoded);
    // The second call must name /track/1, which shows that the track list is read again for each
    // file.
    EXPECT_EQ(calls(), QStringList({"AddTrack " + uri + " after /track/first queued",
                                    "AddTrack " + uri + " after /track/1 queued"}));
}

TEST_F(TrackListPlayer, PlayFileWithoutOpenUriGoesThroughTheTrackList)
{
    const QString song = music.path() + "/x.mp3";
    QFile(song).open(QIODevice::WriteOnly);
    player->PlayFile(song);
    EXPECT_TRUE(player->LastError().isEmpty()) << qPrintable(player->LastError());
    const QStringList made = calls();
    ASSERT_FALSE(made.isEmpty());
    // Checks only the first and last call, so the controller is free to make others in between.
    EXPECT_EQ(made.first(),
              "AddTrack " + QUrl::fromLocalFile(song).toString() + " after /track/first current");
    EXPECT_EQ(made.last(), "Play");
    EXPECT_EQ(player->GetPlayState(), PlayerControl::Playing);
}

TEST_F(TrackListPlayer, ReadsVolumeLengthEntryAndSeeksWithoutTrackId)
{
    EXPECT_EQ(player->Volume(), 51); // 0.2 of 255
    // 200'400'000 microseconds are 200.4 seconds, cut to whole seconds.
    EXPECT_EQ(player->GetTrackLength(), 200);
    EXPECT_EQ(player->GetPosition(), 61500);
    EXPECT_EQ(player->GetCurrentEntry(), "/music/ä b.mp3");
    player->SetTimeMode(PlayerControl::Remaining);
    // 61.5 seconds count as 61, and 200 - 61 leaves 139, or 2:19.
    EXPECT_EQ(player->GetTimeText(), "-02:19/03:20");
    player->JumpTo(65000);
    // The target is 65'000'000 microseconds and the position 61'500'000, so the relative seek is
    // 3'500'000.
    EXPECT_EQ(calls(), QStringList({"Seek 3500000"}));
}

#include "track_list_player_interop_test.moc"
