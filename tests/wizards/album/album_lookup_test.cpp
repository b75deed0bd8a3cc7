/*
 * Checks the way from track lengths to disc data: building a table of contents, computing its ids,
 * parsing CDDB and MusicBrainz replies, and whole lookups over HTTP. The parser tests work on byte
 * strings alone. The lookup tests start a fake server, point the client settings at its port and
 * compare both the outcome and the request targets the server recorded. The reply texts at file
 * level are shared by the parser tests and the fake server, so changing one affects both groups.
 */
#include "album_fixtures.h"
#include "wizards/album/cddb_reply.h"
#include "wizards/album/disc_lookup.h"
#include "wizards/album/disc_toc.h"
#include "wizards/album/musicbrainz_reply.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <discid/discid.h>
#include <gtest/gtest.h>

using namespace albumfixtures;

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to be in the namespace of
// QString, which these macros open when Qt is built with one. With it, failed comparisons print
// readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// libdiscid's own ids for a TOC, the reference the computed ones must equal.
void LibDiscIds(const DiscToc& toc, QString& cddb, QString& musicBrainz)
{
    // discid_put takes the lead-out at index 0 and the track offsets after it, so the lead-out
    // goes in first.
    std::vector<int> offsets{toc.leadOut};
    offsets.insert(offsets.end(), toc.offsets.begin(), toc.offsets.end());
    DiscId* d = discid_new();
    // ASSERT_TRUE needs a function returning void, which is why the ids come back through
    // references. A failure leaves this helper but not the calling test.
    ASSERT_TRUE(discid_put(d, toc.firstTrack, toc.LastTrack(), offsets.data()));
    // The returned strings belong to the DiscId, so they are copied before discid_free.
    cddb = QString::fromLatin1(discid_get_freedb_id(d));
    musicBrainz = QString::fromLatin1(discid_get_id(d));
    discid_free(d);
}

TEST(DiscToc, LengthsGiveOffsetsAndTheIdsLibdiscidComputes)
{
    struct Case {
        std::vector<int> seconds;
        QString text;
    };
    // Offsets count 75 sectors a second from 150, each track adding one second less than its
    // length: 150 + 184 * 75 = 13950, then + 239 * 75 = 31875, then + 178 * 75 = 45225, the
    // lead-out. The row of 99 tracks has no text and is checked through its ids alone.
    const Case cases[] = {
        {{185, 240, 179}, "150 13950 31875 45225"},
        {{60}, "150 4575"},
        // A file under a second advances the offset by nothing rather than backwards.
        {{0, 30}, "150 150 2325"},
        {std::vector<int>(99, 40), {}},
    };
    for (const Case& c : cases) {
        const DiscToc toc = TocFromLengths(c.seconds);
        if (!c.text.isEmpty()) {
            EXPECT_EQ(toc.Text(), c.text);
        }
        QString cddb;
        QString mb;
        LibDiscIds(toc, cddb, mb);
        EXPECT_EQ(toc.CddbDiscId(), cddb) << toc.Text().toStdString();
        EXPECT_EQ(toc.MusicBrainzDiscId(), mb) << toc.Text().toStdString();
    }
}

TEST(DiscToc, ReadFromTheFilesPlayLengths)
{
    QTemporaryDir dir;
    QStringList files;
    for (int seconds : {185, 240, 179}) {
        files << dir.filePath(QString("%1.mp3").arg(seconds));
        ASSERT_TRUE(writeFile(files.last(), audioOfSeconds(seconds)));
    }
    // The files last a fraction of a second longer than their nominal lengths, yet give the same
    // text as the whole seconds 185, 240 and 179 in the test above.
    DiscToc toc;
    ASSERT_TRUE(TocFromFiles(files, toc).ok());
    EXPECT_EQ(toc.Text(), "150 13950 31875 45225");

    files << dir.filePath("missing.mp3");
    const Result missing = TocFromFiles(files, toc);
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.text().contains("missing.mp3"));
}

TEST(DiscToc, NoDriveGivesTheMessage)
{
    DiscToc toc;
    const Result r = TocFromDrive(toc, "/nonexistent/cdrom");
    ASSERT_FALSE(r.ok());
    // The first message is the fixed sentence; the device path is looked for in the full text, so
    // it may stand in a later message.
    EXPECT_EQ(r.messages().value(0), "Unable to read TOC!");
    EXPECT_TRUE(r.text().contains("/nonexistent/cdrom"));
}

