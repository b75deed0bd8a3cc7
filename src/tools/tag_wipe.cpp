/*
 * Turns a choice of tags, frames and fields into guarded edits that take them out of MP3 files.
 * The same small predicates over a loaded file serve twice: the plan uses them to describe what
 * would go, and the edits use them as conditions, so preview and write judge a file alike. Field
 * choices travel as plain indexes into the name lists, which must therefore stay in step with the
 * enums and the frame table. Writing builds the edits afresh from the options and does not read
 * the planned steps, so planning first is not required.
 */
#include "tools/tag_wipe.h"

#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"

#include <QSet>

namespace {

using Mode = TagWipeOptions::Mode;

// One selectable entry and the frames behind it. An entry's position in the table is the index
// stored in the options, so reordering or inserting rows changes what a stored index means. The
// ids are split at each single blank, so exactly one blank belongs between them.
struct ID3v2Entry {
    const char* name;
    const char* ids; // space-separated
};

// The frames each entry removes; a version 3 tag may hold TORY for TDOR and IPLS for TIPL.
const ID3v2Entry kID3v2Entries[] = {
    {"Lead Artist", "TPE1"},
    {"Featured Artist", "TFEA"},
    {"Band", "TPE2"},
    {"Conductor", "TPE3"},
    {"Performer Sort Order", "TSOP"},
    {"Official Artist Web Page", "WOAR"},
    {"Content Group Description", "TIT1"},
    {"Title", "TIT2"},
    {"Subtitle", "TIT3"},
    {"Lyricist", "TEXT"},
    {"Composer", "TCOM"},
    {"Title Sort Order", "TSOT"},
    {"Copyright", "TCOP"},
    {"Publisher", "TPUB"},
    {"Publisher URL", "WPUB"},
    {"Original Album", "TOAL"},
    {"Original Artist", "TOPE"},
    {"Original Text Writer", "TOLY"},
    {"Original Release Date", "TDOR TORY"},
    {"User Defined Text", "TXXX"},
    {"Unsynchronized Lyrics Texts", "USLT"},
    {"Album", "TALB"},
    {"Album Sort Order", "TSOA"},
    {"Set Subtitle", "TSST"},
    {"Audio Source URL", "WOAS"},
    {"Official Audio File URL", "WOAF"},
    {"Media Type", "TMED"},
    {"Track", "TRCK"},
    {"CD", "TPOS"},
    {"Popularimeter", "POPM"},
    {"Recording Date", "TDRC TDAT TIME"},
    {"Release Date", "TDRL"},
    {"Initial Key", "TKEY"},
    {"Language", "TLAN"},
    {"Genre", "TCON"},
    {"Mood", "TMOO"},
    {"Produced Note", "TPRO"},
    {"Remix", "TPE4"},
    {"Studio", "TSTU"},
    {"BPM", "TBPM"},
    {"Musician Credit List", "TMCL"},
    {"Production Credit List", "TIPL IPLS"},
    {"Radio Station", "TRSN"},
    {"Radio Station Owner ", "TRSO"},
    {"Radio Station URL", "WORS"},
    {"Attached Pictures", "APIC"},
    {"User defined URLs", "WXXX"},
    {"Comments", "COMM"},
    {"Commersial Information", "COMR"},
    {"Commersial URL", "WCOM"},
    {"Payment URL", "WPAY"},
    {"Terms Of Use", "USER"},
    {"Ownership", "OWNE"},
    {"Copyright URL", "WCOP"},
    {"Encoded By", "TENC"},
    {"File Owner", "TOWN"},
    {"Original Filename", "TOFN"},
    {"Software Settings", "TSSE"},
    {"Encoded Date", "TDEN"},
};

// The values are positions in the lists of TagWipeID3v1Fields and TagWipeLyrics3Fields, so both
// orders must match. For example, "Track" is at index 4 of the first list and V1Track is 4.
enum V1 { V1Artist, V1Title, V1Album, V1Year, V1Track, V1Genre, V1Comment };
enum L3 { L3Lyrics, L3Artist, L3Album, L3Title, L3Author, L3Info, L3Images };

// Tells whether the ID3v2 tag has a frame with this id that also reports itself present; a listed
// frame that is not present does not count. One match is enough, however many frames share the id.
bool hasFrame(const TMP3Object& m, const QString& id)
{
    if (!m.HasID3v2())
        return false;
    const std::string key = id.toStdString();
    for (const auto& frame : m.ID3v2().Frames())
        if (frame->ID() == key && frame->IsPresent())
            return true;
    return false;
}

// Whether the ID3v1 field holds anything to take away.
bool v1Holds(const TMP3Object& m, int field)
{
    // Tested before the tag is fetched, so a file without the tag holds none of its fields.
    if (!m.HasID3v1())
        return false;
    const TID31Object& v1 = m.ID3v1();
    switch (field) {
    case V1Artist:
        return !v1.Artist().empty();
    case V1Title:
        return !v1.Title().empty();
    case V1Album:
        return !v1.Album().empty();
    case V1Year:
        return !v1.Year().empty();
    case V1Track:
        // Two values mean that there is no track number: 0 and kNoTrack. Either one leaves nothing
        // to take away.
        return v1.Track() != 0 && v1.Track() != TID31Object::kNoTrack;
    case V1Genre:
        return v1.Genre() != TID31Object::kNoGenre;
    case V1Comment:
        return !v1.Comment().empty();
    }
    // An index outside the enum counts as not held, so its edit applies to no file and the plan
    // does not mention it.
    return false;
}

// The Lyrics3 counterpart of v1Holds. Lyrics, information and images are lists and count as held
// with at least one entry; the other fields count when their text is not empty.
bool lyrics3Holds(const TMP3Object& m, int field)
{
    if (!m.HasLyrics3())
        return false;
    const TLyrics3Object& l = m.Lyrics3();
    switch (field) {
    case L3Lyrics:
        return !l.LyricLines().empty();
    case L3Artist:
        return !l.Artist().empty();
    case L3Album:
        return !l.Album().empty();
    case L3Title:
        return !l.Title().empty();
    case L3Author:
        return !l.Author().empty();
    case L3Info:
        return !l.InfoLines().empty();
    case L3Images:
        return !l.ImageFiles().empty();
    }
    return false;
}

// Empties one ID3v1 field and leaves the tag itself in place. Genre has its own empty value,
// kNoGenre, because that is what v1Holds compares with. An unknown index changes nothing.
void applyV1(TMP3Object& m, int field)
{
    switch (field) {
    case V1Artist:
        m.SetV1Artist({});
        break;
    case V1Title:
        m.SetV1Title({});
        break;
    case V1Album:
        m.SetV1Album({});
        break;
    case V1Year:
        m.SetV1Year(0);
        break;
    case V1Track:
        m.SetV1Track(0);
        break;
    case V1Genre:
        m.SetV1Genre(TID31Object::kNoGenre);
        break;
    case V1Comment:
        m.SetV1Comment({});
        break;
    }
}

// Empties one Lyrics3 field. The three list fields have clearing calls of their own, while the
// text fields are set to an empty text. The cases must cover the same fields as lyrics3Holds, or a
// field would be announced but not emptied.
void applyLyrics3(TMP3Object& m, int field)
{
    switch (field) {
    case L3Lyrics:
        m.ClearLyrics3Lyrics();
        break;
    case L3Artist:
        m.SetLyrics3Artist({});
        break;
    case L3Album:
        m.SetLyrics3Album({});
        break;
    case L3Title:
        m.SetLyrics3Title({});
        break;
    case L3Author:
        m.SetLyrics3Author({});
        break;
    case L3Info:
        m.ClearLyrics3Info();
        break;
    case L3Images:
        m.ClearLyrics3Images();
        break;
    }
}

// Joins the names at the given indexes for a plan line: 0 and 4 with the ID3v1 list give "Artist,
// Track". An index out of range yields an empty name instead of a failed access.
QString fieldNames(const QStringList& names, const QList<int>& indexes)
{
    QStringList chosen;
    for (int i : indexes)
        chosen.append(names.value(i).trimmed());
    return chosen.join(", ");
}

} // namespace

