/*
 * Tests the controller when no player is on the bus, together with the launcher, the program
 * setting and the factory around it. With a dead connection, TWinampObject hands files to an
 * AssociationLauncher; RecordingLauncher stands in for it and notes each request.
 * DesktopAssociationLauncher is then tested with real files and a real script. The last tests
 * cover how a setting becomes a program or folder, and how the stored time mode reaches a new
 * controller.
 */
#include "base/settings/reg_object.h"
#include "player/association_launcher.h"
#include "player/desktop_association_launcher.h"
#include "player/player_factory.h"
#include "player/player_program.h"
#include "player/winamp_object.h"
#include "support/test_home.h"

#include <QDBusConnection>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Records what the controller asks to open instead of starting programs.
class RecordingLauncher : public AssociationLauncher
{
public:
    // The list is borrowed, so it has to outlive the controller that owns this launcher; the tests
    // declare it first.
    explicit RecordingLauncher(QStringList* calls, QString failure = QString())
        : m_calls(calls), m_failure(std::move(failure))
    {
    }
    QString Open(const QString& program, const QString& fileName) override
    {
        *m_calls << program + "|" + fileName;
        // An empty text means the start succeeded; anything else is the error that the controller
        // keeps.
        return m_failure;
    }

private:
    QStringList* m_calls;
    QString m_failure;
};

// A bus connection that never connected: the controller sees no player at all.
QDBusConnection noBus()
{
    // The socket path does not exist, so connecting fails at once and the connection stays
    // unconnected.
    return QDBusConnection::connectToBus("unix:path=/nonexistent/orvane-test-bus", "orvane-no-bus");
}

// Empty perms leave the mode that the file was created with; launcher tests pass explicit ones to
// set or omit the execute bit.
QString makeFile(const QTemporaryDir& dir, const QString& name, QFile::Permissions perms = {})
{
    const QString path = dir.path() + "/" + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("ID3");
    f.close();
    if (perms)
        f.setPermissions(perms);
    return path;
}

} // namespace

