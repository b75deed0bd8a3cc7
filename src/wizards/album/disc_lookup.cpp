/*
 * Looks a disc up by its table of contents at CDDB or MusicBrainz and returns the discs found with
 * any messages. LookupWithFallback asks the service chosen in the settings first and the other one
 * only when that gave no disc. The CDDB client needs a query and then one read per match, while
 * the MusicBrainz client gets everything from a single request, spaced from the previous one.
 * Requests run one after another and the caller waits for them, each with the timeout and size
 * limit from the settings.
 */
#include "disc_lookup.h"

#include "cddb_reply.h"
#include "http_get.h"
#include "musicbrainz_reply.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QRegularExpression>
#include <QUrlQuery>
#include <chrono>
#include <mutex>

namespace {

const int kMaxCddbReads = 10;

// The user's address split for the CDDB greeting; a made-up one when there is none.
void HelloParts(const QString& email, QString& user, QString& host)
{
    // Both parts are replaced together when there is no "@" or nothing stands before it.
    const qsizetype at = email.indexOf('@');
    user = at > 0 ? email.left(at) : QString("orvane");
    host = at > 0 ? email.mid(at + 1) : QString("localhost");
    // The greeting is blank-separated: blanks inside would shift its fields.
    user.remove(' ');
    host.remove(' ');
}

// One request per second to MusicBrainz from this process, whoever asks.
void WaitForMusicBrainzTurn()
{
    static std::mutex mutex;
    static std::chrono::steady_clock::time_point last;
    static bool any = false;
    // Held through the sleep as well, so callers on other threads queue here and each measures
    // from the turn before its own.
    std::lock_guard lock(mutex);
    const auto now = std::chrono::steady_clock::now();
    // If the last turn was 300 ms ago this sleeps for the remaining 700 ms. The first call has no
    // earlier turn and goes straight on.
    if (any && now - last < std::chrono::seconds(1))
        QThread::msleep(static_cast<unsigned long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(1) -
                                                                  (now - last))
                .count()));
    // Read again after the sleep; the earlier value would date this turn too early and let the
    // next caller in too soon.
    last = std::chrono::steady_clock::now();
    any = true;
}

} // namespace

QByteArray LookupUserAgent(const LookupSettings& settings)
{
    return QString("Orvane/%1 ( %2 )").arg(ORVANE_VERSION, settings.email).toUtf8();
}

QUrl CddbClient::CommandUrl(const QString& command) const
{
    QUrl url;
    url.setScheme("http");
    url.setHost(m_settings.cddbServer);
    url.setPort(m_settings.cddbPort);
    url.setPath(m_settings.cddbPath);
    QString user;
    QString host;
    HelloParts(m_settings.email, user, host);
    QUrlQuery query;
    // cddb.cgi reads "+" as the blank between the words of a command.
    query.addQueryItem("cmd", QString(command).replace(' ', '+'));
    // User and host are percent-encoded before joining, so a "+" inside an address becomes %2B and
    // is not taken for the separator between the four fields.
    query.addQueryItem("hello", QStringList{QUrl::toPercentEncoding(user),
                                            QUrl::toPercentEncoding(host), "Orvane",
                                            ORVANE_VERSION}
                                    .join('+'));
    query.addQueryItem("proto", "6");
    url.setQuery(query);
    return url;
}

LookupOutcome CddbClient::Lookup(const DiscToc& toc)
{
    LookupOutcome outcome;
    outcome.service = Name();
    // The query is the disc id, the number of tracks, the start of each track and the length in
    // seconds. A CD has 75 frames per second, so a lead-out at frame 180000 gives 2400.
    QStringList words{"cddb", "query", toc.CddbDiscId(), QString::number(toc.TrackCount())};
    for (int offset : toc.offsets)
        words << QString::number(offset);
    words << QString::number(toc.leadOut / 75);
    const QByteArray agent = LookupUserAgent(m_settings);
    const HttpReply queryReply =
        HttpGet(CommandUrl(words.join(' ')), agent, m_settings.timeoutMs, m_settings.maxReplyBytes);
    if (!queryReply.ok) {
        outcome.result = Result::failure("CDDB: " + queryReply.error);
        return outcome;
    }
    const cddb::QueryReply query = cddb::ParseQueryReply(queryReply.body);
    if (query.kind == cddb::QueryReply::Kind::Error) {
        outcome.result = Result::failure("CDDB: " + query.error);
        return outcome;
    }
    int reads = 0;
    for (const cddb::QueryMatch& match : query.matches) {
        // The count goes up for every match looked at, including those skipped below, so one
        // lookup makes at most ten read requests after its query.
        if (reads++ == kMaxCddbReads)
            break;
        // Category and id go back as the server gave them, as single words only.
        if (match.category.contains(QRegularExpression("[^A-Za-z0-9_-]")) ||
            match.discId.contains(QRegularExpression("[^A-Fa-f0-9]")))
            continue;
        const HttpReply read =
            HttpGet(CommandUrl("cddb read " + match.category + " " + match.discId), agent,
                    m_settings.timeoutMs, m_settings.maxReplyBytes);
        DiscInfo disc;
        // Starts with the transport error; when the request itself worked but the entry cannot be
        // read, ParseReadReply puts its own reason here.
        QString error = read.error;
        if (read.ok && cddb::ParseReadReply(read.body, disc, error)) {
            disc.id = match.category + " " + match.discId;
            outcome.discs.push_back(disc);
        } else {
            // One unreadable entry does not end the lookup: its reason is noted and the next match
            // is tried.
            outcome.result.note("CDDB: " + error);
        }
    }
    // The notes become a failure only if no disc could be read. A query without matches leaves no
    // notes and stays an empty outcome without a failure.
    if (outcome.discs.empty() && !outcome.result.messages().isEmpty())
        outcome.result = Result::failure(outcome.result.text());
    return outcome;
}

