#pragma once

#include "base/batch/result.h"
#include "explorer/ate_fields.h"
#include "tags/id3v2/id3v2_frame_description.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TID32Frame;
class TID32Object;
class TMP3Object;
struct TMP3Options;

// A field's text (a track as "n/m", a date as "MM-DD" or "yyyy-MM-dd", a tempo as "DDD.FF")
// and its save box.
struct AteFieldValue
{
    QString text;
    bool save = false;
    bool operator==(const AteFieldValue&) const = default;
};

// One frame of a list, with its fields in the order of its kind's description. A row knows the
// frame it was read from: while the user leaves it alone, that frame is written back byte for
// byte, in this file and in the next ones when the row is kept.
struct AteRow
{
    std::string id;
    std::vector<id3v2desc::FieldValue> values;
    bool keep = false;   // checked: stays in the list when the next file is loaded
    int source = -1;     // position among the loaded tag's frames of its kind, -1: not from it
    bool edited = false; // changed (or made) by the user
    std::shared_ptr<const TID32Frame> origin; // the frame as read

    const id3v2desc::FrameDescription& Kind() const;
    // The value of a field of the kind; empty when the kind has no such field.
    id3v2desc::FieldValue Value(std::string_view key) const;
    QString Text(std::string_view key) const;
    void SetValue(std::string_view key, id3v2desc::FieldValue value);
    // A new row of the frame kind with empty fields.
    static AteRow New(const std::string& id);
};

// What makes two rows of a list stand for the same frame (a tag holds one of each): the
// description (language and description for comments and lyrics), the e-mail of a rating,
// the language of terms of use.
QString RowKey(AteList list, const AteRow& row);

// Everything the editor shows of one file.
struct AteValues
{
    std::array<AteFieldValue, kAteFieldCount> fields{};
    std::array<std::vector<AteRow>, kAteListCount> lists{};

    AteFieldValue& operator[](AteField f) { return fields[std::size_t(f)]; }
    const AteFieldValue& operator[](AteField f) const { return fields[std::size_t(f)]; }
    std::vector<AteRow>& List(AteList l) { return lists[std::size_t(l)]; }
    const std::vector<AteRow>& List(AteList l) const { return lists[std::size_t(l)]; }
};

// The tags of one file as the editor edits them: the ID3v2 tag from its cache file when there
// is one, else from the file; the ID3v1 tag likewise; the stream facts from the file.
struct AteTags
{
    QString fileName;
    bool cachedID3v2 = false;
    bool cachedID3v1 = false;
    std::shared_ptr<TMP3Object> v2;
    std::shared_ptr<TMP3Object> v1;
    std::shared_ptr<TMP3Object> info;
};

struct AteCacheFiles
{
    QString id3v2;
    QString id3v1;
};

// Loads a file's tags (see AteTags). The texts of a broken ID3v2 tag are in decodeErrors.
Result LoadAteTags(const QString& fileName, const AteCacheFiles& caches, const TMP3Options& options,
                   AteTags& out, QStringList& decodeErrors);

// The values of the loaded tags. Every frame of a list kind is a row; a comment without text
// (the MusicMatch ones among them) is not. Frames no control shows are rows of List(Other).
AteValues ReadAteValues(const AteTags& tags);

// The frames of the loaded tag a list shows rows of, in tag order: a row's source is its
// position here.
std::vector<TID32Frame*> AteFramesOf(TID32Object& tag, AteList list);

// A copy of a frame as read from its tag, for writing back unchanged.
std::unique_ptr<TID32Frame> CopyOfFrame(const TID32Frame& frame);

// Ids with a control of their own on the pages; their frames are not rows of List(Other).
bool HasOwnControl(const std::string& id);
