/*
 * Moves the fields of a tag editor between their text form and two cache files, one for the ID3v1
 * tag and one for the ID3v2 tag. Reading fills a map with an entry for each field and lets values
 * from the ID3v2 cache replace those from the ID3v1 cache. Writing compares the values now with
 * those shown; for each chosen tag it loads the cache if there was one, sets the fields that pass
 * writes() and saves. TagsOf and HasSaveBox hold the per-field rules behind this.
 */
#include "explorer/simple_tag_values.h"

#include "base/files/local_path.h"
#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace {

using F = SimpleField;

// The ID3v2 text frames shown as they are.
const std::map<SimpleField, const char*> kTextFrames = {
    {F::TitleSort, "TSOT"}, {F::Subtitle, "TIT3"},  {F::Remix, "TPE4"},
    {F::Copyright, "TCOP"}, {F::Produced, "TPRO"},  {F::Publisher, "TPUB"},
    {F::EncodedBy, "TENC"}, {F::SoftwareSettings, "TSSE"}};

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string s(const QString& text)
{
    return text.toStdString();
}

// Formats 3 and 12 as "3/12", 3 and 0 as "3", and 0 and 12 as "0/12"; with neither number above 0
// the text is empty, which the reader takes as no value.
QString pairText(int current, int total)
{
    if (current <= 0 && total <= 0)
        return {};
    return total > 0 ? QString("%1/%2").arg(current).arg(total) : QString::number(current);
}

// The reverse of pairText. A missing or non-numeric part becomes 0, because value() gives an empty
// string past the end of the list and toInt() gives 0 for it: "3" yields {3, 0}.
std::pair<int, int> pairOf(const QString& text)
{
    const QStringList parts = text.split('/');
    return {parts.value(0).toInt(), parts.value(1).toInt()};
}


} // namespace

QString SimpleFieldText(const TMP3Object& m, SimpleField field)
{
    // Fields in the frame table are answered here, so the switch below handles only those that
    // need their own getter.
    if (auto frame = kTextFrames.find(field); frame != kTextFrames.end())
        return q(m.GetFrameText(frame->second));
    switch (field) {
    case F::Artist:
        return q(m.GetArtist());
    case F::Title:
        return q(m.GetTitle());
    case F::Album:
        return q(m.GetAlbum());
    case F::Comment:
        // The ID3v1 comment: the ID3v2 tag may hold many.
        return q(m.GetV1Comment());
    case F::Genre:
        return m.HasID3v2() ? q(m.GetGenreText()) : q(m.GetV1GenreName());
    case F::DefinedGenre:
        return q(m.GetGenreRefinement());
    case F::RecordingYear:
        return q(m.GetYear());
    case F::RecordingDate:
        return q(m.GetRecordingDate());
    case F::ReleaseYear:
        return q(m.GetReleaseYear());
    case F::ReleaseDate:
        return q(m.GetReleaseDate());
    case F::BPM:
        return q(m.GetBPM());
    case F::Media:
        return q(m.GetMediaType());
    case F::Track:
        // ID3v1 has no track total, so 0 is passed and the text is the bare number.
        return m.HasID3v2() ? pairText(m.TrackNo(), m.TrackOf()) : pairText(m.GetV1Track(), 0);
    case F::Disc:
        return pairText(m.DiscNo(), m.DiscOf());
    default:
        return {};
    }
}

bool IsBlankMask(const QString& text)
{
    // Matches the empty string, "00-00" and "000.00", but not "120.00", where the 1 and the 2 fall
    // outside the set.
    static const QRegularExpression blank("^[0 .,:-]*$");
    return blank.match(text).hasMatch();
}

