/*
 * Builds the list of changes a user asks for, without touching a file: each call appends one or
 * more TagEdit entries whose function is run later on a loaded TMP3Object. Field edits are split
 * into one entry for ID3v2 and one for ID3v1, so either can be left out as a whole. Entries go
 * through add, which also attaches the condition last set by Where. The calls return the same
 * object, so they can be chained, and the order of the calls is the order of the edits.
 */
#include "tagging/tag_edits.h"

#include "tags/mp3/mp3_object.h"
#include "tags/tables/genre_object.h"

#include <algorithm>

namespace {
// TagScope::Both passes this test and setsV1, which is how one field edit becomes two entries.
bool setsV2(TagScope scope)
{
    return scope != TagScope::ID3v1;
}
bool setsV1(TagScope scope)
{
    return scope != TagScope::ID3v2;
}
} // namespace

TagEdits& TagEdits::add(bool id3v2, bool id3v1, std::function<void(TMP3Object&)> apply)
{
    TagEdit edit{id3v2, id3v1, std::move(apply)};
    // Copied into the edit, so a later Where does not change edits already added.
    edit.when = m_when;
    m_edits.push_back(std::move(edit));
    return *this;
}

TagEdits& TagEdits::RemoveTag(TagPart part)
{
    add(part == TagPart::ID3v2, part == TagPart::ID3v1, [part](TMP3Object& m) {
        if (part == TagPart::ID3v2)
            m.ID3v2().SetPresent(false);
        else if (part == TagPart::ID3v1)
            m.ID3v1().SetPresent(false);
    });
    // add knows only the two ID3 flags, so the others are set on the entry it has just appended.
    // For Lyrics3 the function does nothing and both ID3 flags are false: these two marks alone
    // carry the request.
    m_edits.back().lyrics3 = part == TagPart::Lyrics3;
    m_edits.back().removes = true;
    return *this;
}

TagEdits& TagEdits::Lyrics3(std::function<void(TMP3Object&)> apply)
{
    add(false, false, std::move(apply));
    m_edits.back().lyrics3 = true;
    return *this;
}

TagEdits& TagEdits::Custom(bool id3v2, bool id3v1, std::function<void(TMP3Object&)> apply)
{
    return add(id3v2, id3v1, std::move(apply));
}

TagEdits& TagEdits::Where(std::function<bool(const TMP3Object&)> when)
{
    // Replaces the earlier condition instead of adding to it. In
    // Where(a).Title(t).Where({}).Album(b), only the title edits depend on a.
    m_when = std::move(when);
    return *this;
}

TagEdits& TagEdits::Artist(const QString& text, TagScope scope)
{
    if (setsV2(scope))
        Frame("TPE1", text);
    return setsV1(scope) ? V1Text(V1Field::Artist, text) : *this;
}

TagEdits& TagEdits::Title(const QString& text, TagScope scope)
{
    if (setsV2(scope))
        Frame("TIT2", text);
    return setsV1(scope) ? V1Text(V1Field::Title, text) : *this;
}

TagEdits& TagEdits::Album(const QString& text, TagScope scope)
{
    if (setsV2(scope))
        Frame("TALB", text);
    return setsV1(scope) ? V1Text(V1Field::Album, text) : *this;
}

TagEdits& TagEdits::Year(const QString& text, TagScope scope)
{
    if (setsV2(scope))
        add(true, false, [t = text.toStdString()](TMP3Object& m) { m.SetRecordingYear(t); });
    // toInt gives 0 for empty text and for text that is not wholly a number: "1999" sets 1999,
    // "1999-05-01" sets 0, while ID3v2 receives the text as given.
    return setsV1(scope) ? V1Number(V1Field::Year, text.toInt()) : *this;
}

// An ID3v1 number out of range is turned into 0 here, before V1Number, whose clamp would make 300
// into track 255.
TagEdits& TagEdits::Track(int number, int total, TagScope scope)
{
    if (setsV2(scope))
        add(true, false, [number, total](TMP3Object& m) {
            m.SetTrackNo(number);
            m.SetTrackOf(total);
        });
    // A number ID3v1 cannot hold is no track there.
    return setsV1(scope) ? V1Number(V1Field::Track, number >= 0 && number <= 255 ? number : 0)
                         : *this;
}

TagEdits& TagEdits::Disc(int number, int total)
{
    return add(true, false, [number, total](TMP3Object& m) {
        m.SetDiscNo(number);
        m.SetDiscOf(total);
    });
}

TagEdits& TagEdits::Genre(const QString& text, TagScope scope)
{
    TGenreObject genres;
    // 255 means the text is not in the table. A known genre is stored under the table's own name
    // with an empty refinement; an unknown one gives an empty name, the text as refinement and 255
    // for ID3v1.
    const std::uint8_t index = genres.IndexOfName(text.toStdString());
    const std::string name = index == 255 ? std::string() : genres.NameOf(index);
    const std::string refinement = index == 255 ? text.toStdString() : std::string();
    if (setsV2(scope))
        add(true, false, [name, refinement](TMP3Object& m) { m.SetGenre(name, refinement); });
    return setsV1(scope) ? V1Number(V1Field::Genre, index) : *this;
}

TagEdits& TagEdits::Comment(const QString& text, TagScope scope)
{
    // The comment lists show is the one replaced; other comments stay.
    if (setsV2(scope))
        add(true, false, [t = text.toStdString()](TMP3Object& m) { m.SetUnifiedComment(t); });
    return setsV1(scope) ? V1Text(V1Field::Comment, text) : *this;
}

TagEdits& TagEdits::Frame(const QString& id, const QString& text)
{
    // The texts are converted once and owned by the function, which may run long after the
    // arguments are gone and on many files.
    return add(true, false, [id = id.toStdString(), t = text.toStdString()](TMP3Object& m) {
        m.SetFrameText(id, t);
    });
}

TagEdits& TagEdits::RemoveFrame(const QString& id)
{
    return add(true, false, [id = id.toStdString()](TMP3Object& m) { m.RemoveFrame(id); });
}

TagEdits& TagEdits::V1Text(V1Field field, const QString& text)
{
    const std::string t = text.toStdString();
    return add(false, true, [field, t](TMP3Object& m) {
        switch (field) {
        case V1Field::Title:
            m.SetV1Title(t);
            break;
        case V1Field::Artist:
            m.SetV1Artist(t);
            break;
        case V1Field::Album:
            m.SetV1Album(t);
            break;
        case V1Field::Comment:
            m.SetV1Comment(t);
            break;
        // Year, Track and Genre are numbers and belong to V1Number; given here, they add an edit
        // that changes nothing.
        default:
            break;
        }
    });
}

// The clamp keeps the cast to one byte from wrapping, which would turn 300 into 44 and -1 into
// 255. The year is passed on unclamped, and a text field changes nothing.
TagEdits& TagEdits::V1Number(V1Field field, int value)
{
    return add(false, true, [field, value](TMP3Object& m) {
        if (field == V1Field::Year)
            m.SetV1Year(value);
        else if (field == V1Field::Track)
            m.SetV1Track(static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
        else if (field == V1Field::Genre)
            m.SetV1Genre(static_cast<std::uint8_t>(std::clamp(value, 0, 255)));
    });
}