const QStringList& TagWipeID3v1Fields()
{
    static const QStringList fields = {"Artist", "Title", "Album", "Year",
                                       "Track",  "Genre", "Comment"};
    return fields;
}

const QStringList& TagWipeID3v2Fields()
{
    // Built once, on the first call, in table order, so a position in this list is also the entry
    // number TagWipeID3v2FrameIds takes.
    static const QStringList fields = [] {
        QStringList names;
        for (const auto& e : kID3v2Entries)
            names.append(e.name);
        return names;
    }();
    return fields;
}

// Entry 30, "Recording Date", gives TDRC, TDAT and TIME. An entry outside the table gives an empty
// list, so the loops in Edits and Plan pass over it.
QStringList TagWipeID3v2FrameIds(int entry)
{
    if (entry < 0 || entry >= int(std::size(kID3v2Entries)))
        return {};
    return QString(kID3v2Entries[entry].ids).split(' ');
}

const QStringList& TagWipeLyrics3Fields()
{
    static const QStringList fields = {"Lyrics/Text",   "Artist", "Album", "Title",
                                       "Lyrics Author", "Additional Information",
                                       "Linked Images"};
    return fields;
}

int TagWipeFieldByName(const QStringList& fields, const QString& name)
{
    for (int i = 0; i < fields.size(); ++i) {
        // Trimmed before blanks become dashes: "Radio Station Owner " would otherwise end in a
        // dash and not match "radio-station-owner". The given name is trimmed and lowered too, but
        // its own blanks are not turned into dashes.
        QString key = fields[i].trimmed().toLower();
        key.replace(' ', '-').replace('/', '-');
        if (key == name.trimmed().toLower())
            return i;
    }
    return -1;
}

