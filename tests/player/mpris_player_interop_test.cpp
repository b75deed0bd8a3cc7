/*
 * Runs the controller against a real mpv on a private bus. The suite's setup starts the bus, then
 * mpv with that bus address, and opens one named connection that the controllers and the direct
 * property reads share. Each test gets a new controller but the same mpv, so the volume and
 * playing state left by one test carry over to the next. Because the player answers in its own
 * time, most checks poll with WaitFor instead of comparing at once.
 */
#include "support/peer_required.h"
#include "player/association_launcher.h"
#include "player/winamp_object.h"
#include "private_bus_helpers.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

// The controller against a real MPRIS player: mpv with its MPRIS plug-in on a private session bus
// that this test starts and stops; the user's own session bus is never used.

namespace {

constexpr int kPatientMs = 5000;


// Qt keeps connections by name, so QDBusConnection(kBusName) anywhere below gives the connection
// opened in SetUpTestSuite.
const char* const kBusName = "orvane-mpris-interop";
const QString kMpvService = "org.mpris.MediaPlayer2.mpv";

// Starts nothing. The player is already running, so the controller has no reason to call Open.
class NoLauncher : public AssociationLauncher
{
public:
    QString Open(const QString&, const QString&) override { return "unexpected start"; }
};

// Returns the first of the known plug-in paths that exists, or an empty string, which makes the
// suite skip.
QString mprisPlugin()
{
    for (const char* path : {"/etc/mpv/scripts/mpris.so", "/usr/lib/mpv-mpris/mpris.so"})
        if (QFile::exists(path))
            return path;
    return QString();
}

} // namespace

class MprisPlayer : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        EnsureCoreApplication();
        s_skipReason.clear();
        const QString mpv = QStandardPaths::findExecutable("mpv");
        if (mpv.isEmpty() || mprisPlugin().isEmpty()) {
            // Only records the reason; SetUp reads it and skips each test.
            s_skipReason = "mpv or its MPRIS plug-in is not installed";
            return;
        }
        s_bus = std::make_unique<PrivateSessionBus>();
        QString error;
        ASSERT_TRUE(s_bus->Start(error)) << qPrintable(error);
        s_address = s_bus->Address();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // mpv inherits the rest of the environment, but this address makes its plug-in register on
        // the private bus.
        env.insert("DBUS_SESSION_BUS_ADDRESS", s_address);
        s_mpv = std::make_unique<QProcess>();
        s_mpv->setProcessEnvironment(env);
        s_mpv->setProcessChannelMode(QProcess::MergedChannels);
        // Idle mode keeps mpv running without a file, the null audio output needs no sound device,
        // and ignoring the user's configuration keeps the results the same on each machine.
        s_mpv->start(mpv, {"--idle=yes", "--no-video", "--ao=null", "--no-config", "--no-terminal",
                           "--script=" + mprisPlugin()});
        ASSERT_TRUE(s_mpv->waitForStarted(5000));

        QDBusConnection bus = QDBusConnection::connectToBus(s_address, kBusName);
        ASSERT_TRUE(bus.isConnected());
        // A started process is not yet on the bus: the plug-in registers its name later, and calls
        // made before that would find no player.
        ASSERT_TRUE(WaitFor(
            [&] { return bus.interface()->isServiceRegistered(kMpvService).value(); }, 10000))
            << "mpv did not appear on the private bus";

        s_music = std::make_unique<QTemporaryDir>();
        // The accents, spaces, "&" and "#" check that the path survives conversion to a file
        // address and back; an unescaped "#" would cut off the rest of the name.
        s_song = s_music->path() + "/Tönë & 1 #x.mp3";
        ASSERT_TRUE(QFile::copy(ORVANE_TEST_DATA "/player/tone_6s.mp3", s_song));
    }

    static void TearDownTestSuite()
    {
        // mpv stops first, then the connection closes, and only then does the bus they both use go
        // away. The music folder outlasts the player that may have a file open in it.
        StopProcess(s_mpv);
        QDBusConnection::disconnectFromBus(kBusName);
        s_bus.reset();
        s_music.reset();
    }

    void SetUp() override
    {
        if (!s_skipReason.isEmpty())
            ORVANE_SKIP_WITHOUT_PEER(qPrintable(s_skipReason));
        // Catches a suite setup that ended early, when s_mpv is null, and an mpv that has exited
        // since.
        ASSERT_TRUE(s_mpv && s_mpv->state() == QProcess::Running);
        // A patient controller: a loaded test machine must not look like a hung player.
        player = std::make_unique<TWinampObject>(QDBusConnection(kBusName), "mpv",
                                                 std::make_unique<NoLauncher>(), kPatientMs);
    }

    // Starts the test file and waits until the player plays it.
    void playSong()
    {
        player->PlayFile(s_song);
        ASSERT_TRUE(player->LastError().isEmpty()) << qPrintable(player->LastError());
        // Playing alone is not enough, because the length can arrive after the state. A failed
        // ASSERT in this helper returns only from the helper, not from the test that called it.
        ASSERT_TRUE(WaitFor([&] {
            return player->GetPlayState() == PlayerControl::Playing && player->GetTrackLength() > 0;
        })) << "state "
            << player->GetPlayState() << ", position " << player->GetPosition() << ", entry "
            << qPrintable(player->GetCurrentEntry()) << ", status "
            << qPrintable(playerProperty("PlaybackStatus").toString());
    }

    // The player's own property, read past the controller.
    static QVariant playerProperty(const QString& name)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(kMpvService, "/org/mpris/MediaPlayer2",
                                                        "org.freedesktop.DBus.Properties", "Get");
        m.setArguments({"org.mpris.MediaPlayer2.Player", name});
        const QDBusMessage reply = QDBusConnection(kBusName).call(m, QDBus::Block, 2000);
        // A failed call ends as an invalid QVariant, which reads as 0 or an empty string, so a
        // WaitFor around it simply tries again.
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    std::unique_ptr<TWinampObject> player;

    // Static because GoogleTest creates a new fixture object for each test, while the bus, mpv and
    // the song are set up once.
    static inline QString s_skipReason;
    static inline QString s_address;
    static inline std::unique_ptr<PrivateSessionBus> s_bus;
    static inline std::unique_ptr<QProcess> s_mpv;
    static inline std::unique_ptr<QTemporaryDir> s_music;
    static inline QString s_song;
};

