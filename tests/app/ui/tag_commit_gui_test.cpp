/*
 * Commits cached tag files to an MP3 through the main window and checks the resulting bytes, the
 * questions asked and the calls made to the player. CommitFixture ties these together: the
 * writability probe reports the file as held until the fake player's stop callback clears the
 * flag. A test writes the new tag beside the song with cache(), calls CommitCachedTags and then
 * reads the song back. The cached file is gone afterwards whether the commit succeeded, was
 * cancelled or was refused.
 */
#include "gui_fakes.h"

#include "base/log/app_log.h"
#include "base/settings/reg_object.h"
#include "app/ui/frm_main.h"
#include "support/tag_bytes.h"
#include "tags/file/file_access.h"
#include "tags/file/tag_cache.h"

#include <QFile>
#include <QTest>

using namespace tagbytes;

namespace {

// A file the player holds: writable only after the player was stopped.
struct CommitFixture
{
    GuiHome home;
    AppLog log;
    TRegObject settings;
    // Owned by the main window once the constructor has wrapped it in a unique_ptr. This raw
    // pointer is kept to read the stop count and is valid only as long as main lives.
    FakePlayer* player = new FakePlayer;
    // Declared after home, log and settings, so it is destroyed before them.
    std::unique_ptr<TfrmMain> main;
    bool playerHoldsFile = true;
    int checks = 0;
    QString target;
    ByteVector original;

    CommitFixture()
    {
        settings.SetShowTipsAtStart(false);
        // The window is created after the settings are filled in. The low value shows that a
        // minimum applies, which the growing tag test relies on.
        settings.SetPadding(100); // used as 2048
        main = std::make_unique<TfrmMain>(settings, log, std::unique_ptr<PlayerControl>(player));
        // Stands in for the real check on disk and counts its calls. The lambdas capture this, so
        // a fixture must not be copied or moved.
        main->SetWritabilityProbe([this](const QString&) {
            ++checks;
            return !playerHoldsFile;
        });
        player->onStop = [this] { playerHoldsFile = false; };
        target = home.path() + "song.mp3";
        // On disk: a 400-byte tag, the audio, then the 128-byte ID3v1 tag at the end.
        original = concat({makeTag(3, 400, "old"), makeAudio(5000), makeV1("old")});
        writeWholeFile(target.toStdString(), original);
    }
    QString cache(const char* extension, const ByteVector& bytes)
    {
        const QString path = home.path() + "song.mp3" + extension;
        writeWholeFile(path.toStdString(), bytes);
        return path;
    }
};

} // namespace