// Translates the options into edits, each preceded by the Where condition that limits it to files
// holding what it removes. For each tag kind, either the whole tag goes or the chosen fields do;
// with Keep nothing is added for that kind.
TagEdits TagWipe::Edits() const
{
    TagEdits edits;
    using Part = TagEdits::TagPart;
    const TagWipeOptions& o = m_options;
    if (o.id3v2 == Mode::RemoveTag) {
        edits.Where([](const TMP3Object& m) { return m.HasID3v2(); });
        edits.RemoveTag(Part::ID3v2);
    } else if (o.id3v2 == Mode::RemoveFields) {
        for (int entry : o.id3v2Fields)
            for (const QString& id : TagWipeID3v2FrameIds(entry)) {
                // One condition per id, not per entry: a file with TIPL but no IPLS meets only the
                // first of the two. The id is captured by value because the edits outlive this
                // loop.
                edits.Where([id](const TMP3Object& m) { return hasFrame(m, id); });
                edits.RemoveFrame(id);
            }
    }
    if (o.id3v1 == Mode::RemoveTag) {
        edits.Where([](const TMP3Object& m) { return m.HasID3v1(); });
        edits.RemoveTag(Part::ID3v1);
    } else if (o.id3v1 == Mode::RemoveFields) {
        for (int field : o.id3v1Fields) {
            // Each field has its own condition, so a chosen field that is already empty does not
            // by itself cause a change.
            edits.Where([field](const TMP3Object& m) { return v1Holds(m, field); });
            edits.Custom(false, true, [field](TMP3Object& m) { applyV1(m, field); });
        }
    }
    if (o.lyrics3 == Mode::RemoveTag) {
        edits.Where([](const TMP3Object& m) { return m.HasLyrics3(); });
        edits.RemoveTag(Part::Lyrics3);
    } else if (o.lyrics3 == Mode::RemoveFields) {
        for (int field : o.lyrics3Fields) {
            edits.Where([field](const TMP3Object& m) { return lyrics3Holds(m, field); });
            edits.Lyrics3([field](TMP3Object& m) { applyLyrics3(m, field); });
        }
    }
    // Replaces the last field's or tag's condition with an empty one, so that it does not stay set
    // on the returned edits.
    edits.Where({});
    return edits;
}

