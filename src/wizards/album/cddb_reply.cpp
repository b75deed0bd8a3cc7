/*
 * Parses the text replies of a CDDB server into query matches or a filled DiscInfo. Both parsers
 * take the same path: DecodeReply makes text of the bytes, Lines splits it, the three-digit code
 * on the first line decides what follows, and ListBody collects the lines up to the closing ".". A
 * read reply is then gathered as key and value pairs, unescaped, and split into artist and title.
 * The parsers keep no state between calls and report trouble through an error text.
 */
#include "cddb_reply.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <map>

namespace cddb {
namespace {

// The lines of a reply without their line ends.
QStringList Lines(const QString& text)
{
    QStringList lines = text.split('\n');
    for (QString& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

// The list after a status line, up to the line ".": false when the terminator is missing.
bool ListBody(const QStringList& lines, QStringList& body)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i] == ".")
            return true;
        body << lines[i];
    }
    return false;
}

// xmcd values escape line breaks, tabs and back slashes.
QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A back slash at the very end has nothing to escape and is kept as it is. Before any
        // character other than n or t it is dropped, so a doubled back slash becomes a single one.
        if (value[i] == '\\' && i + 1 < value.size()) {
            const QChar next = value[++i];
            out += next == 'n' ? QChar('\n') : next == 't' ? QChar('\t') : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// "Artist / Title" split at the first " / "; without one the whole text is the title and the
// artist is the fallback.
void SplitArtistTitle(const QString& text, const QString& fallback, QString& artist,
                      QString& title)
{
    const qsizetype at = text.indexOf(" / ");
    if (at < 0) {
        artist = fallback;
        title = text;
    } else {
        // For "A / B / C" the artist is "A" and the title "B / C"; the 3 skips the separator
        // itself.
        artist = text.left(at).trimmed();
        title = text.mid(at + 3).trimmed();
    }
}

} // namespace

QString DecodeReply(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error, instead of
    // being held back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Latin-1 gives every byte a character, so this second reading cannot fail.
    return QString::fromLatin1(bytes);
}

QueryReply ParseQueryReply(const QByteArray& bytes)
{
    QueryReply reply;
    const QStringList lines = Lines(DecodeReply(bytes));
    const QString status = lines.value(0).trimmed();
    // An empty or non-numeric status gives 0, which matches none of the codes below and ends in
    // the error branches.
    const int code = status.left(3).toInt();
    auto matchFrom = [](const QString& line, QueryMatch& match) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return false;
        match.category = parts[0];
        match.discId = parts[1];
        // The title is cut from the line itself, not joined from the parts, so runs of blanks
        // inside it survive. In "rock 1234abcd Artist / Album" the id starts at 5 and is 8 long,
        // so the title is taken from position 13 and trimmed.
        const qsizetype at = line.indexOf(parts[1]) + parts[1].size();
        match.title = line.mid(at).trimmed();
        return true;
    };
    if (code == 200) {
        QueryMatch match;
        // Skips "200 " so that the rest has the same form as a line of a match list. Returning
        // early leaves kind at its initial Error.
        if (!matchFrom(status.mid(4), match)) {
            reply.error = "The CDDB server's reply could not be read: " + status;
            return reply;
        }
        reply.kind = QueryReply::Kind::Matches;
        reply.exact = true;
        reply.matches.push_back(match);
    } else if (code == 210 || code == 211) {
        QStringList body;
        if (!ListBody(lines, body)) {
            reply.error = "The CDDB server's reply was cut off.";
            return reply;
        }
        for (const QString& line : body) {
            QueryMatch match;
            if (matchFrom(line, match))
                reply.matches.push_back(match);
        }
        // Lines with fewer than two words were passed over, so a complete list can still end up
        // without a match.
        reply.kind = reply.matches.empty() ? QueryReply::Kind::NoMatch : QueryReply::Kind::Matches;
        reply.exact = code == 210;
    } else if (code == 202) {
        // A status such as "403 ..." is a proper answer and is quoted as one; text without a code
        // from 100 to 599 at its start, such as an HTML page, is reported as unreadable. Quoting
        // at most 200 characters keeps the message short.
        reply.kind = QueryReply::Kind::NoMatch;
    } else if (!QRegularExpression("^[1-5]\\d\\d( |$)").match(status).hasMatch()) {
        reply.error = status.isEmpty()
                          ? QString("The CDDB server sent an empty reply.")
                          : "The CDDB server's reply could not be read: " + status.left(200);
    } else {
        reply.error = "The CDDB server answered: " + status.left(200);
    }
    return reply;
}

bool ParseReadReply(const QByteArray& bytes, DiscInfo& disc, QString& error)
{
    const QStringList lines = Lines(DecodeReply(bytes));
    const QString status = lines.value(0).trimmed();
    if (status.left(3).toInt() != 210) {
        error = status.isEmpty() ? QString("The CDDB server sent an empty reply.")
                                 : "The CDDB server answered: " + status.left(200);
        return false;
    }
    QStringList body;
    if (!ListBody(lines, body)) {
        error = "The CDDB server's reply was cut off.";
        return false;
    }
    // Keys may repeat: their values are joined (long titles are split over lines).
    std::map<QString, QString> values;
    int trackCount = 0;
    for (const QString& line : body) {
        if (line.startsWith('#'))
            continue;
        // Splits at the first "=", so a value may contain more of them. Lines without "=" or with
        // nothing before it are passed over.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toUpper();
        // Joined raw, with blanks kept, and unescaped only later: an escape whose back slash ends
        // one line and whose letter starts the next is still read as one.
        values[key] += line.mid(eq + 1);
        if (key.startsWith("TTITLE")) {
            bool ok = false;
            const int n = key.mid(6).toInt(&ok);
            // The highest number sets the count: TTITLE11 gives 12 tracks even if a lower one is
            // missing, which then gets an empty title. The limit of 100 keeps a huge number in the
            // reply from creating that many tracks.
            if (ok && n >= 0 && n < 100)
                trackCount = std::max(trackCount, n + 1);
        }
    }
    if (trackCount == 0) {
        error = "The CDDB entry holds no tracks.";
        return false;
    }
    // The caller's disc is replaced only here, after every check has passed, so a failed parse
    // leaves it untouched.
    disc = DiscInfo();
    disc.service = "CDDB";
    SplitArtistTitle(Unescape(values["DTITLE"]), QString(), disc.artist, disc.album);
    disc.year = Unescape(values["DYEAR"]).trimmed();
    disc.genre = Unescape(values["DGENRE"]).trimmed();
    for (int i = 0; i < trackCount; ++i) {
        DiscTrack track;
        // The empty fallback leaves track.artist empty for a plain title, and
        // DiscInfo::TrackArtist then gives the disc's artist instead.
        SplitArtistTitle(Unescape(values["TTITLE" + QString::number(i)]), QString(),
                         track.artist, track.title);
        // Compilations name each track "Artist / Title".
        if (!track.artist.isEmpty())
            disc.perTrack = true;
        disc.tracks.push_back(track);
    }
    return true;
}

} // namespace cddb
