/*
 * Works out what differs between a loaded file's tag values and those now in the form, and writes
 * just those differences into the tag objects in memory. ChangesOf produces the AteChanges that
 * ApplyAteChanges then follows, so both must be given the same values. In an ID3v2 tag the lists
 * are applied first, by frame position, and the single fields after them. Some form fields share
 * one frame, such as a year and its date, and these are written together from the current values
 * even if just one of them changed. ID3v1 fields go to their own tag object.
 */
#include "explorer/ate_apply.h"

#include "explorer/ate_text.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/id3v2_frame.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"
#include "tags/tables/lan_object.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using F = AteField;

// QString::toStdString yields UTF-8, so text passed through here reaches the tag setters as UTF-8.
std::string s(const QString& text)
{
    return text.toStdString();
}

// With a save box, clearing the box is a change even if the text stayed the same, because the
// writers then remove or blank the value. Typing "2001" over "1999" while the box stays clear is
// no change.
bool fieldChanged(const AteFieldValue& before, const AteFieldValue& now, bool saveBox)
{
    if (!saveBox)
        return before.text != now.text;
    return before.save != now.save || (now.save && before.text != now.text);
}

// A row's source is the position of its frame in the tag, and a negative one means the row has no
// frame there. Rows are compared place by place, so a new order counts as well: sources 0, 1
// against 1, 0 differ at the first row.
bool listChanged(const std::vector<AteRow>& loaded, const std::vector<AteRow>& now)
{
    if (loaded.size() != now.size())
        return true;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].source < 0 || now[i].edited || now[i].source != loaded[i].source)
            return true;
    return false;
}

// The row's values into a frame of its kind.
void setFields(TID32Frame& frame, const AteRow& row)
{
    const auto& fields = id3v2desc::DescriptionOfFrame(frame).fields;
    // Values and field descriptions are matched by position, so the values of a row must keep the
    // order of its frame's description. Fields beyond the last value are left as they are.
    for (std::size_t i = 0; i < fields.size() && i < row.values.size(); ++i)
        fields[i].set(frame, row.values[i]);
    frame.SetPresent(true);
}

// Fills in just the id and the values, which lets applyList compute a RowKey for a frame the list
// did not show.
AteRow rowOfFrame(const TID32Frame& frame)
{
    AteRow row;
    row.id = frame.ID();
    for (const auto& field : id3v2desc::DescriptionOfFrame(frame).fields)
        row.values.push_back(field.get(frame));
    return row;
}

// A list together with its frames, where the source of a row is an index into frames. The pointers
// do not own anything; the tag does, so they are valid only until the frame is removed.
struct PendingList
{
    AteList list;
    std::vector<TID32Frame*> frames; // resolved before anything changes
};

// Rewrites edited frames, then removes, then adds. Say the tag has frames 0, 1 and 2, the list
// showed 0 and 2, and the rows are now an edited 2 and a new one. Frame 2 is rewritten, frame 0 is
// removed because no row refers to it, and frame 1 goes only if its key equals that of the new
// row. The new frame is added last.
void applyList(TID32Object& tag, const PendingList& pending, const std::vector<AteRow>& loaded,
               const std::vector<AteRow>& rows)
{
    std::set<int> shown;
    std::set<int> stays;
    std::set<QString> newKeys;
    for (const AteRow& r : loaded)
        if (r.source >= 0)
            shown.insert(r.source);
    for (const AteRow& r : rows) {
        if (r.source >= 0)
            stays.insert(r.source);
        else
            newKeys.insert(RowKey(pending.list, r));
    }
    const auto& frames = pending.frames;
    for (const AteRow& r : rows)
        if (r.source >= 0 && r.edited && r.source < int(frames.size()))
            setFields(*frames[std::size_t(r.source)], r);
    for (int i = 0; i < int(frames.size()); ++i) {
        TID32Frame* frame = frames[std::size_t(i)];
        // A shown frame goes when its row is gone. A frame the list did not show has no row to
        // lose, so it goes only when a new row has the same key.
        const bool gone = shown.count(i) ? !stays.count(i)
                                         : newKeys.count(RowKey(pending.list, rowOfFrame(*frame)));
        if (gone)
            tag.RemoveFrame(frame);
    }
    for (const AteRow& r : rows) {
        if (r.source >= 0)
            continue;
        std::unique_ptr<TID32Frame> frame;
        // An unedited row with an origin is copied from that frame rather than rebuilt from its
        // values. An edited row, or one without an origin, is built from the description of its
        // id.
        if (r.origin && !r.edited) {
            frame = CopyOfFrame(*r.origin);
        } else {
            frame = id3v2desc::DescriptionOf(r.id).create(r.id);
            setFields(*frame, r);
        }
        frame->SetPresent(true);
        tag.AddFrame(std::move(frame));
    }
}

