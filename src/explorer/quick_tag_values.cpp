/*
 * Turns an MP3 file's tags into plain values for an editor, and turns the edited values back into
 * a set of tag edits. Reading loads the file, copies its texts, numbers and first picture, and
 * records which tags it had. The second step touches no file: it compares the values shown with
 * the values now, and uses the recorded tag flags to decide whether an edit goes to ID3v1, ID3v2
 * or both.
 */
#include "explorer/quick_tag_values.h"

#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

NumberPair numberPair(int current, int total)
{
    NumberPair pair;
    pair.current = qMax(0, current);
    pair.total = qMax(0, total);
    // Negative numbers are already 0 here, so -1 and 0 leave the save box clear, while 0 and 12
    // check it because a total alone is enough.
    pair.save = pair.current != 0 || pair.total != 0;
    return pair;
}

// Where one field goes: into the tags where it changed, and into a new tag when it has a value.
struct Placement
{
    bool v2 = false;
    bool v1 = false;
    bool any() const { return v1 || v2; }
    // With neither flag set this still answers ID3v1, so callers test any() first.
    TagScope scope() const { return v1 && v2 ? TagScope::Both : v2 ? TagScope::ID3v2 : TagScope::ID3v1; }
};

} // namespace

Result ReadQuickTagFile(const QString& fileName, const TMP3Options& options, QuickTagFile& out)
{
    out = QuickTagFile();
    TMP3Object mp3(options);
    // A failed load returns with out already reset, so values of an earlier file cannot remain in
    // it.
    if (Status loaded = mp3.LoadFromFile(LocalPath(fileName), false); !loaded)
        return Result::from(loaded);
    QuickTagValues& v = out.values;
    v.title = text(mp3.GetTitle());
    v.artist = text(mp3.GetArtist());
    v.album = text(mp3.GetAlbum());
    v.genre = text(mp3.GetGenre());
    v.comment = text(mp3.GetComment());
    v.year = text(mp3.GetYear());
    v.remix = text(mp3.GetFrameText("TPE4"));
    v.subtitle = text(mp3.GetFrameText("TIT3"));
    v.track = numberPair(mp3.TrackNumber(), mp3.TrackCount());
    v.disc = numberPair(mp3.DiscNo(), mp3.DiscOf());
    out.hasID3v1 = mp3.HasID3v1();
    out.hasID3v2 = mp3.HasID3v2();
    if (const auto* bytes = mp3.PictureBytes(0))
        out.cover = QByteArray(reinterpret_cast<const char*>(bytes->data()),
                               qsizetype(bytes->size()));
    return {};
}

TagEdits QuickTagEdits(const QuickTagFile& loaded, const QuickTagValues& shown,
                       const QuickTagValues& now, QuickTagTargets targets)
{
    // A change counts even when the new value is empty, which is how clearing a field becomes an
    // edit. For an unchanged title "A" in a file with only an ID3v2 tag and both targets on, v2 is
    // false and v1 is true, so the edit goes to the new ID3v1 tag alone.
    const auto place = [&](bool changed, bool hasValue, bool v2Only) {
        Placement p;
        p.v2 = targets.id3v2 && (changed || (!loaded.hasID3v2 && hasValue));
        p.v1 = !v2Only && targets.id3v1 && (changed || (!loaded.hasID3v1 && hasValue));
        return p;
    };
    const auto textPlace = [&](QString QuickTagValues::*field, bool v2Only = false) {
        return place(now.*field != shown.*field, !(now.*field).isEmpty(), v2Only);
    };

    TagEdits edits;
    if (Placement p = textPlace(&QuickTagValues::title); p.any())
        edits.Title(now.title, p.scope());
    if (Placement p = textPlace(&QuickTagValues::artist); p.any())
        edits.Artist(now.artist, p.scope());
    if (Placement p = textPlace(&QuickTagValues::album); p.any())
        edits.Album(now.album, p.scope());
    if (Placement p = textPlace(&QuickTagValues::genre); p.any())
        edits.Genre(now.genre, p.scope());
    if (Placement p = textPlace(&QuickTagValues::comment); p.any())
        edits.Comment(now.comment, p.scope());
    if (Placement p = textPlace(&QuickTagValues::year); p.any())
        edits.Year(now.year, p.scope());
    if (textPlace(&QuickTagValues::remix, true).v2)
        edits.Frame("TPE4", now.remix);
    if (textPlace(&QuickTagValues::subtitle, true).v2)
        edits.Frame("TIT3", now.subtitle);
    // A number is written only with its save box checked; clearing the box leaves it alone.
    if (now.track.save) {
        // NumberPair equality includes the save flag, so checking the box alone already counts as
        // a change.
        if (Placement p = place(now.track != shown.track, now.track.current > 0, false); p.any())
            edits.Track(now.track.current, now.track.total, p.scope());
    }
    if (now.disc.save && place(now.disc != shown.disc, now.disc.current > 0, true).v2)
        edits.Disc(now.disc.current, now.disc.total);
    return edits;
}