// Covers three rules of the format: a repeated key continues the earlier value, the space before a
// line break belongs to the value, and a slash without spaces around it does not separate artist
// from title.
const QByteArray kReadReply = "210 rock 2a0b4c03 CD database entry follows (until terminating `.')\r\n"
                              "# xmcd\r\n"
                              "DTITLE=The Band / First Album\r\n"
                              "DYEAR=1999\r\n"
                              "DGENRE=Rock\r\n"
                              "TTITLE0=Opening\r\n"
                              "TTITLE1=A very long title that the server \r\n"
                              "TTITLE1=split over two lines\r\n"
                              "TTITLE2=AC/DC Cover\r\n"
                              "EXTD=\r\n"
                              ".\r\n";

TEST(CddbReply, QueryReplies)
{
    struct Case {
        QByteArray reply;
        cddb::QueryReply::Kind kind;
        int matches;
        bool exact;
    };
    using K = cddb::QueryReply::Kind;
    // A 200 reply carries its match on the status line, while 210 and 211 are followed by a list
    // ended by a single dot. A list without that dot is an error even if an entry could be read
    // from it, and 202 is an ordinary outcome, not an error. The third row ends its lines with a
    // bare line feed, which is accepted too.
    const Case cases[] = {
        {"200 rock 2a0b4c03 The Band / First Album\r\n", K::Matches, 1, true},
        {"211 Found inexact matches, list follows (until terminating `.')\r\n"
         "rock 2a0b4c03 The Band / First Album\r\nmisc 2a0b4c04 Other / Second\r\n.\r\n",
         K::Matches, 2, false},
        {"210 Found exact matches\nrock 2a0b4c03 The Band / First Album\n.\n", K::Matches, 1,
         true},
        {"202 No match found.\r\n", K::NoMatch, 0, false},
        {"211 close matches\r\nrock 2a0b4c03 cut", K::Error, 0, false},
        {"403 Database entry is corrupt.\r\n", K::Error, 0, false},
        {"<html>garbage</html>", K::Error, 0, false},
        {"", K::Error, 0, false},
    };
    for (const Case& c : cases) {
        const cddb::QueryReply r = cddb::ParseQueryReply(c.reply);
        EXPECT_EQ(r.kind, c.kind) << c.reply.toStdString();
        EXPECT_EQ(int(r.matches.size()), c.matches) << c.reply.toStdString();
        // The exact flag is compared only when there are matches, so its value for other kinds is
        // left open.
        if (c.kind == K::Matches) {
            EXPECT_EQ(r.exact, c.exact);
        }
        if (c.kind == K::Error) {
            EXPECT_FALSE(r.error.isEmpty());
        }
    }
}

TEST(CddbReply, ReadJoinsLinesAndKeepsSlashesInTitles)
{
    DiscInfo disc;
    QString error;
    ASSERT_TRUE(cddb::ParseReadReply(kReadReply, disc, error)) << error.toStdString();
    EXPECT_EQ(disc.artist, "The Band");
    EXPECT_EQ(disc.album, "First Album");
    EXPECT_EQ(disc.year, "1999");
    ASSERT_EQ(disc.TrackCount(), 3);
    EXPECT_EQ(disc.tracks[1].title, "A very long title that the server split over two lines");
    EXPECT_EQ(disc.tracks[2].title, "AC/DC Cover");
    EXPECT_FALSE(disc.perTrack);

    QByteArray cut = kReadReply;
    // Removes the closing dot with its line break, 3 bytes. All the titles are still there, but
    // the reply has to be refused as incomplete.
    cut.chop(3);
    EXPECT_FALSE(cddb::ParseReadReply(cut, disc, error));
    EXPECT_TRUE(error.contains("cut off"));
}

TEST(CddbReply, Latin1AndUtf8RepliesKeepEveryCharacter)
{
    const QByteArray utf8 = "210 rock 1 entry\nDTITLE=Bj\xC3\xB6rk / Caf\xC3\xA9\nTTITLE0=\xC3\x85r\n.\n";
    // The same text with one byte for each accented letter. 0xF6 followed by a plain letter is not
    // valid UTF-8, so decoding this reply as UTF-8 would lose the character.
    const QByteArray latin1 = "210 rock 1 entry\nDTITLE=Bj\xF6rk / Caf\xE9\nTTITLE0=\xC5r\n.\n";
    for (const QByteArray& reply : {utf8, latin1}) {
        DiscInfo disc;
        QString error;
        ASSERT_TRUE(cddb::ParseReadReply(reply, disc, error));
        EXPECT_EQ(disc.artist, QString::fromUtf8("Björk"));
        EXPECT_EQ(disc.album, QString::fromUtf8("Café"));
        EXPECT_EQ(disc.tracks[0].title, QString::fromUtf8("År"));
    }
}