TEST_F(MprisPlayer, PlayFileReportsTheTrackItsLengthAndElapsedTime)
{
    EXPECT_TRUE(player->IsPlayerRunning());
    playSong();
    // The player may publish the exact length and the track's address a moment after it starts.
    EXPECT_TRUE(WaitFor([&] { return player->GetTrackLength() == 6; }))
        << "length " << player->GetTrackLength();
    EXPECT_TRUE(WaitFor([&] { return player->GetCurrentEntry() == s_song; }))
        << qPrintable(player->GetCurrentEntry());
    EXPECT_EQ(player->LastFile(), s_song);
    // After a full second the elapsed part can no longer be "00:00", which the pattern below does
    // not accept.
    ASSERT_TRUE(WaitFor([&] { return player->GetPosition() >= 1000; }));
    const QString text = player->GetTimeText();
    EXPECT_TRUE(QRegularExpression("^00:0[1-6]/00:06$").match(text).hasMatch())
        << qPrintable(text) << ", position " << player->GetPosition() << ", state "
        << player->GetPlayState();
    EXPECT_GT(player->KnobPosition(), 0);
}

TEST_F(MprisPlayer, PauseHoldsThePositionAndPlayResumes)
{
    playSong();
    player->Pause();
    ASSERT_TRUE(WaitFor([&] { return player->GetPlayState() == PlayerControl::Paused; }));
    const int held = player->GetPosition();
    // Long enough for a position that was still running to move away from the held value.
    QThread::msleep(400);
    EXPECT_EQ(player->GetPosition(), held);
    player->Play();
    ASSERT_TRUE(WaitFor([&] { return player->GetPlayState() == PlayerControl::Playing; }));
    EXPECT_TRUE(WaitFor([&] { return player->GetPosition() > held; }));
}

