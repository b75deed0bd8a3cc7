/*
 * Copies shared fields between the ID3v1 and ID3v2 tags of MP3 files, in the direction and with
 * the overwrite rule the options give. runs() decides whether a file takes part, newV1() or
 * newV2() works out the target values, and from these TagSyncChanges lists the differences while
 * ApplyTagSync sets them. Both go through the same helpers, so a rule changed there reaches
 * preview and writing together. Plan loads the files for the preview; Perform hands the file list
 * and the edits to TagWriter.
 */
#include "tools/tag_sync.h"

#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"

namespace {

using Opt = TagSyncOptions;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

QString transformed(const Opt& o, const std::string& text)
{
    const QString t = q(text);
    // Empty text bypasses the transform, so a missing source field stays empty whatever the
    // transform would make of it.
    return o.transform && !t.isEmpty() ? o.transform(t) : t;
}

// A year as ID3v1 keeps it: the number of a text of digits; anything else is no year (never a
// stand-in value).
int v1YearOf(const std::string& text)
{
    bool ok = false;
    const int year = q(text).trimmed().toInt(&ok);
    // 0 stands for no year. " 1999 " gives 1999, but "1999-05", "-5" and a number too large for
    // int give 0.
    return ok && year > 0 ? year : 0;
}

// Whether the copy runs for this file, and whether a field is copied into the target.
bool runs(const TMP3Object& m, const Opt& o)
{
    // The source tag must exist. Keep leaves a file alone as soon as it has the target tag, so
    // later steps need no case for Keep: when they run under it, there is no target tag.
    if (o.direction == Opt::Direction::ID3v2ToID3v1)
        return m.HasID3v2() && (o.existing != Opt::Existing::Keep || !m.HasID3v1());
    return m.HasID3v1() && (o.existing != Opt::Existing::Keep || !m.HasID3v2());
}

// ID3v2 to ID3v1: the new ID3v1 tag.
TID31Object newV1(const TMP3Object& m, const Opt& o)
{
    TID31Object v1;
    // Starting from the existing tag keeps the fields that are not copied.
    if (m.HasID3v1())
        m.ID3v1().CopyTo(v1);
    v1.SetPresent(true);
    // Asked of the file, not of v1, which has just been marked present and would make a new tag
    // look like an old one.
    const bool hadV1 = m.HasID3v1();
    auto target = [&](const std::string& current) {
        // FillEmpty spares a field that already has text; otherwise the copied field is replaced,
        // even by an empty source.
        return o.existing != Opt::Existing::FillEmpty || !hadV1 || current.empty();
    };
    if (o.copies(Opt::Title) && target(v1.Title()))
        v1.SetTitle(transformed(o, m.GetFrameText("TIT2")).toStdString());
    if (o.copies(Opt::Artist) && target(v1.Artist()))
        v1.SetArtist(transformed(o, m.GetFrameText("TPE1")).toStdString());
    if (o.copies(Opt::Album) && target(v1.Album()))
        v1.SetAlbum(transformed(o, m.GetFrameText("TALB")).toStdString());
    if (o.copies(Opt::Year) && target(v1.Year()))
        v1.SetYear(v1YearOf(m.GetRecordingYear()));
    return v1;
}

// ID3v1 to ID3v2: the new values of the fields copied.
struct V2Values {
    bool title = false, artist = false, album = false, year = false, genre = false;
    QString titleText, artistText, albumText, yearText, genreName;
};

V2Values newV2(const TMP3Object& m, const Opt& o)
{
    V2Values v;
    const bool hadV2 = m.HasID3v2();
    auto target = [&](const std::string& current) {
        return o.existing != Opt::Existing::FillEmpty || !hadV2 || current.empty();
    };
    // The assignment inside the condition is intended: the flag records that the field is to be
    // copied, and the text is worked out just for that case. A set flag with empty text means the
    // target is to be cleared, which a bare empty text could not tell from "not copied".
    if ((v.title = o.copies(Opt::Title) && target(m.GetFrameText("TIT2"))))
        v.titleText = transformed(o, m.GetV1Title());
    if ((v.artist = o.copies(Opt::Artist) && target(m.GetFrameText("TPE1"))))
        v.artistText = transformed(o, m.GetV1Artist());
    if ((v.album = o.copies(Opt::Album) && target(m.GetFrameText("TALB"))))
        v.albumText = transformed(o, m.GetV1Album());
    // Year and genre skip the transform, which is meant for free text.
    if ((v.year = o.copies(Opt::Year) && target(m.GetRecordingYear())))
        v.yearText = q(m.GetV1Year()).trimmed();
    if ((v.genre = o.copies(Opt::Genre) && target(m.GetGenreText())))
        v.genreName = q(m.GetV1GenreName());
    return v;
}

void addChange(std::vector<TagSyncChange>& changes, const QString& field, const QString& from,
               const QString& to)
{
    // Equal values add nothing, so an empty list means there is nothing to do; Edits() relies on
    // that to pick the files.
    if (from != to)
        changes.push_back({field, from, to});
}

} // namespace

const QStringList& TagSyncFields()
{
    static const QStringList fields = {"Title", "Artist", "Album", "Year",
                                       "Genre", "Comment", "Track"};
    return fields;
}

