/*
 * Loads the tags of one file and turns them into the field texts and list rows an editor shows.
 * LoadAteTags comes first and fills AteTags with up to three tag objects, which may be one shared
 * object. ReadAteValues then takes the ID3v2 fields and the rows from v2 and the ID3v1 fields from
 * v1. Rows and AteFramesOf share one frame filter, so a row's source leads back to its frame as
 * long as the tag's frames have not changed since they were read.
 */
#include "explorer/ate_values.h"

#include "base/files/local_path.h"
#include "explorer/ate_text.h"
#include "tags/id3v2/id3v2_frame.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/lan_object.h"

#include <QFileInfo>

#include <set>

using id3v2desc::FieldValue;

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Ticks the save box exactly when there is text. Fields that are set without this helper start
// unticked even when they have a value.
AteFieldValue marked(const QString& text)
{
    return {text, !text.isEmpty()};
}

QString pairText(int current, int total)
{
    // Both numbers missing gives an empty text, which marked() leaves unticked. Otherwise 3 and 12
    // give "3/12", 3 and 0 give "3", and 0 and 12 give "0/12".
    if (current <= 0 && total <= 0)
        return {};
    return total > 0 ? QString("%1/%2").arg(current).arg(total) : QString::number(current);
}

// The frames of a list, in tag order: present frames of its id and kind's class; for Other,
// every present frame no control shows.
std::vector<const TID32Frame*> framesOf(const TID32Object& tag, AteList list)
{
    std::vector<const TID32Frame*> out;
    const std::string id = FrameIDOf(list);
    for (const auto& f : tag.Frames()) {
        if (!f->IsPresent())
            continue;
        // The id alone is not enough: a frame can carry a listed id and still not be of the class
        // that the id's description expects. Such a frame is kept out of the id's own list and
        // shows up under Other instead.
        const bool ofKind = id3v2desc::DescriptionOf(f->ID()).matches(*f);
        if (list == AteList::Other ? !(ofKind && HasOwnControl(f->ID())) : f->ID() == id && ofKind)
            out.push_back(f.get());
    }
    return out;
}

// Values are stored by position in the description's field list. Kind() must therefore find the
// same description later, which it does through origin.
AteRow rowOf(const TID32Frame& frame, int source)
{
    AteRow row;
    row.id = frame.ID();
    row.source = source;
    for (const auto& field : id3v2desc::DescriptionOfFrame(frame).fields)
        row.values.push_back(field.get(frame));
    // The row owns a separate copy, so it can outlive the tag object it was read from.
    row.origin = CopyOfFrame(frame);
    return row;
}

// The table loop fills the fields that map straight to one frame. The assignments after it use
// getters of their own and replace whatever the loop stored for the same field.
void readFields(const TMP3Object& m, AteValues& v)
{
    using F = AteField;
    for (const AteFieldInfo& info : AteFieldTable()) {
        if (info.kind == AteFieldKind::Text || info.kind == AteFieldKind::Url)
            v[info.field] = {q(m.GetFrameText(info.frameID)), false};
        else if (info.kind == AteFieldKind::People)
            v[info.field] = {atetext::PeopleLines(q(m.GetFrameText(info.frameID))), false};
    }
    v[F::OriginalYear] = marked(q(m.GetOriginalYear()));
    v[F::OriginalDate] = marked(q(m.GetOriginalDate()));
    v[F::RecordingYear] = marked(q(m.GetRecordingYear()));
    v[F::RecordingDate] = marked(q(m.GetRecordingDate()));
    v[F::ReleaseYear] = marked(q(m.GetReleaseYear()));
    v[F::ReleaseDate] = marked(q(m.GetReleaseDate()));
    v[F::Track] = marked(pairText(m.TrackNo(), m.TrackOf()));
    v[F::Disc] = marked(pairText(m.DiscNo(), m.DiscOf()));
    v[F::BPM] = marked(atetext::TempoText(q(m.GetBPM())));
    v[F::Genre] = {q(m.GetGenreText()), false};
    v[F::DefinedGenre] = {q(m.GetGenreRefinement()), false};
    v[F::Media] = {q(m.GetMediaType()), false};
    v[F::DefinedMedia] = {q(m.GetMediaText()), false};
    v[F::Language] = {q(TLANObject().NameOfCode(m.GetFrameText("TLAN"))), false};
    const QString mood = q(m.GetFrameText("TMOO"));
    // The TMOO frame wins; the MusicMatch mood is used only when that frame gives no text.
    v[F::Mood] = {mood.isEmpty() ? q(m.GetMMMood()).trimmed() : mood, false};
    v[F::SellerName] = {q(m.GetOwnerSeller()).trimmed(), false};
    v[F::PricePaid] = {q(m.GetOwnerPrice()).trimmed(), false};
    v[F::PurchaseDate] = marked(atetext::IsoDate(q(m.GetOwnerDate("YYYY-MM-DD"))));
    v[F::EncodingDate] = marked(atetext::IsoDate(q(m.GetEncodingTimeText("YYYY-MM-DD"))));
    v[F::MMTempo] = {q(m.GetMMTempo()).trimmed(), false};
    v[F::MMSituation] = {q(m.GetMMSituation()).trimmed(), false};
    v[F::MMPreference] = {q(m.GetMMPreference()).trimmed(), false};
    v[F::MMBio] = {q(m.GetMMBio()).trimmed(), false};
}