// Loads each file in turn and records one step for it, in the order of the list. The files are
// only read here; the object that holds the tags is dropped after each round.
TagWipe TagWipe::Plan(const QStringList& files, const TagWipeOptions& options,
                      const TMP3Options& mp3Options)
{
    TagWipe wipe;
    wipe.m_files = files;
    wipe.m_options = options;
    for (const QString& file : files) {
        Step step;
        step.file = file;
        TMP3Object m(mp3Options);
        const Status loaded = m.LoadFromFile(LocalPath(file), false);
        // A file that cannot be loaded keeps its step, with the error and no actions, and the
        // remaining files are still planned.
        if (!loaded) {
            step.error = QString::fromStdString(loaded.message());
            wipe.m_steps.push_back(std::move(step));
            continue;
        }
        if (options.id3v2 == Mode::RemoveTag && m.HasID3v2())
            step.actions.append("ID3v2 tag removed");
        if (options.id3v2 == Mode::RemoveFields) {
            // Collects the ids the file really holds, so the line may read "ID3v2 frames removed:
            // TDRC, TIME" when TDAT is absent. The contains test names an id once even if the
            // options list its entry twice.
            QStringList ids;
            for (int entry : options.id3v2Fields)
                for (const QString& id : TagWipeID3v2FrameIds(entry))
                    if (hasFrame(m, id) && !ids.contains(id))
                        ids.append(id);
            if (!ids.isEmpty())
                step.actions.append("ID3v2 frames removed: " + ids.join(", "));
        }
        if (options.id3v1 == Mode::RemoveTag && m.HasID3v1())
            step.actions.append("ID3v1 tag removed");
        if (options.id3v1 == Mode::RemoveFields) {
            QList<int> held;
            for (int field : options.id3v1Fields)
                if (v1Holds(m, field))
                    held.append(field);
            if (!held.isEmpty())
                step.actions.append("ID3v1 fields emptied: " +
                                    fieldNames(TagWipeID3v1Fields(), held));
        }
        if (options.lyrics3 == Mode::RemoveTag && m.HasLyrics3())
            step.actions.append("Lyrics3 block removed");
        if (options.lyrics3 == Mode::RemoveFields) {
            QList<int> held;
            for (int field : options.lyrics3Fields)
                if (lyrics3Holds(m, field))
                    held.append(field);
            if (!held.isEmpty())
                step.actions.append("Lyrics3 fields emptied: " +
                                    fieldNames(TagWipeLyrics3Fields(), held));
        }
        // Added even when no action was found; empty actions and an empty error mean that the wipe
        // takes nothing from this file.
        wipe.m_steps.push_back(std::move(step));
    }
    return wipe;
}

std::vector<FileResult> TagWipe::Perform(const TagWriteOptions& write,
                                         const WritabilityCheck& writable,
                                         BatchProgress& progress) const
{
    // A file refused because it cannot be written now gets the wipe's own message.
    QSet<QString> refused;
    // Wraps the caller's check to note which files it turned down. An empty check counts as
    // writable. The set is captured by reference, so it must outlive the WriteAll call.
    WritabilityCheck check = [&](const QString& file) {
        const bool ok = !writable || writable(file);
        if (!ok)
            refused.insert(file);
        return ok;
    };
    progress.SetMaximum(int(m_files.size()));
    auto results = TagWriter(write, check).WriteAll(m_files, Edits(), progress);
    // Only files turned down by the check get this message; other failures keep the result the
    // writer gave. The match is by file name, exactly as it was passed to the check.
    for (FileResult& r : results)
        if (refused.contains(r.file))
            r.result = Result::failure(
                QString("Orvane was unable to delete the tags for file: \r\r%1 \r\rA possible "
                        "reason is that the file is either playing\ror that the file is in use "
                        "outside Orvane.")
                    .arg(r.file));
    return results;
}