TEST_F(MprisPlayer, JumpMovesThePositionAndTheTimeTextFollows)
{
    playSong();
    // Paused so that the position stands still while the two time texts and the knob are compared.
    player->Pause();
    ASSERT_TRUE(WaitFor([&] { return player->GetPlayState() == PlayerControl::Paused; }));
    player->JumpTo(3500);
    ASSERT_TRUE(WaitFor([&] {
        const int p = player->GetPosition();
        // Leaves room for a seek that lands a little off 3500 ms, yet any value in the range still
        // shows as second 3.
        return p >= 3000 && p <= 3700;
    })) << "position after the jump: "
        << player->GetPosition();
    player->SetTimeMode(PlayerControl::Elapsed);
    EXPECT_EQ(player->GetTimeText(), "00:03/00:06");
    // 3500 * 249 / 6001 is 145 in whole numbers. The tolerance of 12 knob steps equals about 290
    // ms of the track.
    EXPECT_NEAR(player->KnobPosition(), 3500 * 249 / 6001, 12);
    player->ToggleTimeMode();
    // The remaining time fits 6 - 3 = 3 whole seconds, so both modes show the same digits and
    // differ in the minus sign.
    EXPECT_EQ(player->GetTimeText(), "-00:03/00:06");
}

TEST_F(MprisPlayer, StopStopsThePlayer)
{
    playSong();
    player->Stop();
    EXPECT_TRUE(WaitFor([&] { return player->GetPlayState() == PlayerControl::Stopped; }));
}

TEST_F(MprisPlayer, VolumeIsScaledToThePlayerAndReadBackAtStart)
{
    player->SetVolume(249);
    EXPECT_TRUE(WaitFor([] { return playerProperty("Volume").toDouble() == 1.0; }));
    // The knob runs to 249 and the volume to 255: 124 * 255 / 249 is 126.99, which becomes 127,
    // and the player receives 127 / 255, about 0.498.
    player->SetVolume(124); // 127 of 255
    EXPECT_EQ(player->Volume(), 127);
    EXPECT_TRUE(WaitFor(
        [] { return std::abs(playerProperty("Volume").toDouble() - 127 / 255.0) < 0.005; }));
    // No volume is set on this second controller, so its 127 can only come from reading the
    // player.
    TWinampObject fresh(QDBusConnection(kBusName), "mpv", std::make_unique<NoLauncher>(),
                        kPatientMs);
    EXPECT_EQ(fresh.Volume(), 127);
    // Puts mpv back to full volume, since the other tests share it.
    player->SetVolume(249);
}

TEST_F(MprisPlayer, EnqueueWithoutTrackListLeavesThePlayingTrackAndSaysWhy)
{
    playSong();
    const QString other = s_music->path() + "/other.mp3";
    // QFile::copy refuses an existing target, so a leftover file must go first.
    QFile::remove(other);
    ASSERT_TRUE(QFile::copy(s_song, other));
    player->EnqueueFile(other);
    EXPECT_FALSE(player->LastError().isEmpty());
    EXPECT_EQ(player->GetCurrentEntry(), s_song);
    EXPECT_EQ(player->GetPlayState(), PlayerControl::Playing);
}

TEST_F(MprisPlayer, AHungPlayerCostsOneTimeoutThenIsLeftAlone)
{
    playSong();
    // Built while mpv still answers. The stop signal then freezes the process without taking it
    // off the bus, so calls wait for a reply until the 300 ms run out instead of failing at once.
    TWinampObject impatient(QDBusConnection(kBusName), "mpv", std::make_unique<NoLauncher>(), 300);
    ::kill(pid_t(s_mpv->processId()), SIGSTOP);
    QElapsedTimer timer;
    timer.start();
    // Ten ticks of three calls each: if every call waited its full 300 ms, the loop would take
    // about 9 seconds.
    for (int tick = 0; tick < 10; ++tick) {
        impatient.GetTimeText();
        impatient.GetPlayState();
        impatient.Play();
    }
    const qint64 elapsed = timer.elapsed();
    ::kill(pid_t(s_mpv->processId()), SIGCONT);
    // The limit leaves slack for a slow machine but is far below the 9 seconds. The checks follow
    // the continue signal, so mpv runs again whatever they find.
    EXPECT_LT(elapsed, 1500) << "ten timer ticks against a hung player took " << elapsed << " ms";
    // Although mpv is running again, this controller has given it up and still reports Stopped.
    EXPECT_EQ(impatient.GetPlayState(), PlayerControl::Stopped);
    // A player that answers again is found by a new controller at once.
    EXPECT_TRUE(WaitFor([&] { return player->GetPlayState() == PlayerControl::Playing; }));
}