TEST(CddbReply, CompilationTracksCarryTheirArtists)
{
    DiscInfo disc;
    QString error;
    ASSERT_TRUE(cddb::ParseReadReply("210 misc 1 entry\nDTITLE=Various / Hits\n"
                                     "TTITLE0=Singer A / Song A\nTTITLE1=Song B\n.\n",
                                     disc, error));
    EXPECT_TRUE(disc.perTrack);
    EXPECT_EQ(disc.TrackArtist(0), "Singer A");
    // The second title has no " / ", so its artist falls back to the one of the disc.
    EXPECT_EQ(disc.TrackArtist(1), "Various");
    EXPECT_EQ(disc.tracks[0].title, "Song A");
}

// The first release has a medium of 3 tracks and one of 2, so a search for 3 tracks must take just
// the first medium. The second release has no date and no track-count, so its count has to come
// from the length of the track list.
const QByteArray kMusicBrainzReply = R"({"releases":[
 {"id":"r1","title":"First Album","date":"1999-05-01",
  "artist-credit":[{"name":"The Band","joinphrase":" & "},{"name":"Friends"}],
  "media":[{"position":1,"format":"CD","track-count":3,"tracks":[
    {"position":1,"title":"Opening"},
    {"position":2,"title":"Middle/Part","artist-credit":[{"name":"Guest"}]},
    {"position":3,"title":"Ending"}]},
   {"position":2,"format":"CD","track-count":2,"tracks":[{"title":"x"},{"title":"y"}]}]},
 {"id":"r2","title":"Reissue","artist-credit":[{"name":"The Band"}],
  "media":[{"tracks":[{"title":"a"},{"title":"b"},{"title":"c"}]}]}]})";