QUrl MusicBrainzClient::LookupUrl(const DiscToc& toc) const
{
    QUrl url(m_settings.musicBrainzUrl);
    QString path = url.path();
    // The base address may be given with or without its final slash: "/ws/2" and "/ws/2/" both
    // lead to "/ws/2/discid/...".
    if (!path.endsWith('/'))
        path += '/';
    // Rebuilt TOCs never match an id exactly: "-" asks for the TOC search alone.
    url.setPath(path + "discid/" + (toc.fromDrive ? toc.MusicBrainzDiscId() : QString("-")));
    QUrlQuery query;
    query.addQueryItem("toc", toc.MusicBrainzTocParameter());
    query.addQueryItem("inc", "artist-credits+recordings");
    query.addQueryItem("fmt", "json");
    url.setQuery(query);
    return url;
}

LookupOutcome MusicBrainzClient::Lookup(const DiscToc& toc)
{
    LookupOutcome outcome;
    outcome.service = Name();
    // Must come right before the request, since the wait spaces the moments at which requests
    // start.
    WaitForMusicBrainzTurn();
    const HttpReply reply = HttpGet(LookupUrl(toc), LookupUserAgent(m_settings),
                                    m_settings.timeoutMs, m_settings.maxReplyBytes);
    if (!reply.ok) {
        // The service says 404 for a disc it does not know.
        if (reply.status != 404)
            outcome.result = Result::failure("MusicBrainz: " + reply.error);
        return outcome;
    }
    QString error;
    if (!musicbrainz::ReadDiscReply(reply.body, toc.TrackCount(), outcome.discs, error))
        outcome.result = Result::failure("MusicBrainz: " + error);
    return outcome;
}

std::unique_ptr<DiscLookupClient> MakeLookupClient(LookupSettings::Service service,
                                                   const LookupSettings& settings)
{
    if (service == LookupSettings::Service::Cddb)
        return std::make_unique<CddbClient>(settings);
    return std::make_unique<MusicBrainzClient>(settings);
}

LookupOutcome LookupWithFallback(const DiscToc& toc, const LookupSettings& settings)
{
    LookupOutcome first = MakeLookupClient(settings.service, settings)->Lookup(toc);
    // Success is judged by the discs alone; messages that came with them travel along in the
    // outcome.
    if (!first.discs.empty())
        return first;
    const auto other = settings.service == LookupSettings::Service::Cddb
                           ? LookupSettings::Service::MusicBrainz
                           : LookupSettings::Service::Cddb;
    LookupOutcome second = MakeLookupClient(other, settings)->Lookup(toc);
    if (!second.discs.empty()) {
        // The first service's messages are kept as notes, so the user can still learn why the
        // chosen service gave nothing.
        for (const QString& m : first.result.messages())
            second.result.note(m);
        return second;
    }
    // Neither service found a disc: the outcome carries the chosen service's name and the results
    // of both, in the order they were asked.
    LookupOutcome none;
    none.service = first.service;
    none.result.add(first.result);
    none.result.add(second.result);
    return none;
}

QString DiscSummary(const DiscInfo& disc)
{
    // Gives for example "Artist - Album (no year, 12 tracks, CDDB)" when the year is empty.
    return QString("%1 - %2 (%3, %4 tracks, %5)")
        .arg(disc.artist, disc.album, disc.year.isEmpty() ? QString("no year") : disc.year)
        .arg(disc.TrackCount())
        .arg(disc.service);
}