// Without an ID3v1 tag the fields keep their defaults, empty and unticked.
void readID3v1(const TMP3Object& m, AteValues& v)
{
    using F = AteField;
    if (!m.HasID3v1())
        return;
    v[F::V1Title] = {q(m.GetV1Title()).trimmed(), false};
    v[F::V1Artist] = {q(m.GetV1Artist()).trimmed(), false};
    v[F::V1Album] = {q(m.GetV1Album()).trimmed(), false};
    v[F::V1Comment] = {q(m.GetV1Comment()).trimmed(), false};
    v[F::V1Genre] = {q(m.GetV1GenreName()), false};
    const QString year = q(m.GetV1Year()).trimmed();
    // Text that is not a number converts to 0, so "abcd" and "0000" both end up empty and
    // unticked, while "1998" is kept.
    v[F::V1Year] = marked(year.toInt() > 0 ? year : QString());
    const int track = q(m.GetV1TrackText()).toInt();
    // Going through a number normalises the text: "07" becomes "7", and 0 or unreadable text
    // becomes empty.
    v[F::V1Track] = marked(track > 0 ? QString::number(track) : QString());
}

} // namespace

// A row read from a tag follows its frame's description; a new row has no frame and goes by its
// id.
const id3v2desc::FrameDescription& AteRow::Kind() const
{
    if (origin)
        return id3v2desc::DescriptionOfFrame(*origin);
    return id3v2desc::DescriptionOf(id);
}

FieldValue AteRow::Value(std::string_view key) const
{
    const auto& fields = Kind().fields;
    // Both bounds are checked because a row may hold fewer values than its kind has fields.
    for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i)
        if (fields[i].key == key)
            return values[i];
    return {};
}

QString AteRow::Text(std::string_view key) const
{
    return q(Value(key).text);
}

// Grows or trims the values to the kind's field count first, so that the position is valid. An
// unknown key stores nothing. The edited flag is not touched, so the caller has to set it.
void AteRow::SetValue(std::string_view key, FieldValue value)
{
    const auto& fields = Kind().fields;
    values.resize(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key)
            values[i] = std::move(value);
}

// Source stays -1 and origin stays null, which marks the row as not coming from a loaded tag.
AteRow AteRow::New(const std::string& id)
{
    AteRow row;
    row.id = id;
    row.edited = true;
    row.values.resize(id3v2desc::DescriptionOf(id).fields.size());
    return row;
}

QString RowKey(AteList list, const AteRow& row)
{
    switch (list) {
    case AteList::Comments:
    case AteList::Lyrics:
        // The language is compared without regard to case, the description exactly: "ENG" with
        // "Live" gives "eng", a line break, then "Live". The break keeps the two parts from
        // running together.
        return row.Text("language").toLower() + '\n' + row.Text("description");
    case AteList::Ratings:
        return row.Text("email");
    case AteList::Terms:
        return row.Text("language").toLower();
    case AteList::Other:
        return q(row.id);
    default:
        return row.Text("description");
    }
}

std::unique_ptr<TID32Frame> CopyOfFrame(const TID32Frame& frame)
{
    const auto& kind = id3v2desc::DescriptionOfFrame(frame);
    auto copy = kind.create(frame.ID());
    // An unmodified frame is parsed again from its original bytes, which keeps them available for
    // writing back. Once modified, those bytes no longer match the content, so the values are
    // copied field by field.
    if (!frame.IsModified()) {
        copy->ReadFrom(frame.Header, frame.OriginalBody(), frame.ReadVersion());
        return copy;
    }
    for (const auto& field : kind.fields)
        field.set(*copy, field.get(frame));
    copy->SetPresent(frame.IsPresent());
    return copy;
}

