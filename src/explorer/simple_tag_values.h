#pragma once

#include "base/batch/result.h"

#include <QString>

#include <map>

class TMP3Object;
struct TMP3Options;

// The fields of the simple tag editor, in the order of the form.
enum class SimpleField {
    Artist, Title, TitleSort, Subtitle, Remix, Comment, Genre, DefinedGenre, RecordingYear,
    RecordingDate, ReleaseYear, ReleaseDate, BPM, Album, Media, Track, Disc, Copyright,
    Produced, Publisher, EncodedBy, SoftwareSettings
};

// Which tags a field lives in.
enum class SimpleFieldTags { Both, ID3v2, ID3v1 };
SimpleFieldTags TagsOf(SimpleField field);
// Fields written only while their save box is checked (years, dates, tempo, track, CD).
bool HasSaveBox(SimpleField field);

// A field's text (a track or CD as "n/m", a date as "MM-DD", a tempo as "DDD.FF") and its
// save box.
struct SimpleFieldValue
{
    QString text;
    bool save = false;
    bool operator==(const SimpleFieldValue&) const = default;
};
using SimpleTagValues = std::map<SimpleField, SimpleFieldValue>;

// A field's value in a loaded tag as the editor shows it (a track or CD as "n/m", the ID3v1
// comment); empty when the tag holds none.
QString SimpleFieldText(const TMP3Object& m, SimpleField field);
// A masked date or tempo with no digit other than 0: no value.
bool IsBlankMask(const QString& text);

// The tag cache files of one audio file and whether each exists.
struct SimpleCacheFiles
{
    QString id3v2;
    QString id3v1;
};

// What the editor opens: the values of the cached tags (the ID3v1 cache first, then the ID3v2
// cache, each setting only the fields it holds a value for) and which caches exist.
struct SimpleCachedTags
{
    SimpleTagValues values;
    bool hasID3v1 = false;
    bool hasID3v2 = false;
};
Result ReadSimpleCachedTags(const SimpleCacheFiles& files, const TMP3Options& options,
                            SimpleCachedTags& out);

// Writes the chosen tags back into the cache files: each cached tag is loaded and only the
// fields that differ from what was shown are set (a tag not cached yet gets every field that has
// a value), so frames the editor does not show keep what the cache held. A tag that is not
// chosen has its cache file removed.
Result WriteSimpleCachedTags(const SimpleCacheFiles& files, const TMP3Options& options,
                             const SimpleCachedTags& opened, const SimpleTagValues& shown,
                             const SimpleTagValues& now, bool saveID3v1, bool saveID3v2);