namespace {

// Takes the whole map and not just one text, because the two genre fields are written by a single
// call.
void setV2(TMP3Object& m, SimpleField field, const SimpleTagValues& now)
{
    const QString text = now.at(field).text;
    if (auto frame = kTextFrames.find(field); frame != kTextFrames.end()) {
        m.SetFrameText(frame->second, s(text));
        return;
    }
    switch (field) {
    case F::Artist:
        m.SetFrameText("TPE1", s(text));
        break;
    case F::Title:
        m.SetFrameText("TIT2", s(text));
        break;
    case F::Album:
        m.SetFrameText("TALB", s(text));
        break;
    case F::Comment:
        m.SetUnifiedComment(s(text));
        break;
    case F::Genre:
    case F::DefinedGenre:
        // A change to either genre field writes both, so now must hold both keys or at() throws.
        // When both changed, the call runs twice with the same arguments.
        m.SetGenre(s(now.at(F::Genre).text), s(now.at(F::DefinedGenre).text));
        break;
    case F::RecordingYear:
        m.SetRecordingYear(s(text));
        break;
    case F::RecordingDate:
        // A mask with nothing filled in, such as "00-00", is passed on as an empty string and not
        // as a date.
        m.SetRecordingDate(IsBlankMask(text) ? std::string() : s(text));
        break;
    case F::ReleaseYear:
        m.SetReleaseYear(s(text));
        break;
    case F::ReleaseDate:
        m.SetReleaseDate(IsBlankMask(text) ? std::string() : s(text));
        break;
    case F::BPM:
        if (IsBlankMask(text))
            m.RemoveFrame("TBPM");
        else
            m.SetBPM(s(text));
        break;
    case F::Media:
        if (text.isEmpty())
            m.RemoveFrame("TMED");
        else
            m.SetMediaType(s(text));
        break;
    case F::Track:
    case F::Disc: {
        const auto [current, total] = pairOf(text);
        const char* id = field == F::Track ? "TRCK" : "TPOS";
        // The frame goes only when both numbers are 0 or less; "0/12" still sets both parts.
        if (current <= 0 && total <= 0) {
            m.RemoveFrame(id);
        } else if (field == F::Track) {
            m.SetTrackNo(current);
            m.SetTrackOf(total);
        } else {
            m.SetDiscNo(current);
            m.SetDiscOf(total);
        }
        break;
    }
    default:
        break;
    }
}

void setV1(TMP3Object& m, SimpleField field, const QString& text)
{
    switch (field) {
    case F::Artist:
        m.SetV1Artist(s(text));
        break;
    case F::Title:
        m.SetV1Title(s(text));
        break;
    case F::Album:
        m.SetV1Album(s(text));
        break;
    case F::Comment:
        m.SetV1Comment(s(text));
        break;
    case F::Genre:
        m.SetV1Genre(TGenreObject().IndexOfName(s(text)));
        break;
    case F::RecordingYear:
        // Text that is not a number, including an empty one, gives year 0.
        m.SetV1Year(text.toInt());
        break;
    case F::Track:
        // Only the number before the slash is used. The clamp has to come before the cast to one
        // byte: 300 becomes 255, where the bare cast would wrap it to 44.
        m.SetV1Track(std::uint8_t(std::clamp(pairOf(text).first, 0, 255)));
        break;
    default:
        break;
    }
}

bool inV2(SimpleField field)
{
    return TagsOf(field) != SimpleFieldTags::ID3v1;
}

bool inV1(SimpleField field)
{
    return TagsOf(field) != SimpleFieldTags::ID3v2;
}

// Whether a field goes into a tag: changed (or its save box newly checked), or, for a tag not
// cached yet, holding a value. A field with a save box is written only while it is checked.
bool writes(SimpleField field, const SimpleTagValues& shown, const SimpleTagValues& now,
            bool newTag)
{
    const SimpleFieldValue& value = now.at(field);
    if (HasSaveBox(field) && !value.save)
        return false;
    // An untouched mask such as "00-00" is not empty text, so it needs its own test to count as no
    // value.
    const bool hasValue = !value.text.isEmpty() && !IsBlankMask(value.text);
    const auto before = shown.find(field);
    // A field that is absent from shown counts as changed. The comparison covers the save flag
    // too, which is how a newly checked box triggers a write with the text unchanged.
    const bool changed = before == shown.end() || before->second != value;
    return changed || (newTag && hasValue);
}

// When the cache file no longer exists, the object is left as constructed and a default Status is
// returned.
Status loadCache(TMP3Object& m, const QString& cacheFile)
{
    if (!QFileInfo(cacheFile).isFile())
        return Status();
    return m.LoadFromFile(LocalPath(cacheFile), false);
}

} // namespace