TEST(WinampWithoutPlayer, CommandsDoNothingAndTimeIsZero)
{
    QStringList calls;
    TWinampObject player(noBus(), "", std::make_unique<RecordingLauncher>(&calls));
    EXPECT_FALSE(player.IsPlayerRunning());
    player.Play();
    player.Pause();
    player.Stop();
    player.JumpTo(5000);
    EXPECT_EQ(player.Volume(), 0);
    player.SetVolume(249);
    // With no player to ask, the controller returns the volume last set, in the player's range:
    // slider value 249 becomes 255.
    EXPECT_EQ(player.Volume(), 255);
    EXPECT_EQ(player.GetPlayState(), PlayerControl::Stopped);
    EXPECT_EQ(player.GetTrackLength(), 0);
    EXPECT_EQ(player.GetPosition(), 0);
    EXPECT_EQ(player.GetTimeText(), "00:00/00:00");
    player.ToggleTimeMode();
    EXPECT_EQ(player.GetTimeMode(), PlayerControl::Remaining);
    // The minus sign comes from the mode alone and shows even when nothing is left to play.
    EXPECT_EQ(player.GetTimeText(), "-00:00/00:00");
    EXPECT_EQ(player.KnobPosition(), 0);
    EXPECT_TRUE(player.GetCurrentEntry().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
}

TEST(WinampWithoutPlayer, PlayAndEnqueueStartTheConfiguredProgramWithExistingFilesOnly)
{
    QTemporaryDir dir;
    const QString song = makeFile(dir, "song one.mp3");
    const QString program =
        makeFile(dir, "myplayer", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QStringList calls;
    // The setting ends in a slash although it names a file; the calls below must carry the program
    // without it.
    TWinampObject player(noBus(), program + "/", std::make_unique<RecordingLauncher>(&calls));

    player.PlayFile(dir.path() + "/missing.mp3");
    player.EnqueueFile(dir.path() + "/missing.mp3");
    // Missing files are dropped before the launcher is asked.
    EXPECT_TRUE(calls.isEmpty());

    player.PlayFile(song);
    player.EnqueueFile(song);
    // Without a player, playing and enqueuing end in the same request.
    EXPECT_EQ(calls, QStringList({program + "|" + song, program + "|" + song}));
    EXPECT_EQ(player.LastFile(), song);
    EXPECT_TRUE(player.LastError().isEmpty());
    EXPECT_EQ(player.GetPlayerFolder(), dir.path() + "/");
}

TEST(WinampWithoutPlayer, StartFailureIsKeptForTheUser)
{
    QTemporaryDir dir;
    const QString song = makeFile(dir, "a.mp3");
    QStringList calls;
    const QString text = AssociationErrorText(associationcode::NoAssociation);
    TWinampObject player(noBus(), "", std::make_unique<RecordingLauncher>(&calls, text));
    player.PlayFile(song);
    EXPECT_EQ(player.LastError(), text);
    // An empty program is passed on as it is, leaving the choice to the launcher.
    EXPECT_EQ(calls, QStringList({"|" + song}));
    // The next command starts clean.
    player.PlayFile(dir.path() + "/missing.mp3");
    EXPECT_TRUE(player.LastError().isEmpty());
}

TEST(DesktopLauncher, FailuresGiveTheAssociationTexts)
{
    QTemporaryDir dir;
    const QString song = makeFile(dir, "a.mp3");
    const QString notExecutable = makeFile(dir, "plain", QFile::ReadOwner | QFile::WriteOwner);
    DesktopAssociationLauncher launcher;
    // The program exists here, so the text refers to the missing song; the next case reverses this
    // with the same text.
    EXPECT_EQ(launcher.Open("/bin/true", dir.path() + "/missing.mp3"),
              "The specified file was not found.");
    EXPECT_EQ(launcher.Open(dir.path() + "/no-such-player", song),
              "The specified file was not found.");
    EXPECT_EQ(launcher.Open(notExecutable, song),
              "The operating system denied access to the specified file.");
    // A folder given as the program has its own text, distinct from a file without the execute
    // bit.
    EXPECT_EQ(launcher.Open(dir.path(), song),
              "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image).");
}

TEST(DesktopLauncher, StartsTheProgramWithTheFileAsOneArgument)
{
    QTemporaryDir dir;
    // Quotes, spaces and $(x) would be split or expanded if the name passed through a shell.
    const QString song = makeFile(dir, "it's a \"song\" $(x).mp3");
    const QString out = dir.path() + "/args.txt";
    const QString script = dir.path() + "/player.sh";
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written aside and renamed, so the file appears only once it is complete.
    f.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + ".part' && mv '" + out +
             ".part' '" + out + "'\n")
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    DesktopAssociationLauncher launcher;
    ASSERT_EQ(launcher.Open(script, song), QString());
    // Open returns without waiting for the program, so its output is polled for up to 100 * 20 ms,
    // about two seconds.
    for (int i = 0; i < 100 && !QFile::exists(out); ++i)
        QThread::msleep(20);
    QFile result(out);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    // The script prints its argument count and then the first argument, so "1" proves that the
    // name arrived whole.
    EXPECT_EQ(QString::fromUtf8(result.readAll()), "1\n" + song + "\n");
}

TEST(PlayerProgram, SettingNamesTheProgramOrItsFolder)
{
    QTemporaryDir dir;
    const QString program =
        makeFile(dir, "player", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(PlayerProgramFromSetting(""), "");
    // A trailing slash and surrounding spaces are dropped when the rest names a program.
    EXPECT_EQ(PlayerProgramFromSetting(program + "/"), program);
    EXPECT_EQ(PlayerProgramFromSetting(" " + program + " "), program);
    // A folder gives no program but still serves as the player folder, with a slash added.
    EXPECT_EQ(PlayerProgramFromSetting(dir.path()), "");
    EXPECT_EQ(PlayerFolderFromSetting(dir.path()), dir.path() + "/");
    EXPECT_EQ(PlayerFolderFromSetting(program), dir.path() + "/");
    EXPECT_EQ(PlayerFolderFromSetting(""), "");
    // A bare name is looked up in PATH.
    EXPECT_EQ(PlayerProgramFromSetting("sh"), QStandardPaths::findExecutable("sh"));
}

TEST(PlayerFactory, BuildsAControllerInTheStoredTimeMode)
{
    // Declared before settings, so it is in place when settings is built and is destroyed after
    // it.
    ScopedOrvaneHome home;
    TRegObject settings;
    // A stored 1 stands for Remaining, as the check below shows.
    settings.SetTimeMode(1);
    settings.SetWinampPath("/nonexistent/player");
    auto player = CreatePlayerControl(settings);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetTimeMode(), PlayerControl::Remaining);
    EXPECT_TRUE(player->GetTimeText().startsWith("-"));
}