bool HasOwnControl(const std::string& id)
{
    // Built once, on the first call. Empty ids in the table or among the lists stand for no frame
    // and are left out.
    static const std::set<std::string> ids = [] {
        std::set<std::string> out;
        for (const AteFieldInfo& info : AteFieldTable())
            if (*info.frameID)
                out.insert(info.frameID);
        for (int l = 0; l < kAteListCount; ++l)
            if (*FrameIDOf(AteList(l)))
                out.insert(FrameIDOf(AteList(l)));
        // The version 3 parts of the dates, read with the recording and original dates.
        for (const char* v3 : {"TYER", "TDAT", "TIME", "TORY"})
            out.insert(v3);
        return out;
    }();
    return ids.count(id) > 0;
}

Result LoadAteTags(const QString& fileName, const AteCacheFiles& caches, const TMP3Options& options,
                   AteTags& out, QStringList& decodeErrors)
{
    out = AteTags();
    out.fileName = fileName;
    // A cache path that is empty or does not name an existing file counts as no cache, and that
    // tag is read from the file itself.
    out.cachedID3v2 = !caches.id3v2.isEmpty() && QFileInfo(caches.id3v2).isFile();
    out.cachedID3v1 = !caches.id3v1.isEmpty() && QFileInfo(caches.id3v1).isFile();
    // Each call makes a fresh object and appends its decode errors, so the texts of several loads
    // collect in one list.
    const auto load = [&](std::shared_ptr<TMP3Object>& object, const QString& file, bool id3v1,
                          bool id3v2) -> Result {
        object = std::make_shared<TMP3Object>(options);
        const Status s = id3v1 && id3v2 ? object->LoadFromFile(LocalPath(file), false)
                                        : object->LoadParts(LocalPath(file), id3v1, false, id3v2);
        for (const std::string& e : object->DecodeErrorsToShow())
            decodeErrors.append(q(e));
        return Result::from(s);
    };
    Result result;
    if (!out.cachedID3v2 && !out.cachedID3v1) {
        result = load(out.v2, fileName, true, true);
        // With no cache a single load serves all three, so a change made through one pointer is
        // seen through the others.
        out.v1 = out.info = out.v2;
        return result;
    }
    // The file itself is read even when both tags are cached, with only the parts no cache
    // supplies. With just the ID3v2 tag cached, info reads the ID3v1 tag from the file, v2 comes
    // from the cache and v1 shares info.
    result.add(load(out.info, fileName, !out.cachedID3v1, !out.cachedID3v2));
    if (out.cachedID3v2)
        result.add(load(out.v2, caches.id3v2, false, true));
    else
        out.v2 = out.info;
    if (out.cachedID3v1)
        result.add(load(out.v1, caches.id3v1, true, false));
    else
        out.v1 = out.info;
    return result;
}

AteValues ReadAteValues(const AteTags& tags)
{
    AteValues v;
    if (tags.v2 && tags.v2->HasID3v2())
        readFields(*tags.v2, v);
    if (tags.v1)
        readID3v1(*tags.v1, v);
    if (!tags.v2)
        return v;
    for (int l = 0; l < kAteListCount; ++l) {
        const AteList list = AteList(l);
        int source = 0;
        for (const TID32Frame* frame : framesOf(tags.v2->ID3v2(), list)) {
            // The position advances before a comment can be skipped. If the second of three
            // comments is empty, the rows get sources 0 and 2, which still index AteFramesOf
            // correctly.
            AteRow row = rowOf(*frame, source++);
            // A comment without text is not listed (the MusicMatch fields are shown apart).
            if (list == AteList::Comments && (row.Text("text").trimmed().isEmpty() ||
                                              row.Text("description").contains("MusicMatch_")))
                continue;
            v.List(list).push_back(std::move(row));
        }
    }
    return v;
}

// Goes through the same filter as the rows, so positions agree. Casting const away is valid
// because the caller passed a tag it may change.
std::vector<TID32Frame*> AteFramesOf(TID32Object& tag, AteList list)
{
    std::vector<TID32Frame*> out;
    for (const TID32Frame* f : framesOf(tag, list))
        out.push_back(const_cast<TID32Frame*>(f));
    return out;
}
