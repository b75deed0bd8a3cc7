#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class TMP3Object;

// One change to a loaded audio file, and which tags it touches.
struct TagEdit {
    bool id3v2 = false;
    bool id3v1 = false;
    std::function<void(TMP3Object&)> apply;
    bool lyrics3 = false;
    // The edit takes the whole tag away (see TagEdits::RemoveTag).
    bool removes = false;
    // When given, the edit applies only to files for which it holds, decided on the file as
    // read before any edit.
    std::function<bool(const TMP3Object&)> when = {};
};

// Which tags a field edit sets.
enum class TagScope { Both, ID3v2, ID3v1 };

// The changes a user asks for, in order. The field edits set the ID3v2 frame and the ID3v1
// field alike unless limited to one tag; the batch can leave out a tag as a whole as well.
class TagEdits
{
public:
    TagEdits& Artist(const QString& text, TagScope scope = TagScope::Both);
    TagEdits& Title(const QString& text, TagScope scope = TagScope::Both);
    TagEdits& Album(const QString& text, TagScope scope = TagScope::Both);
    // The recording year as given (ID3v2) and as a number (ID3v1); empty clears it.
    TagEdits& Year(const QString& text, TagScope scope = TagScope::Both);
    // ID3v1 keeps track numbers up to 255; a larger one leaves it without a track.
    TagEdits& Track(int number, int total, TagScope scope = TagScope::Both);
    // The part of a set (ID3v2 only).
    TagEdits& Disc(int number, int total);
    // A name from the genre table sets both tags; any other text is an ID3v2 refinement and
    // clears the ID3v1 genre.
    TagEdits& Genre(const QString& text, TagScope scope = TagScope::Both);
    // Replaces the comment lists show (see TMP3Object::SetUnifiedComment); others stay.
    TagEdits& Comment(const QString& text, TagScope scope = TagScope::Both);
    // Any text (T...) or URL (W...) frame.
    TagEdits& Frame(const QString& id, const QString& text);
    TagEdits& RemoveFrame(const QString& id);

    enum class V1Field { Title, Artist, Album, Year, Comment, Track, Genre };
    TagEdits& V1Text(V1Field field, const QString& text);
    TagEdits& V1Number(V1Field field, int value);

    enum class TagPart { ID3v2, ID3v1, Lyrics3 };
    // The whole tag goes from files that have it: the ID3v2 tag by a rewrite of the file, the
    // ID3v1 tag and the Lyrics3 block in place (the file is cut).
    TagEdits& RemoveTag(TagPart part);
    // Any change of the Lyrics3 block read with the file; it is written back in place.
    TagEdits& Lyrics3(std::function<void(TMP3Object&)> apply);
    // Any change of the loaded object that sets the named tags, for changes that depend on
    // what the file holds.
    TagEdits& Custom(bool id3v2, bool id3v1, std::function<void(TMP3Object&)> apply);
    // The edits added after this apply only to files for which when holds (decided on each
    // file as read); an empty function applies them to every file again.
    TagEdits& Where(std::function<bool(const TMP3Object&)> when);

    const std::vector<TagEdit>& edits() const { return m_edits; }
    bool empty() const { return m_edits.empty(); }

private:
    TagEdits& add(bool id3v2, bool id3v1, std::function<void(TMP3Object&)> apply);
    std::vector<TagEdit> m_edits;
    std::function<bool(const TMP3Object&)> m_when;
};
