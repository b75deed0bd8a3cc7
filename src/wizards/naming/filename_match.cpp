/*
 * Splits a name into tag values by a format made of literal text and two-digit markers. NameText
 * cuts a path down to the text to match, and MatchTemplate then lets matchInto walk name and
 * format together from the left, filing captured values under their marker numbers. There is no
 * backtracking: once a value has ended at the first occurrence of the literal after it, a later
 * mismatch fails the whole match.
 */
#include "wizards/naming/filename_match.h"

namespace {

bool isDecimal(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Gives the text before the next "%", or all of it when there is none; empty when the format
// begins with a marker.
QStringView literalAt(QStringView format)
{
    const qsizetype percent = format.indexOf('%');
    return percent < 0 ? format : format.left(percent);
}

} // namespace

QString FilenameFieldCaption(int marker)
{
    // Indexed by marker number, so the order must follow FilenameMarker.
    static const char* const captions[FilenameFields::kCount] = {
        "Artist/Group",   "Title",          "Sub-Title",      "Remix",
        "Comment",        "Album",          "Release Year",   "Recording Year",
        "Title Sort Order", "Current Track", "Current CD",     "BPM",
        "Encoded By",     "Software Sett.", "Defined Genre",  "Copyright \u00a9",
        "Publisher",      "Produced"};
    if (marker < 0 || marker >= FilenameFields::kCount)
        return {};
    return QString::fromUtf8(captions[marker]);
}

bool IsNumberMarker(int marker)
{
    return marker == kReleaseYear || marker == kRecordingYear || marker == kTrack ||
           marker == kDisc || marker == kBPM;
}

QString NameText(const QString& fileName, bool useFullPath)
{
    QString text = useFullPath ? fileName : fileName.mid(fileName.lastIndexOf('/') + 1);
    if (useFullPath && text.startsWith('/'))
        text.remove(0, 1);
    // Only a dot after the last "/" starts an extension: "a.b/song" stays whole, "a.b/song.x.mp3"
    // becomes "a.b/song.x".
    const qsizetype dot = text.lastIndexOf('.');
    if (dot > text.lastIndexOf('/') && dot >= 0)
        text.truncate(dot);
    return text;
}

namespace {

bool matchInto(const QString& nameText, const QString& format, FilenameFields& fields)
{
    if (format.isEmpty())
        return false;
    QStringView name(nameText);
    QStringView rest(format);
    while (!rest.isEmpty()) {
        if (rest.front() != '%') {
            const QStringView literal = literalAt(rest);
            if (!name.startsWith(literal))
                return false;
            name = name.mid(literal.size());
            rest = rest.mid(literal.size());
            continue;
        }
        if (rest.size() < 3 || rest[1] < '0' || rest[1] > '9' || rest[2] < '0' || rest[2] > '9')
            return false;
        const int marker = (rest[1].unicode() - '0') * 10 + (rest[2].unicode() - '0');
        rest = rest.mid(3);
        QString value;
        if (rest.isEmpty()) {
            value = name.toString();
            name = {};
        } else {
            // The literal only marks where the value ends; the next pass consumes it. With "%09.
            // %00 - %01" on "03. Abba - SOS", ". " is found at 2, so %09 takes "03" and ". Abba -
            // SOS" remains.
            const QStringView literal = literalAt(rest);
            if (literal.isEmpty())
                return false; // two markers in a row
            const qsizetype at = name.indexOf(literal);
            if (at <= 0)
                return false; // not there, or an empty value
            value = name.left(at).toString();
            name = name.mid(at);
        }
        if (IsNumberMarker(marker) && !isDecimal(value))
            return false;
        if (marker < FilenameFields::kCount && marker != kDefinedGenre) {
            fields.values[std::size_t(marker)] = value;
            fields.set[std::size_t(marker)] = true;
        }
    }
    // Text left over: the format's last literal text stood earlier in the name, not at its end.
    return name.isEmpty();
}

} // namespace

bool MatchTemplate(const QString& nameText, const QString& format, FilenameFields& fields)
{
    // Matching fills a local copy because matchInto may have stored some values before it fails;
    // the caller then gets empty fields, not half a match.
    FilenameFields found;
    const bool matched = matchInto(nameText, format, found);
    fields = matched ? found : FilenameFields();
    return matched;
}
