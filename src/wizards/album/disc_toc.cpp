/*
 * Converts a table of contents into the identifiers and query texts the CD databases use, and
 * builds that table in the first place. TocFromFiles measures whole seconds and passes them to
 * TocFromLengths, while TocFromDrive copies the frame numbers libdiscid reports. The DiscToc
 * methods only read firstTrack, offsets and leadOut, so all three must be filled in before an id
 * is requested.
 */
#include "disc_toc.h"

#include "tags/mp3/mp3_object.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <discid/discid.h>

namespace {

int DigitSum(int n)
{
    int sum = 0;
    for (; n > 0; n /= 10)
        sum += n % 10;
    return sum;
}

} // namespace

QString DiscToc::Text() const
{
    QStringList parts;
    for (int offset : offsets)
        parts << QString::number(offset);
    parts << QString::number(leadOut);
    return parts.join(' ');
}

QString DiscToc::CddbDiscId() const
{
    // Without a track, offsets.front() below would be undefined, so an empty TOC has an empty id.
    if (offsets.empty())
        return QString();
    long n = 0;
    for (int offset : offsets)
        n += DigitSum(offset / 75);
    // Each position is cut to whole seconds before subtracting; subtracting frames first could
    // differ by one. For "150 13950 31875 45225" the starts are 2, 186 and 425 s, with digit sums
    // 2 + 15 + 11 = 28 (1c), the length is 603 - 2 = 601 (0259) and there are 3 tracks:
    // "1c025903".
    const unsigned t = unsigned(leadOut / 75 - offsets.front() / 75);
    const unsigned id = unsigned(n % 0xff) << 24 | t << 8 | unsigned(TrackCount());
    return QString("%1").arg(id, 8, 16, QChar('0'));
}

QString DiscToc::MusicBrainzDiscId() const
{
    QByteArray text = QByteArray::number(firstTrack, 16).toUpper().rightJustified(2, '0') +
                      QByteArray::number(LastTrack(), 16).toUpper().rightJustified(2, '0') +
                      QByteArray::number(leadOut, 16).toUpper().rightJustified(8, '0');
    // The hashed text has 99 track slots whatever the disc holds; slots outside its tracks are
    // zero, so the length stays 2 + 2 + 8 + 99 * 8 = 804 characters.
    for (int i = 1; i < 100; ++i) {
        const int at = i - firstTrack;
        const int offset = at >= 0 && at < TrackCount() ? offsets[size_t(at)] : 0;
        text += QByteArray::number(offset, 16).toUpper().rightJustified(8, '0');
    }
    QByteArray id = QCryptographicHash::hash(text, QCryptographicHash::Sha1).toBase64();
    id.replace('+', '.').replace('/', '_').replace('=', '-');
    return QString::fromLatin1(id);
}

QString DiscToc::MusicBrainzTocParameter() const
{
    QStringList parts{QString::number(firstTrack), QString::number(LastTrack()),
                      QString::number(leadOut)};
    for (int offset : offsets)
        parts << QString::number(offset);
    return parts.join('+');
}

DiscToc TocFromLengths(const std::vector<int>& seconds)
{
    DiscToc toc;
    // Lengths of 185, 240 and 179 seconds give starts 150, 150 + 184 * 75 = 13950 and 31875, and
    // the lead-out 45225.
    int offset = 150;
    for (int length : seconds) {
        toc.offsets.push_back(offset);
        offset += std::max(0, length - 1) * 75;
    }
    toc.leadOut = offset;
    return toc;
}

Result TocFromFiles(const QStringList& files, DiscToc& toc)
{
    std::vector<int> seconds;
    for (const QString& file : files) {
        TMP3Object mp3;
        const Status status = mp3.LoadInfo(file.toStdString());
        if (!status)
            return Result::failure(QString("Unable to read the play length of %1: %2")
                                       .arg(file, QString::fromStdString(status.message())));
        if (mp3.MPEG().DurationMs() <= 0)
            return Result::failure(
                QString("%1 holds no MPEG audio, so it has no play length.").arg(file));
        // Whole minutes and seconds, as the file list shows the length.
        const int minutes = std::stoi("0" + mp3.LengthMinutes());
        const int secs = std::stoi("0" + mp3.LengthSeconds());
        seconds.push_back(minutes * 60 + secs);
    }
    // Assigned only after every file was read, so a failure leaves the caller's toc untouched.
    toc = TocFromLengths(seconds);
    return Result();
}

Result TocFromDrive(DiscToc& toc, const QString& device)
{
    DiscId* disc = discid_new();
    const QByteArray name = device.isEmpty() ? QByteArray(discid_get_default_device())
                                             : device.toLocal8Bit();
    Result result;
    if (!discid_read_sparse(disc, name.constData(), 0)) {
        result = Result::failure("Unable to read TOC!");
        result.note(QString("No audio CD could be read in %1: %2")
                        .arg(QString::fromLocal8Bit(name),
                             QString::fromLocal8Bit(discid_get_error_msg(disc))));
    } else {
        toc = DiscToc();
        toc.fromDrive = true;
        toc.firstTrack = discid_get_first_track_num(disc);
        for (int i = toc.firstTrack; i <= discid_get_last_track_num(disc); ++i)
            toc.offsets.push_back(discid_get_track_offset(disc, i));
        toc.leadOut = discid_get_sectors(disc);
    }
    // Freed last, because the error message above belongs to the handle.
    discid_free(disc);
    return result;
}