TEST(MusicBrainzReply, MediaWithTheTrackCountBecomeDiscs)
{
    std::vector<DiscInfo> discs;
    QString error;
    ASSERT_TRUE(musicbrainz::ReadDiscReply(kMusicBrainzReply, 3, discs, error));
    ASSERT_EQ(discs.size(), 2u);
    // The names of the credit are joined by the joinphrase between them, here " & ".
    EXPECT_EQ(discs[0].artist, "The Band & Friends");
    EXPECT_EQ(discs[0].album, "First Album");
    EXPECT_EQ(discs[0].year, "1999");
    EXPECT_TRUE(discs[0].perTrack);
    EXPECT_EQ(discs[0].TrackArtist(1), "Guest");
    // A track without its own artist-credit takes the credit of the release.
    EXPECT_EQ(discs[0].TrackArtist(0), "The Band & Friends");
    EXPECT_EQ(discs[0].tracks[1].title, "Middle/Part");
    EXPECT_EQ(discs[1].year, "");

    // Broken JSON, an array at the top level, an object without releases and an error object must
    // each fail with a text, rather than pass as a lookup without results.
    for (const QByteArray& bad : {QByteArray("{"), QByteArray("[]"), QByteArray("{\"x\":1}"),
                                 QByteArray("{\"error\":\"Invalid TOC\"}")}) {
        discs.clear();
        EXPECT_FALSE(musicbrainz::ReadDiscReply(bad, 3, discs, error)) << bad.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

// The replies of both services for a disc of three tracks, by case.
enum class Shape { Exact, Several, NoMatch, Malformed, ServerError, CutOff, Huge, Slow };

// Picks the CDDB reply by shape and, for Exact and Several, by command: a query gets the match
// list, a read gets the disc entry. The other shapes answer alike whatever the command, as their
// lookups are expected to end without discs.
Reply CddbReplyFor(Shape shape, const QString& target)
{
    // The target has no host, so one is put in front to make a full URL. queryItemValue leaves
    // plus signs as they are, hence the comparison with "cddb+read" and not with a space.
    const QString cmd = QUrlQuery(QUrl("http://x" + target)).queryItemValue("cmd");
    const bool read = cmd.startsWith("cddb+read");
    switch (shape) {
    case Shape::Exact:
        return {Reply::Kind::Normal, 200,
                read ? kReadReply : "200 rock 2a0b4c03 The Band / First Album\r\n"};
    case Shape::Several:
        return {Reply::Kind::Normal, 200,
                read ? kReadReply
                     : "211 close matches\r\nrock 2a0b4c03 The Band / First Album\r\n"
                       "jazz 2a0b4c05 The Band / Live\r\n.\r\n"};
    case Shape::NoMatch:
        return {Reply::Kind::Normal, 200, "202 No match found.\r\n"};
    case Shape::Malformed:
        return {Reply::Kind::Normal, 200, "<html><body>It works!</body></html>"};
    case Shape::ServerError:
        return {Reply::Kind::Normal, 500, "oops"};
    case Shape::CutOff:
        // These 36 bytes are announced as 36 * 2 + 100 = 172, so the connection closes before the
        // promised length is reached.
        return {Reply::Kind::CutOff, 200, "211 close matches\r\nrock 2a0b4c03 The"};
    case Shape::Huge:
        // 10 << 20 is 10485760 bytes, or 10240 KB, ten times the 1024 KB named in the expected
        // message.
        return {Reply::Kind::Normal, 200, "200 rock 2a0b4c03 " + QByteArray(10 << 20, 'x')};
    case Shape::Slow:
        return {Reply::Kind::Silent};
    }
    return {};
}

Reply MusicBrainzReplyFor(Shape shape, const QString&)
{
    const QByteArray json = "application/json";
    switch (shape) {
    case Shape::Exact: {
        QByteArray one = kMusicBrainzReply;
        // Cuts the text where the second release begins; the "]}" added below closes the releases
        // array and the outer object again. The search string includes the line break and the
        // space of the raw literal, so changing that layout breaks the cut.
        one.truncate(one.indexOf(",\n {\"id\":\"r2\""));
        return {Reply::Kind::Normal, 200, one + "]}", json};
    }
    case Shape::Several:
        return {Reply::Kind::Normal, 200, kMusicBrainzReply, json};
    case Shape::NoMatch:
        // For this service a 404 means that the disc is unknown, and the lookup is expected to end
        // without an error, unlike with the 503 below.
        return {Reply::Kind::Normal, 404, R"({"error":"Not Found","help":"..."})", json};
    case Shape::Malformed:
        return {Reply::Kind::Normal, 200, "{\"releases\": [", json};
    case Shape::ServerError:
        return {Reply::Kind::Normal, 503, "{\"error\":\"busy\"}", json};
    case Shape::CutOff:
        return {Reply::Kind::CutOff, 200, kMusicBrainzReply.left(200), json};
    case Shape::Huge:
        return {Reply::Kind::Normal, 200, "{\"releases\":[]," + QByteArray(10 << 20, ' ') + "}",
                json};
    case Shape::Slow:
        return {Reply::Kind::Silent};
    }
    return {};
}

// Both services use the same port, so one fake server can serve them and tell them apart by the
// path. The timeout of 1500 ms is what the Slow case expects to read as "1.5 seconds", so the two
// have to change together.
LookupSettings SettingsFor(quint16 port)
{
    LookupSettings s;
    s.cddbServer = "127.0.0.1";
    s.cddbPort = port;
    s.cddbPath = "/~cddb/cddb.cgi";
    s.musicBrainzUrl = QString("http://127.0.0.1:%1/ws/2/").arg(port);
    s.email = "tester@example.org";
    s.timeoutMs = 1500;
    return s;
}

TEST(DiscLookup, EveryReplyShapeOfBothServices)
{
    EnsureApp();
    struct Case {
        Shape shape;
        int cddbDiscs;
        int mbDiscs;
        const char* message; // in the failure text; none for a plain result
    };
    // A null message stands for a successful result, which includes NoMatch with no discs. "error
    // 5" is cut short so that it fits both the 500 of the CDDB replies and the 503 of the
    // MusicBrainz ones.
    const Case cases[] = {
        {Shape::Exact, 1, 1, nullptr},
        {Shape::Several, 2, 2, nullptr},
        {Shape::NoMatch, 0, 0, nullptr},
        {Shape::Malformed, 0, 0, "could not be read"},
        {Shape::ServerError, 0, 0, "answered with the error 5"},
        {Shape::CutOff, 0, 0, "127.0.0.1"},
        {Shape::Huge, 0, 0, "larger than 1024 KB"},
        {Shape::Slow, 0, 0, "did not answer within 1.5 seconds"},
    };
    const DiscToc toc = TocFromLengths({185, 240, 179});
    for (const Case& c : cases) {
        for (const auto service : {LookupSettings::Service::Cddb,
                                   LookupSettings::Service::MusicBrainz}) {
            const bool isCddb = service == LookupSettings::Service::Cddb;
            // Each combination gets a new server on its own port, so no connection or recorded
            // target carries over. The handler's references are to variables of the loops, which
            // outlive the server.
            FakeHttpServer server([&](const QString& target) {
                return isCddb ? CddbReplyFor(c.shape, target)
                              : MusicBrainzReplyFor(c.shape, target);
            });
            const LookupOutcome out =
                MakeLookupClient(service, SettingsFor(server.port()))->Lookup(toc);
            const std::string label = ServiceName(service).toStdString() + " case " +
                                      std::to_string(int(c.shape)) + ": " +
                                      out.result.text().toStdString();
            EXPECT_EQ(int(out.discs.size()), isCddb ? c.cddbDiscs : c.mbDiscs) << label;
            EXPECT_EQ(out.result.ok(), c.message == nullptr) << label;
            if (c.message) {
                EXPECT_TRUE(out.result.text().contains(c.message)) << label;
            }
        }
    }
}

TEST(DiscLookup, RequestsCarryTheTocTheIdsAndTheGreeting)
{
    EnsureApp();
    const DiscToc toc = TocFromLengths({185, 240, 179});
    FakeHttpServer server([](const QString& target) {
        return target.startsWith("/ws/2/") ? MusicBrainzReplyFor(Shape::Exact, target)
                                           : CddbReplyFor(Shape::Several, target);
    });
    const LookupSettings s = SettingsFor(server.port());
    CddbClient(s).Lookup(toc);
    ASSERT_EQ(server.targets.size(), 3); // the query and a read of each of the two entries
    // The query lists the track count, the track offsets in sectors and then the whole length in
    // seconds: the lead-out 45225 / 75 = 603.
    const QUrlQuery query(QUrl("http://x" + server.targets[0]));
    EXPECT_EQ(query.queryItemValue("cmd"),
              "cddb+query+" + toc.CddbDiscId() + "+3+150+13950+31875+603");
    // The address is split at its @ into user and host, two separate words of the greeting before
    // the program name and version.
    EXPECT_EQ(query.queryItemValue("hello"), "tester+example.org+Orvane+" ORVANE_VERSION);
    EXPECT_EQ(query.queryItemValue("proto"), "6");
    // Target 0 is the query, so target 2 is the read of the second match, with the category and id
    // from its list line.
    EXPECT_EQ(QUrlQuery(QUrl("http://x" + server.targets[2])).queryItemValue("cmd"),
              "cddb+read+jazz+2a0b4c05");

    MusicBrainzClient(s).Lookup(toc);
    ASSERT_EQ(server.targets.size(), 4);
    // The order differs from CDDB: first track, last track, lead-out in sectors, then the track
    // offsets.
    EXPECT_TRUE(server.targets[3].startsWith("/ws/2/discid/-?toc=1+3+45225+150+13950+31875"))
        << server.targets[3].toStdString();
}

TEST(DiscLookup, TheOtherServiceIsAskedWhenTheFirstFindsNothing)
{
    EnsureApp();
    const DiscToc toc = TocFromLengths({185, 240, 179});
    FakeHttpServer server([](const QString& target) {
        return target.startsWith("/ws/2/") ? MusicBrainzReplyFor(Shape::NoMatch, target)
                                           : CddbReplyFor(Shape::Exact, target);
    });
    // MusicBrainz is set as the first choice and knows nothing, so the one disc can only come from
    // the CDDB side of the server; the service name in the outcome confirms it.
    LookupSettings s = SettingsFor(server.port());
    s.service = LookupSettings::Service::MusicBrainz;
    const LookupOutcome out = LookupWithFallback(toc, s);
    ASSERT_EQ(out.discs.size(), 1u);
    EXPECT_EQ(out.service, "CDDB");
}

TEST(DiscLookup, MusicBrainzRequestsAreASecondApart)
{
    EnsureApp();
    const DiscToc toc = TocFromLengths({185, 240, 179});
    FakeHttpServer server([](const QString& t) { return MusicBrainzReplyFor(Shape::Exact, t); });
    MusicBrainzClient client(SettingsFor(server.port()));
    client.Lookup(toc);
    QElapsedTimer timer;
    timer.start();
    client.Lookup(toc);
    // The timer starts after the first lookup has returned, when part of the second may already
    // have passed, so the bound leaves 100 ms for that. Both lookups use the same client object.
    EXPECT_GE(timer.elapsed(), 900);
}

} // namespace