// The first comment with the description, or null.
TCOMMFrame* commentNamed(TID32Object& tag, const std::string& description)
{
    for (TCOMMFrame* f : tag.FramesOf<TCOMMFrame>("COMM"))
        if (f->IsPresent() && f->Description() == description)
            return f;
    return nullptr;
}

// Keeps one text in the comment frame with this description; an empty text removes the frame. A
// frame already there keeps its language, and only a new one is given "eng".
void setMusicMatch(TID32Object& tag, const std::string& description, const QString& text)
{
    TCOMMFrame* frame = commentNamed(tag, description);
    if (text.isEmpty()) {
        if (frame)
            tag.RemoveFrame(frame);
        return;
    }
    if (!frame) {
        frame = &tag.Append<TCOMMFrame>("COMM");
        frame->SetLanguage("eng");
        frame->SetDescription(description);
    }
    frame->SetText(s(text));
    frame->SetPresent(true);
}

// Writes a year and its date into the one frame they share, whose id comes from the year field. A
// value whose box is clear counts as empty, and the frame is removed only when both are empty. If
// just the date was emptied, setDate receives the empty text and the frame stays for its year.
void applyYearAndDate(TMP3Object& m, const AteChanges& changes, const AteValues& now, F yearField,
                      F dateField)
{
    const char* id = InfoOf(yearField).frameID;
    const std::string year = now[yearField].save ? s(now[yearField].text) : std::string();
    const std::string date = now[dateField].save ? s(now[dateField].text) : std::string();
    const auto setYear = [&](const std::string& y) {
        if (yearField == F::RecordingYear)
            m.SetRecordingYear(y);
        else if (yearField == F::ReleaseYear)
            m.SetReleaseYear(y);
        else
            m.SetOriginalYear(y);
    };
    const auto setDate = [&](const std::string& d) {
        if (yearField == F::RecordingYear)
            m.SetRecordingDate(d);
        else if (yearField == F::ReleaseYear)
            m.SetReleaseDate(d);
        else
            m.SetOriginalDate(d);
    };
    if (changes.Has(yearField)) {
        if (year.empty() && date.empty()) {
            m.RemoveFrame(id);
            return;
        }
        // A new year takes the day with it: the day shown goes back in.
        setYear(year);
        if (!date.empty())
            setDate(date);
    } else if (changes.Has(dateField)) {
        if (year.empty() && date.empty())
            m.RemoveFrame(id);
        else
            setDate(date);
    }
}

void applyPair(TMP3Object& m, const AteFieldValue& value, F field)
{
    // "3/12" gives 3 and 12. A missing part reads as an empty string and so as 0: "3" gives 3 and
    // 0, and "/12" gives 0 and 12, which is still written because one of the two is positive.
    const QStringList parts = value.text.split('/');
    const int number = parts.value(0).toInt();
    const int total = parts.value(1).toInt();
    const char* id = InfoOf(field).frameID;
    if (!value.save || (number <= 0 && total <= 0)) {
        m.RemoveFrame(id);
    } else if (field == F::Track) {
        m.SetTrackNo(number);
        m.SetTrackOf(total);
    } else {
        m.SetDiscNo(number);
        m.SetDiscOf(total);
    }
}

