/*
 * Moves a file's Lyrics3 block to and from the plain texts of an editor. Reading joins time stamps
 * and lines into one text, checking tests the texts against the stamp form and the field size, and
 * the edit splits them again when it is applied to a tag object. The edit does no checks of its
 * own, so CheckLyrics3Values has to come first. Checking and writing share the line splitting and
 * the stamp pattern, so both see the same lines.
 */
#include "explorer/ate_lyrics3.h"

#include "base/files/local_path.h"
#include "tags/lyrics3/lyrics3_object.h"
#include "tags/mp3/mp3_object.h"
#include "tags/toolkit/text_codec.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Blank lines at the end are dropped but inner ones stay: "a\r\n\r\nb\r\n" gives "a", "" and "b".
QStringList linesOf(const QString& text)
{
    QString t = text;
    t.replace("\r\n", "\n").replace('\r', '\n');
    while (t.endsWith('\n'))
        t.chop(1);
    return t.isEmpty() ? QStringList() : t.split('\n');
}

const QRegularExpression& stampForm()
{
    // Accepts "[75:59]" but neither "[1:23]" nor "[01:60]". It is anchored to the start, so a
    // second stamp further on in the line counts as text.
    static const QRegularExpression form("^\\[(\\d\\d):([0-5]\\d)\\]");
    return form;
}

bool isEmpty(const Lyrics3Values& v)
{
    return v.title.trimmed().isEmpty() && v.artist.trimmed().isEmpty() &&
           v.album.trimmed().isEmpty() && v.author.trimmed().isEmpty() &&
           v.lyrics.trimmed().isEmpty() && v.info.trimmed().isEmpty();
}

} // namespace

Result ReadLyrics3Values(const QString& fileName, const TMP3Options& options, Lyrics3Values& out,
                         bool& present)
{
    out = Lyrics3Values();
    TMP3Object m(options);
    const Status loaded = m.LoadParts(LocalPath(fileName), false, true, false);
    // Set before the failure check, so the caller gets it even when the load failed.
    present = m.HasLyrics3();
    if (!loaded)
        return Result::from(loaded);
    const TLyrics3Object& l = m.Lyrics3();
    out.title = q(l.Title());
    out.artist = q(l.Artist());
    out.album = q(l.Album());
    out.author = q(l.Author());
    QStringList lyrics;
    // A line beyond the end of the time stamps is taken as one without a stamp.
    for (std::size_t i = 0; i < l.LyricLines().size(); ++i)
        lyrics.append(q(i < l.LyricTimestamps().size() ? l.LyricTimestamps()[i] : std::string()) +
                      q(l.LyricLines()[i]));
    out.lyrics = lyrics.join('\n');
    QStringList info;
    for (const std::string& line : l.InfoLines())
        info.append(q(line));
    out.info = info.join('\n');
    return {};
}

Result CheckLyrics3Values(const Lyrics3Values& values)
{
    Result result;
    int number = 0;
    for (const QString& line : linesOf(values.lyrics)) {
        // Blank lines count too, so the number in the message matches the line in the editor.
        ++number;
        if (line.startsWith('[') && !stampForm().match(line).hasMatch())
            result.fail(QString("Line %1 of the lyrics starts with \"[\" but not with a time "
                                "stamp [mm:ss] (seconds below 60): %2")
                            .arg(number)
                            .arg(line.left(20)));
    }
    const std::pair<const char*, QString> fields[] = {
        {"Title", values.title},   {"Artist", values.artist}, {"Album", values.album},
        {"Author", values.author}, {"Lyrics", values.lyrics}, {"Information", values.info}};
    for (const auto& [name, text] : fields) {
        // A line break counts as two bytes, once in the size and once in the added count: "ab\ncd"
        // takes 6.
        const auto bytes =
            textcodec::utf8ToLatin1(text.toStdString()).size() + std::size_t(text.count('\n'));
        if (bytes > TLyrics3Object::kMaxFieldSize)
            result.fail(QString("The %1 of the Lyrics3 tag takes %2 bytes; a Lyrics3 field holds "
                                "at most 99999.")
                            .arg(name)
                            .arg(bytes));
    }
    return result;
}

TagEdits Lyrics3EditsFor(const Lyrics3Values& values)
{
    TagEdits edits;
    if (isEmpty(values)) {
        edits.RemoveTag(TagEdits::TagPart::Lyrics3);
        return edits;
    }
    // The values are captured by copy, so the edit does not depend on the caller's object still
    // existing when it runs.
    edits.Lyrics3([values](TMP3Object& m) {
        TLyrics3Object& l = m.Lyrics3();
        l.SetTitle(values.title.trimmed().toStdString());
        l.SetArtist(values.artist.trimmed().toStdString());
        l.SetAlbum(values.album.trimmed().toStdString());
        l.SetAuthor(values.author.trimmed().toStdString());
        l.ClearLyrics();
        for (const QString& line : linesOf(values.lyrics)) {
            // "[01:23]Hello" becomes the stamp "[01:23]" and the text "Hello"; a line without a
            // stamp is added with an empty one.
            const auto stamp = stampForm().match(line);
            if (stamp.hasMatch())
                l.AddLyricLine(stamp.captured(0).toStdString(),
                               line.mid(stamp.capturedLength()).toStdString());
            else
                l.AddLyricLine(std::string(), line.toStdString());
        }
        l.ClearInfo();
        for (const QString& line : linesOf(values.info))
            l.AddInfoLine(line.toStdString());
        l.SetPresent(true);
    });
    return edits;
}