std::vector<TagSyncChange> TagSyncChanges(const TMP3Object& m, const TagSyncOptions& o)
{
    std::vector<TagSyncChange> changes;
    if (!runs(m, o))
        return changes;
    if (o.direction == Opt::Direction::ID3v2ToID3v1) {
        const TID31Object now = m.ID3v1();
        const TID31Object next = newV1(m, o);
        // Recorded by itself, because a new tag is a change even when none of its fields has text.
        if (!m.HasID3v1())
            changes.push_back({"ID3v1 tag added", {}, {}});
        // Both sides are read back from a TID31Object, so the preview shows a value as that object
        // returns it, not the source text.
        addChange(changes, "ID3v1 title", q(now.Title()), q(next.Title()));
        addChange(changes, "ID3v1 artist", q(now.Artist()), q(next.Artist()));
        addChange(changes, "ID3v1 album", q(now.Album()), q(next.Album()));
        addChange(changes, "ID3v1 year", q(now.Year()), q(next.Year()));
        return changes;
    }
    const V2Values v = newV2(m, o);
    if (!m.HasID3v2())
        changes.push_back({"ID3v2 tag added", {}, {}});
    if (v.title)
        addChange(changes, "TIT2", q(m.GetFrameText("TIT2")), v.titleText);
    if (v.artist)
        addChange(changes, "TPE1", q(m.GetFrameText("TPE1")), v.artistText);
    if (v.album)
        addChange(changes, "TALB", q(m.GetFrameText("TALB")), v.albumText);
    if (v.year)
        addChange(changes, "TDRC", q(m.GetRecordingYear()), v.yearText);
    // Genre "Rock" with refinement "Live" is listed as "Rock Live" to "Rock", though the genre
    // name itself stays the same.
    if (v.genre) {
        // A refinement beside the genre goes too: the copy gives the name alone.
        const QString now = q(m.GetGenreText()) +
                            (m.GetGenreRefinement().empty() ? QString()
                                                             : " " + q(m.GetGenreRefinement()));
        addChange(changes, "TCON", now, v.genreName);
    }
    return changes;
}

void ApplyTagSync(TMP3Object& m, const TagSyncOptions& o)
{
    if (!runs(m, o))
        return;
    if (o.direction == Opt::Direction::ID3v2ToID3v1) {
        // Worked out before the first setter runs, because newV1() reads the tag the setters
        // change. now is a reference to that tag and not a snapshot.
        const TID31Object next = newV1(m, o);
        const TID31Object& now = m.ID3v1();
        // Only the fields that change are set: the others keep the bytes they were read with.
        if (next.Title() != now.Title() || !m.HasID3v1())
            m.SetV1Title(next.Title());
        if (next.Artist() != now.Artist() || !m.HasID3v1())
            m.SetV1Artist(next.Artist());
        if (next.Album() != now.Album() || !m.HasID3v1())
            m.SetV1Album(next.Album());
        if (next.Year() != now.Year() || !m.HasID3v1())
            m.SetV1Year(v1YearOf(next.Year()));
        return;
    }
    // The whole set of values is taken before any frame is written, so one field's change cannot
    // influence the choice for another.
    const V2Values v = newV2(m, o);
    auto text = [&](bool copy, const char* id, const QString& value) {
        if (copy && q(m.GetFrameText(id)) != value)
            m.SetFrameText(id, value.toStdString()); // an empty text leaves the frame absent
    };
    text(v.title, "TIT2", v.titleText);
    text(v.artist, "TPE1", v.artistText);
    text(v.album, "TALB", v.albumText);
    // SetRecordingYear is kept for real text; an empty year removes the frame instead.
    if (v.year && q(m.GetRecordingYear()) != v.yearText) {
        if (v.yearText.isEmpty())
            m.RemoveFrame("TDRC");
        else
            m.SetRecordingYear(v.yearText.toStdString());
    }
    // A leftover refinement is reason enough to write, even if the names match: the empty second
    // argument of SetGenre drops it.
    if (v.genre && (q(m.GetGenreText()) != v.genreName || !m.GetGenreRefinement().empty())) {
        if (v.genreName.isEmpty())
            m.RemoveFrame("TCON");
        else
            m.SetGenre(v.genreName.toStdString(), std::string());
    }
}

TagSync TagSync::Plan(const QStringList& files, const TagSyncOptions& options,
                      const TMP3Options& mp3)
{
    TagSync sync(files, options);
    for (const QString& file : files) {
        Step step;
        step.file = file;
        TMP3Object m(mp3);
        // Loaded without audio, as tags are enough for a preview. A file that fails keeps its
        // place in the steps with the error and no changes.
        const Status loaded = m.LoadFromFile(LocalPath(file), false);
        if (!loaded)
            step.error = QString::fromStdString(loaded.message());
        else
            step.changes = TagSyncChanges(m, options);
        sync.m_steps.push_back(std::move(step));
    }
    return sync;
}

TagEdits TagSync::Edits() const
{
    TagEdits edits;
    // The lambdas capture a copy of the options, so the edits stay usable after this TagSync is
    // gone.
    const TagSyncOptions o = m_options;
    // The same function that fills the preview decides here, on the tags as they are when the
    // edits run.
    edits.Where([o](const TMP3Object& m) { return !TagSyncChanges(m, o).empty(); });
    const bool toV2 = o.direction == Opt::Direction::ID3v1ToID3v2;
    edits.Custom(toV2, !toV2, [o](TMP3Object& m) { ApplyTagSync(m, o); });
    edits.Where({});
    return edits;
}

std::vector<FileResult> TagSync::Perform(const TagWriteOptions& write,
                                         const WritabilityCheck& writable,
                                         BatchProgress& progress) const
{
    // Takes m_files and freshly built edits, not m_steps: files that failed in Plan are handed
    // over as well, and the previewed changes are worked out anew.
    return TagWriter(write, writable).WriteAll(m_files, Edits(), progress);
}
