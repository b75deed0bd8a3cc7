/*
 * Runs orvane-cli as a separate process against a fake HTTP server inside the test and checks its
 * exit code, its output and the files on disk. The command line does not name the server: PointAt
 * stores the address in the settings, so the server has to exist before PointAt, and PointAt has
 * to come before RunCli. RunCli runs an event loop while it waits, because the server answers from
 * the test's own process. Hashes taken before a run show whether a file was written.
 */
#include "album_fixtures.h"
#include "base/settings/reg_object.h"
#include "support/test_home.h"
#include "tags/mp3/mp3_object.h"
#include "wizards/album/lookup_settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace albumfixtures;

namespace {

struct CliRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs orvane-cli while the test's event loop keeps serving the fake server.
CliRun RunCli(const QStringList& args)
{
    QProcess p;
    QEventLoop loop;
    // Connected before the start, so that even a process that ends quickly stops the loop.
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    p.start(QString(ORVANE_BINARY_DIR) + "/orvane-cli", args);
    loop.exec();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// One exact match: the code, the category, the disc id, then artist and album split by " / ". The
// read reply below runs over several lines and ends with a single dot.
const QByteArray kQuery = "200 rock 2a0b4c03 The Band / First Album\r\n";
const QByteArray kRead = "210 rock 2a0b4c03 entry follows\r\nDTITLE=The Band / First Album\r\n"
                         "DYEAR=1999\r\nTTITLE0=Opening\r\nTTITLE1=AC/DC Cover\r\n.\r\n";

class LookupCommand : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureApp();
        for (int i = 0; i < 2; ++i) {
            files << dir.filePath(QString("%1.mp3").arg(i + 1));
            ASSERT_TRUE(writeFile(files.last(), audioOfSeconds(5 + i)));
        }
    }
    // Both services point at the same port; the fake server tells them apart by the path /ws/2/. A
    // service name other than "cddb" selects MusicBrainz.
    void PointAt(quint16 port, const QString& service)
    {
        TRegObject settings;
        LookupSettings s;
        s.service = service == "cddb" ? LookupSettings::Service::Cddb
                                      : LookupSettings::Service::MusicBrainz;
        s.cddbServer = "127.0.0.1";
        s.cddbPort = port;
        s.musicBrainzUrl = QString("http://127.0.0.1:%1/ws/2/").arg(port);
        s.timeoutMs = 1000;
        s.Write(settings);
    }
    ScopedOrvaneHome home;
    QTemporaryDir dir;
    QStringList files;
};

TEST_F(LookupCommand, PrintsTheTocIdsAndMatchesAndAppliesOne)
{
    // MusicBrainz is the chosen service but knows nothing here, so the match has to come from the
    // CDDB, as the printed line shows.
    FakeHttpServer server([](const QString& target) {
        if (target.startsWith("/ws/2/"))
            return Reply{Reply::Kind::Normal, 404, "{\"error\":\"Not Found\"}"};
        const bool read = QUrlQuery(QUrl("http://x" + target)).queryItemValue("cmd").contains("read");
        return Reply{Reply::Kind::Normal, 200, read ? kRead : kQuery};
    });
    PointAt(server.port(), "musicbrainz");
    const QByteArray before = sha1Of(files[0]);

    CliRun r = RunCli(QStringList{"lookup", "--json"} + files);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // Positions in CD frames, 75 a second, starting at 150 for the two-second lead-in. The gaps of
    // 300 and 375 are 4 and 5 seconds, one less than the numbers given to audioOfSeconds.
    EXPECT_EQ(json["toc"].toString(), "150 450 825");
    EXPECT_EQ(json["cddbDiscId"].toString().size(), 8);
    const QJsonArray matches = json["matches"].toArray();
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].toObject()["album"].toString(), "First Album");
    // A lookup without --apply must leave the files as they are.
    EXPECT_EQ(sha1Of(files[0]), before);

    // The number is the one printed before the match, counted from 1.
    r = RunCli(QStringList{"lookup", "--apply", "1"} + files);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("1. The Band - First Album (1999, 2 tracks, CDDB)"));
    TMP3Object mp3;
    ASSERT_TRUE(bool(mp3.LoadFromFile(files[1].toStdString(), false)));
    EXPECT_EQ(mp3.GetFrameText("TIT2"), "AC/DC Cover");
    EXPECT_EQ(mp3.GetFrameText("TALB"), "First Album");
}

TEST_F(LookupCommand, FailuresWriteNothing)
{
    struct Case {
        Reply cddb;
        QStringList extra;
        const char* message;
    };
    // Each case pairs a CDDB reply with a part of the expected error text. An empty body of the
    // Normal kind marks the case where the server gives its usual two-track disc, and EXTRA is a
    // placeholder for a third file.
    const Case cases[] = {
        {{Reply::Kind::Normal, 200, "202 No match found.\r\n"}, {"--apply", "1"}, "no match 1"},
        {{Reply::Kind::Normal, 500, "x"}, {"--apply", "1"}, "answered with the error 500"},
        {{Reply::Kind::Silent}, {"--apply", "1"}, "did not answer"},
        // A disc of two tracks for three files.
        {{Reply::Kind::Normal, 200, {}}, {"--apply", "1", "EXTRA"}, "does not match"},
    };
    for (const Case& c : cases) {
        FakeHttpServer server([&](const QString& target) {
            if (target.startsWith("/ws/2/"))
                return Reply{Reply::Kind::Normal, 404, "{}"};
            if (!c.cddb.body.isEmpty() || c.cddb.kind != Reply::Kind::Normal)
                return c.cddb;
            const bool read =
                QUrlQuery(QUrl("http://x" + target)).queryItemValue("cmd").contains("read");
            return Reply{Reply::Kind::Normal, 200, read ? kRead : kQuery};
        });
        PointAt(server.port(), "cddb");
        QStringList args = QStringList{"lookup"} + c.extra + files;
        QString extra;
        // removeAll returns how many it removed, so it both finds the placeholder and takes it
        // out. The new path goes to the end, after the two files.
        if (args.removeAll("EXTRA")) {
            extra = dir.filePath("3.mp3");
            ASSERT_TRUE(writeFile(extra, audioOfSeconds(9)));
            args << extra;
        }
        QStringList all = files;
        if (!extra.isEmpty())
            all << extra;
        std::vector<QByteArray> before;
        for (const QString& f : all)
            before.push_back(sha1Of(f));
        const CliRun r = RunCli(args);
        EXPECT_NE(r.code, 0) << c.message;
        // Standard error has to name the cause, so a run that fails for another reason does not
        // pass.
        EXPECT_TRUE(r.err.contains(c.message, Qt::CaseInsensitive))
            << c.message << ": " << r.err.toStdString();
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(sha1Of(all[i]), before[size_t(i)]) << c.message;
        if (!extra.isEmpty())
            QFile::remove(extra);
    }
}

} // namespace
