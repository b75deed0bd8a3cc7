#pragma once

#include "tags/toolkit/bytes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TID32Frame;

// One description per ID3v2 frame kind: which ids it serves, the frame class that reads and
// writes it, and its fields with their types and how to get and set each. The frame factory
// creates frames from it, the tag writer checks changed frames against it, the JSON output of
// `info` and the editor's generic frame pages list the fields from it. A new frame kind is a
// frame class and one description.
namespace id3v2desc {

enum class FieldType {
    Text,        // text in the frame's encoding; several values are separated by '\0'
    Description, // a short text in the frame's encoding, ended by a terminator
    Latin1,      // a Latin-1 text ended by a terminator (an e-mail address, a price)
    Url,         // a Latin-1 link
    MIMEType,    // "image/png"
    Language,    // a three-letter code of the language table
    Date,        // eight digits, YYYYMMDD
    Byte,        // a number from 0 to 255
    PictureType, // a byte naming the picture's role, 0 to 20
    ReceivedAs,  // a byte naming how the file was received, 0 to 8
    Counter,     // a whole number of any size
    Binary,      // bytes
};

// Whether a value of the type is a text, a number or bytes.
bool IsTextType(FieldType type);
bool IsNumberType(FieldType type);

// The value of one field: texts (UTF-8) in text, numbers in number, bytes in bytes.
struct FieldValue
{
    std::string text;
    std::uint64_t number = 0;
    ByteVector bytes;

    static FieldValue Text(std::string text);
    static FieldValue Number(std::uint64_t number);
    static FieldValue Bytes(ByteVector bytes);
    bool operator==(const FieldValue&) const = default;
};

// How the JSON output shows a field: its value, the size of its bytes, or whether it holds any.
enum class JsonForm { Value, Size, Presence };

struct FieldSpec
{
    std::string key;   // stable name: the JSON key (unless jsonKey says otherwise) and tests
    std::string label; // the editor's caption
    FieldType type = FieldType::Text;
    JsonForm json = JsonForm::Value;
    std::string jsonKey;
    std::function<FieldValue(const TID32Frame&)> get;
    // Sets the field of a frame of the description's class; other frames are left alone.
    std::function<void(TID32Frame&, const FieldValue&)> set;
    // Binary fields: the number of bytes, without copying them.
    std::function<std::uint64_t(const TID32Frame&)> size;

    const std::string& JsonKey() const { return jsonKey.empty() ? key : jsonKey; }
};

struct FrameDescription
{
    std::string kind; // stable name of the kind ("comment", "picture", ...)
    std::string name; // what the editor calls it
    std::vector<std::string> ids;
    // A tag may hold several frames of the kind (told apart by their description, language,
    // e-mail...).
    bool repeatable = false;
    // The fields are edited through the description; false for frames kept as raw bytes.
    bool editable = true;
    // The JSON output puts the fields into an object of this name (OWNE, COMR), else beside
    // the id.
    std::string jsonGroup;
    std::vector<FieldSpec> fields;
    // A new, absent frame of the kind with the id.
    std::function<std::unique_ptr<TID32Frame>(std::string_view id)> create;
    // Whether a frame object is of the kind's class.
    std::function<bool(const TID32Frame&)> matches;

    const FieldSpec* Field(std::string_view key) const;
};

// Every kind, in the order of the frame types of the tag.
const std::vector<FrameDescription>& Descriptions();
// The kind that serves an id: the kind listing it; another "T" id is a text frame, another
// "W" id a link; anything else is kept as raw bytes.
const FrameDescription& DescriptionOf(std::string_view id);
// The kind of a frame object: the one of its id when the frame is of its class, else the kind
// of its class (a compressed COMM frame is kept as raw bytes).
const FrameDescription& DescriptionOfFrame(const TID32Frame& frame);
// The kind of frames kept as raw bytes.
const FrameDescription& RawDescription();

// What keeps a changed frame from being written as it stands (a zero byte inside a field that
// a zero byte ends), or empty.
std::string ProblemOf(const TID32Frame& frame);

} // namespace id3v2desc