class TagCommitTest : public QObject
{
    Q_OBJECT
private slots:
    void equalSizeIsWrittenInPlaceWithoutDialogOrProgress()
    {
        CommitFixture f;
        const QString v2 = f.cache(".ID32", makeTag(3, 400, "new"));
        bool progressSeen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout,
                         [&] { progressSeen |= f.main->ProgressExists(); });
        watch.start(1);
        // No question is expected. Should one appear, Cancel keeps the test from hanging and the
        // recorded text makes it fail.
        MessageBoxAnswerer answers({QMessageBox::Cancel});
        QVERIFY(f.main->CommitCachedTags(f.target, v2, QString()));
        // The new tag has the 400 bytes of the old one, so nothing needs to move. The commit
        // succeeds without asking the probe, although the fixture still reports the file as held.
        QCOMPARE(f.checks, 0);
        QVERIFY(answers.texts.isEmpty());
        QVERIFY(!progressSeen);
        QCOMPARE(tagcache::ID3v2SizeOnDisk(f.target.toStdString()), 400);
        QVERIFY(!QFile::exists(v2));
    }

    void growingTagRetriesAfterStoppingThePlayer()
    {
        CommitFixture f;
        const QString v2 = f.cache(".ID32", makeTag(3, 3000, "new"));
        const QString v1 = f.cache(".ID31", makeV1("new"));
        bool progressDuringDialog = false;
        QTimer watch;
        // Samples while the question is open, because the progress window has to exist during the
        // dialog and be gone after the commit.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QApplication::activeModalWidget())
                progressDuringDialog |= f.main->ProgressExists();
        });
        watch.start(5);
        MessageBoxAnswerer answers({QMessageBox::Retry});
        QVERIFY(f.main->CommitCachedTags(f.target, v2, v1));
        QCOMPARE(answers.texts.size(), 1);
        QVERIFY(answers.texts[0].startsWith("Cannot modify the tags for file: \n\n" + f.target));
        QVERIFY(answers.texts[0].endsWith("Would you like to stop the track an retry?"));
        QCOMPARE(f.player->stops, 1);
        // The first check fails and leads to the question; Retry stops the player, whose callback
        // releases the file, and the second check succeeds.
        QCOMPARE(f.checks, 2);
        QVERIFY(progressDuringDialog);
        QVERIFY(!f.main->ProgressExists());
        // The tag grew, with the padding raised to 2048, and the audio is untouched.
        QCOMPARE(tagcache::ID3v2SizeOnDisk(f.target.toStdString()), 3000 + 2048);
        const ByteVector after = readAll(f.target.toStdString());
        const ByteVector audio = makeAudio(5000);
        // The audio now starts at 3000 + 2048 = 5048, where it used to start at 400.
        QVERIFY(std::equal(audio.begin(), audio.end(), after.begin() + 3000 + 2048));
        QVERIFY(ByteVector(after.end() - 128, after.end()) == makeV1("new"));
        QVERIFY(!QFile::exists(v2) && !QFile::exists(v1));
    }

    void cancelLeavesTheFileUnchangedAndSaysSo()
    {
        CommitFixture f;
        const QString v2 = f.cache(".ID32", makeTag(3, 3000, "new"));
        // Cancel answers the offer to stop the track; the two Ok answers acknowledge the two
        // failure messages that follow.
        MessageBoxAnswerer answers({QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Ok});
        QVERIFY(!f.main->CommitCachedTags(f.target, v2, QString()));
        QCOMPARE(f.player->stops, 0);
        QCOMPARE(answers.texts.size(), 3);
        const QString inUse = "Orvane was unable to write the tag for file: \n\n" + f.target;
        QVERIFY(answers.texts[1].startsWith(inUse));
        QVERIFY(answers.texts[2].startsWith(inUse));
        QVERIFY(readAll(f.target.toStdString()) == f.original);
        QVERIFY(!QFile::exists(v2));
    }

    // A tag whose header is not understood is replaced only when the user says its contents
    // may go; the audio is then found by the frame search.
    void brokenTagIsReplacedOnlyWhenTheUserAgrees()
    {
        CommitFixture f;
        // With the file writable, the question about the unreadable tag is the only one left to
        // ask.
        f.playerHoldsFile = false;
        ByteVector broken = makeTag(3, 400, "old");
        // Byte 3 of an ID3v2 header, right after the letters "ID3", holds the major version.
        broken[3] = 7; // unknown version
        const ByteVector mpeg = readAll(ORVANE_TEST_DATA "/mpeg/cbr128_plain.mp3");
        const ByteVector original = concat({broken, mpeg});
        writeWholeFile(f.target.toStdString(), original);

        QString v2 = f.cache(".ID32", makeTag(3, 300, "new"));
        MessageBoxAnswerer refuse({QMessageBox::No});
        QVERIFY(!f.main->CommitCachedTags(f.target, v2, QString()));
        QCOMPARE(refuse.texts.size(), 1);
        QVERIFY(refuse.texts[0].endsWith("Replace the unreadable tag? Its contents will be lost."));
        QVERIFY(readAll(f.target.toStdString()) == original);
        QVERIFY(!QFile::exists(v2));

        // The refused commit has deleted the cached tag, so it must be written again for the
        // second try.
        v2 = f.cache(".ID32", makeTag(3, 300, "new"));
        MessageBoxAnswerer agree({QMessageBox::Yes});
        QVERIFY(f.main->CommitCachedTags(f.target, v2, QString()));
        const ByteVector after = readAll(f.target.toStdString());
        const std::int64_t start = tagcache::ID3v2SizeOnDisk(f.target.toStdString());
        // The broken tag had 7 here, so a 4 shows that its header was replaced.
        QCOMPARE(after[3], std::uint8_t(4));
        // The sum leaves no room for remains of the old 400-byte tag between the new tag and the
        // audio.
        QCOMPARE(after.size(), std::size_t(start) + mpeg.size());
        QVERIFY(std::equal(mpeg.begin(), mpeg.end(), after.begin() + start));
        QVERIFY(!QFile::exists(v2));
    }

    void writableFileNeedsNoDialog()
    {
        CommitFixture f;
        f.playerHoldsFile = false;
        MessageBoxAnswerer answers({QMessageBox::Cancel});
        // The first probe succeeds, so the player is not asked to stop. A dialog would be
        // cancelled and recorded, failing the next check.
        QVERIFY(f.main->WaitUntilWritable(f.target));
        QVERIFY(answers.texts.isEmpty());
    }
};

QTEST_MAIN(TagCommitTest)
#include "tag_commit_gui_test.moc"