SimpleFieldTags TagsOf(SimpleField field)
{
    switch (field) {
    case F::Artist:
    case F::Title:
    case F::Album:
    case F::Genre:
    case F::RecordingYear:
    case F::Track:
        return SimpleFieldTags::Both;
    case F::Comment:
        // Shown and edited for the ID3v1 tag; written into the ID3v2 tag as well.
        return SimpleFieldTags::Both;
    default:
        return SimpleFieldTags::ID3v2;
    }
}

bool HasSaveBox(SimpleField field)
{
    switch (field) {
    case F::RecordingYear:
    case F::RecordingDate:
    case F::ReleaseYear:
    case F::ReleaseDate:
    case F::BPM:
    case F::Track:
    case F::Disc:
        return true;
    default:
        return false;
    }
}

Result ReadSimpleCachedTags(const SimpleCacheFiles& files, const TMP3Options& options,
                            SimpleCachedTags& out)
{
    out = SimpleCachedTags();
    // Creates an entry for every field, since fill() only visits keys that are already in the map.
    // The loop relies on SoftwareSettings being the last enumerator; a field added after it would
    // be left out.
    for (int f = 0; f <= int(F::SoftwareSettings); ++f)
        out.values[SimpleField(f)] = {};
    Result result;
    const auto fill = [&](const QString& cacheFile, bool& present) {
        if (!QFileInfo(cacheFile).isFile())
            return;
        TMP3Object m(options);
        // A cache that fails to load adds its error and leaves its present flag false, and the
        // other cache is still read.
        if (Status loaded = m.LoadFromFile(LocalPath(cacheFile), false); !loaded) {
            result.add(Result::from(loaded));
            return;
        }
        present = true;
        for (auto& [field, value] : out.values) {
            const QString text = SimpleFieldText(m, field);
            // Skipping empty texts keeps a value from the earlier cache when the later one has
            // none for that field.
            if (text.isEmpty())
                continue;
            value.text = text;
            value.save = HasSaveBox(field);
        }
    };
    // The order sets the priority: with "A" in the ID3v1 cache and "B" in the ID3v2 cache, the
    // result is "B".
    fill(files.id3v1, out.hasID3v1);
    fill(files.id3v2, out.hasID3v2);
    return result;
}

Result WriteSimpleCachedTags(const SimpleCacheFiles& files, const TMP3Options& options,
                             const SimpleCachedTags& opened, const SimpleTagValues& shown,
                             const SimpleTagValues& now, bool saveID3v1, bool saveID3v2)
{
    Result result;
    const auto write = [&](bool id3v2) {
        const QString cacheFile = id3v2 ? files.id3v2 : files.id3v1;
        // Whether a tag is new depends on what was found on opening, not on what is on disk now.
        const bool cached = id3v2 ? opened.hasID3v2 : opened.hasID3v1;
        TMP3Object m(options);
        if (cached) {
            if (Status loaded = loadCache(m, cacheFile); !loaded) {
                result.add(Result::from(loaded));
                // Returning before the save leaves a cache file that could not be loaded as it is,
                // instead of replacing it with a nearly empty tag.
                return;
            }
        }
        for (const auto& [field, value] : now) {
            if (!(id3v2 ? inV2(field) : inV1(field)) || !writes(field, shown, now, !cached))
                continue;
            if (id3v2)
                setV2(m, field, now);
            else
                setV1(m, field, value.text);
        }
        if (id3v2) {
            // The tag is marked present before saving even if no field was written to it, because
            // the caller asked for this tag to exist.
            m.ID3v2().SetPresent(true);
            result.add(Result::from(m.SaveID3v2ToFile(LocalPath(cacheFile))));
        } else {
            m.ID3v1().SetPresent(true);
            result.add(Result::from(m.SaveID3v1ToFile(LocalPath(cacheFile))));
        }
    };
    if (saveID3v2)
        write(true);
    else
        ::unlink(LocalPath(files.id3v2).c_str());
    if (saveID3v1)
        write(false);
    else
        ::unlink(LocalPath(files.id3v1).c_str());
    return result;
}