// All the parts go in through one SetOwner call, so a change to any of them writes the others
// again from the form. A clear box or an invalid date passes three empty date parts.
void applyOwnership(TMP3Object& m, const AteValues& now)
{
    const QDate date = QDate::fromString(now[F::PurchaseDate].text, "yyyy-MM-dd");
    const bool dated = now[F::PurchaseDate].save && date.isValid();
    m.SetOwner(s(now[F::PricePaid].text), dated ? s(date.toString("yyyy")) : std::string(),
               s(now[F::SellerName].text), dated ? s(date.toString("dd")) : std::string(),
               dated ? s(date.toString("MM")) : std::string());
}

// The loop writes fields that have a frame to themselves. Those that share a frame, or need a
// conversion of their own, follow after it, each group behind a check of the changes so that it is
// written once.
void applyID3v2Fields(TMP3Object& m, const AteValues& now, const AteChanges& changes)
{
    for (F field : changes.fields) {
        const AteFieldInfo& info = InfoOf(field);
        const AteFieldValue& value = now[field];
        switch (info.kind) {
        case AteFieldKind::Text:
        case AteFieldKind::Url:
            m.SetFrameText(info.frameID, s(value.text.trimmed()));
            break;
        case AteFieldKind::People:
            m.SetFrameText(info.frameID, s(atetext::PeopleText(value.text)));
            break;
        case AteFieldKind::Pair:
            applyPair(m, value, field);
            break;
        case AteFieldKind::Tempo: {
            // Beats per minute are a whole number in the tag.
            const double tempo = atetext::TempoText(value.text).toDouble();
            if (!value.save || tempo <= 0)
                m.RemoveFrame("TBPM");
            else
                m.SetFrameText("TBPM", std::to_string(std::lround(tempo)));
            break;
        }
        default:
            break;
        }
    }
    applyYearAndDate(m, changes, now, F::OriginalYear, F::OriginalDate);
    applyYearAndDate(m, changes, now, F::RecordingYear, F::RecordingDate);
    applyYearAndDate(m, changes, now, F::ReleaseYear, F::ReleaseDate);
    // The chosen genre and the typed one share TCON, so a change to either writes both, and the
    // frame is removed only when both are empty.
    if (changes.Has(F::Genre) || changes.Has(F::DefinedGenre)) {
        if (now[F::Genre].text.isEmpty() && now[F::DefinedGenre].text.trimmed().isEmpty())
            m.RemoveFrame("TCON");
        else
            m.SetGenre(s(now[F::Genre].text), s(now[F::DefinedGenre].text.trimmed()));
    }
    if (changes.Has(F::Media) || changes.Has(F::DefinedMedia)) {
        if (now[F::Media].text.isEmpty() && now[F::DefinedMedia].text.trimmed().isEmpty()) {
            m.RemoveFrame("TMED");
        } else {
            m.SetMediaType(s(now[F::Media].text));
            m.SetMediaText(s(now[F::DefinedMedia].text.trimmed()));
        }
    }
    if (changes.Has(F::Language))
        m.SetFrameText("TLAN", TLANObject().CodeOfName(s(now[F::Language].text)));
    // The mood is kept in two places, TMOO and a MusicMatch comment, and both are written here so
    // that they agree.
    if (changes.Has(F::Mood)) {
        m.SetFrameText("TMOO", s(now[F::Mood].text.trimmed()));
        setMusicMatch(m.ID3v2(), "MusicMatch_Mood", now[F::Mood].text.trimmed());
    }
    if (changes.Has(F::SellerName) || changes.Has(F::PricePaid) || changes.Has(F::PurchaseDate))
        applyOwnership(m, now);
    if (changes.Has(F::EncodingDate)) {
        const QDate date = QDate::fromString(now[F::EncodingDate].text, "yyyy-MM-dd");
        // A date that does not exist, such as 2023-02-30, is invalid to QDate and removes the
        // frame just as a clear box does.
        if (now[F::EncodingDate].save && date.isValid())
            m.SetEncodingTime(s(date.toString("yyyy")), s(date.toString("MM")),
                              s(date.toString("dd")));
        else
            m.RemoveFrame("TDEN");
    }
    const std::pair<F, const char*> musicMatch[] = {{F::MMTempo, "MusicMatch_Tempo"},
                                                    {F::MMSituation, "MusicMatch_Situation"},
                                                    {F::MMPreference, "MusicMatch_Preference"},
                                                    {F::MMBio, "MusicMatch_Bio"}};
    for (const auto& [field, description] : musicMatch)
        if (changes.Has(field))
            setMusicMatch(m.ID3v2(), description, now[field].text.trimmed());
}

void applyID3v1Fields(TMP3Object& m, const AteValues& now, const AteChanges& changes)
{
    for (F field : changes.fields) {
        const QString text = now[field].text.trimmed();
        switch (field) {
        case F::V1Title:
            m.SetV1Title(s(text));
            break;
        case F::V1Artist:
            m.SetV1Artist(s(text));
            break;
        case F::V1Album:
            m.SetV1Album(s(text));
            break;
        case F::V1Comment:
            m.SetV1Comment(s(text));
            break;
        case F::V1Genre:
            m.SetV1Genre(TGenreObject().IndexOfName(s(text)));
            break;
        case F::V1Year:
            m.SetV1Year(now[field].save ? text.toInt() : 0);
            break;
        case F::V1Track:
            // Clamped before the cast, since 300 would otherwise wrap round to 44; it becomes 255
            // instead. A clear box writes 0.
            m.SetV1Track(std::uint8_t(now[field].save ? std::clamp(text.toInt(), 0, 255) : 0));
            break;
        default:
            break;
        }
    }
    // The tag is marked present even if the changes emptied its texts. The caller comes here only
    // when an ID3v1 field changed, so other edits do not create this tag.
    m.ID3v1().SetPresent(true);
}

} // namespace

bool AteChanges::Has(AteField field) const
{
    return std::find(fields.begin(), fields.end(), field) != fields.end();
}

bool AteChanges::Has(AteList list) const
{
    return std::find(lists.begin(), lists.end(), list) != lists.end();
}

// Lists exist in ID3v2 only, so one changed list is enough; otherwise a changed field outside
// ID3v1 decides.
bool AteChanges::AnyID3v2() const
{
    return !lists.empty() ||
           std::any_of(fields.begin(), fields.end(), [](AteField f) { return !IsID3v1Field(f); });
}

bool AteChanges::AnyID3v1() const
{
    return std::any_of(fields.begin(), fields.end(), [](AteField f) { return IsID3v1Field(f); });
}

AteChanges ChangesOf(const AteValues& fromFile, const AteValues& shownAtLoad, const AteValues& now)
{
    AteChanges changes;
    for (const AteFieldInfo& info : AteFieldTable())
        if (fieldChanged(fromFile[info.field], now[info.field], info.saveBox))
            changes.fields.push_back(info.field);
    for (int l = 0; l < kAteListCount; ++l)
        if (listChanged(shownAtLoad.List(AteList(l)), now.List(AteList(l))))
            changes.lists.push_back(AteList(l));
    return changes;
}

void ApplyAteChanges(AteTags& tags, const AteValues& shownAtLoad, const AteValues& now,
                     const AteChanges& changes)
{
    // A null tag pointer means the changes for that tag are passed over, while the other tag is
    // still written.
    if (changes.AnyID3v2() && tags.v2) {
        TID32Object& tag = tags.v2->ID3v2();
        // Rows know their frames by position: find them all before anything changes.
        std::vector<PendingList> pending;
        for (AteList list : changes.lists)
            pending.push_back({list, AteFramesOf(tag, list)});
        // Lists come before the single fields because setMusicMatch can remove a comment frame
        // that pending may still point to. It also searches the tag as the lists left it, so a
        // comment they removed is made anew if its field has text.
        for (const PendingList& p : pending)
            applyList(tag, p, shownAtLoad.List(p.list), now.List(p.list));
        applyID3v2Fields(*tags.v2, now, changes);
        tag.SetPresent(true);
    }
    if (changes.AnyID3v1() && tags.v1)
        applyID3v1Fields(*tags.v1, now, changes);
}
