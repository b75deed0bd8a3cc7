/*
 * Builds the table that describes each frame kind and finds the entry for an id or a frame object.
 * The templates at the top wrap the typed accessors of a frame class into functions taking the
 * base class, so callers can list and edit fields without knowing the class. The table and its id
 * index are built on first use and never change afterwards, which lets lookups hand out references
 * and compare entries by address. The raw kind sits at the end of the table and is the answer when
 * nothing else fits.
 */
#include "tags/id3v2/id3v2_frame_description.h"

#include "tags/id3v2/frames/bpm_frame.h"
#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/date_ext_frame.h"
#include "tags/id3v2/frames/date_frames.h"
#include "tags/id3v2/frames/genre_frame.h"
#include "tags/id3v2/frames/lyrics_frame.h"
#include "tags/id3v2/frames/media_frame.h"
#include "tags/id3v2/frames/ownership_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/play_counter_frame.h"
#include "tags/id3v2/frames/popularimeter_frame.h"
#include "tags/id3v2/frames/terms_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/track_frame.h"
#include "tags/id3v2/frames/undefined_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"

#include <algorithm>
#include <map>

namespace id3v2desc {

bool IsTextType(FieldType type)
{
    // Text is whatever is neither number nor binary, so a new numeric type has to be added to
    // IsNumberType or it will count as text.
    return !IsNumberType(type) && type != FieldType::Binary;
}

bool IsNumberType(FieldType type)
{
    return type == FieldType::Byte || type == FieldType::PictureType ||
           type == FieldType::ReceivedAs || type == FieldType::Counter;
}

FieldValue FieldValue::Text(std::string text)
{
    // The other members keep their defaults. The defaulted comparison looks at all three, so two
    // values made by the same function are equal when their payloads are.
    FieldValue v;
    v.text = std::move(text);
    return v;
}

FieldValue FieldValue::Number(std::uint64_t number)
{
    FieldValue v;
    v.number = number;
    return v;
}

FieldValue FieldValue::Bytes(ByteVector bytes)
{
    FieldValue v;
    v.bytes = std::move(bytes);
    return v;
}

const FieldSpec* FrameDescription::Field(std::string_view key) const
{
    // The result points into this description and lives as long as it does. An unknown key gives
    // null, which the caller has to check.
    for (const FieldSpec& f : fields)
        if (f.key == key)
            return &f;
    return nullptr;
}

namespace {

std::uint8_t byteOf(const FieldValue& v)
{
    // Larger numbers are capped rather than wrapped: 300 becomes 255, where a plain cast would
    // give 44.
    return static_cast<std::uint8_t>(std::min<std::uint64_t>(v.number, 255));
}

// A field of frames of class F, read and written through the class's own accessors.
template <class F, class Get, class Set>
FieldSpec field(std::string key, std::string label, FieldType type, Get get, Set set)
{
    // F has to be named by the caller, while Get and Set are deduced. Both wrappers test the class
    // of the frame at run time: on a frame of another class get returns an empty value and set
    // does nothing.
    FieldSpec s;
    s.key = std::move(key);
    s.label = std::move(label);
    s.type = type;
    s.get = [get](const TID32Frame& frame) {
        const auto* f = dynamic_cast<const F*>(&frame);
        return f ? get(*f) : FieldValue();
    };
    s.set = [set](TID32Frame& frame, const FieldValue& value) {
        if (auto* f = dynamic_cast<F*>(&frame))
            set(*f, value);
    };
    return s;
}

// A binary field, with its size known without a copy of the bytes.
template <class F, class Bytes, class Set>
FieldSpec binaryField(std::string key, std::string label, JsonForm json, std::string jsonKey,
                      Bytes bytes, Set set)
{
    // The same accessor serves get, which copies the bytes into the value, and size, which only
    // asks for their count. Callers declare its return type as a const reference; a lambda without
    // that would return a copy and make size as costly as get.
    FieldSpec s = field<F>(
        std::move(key), std::move(label), FieldType::Binary,
        [bytes](const F& f) { return FieldValue::Bytes(bytes(f)); }, set);
    s.json = json;
    s.jsonKey = std::move(jsonKey);
    s.size = [bytes](const TID32Frame& frame) -> std::uint64_t {
        const auto* f = dynamic_cast<const F*>(&frame);
        return f ? bytes(*f).size() : 0;
    };
    return s;
}

template <class F> std::function<bool(const TID32Frame&)> isA()
{
    // This is also true for classes derived from F, since the cast accepts them.
    return [](const TID32Frame& frame) { return dynamic_cast<const F*>(&frame) != nullptr; };
}

template <class F> std::function<std::unique_ptr<TID32Frame>(std::string_view)> maker()
{
    // The frame starts out absent, because the base class sets m_present to false until it is read
    // or SetPresent is called.
    return [](std::string_view id) { return std::make_unique<F>(std::string(id)); };
}

template <class F>
FrameDescription describe(std::string kind, std::string name, std::vector<std::string> ids,
                          bool repeatable, std::vector<FieldSpec> fields)
{
    // The members not set here keep their defaults: editable, and no JSON group. Kinds that differ
    // change the returned description before it goes into the table.
    FrameDescription d;
    d.kind = std::move(kind);
    d.name = std::move(name);
    d.ids = std::move(ids);
    d.repeatable = repeatable;
    d.fields = std::move(fields);
    d.create = maker<F>();
    d.matches = isA<F>();
    return d;
}

// Text frames and their kinds with a structure of their own: the text is the one field; the
// class keeps its parts in step with it.
template <class F>
FrameDescription textKind(std::string kind, std::string name, std::vector<std::string> ids)
{
    // Works for any class offering GetText and SetText. These kinds are not repeatable, and their
    // field has type Text, so ProblemOf lets zero bytes between values pass.
    return describe<F>(std::move(kind), std::move(name), std::move(ids), false,
                       {field<F>(
                           "text", "Text", FieldType::Text,
                           [](const F& f) { return FieldValue::Text(f.GetText()); },
                           [](F& f, const FieldValue& v) { f.SetText(v.text); })});
}

template <class F> FieldSpec languageField()
{
    return field<F>(
        "language", "Language", FieldType::Language,
        [](const F& f) { return FieldValue::Text(f.Language()); },
        [](F& f, const FieldValue& v) { f.SetLanguage(v.text); });
}

template <class F> FieldSpec descriptionField(std::string label = "Description")
{
    // The type Description, not the key, is what makes ProblemOf look for zero bytes here. The
    // label can be replaced without touching the key.
    return field<F>(
        "description", std::move(label), FieldType::Description,
        [](const F& f) { return FieldValue::Text(f.Description()); },
        [](F& f, const FieldValue& v) { f.SetDescription(v.text); });
}

std::vector<FrameDescription> makeDescriptions()
{
    std::vector<FrameDescription> all;
    // The list need not be complete: DescriptionOf sends other four-letter ids beginning with "T"
    // to this kind by its name "text", so that name must stay.
    all.push_back(textKind<TTxtFrame>(
        "text", "Text",
        {"TALB", "TCOM", "TCOP", "TDLY", "TENC", "TEXT", "TFEA", "TFLT", "TIPL", "TIT1",
         "TIT2", "TIT3", "TKEY", "TLAN", "TLEN", "TMCL", "TMOO", "TOAL", "TOFN", "TOLY",
         "TOPE", "TORY", "TOWN", "TPE1", "TPE2", "TPE3", "TPE4", "TPRO", "TPUB", "TRSN",
         "TRSO", "TSOA", "TSOP", "TSOT", "TSRC", "TSSE", "TSST", "TSTU"}));
    all.push_back(textKind<TTxtTrackFrame>("track", "Number and total", {"TPOS", "TRCK"}));
    all.push_back(textKind<TTxtBPMFrame>("bpm", "Beats per minute", {"TBPM"}));
    all.push_back(textKind<TTxtDateFrame>("date", "Date", {"TDEN"}));
    all.push_back(textKind<TTxtDateFrame2>("date2", "Year and date", {"TDOR", "TDRC", "TDRL"}));
    all.push_back(textKind<TTxtDateExtFrame>("timestamp", "Date and time", {"TDTG"}));
    all.push_back(textKind<TTCONFrame>("genre", "Genre", {"TCON"}));
    all.push_back(textKind<TTxtMEDFrame>("media", "Media type", {"TMED"}));

    // The value has the key "text" although its label is "Value". Being of type Text it may hold
    // several values, while a zero byte in the description is refused by ProblemOf.
    all.push_back(describe<TTXXXFrame>(
        "user_text", "User defined text", {"TXXX"}, true,
        {descriptionField<TTXXXFrame>(),
         field<TTXXXFrame>(
             "text", "Value", FieldType::Text,
             [](const TTXXXFrame& f) { return FieldValue::Text(f.Value()); },
             [](TTXXXFrame& f, const FieldValue& v) { f.SetValue(v.text); })}));
    // DescriptionOf looks this kind up by the name "url" for unlisted "W" ids, and
    // DescriptionOfFrame does so for TWebFrame objects.
    all.push_back(describe<TWebFrame>(
        "url", "Link", {"WCOM", "WCOP", "WOAF", "WOAR", "WOAS", "WORS", "WPAY", "WPUB"}, false,
        {field<TWebFrame>(
            "url", "URL", FieldType::Url,
            [](const TWebFrame& f) { return FieldValue::Text(f.GetText()); },
            [](TWebFrame& f, const FieldValue& v) { f.SetText(v.text); })}));
    all.push_back(
        describe<TWXXXFrame>("user_url", "User defined link", {"WXXX"}, true,
                             {descriptionField<TWXXXFrame>(),
                              field<TWXXXFrame>(
                                  "url", "URL", FieldType::Url,
                                  [](const TWXXXFrame& f) { return FieldValue::Text(f.URL()); },
                                  [](TWXXXFrame& f, const FieldValue& v) { f.SetURL(v.text); })}));
    all.push_back(
        describe<TCOMMFrame>("comment", "Comment", {"COMM"}, true,
                             {languageField<TCOMMFrame>(), descriptionField<TCOMMFrame>(),
                              field<TCOMMFrame>(
                                  "text", "Text", FieldType::Text,
                                  [](const TCOMMFrame& f) { return FieldValue::Text(f.Text()); },
                                  [](TCOMMFrame& f, const FieldValue& v) { f.SetText(v.text); })}));
    all.push_back(describe<TUSLTFrame>(
        "lyrics", "Unsynchronised lyrics", {"USLT"}, true,
        {languageField<TUSLTFrame>(), descriptionField<TUSLTFrame>(),
         field<TUSLTFrame>(
             "text", "Lyrics", FieldType::Text,
             [](const TUSLTFrame& f) { return FieldValue::Text(f.Lyrics()); },
             [](TUSLTFrame& f, const FieldValue& v) { f.SetLyrics(v.text); })}));
    all.push_back(
        describe<TUSERFrame>("terms", "Terms of use", {"USER"}, true,
                             {languageField<TUSERFrame>(),
                              field<TUSERFrame>(
                                  "text", "Text", FieldType::Text,
                                  [](const TUSERFrame& f) { return FieldValue::Text(f.Text()); },
                                  [](TUSERFrame& f, const FieldValue& v) { f.SetText(v.text); })}));

    // The picture bytes have the key "data" for lookups, but the JSON output shows their number
    // under "size". The picture type goes through byteOf, so a number above 255 is stored as 255.
    all.push_back(describe<TAPICFrame>(
        "picture", "Attached picture", {"APIC"}, true,
        {field<TAPICFrame>(
             "mime", "MIME type", FieldType::MIMEType,
             [](const TAPICFrame& f) { return FieldValue::Text(f.MIMEType()); },
             [](TAPICFrame& f, const FieldValue& v) { f.SetMIMEType(v.text); }),
         field<TAPICFrame>(
             "type", "Picture type", FieldType::PictureType,
             [](const TAPICFrame& f) { return FieldValue::Number(f.PictureType()); },
             [](TAPICFrame& f, const FieldValue& v) { f.SetPictureType(byteOf(v)); }),
         descriptionField<TAPICFrame>(),
         binaryField<TAPICFrame>(
             "data", "Picture", JsonForm::Size, "size",
             [](const TAPICFrame& f) -> const ByteVector& { return f.PictureData(); },
             [](TAPICFrame& f, const FieldValue& v) { f.SetPictureData(v.bytes); })}));
    all.push_back(describe<TPOPMFrame>(
        "popularimeter", "Popularimeter", {"POPM"}, true,
        {field<TPOPMFrame>(
             "email", "E-mail", FieldType::Latin1,
             [](const TPOPMFrame& f) { return FieldValue::Text(f.Email()); },
             [](TPOPMFrame& f, const FieldValue& v) { f.SetEmail(v.text); }),
         field<TPOPMFrame>(
             "rating", "Rating", FieldType::Byte,
             [](const TPOPMFrame& f) { return FieldValue::Number(f.Rating()); },
             [](TPOPMFrame& f, const FieldValue& v) { f.SetRating(byteOf(v)); })}));
    // The counter is handed over as the full 64-bit number, without the cap that byteOf puts on
    // byte fields.
    all.push_back(describe<TPCNTFrame>(
        "play_counter", "Play counter", {"PCNT"}, false,
        {field<TPCNTFrame>(
            "counter", "Times played", FieldType::Counter,
            [](const TPCNTFrame& f) { return FieldValue::Number(f.Counter()); },
            [](TPCNTFrame& f, const FieldValue& v) { f.SetCounter(v.number); })}));

    // It is held in a variable first because describe has no parameter for the JSON group.
    FrameDescription owner = describe<TOWNEFrame>(
        "ownership", "Ownership", {"OWNE"}, false,
        {field<TOWNEFrame>(
             "price", "Price paid", FieldType::Latin1,
             [](const TOWNEFrame& f) { return FieldValue::Text(f.Price()); },
             [](TOWNEFrame& f, const FieldValue& v) { f.SetPrice(v.text); }),
         field<TOWNEFrame>(
             "date", "Date of purchase", FieldType::Date,
             [](const TOWNEFrame& f) { return FieldValue::Text(f.PurchaseDate()); },
             [](TOWNEFrame& f, const FieldValue& v) { f.SetPurchaseDate(v.text); }),
         field<TOWNEFrame>(
             "seller", "Seller", FieldType::Text,
             [](const TOWNEFrame& f) { return FieldValue::Text(f.Seller()); },
             [](TOWNEFrame& f, const FieldValue& v) { f.SetSeller(v.text); })});
    owner.jsonGroup = "owner";
    all.push_back(std::move(owner));

    // The seller is of type Description here but Text in the ownership kind, so ProblemOf refuses
    // a zero byte in this one and accepts it in the other. The logo is shown in JSON only as
    // present or not, under "has_logo".
    FrameDescription commercial = describe<TCOMRFrame>(
        "commercial", "Commercial", {"COMR"}, true,
        {field<TCOMRFrame>(
             "price", "Price", FieldType::Latin1,
             [](const TCOMRFrame& f) { return FieldValue::Text(f.Price()); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetPrice(v.text); }),
         field<TCOMRFrame>(
             "valid_until", "Valid until", FieldType::Date,
             [](const TCOMRFrame& f) { return FieldValue::Text(f.ValidUntil()); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetValidUntil(v.text); }),
         field<TCOMRFrame>(
             "contact_url", "Contact web page", FieldType::Latin1,
             [](const TCOMRFrame& f) { return FieldValue::Text(f.ContactURL()); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetContactURL(v.text); }),
         field<TCOMRFrame>(
             "received_as", "Received as", FieldType::ReceivedAs,
             [](const TCOMRFrame& f) { return FieldValue::Number(f.ReceivedAs()); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetReceivedAs(byteOf(v)); }),
         field<TCOMRFrame>(
             "seller", "Seller name", FieldType::Description,
             [](const TCOMRFrame& f) { return FieldValue::Text(f.Seller()); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetSeller(v.text); }),
         descriptionField<TCOMRFrame>(),
         field<TCOMRFrame>(
             "mime", "Logo MIME type", FieldType::MIMEType,
             [](const TCOMRFrame& f) { return FieldValue::Text(f.MIMEType()); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetMIMEType(v.text); }),
         binaryField<TCOMRFrame>(
             "logo", "Seller logo", JsonForm::Presence, "has_logo",
             [](const TCOMRFrame& f) -> const ByteVector& { return f.Logo(); },
             [](TCOMRFrame& f, const FieldValue& v) { f.SetLogo(v.bytes); })});
    commercial.jsonGroup = "commercial";
    all.push_back(std::move(commercial));

    // Kept as raw bytes: the body as read (behind the flags' extra fields it is the same).
    FrameDescription raw = describe<TUndefinedFrame>(
        "binary", "Binary data",
        {"AENC", "ASPI", "ENCR", "EQU2", "ETCO", "GEOB", "GRID", "LINK", "MCDI", "MLLT",
         "POSS", "PRIV", "RBUF", "RVA2", "RVRB", "SEEK", "SIGN", "SYLT", "SYTC", "UFID"},
        true,
        {binaryField<TID32Frame>(
            "data", "Data", JsonForm::Size, "size",
            [](const TID32Frame& f) -> const ByteVector& { return f.OriginalBody(); },
            [](TID32Frame&, const FieldValue&) {})});
    // The setter above is empty, so a value given through the description would be dropped; this
    // flag tells callers not to offer editing. The field is built on the base class, which lets it
    // show frames of any class.
    raw.editable = false;
    // Any frame can be kept so; frames of the other kinds are told apart by their classes.
    raw.matches = [](const TID32Frame&) { return true; };
    // This has to remain the last entry, because RawDescription and the fallback of kindNamed take
    // the back of the table.
    all.push_back(std::move(raw));
    return all;
}

const std::vector<FrameDescription>& table()
{
    // The vector is filled completely before anyone sees it and is never resized later, so
    // pointers and references to its entries stay valid for the rest of the run.
    static const std::vector<FrameDescription> all = makeDescriptions();
    return all;
}

const std::map<std::string, const FrameDescription*, std::less<>>& byID()
{
    // The index points into the table instead of copying it. If two kinds listed the same id,
    // emplace would keep the earlier one. The transparent comparison lets find take a string_view
    // without building a string.
    static const auto map = [] {
        std::map<std::string, const FrameDescription*, std::less<>> out;
        for (const FrameDescription& d : table())
            for (const std::string& id : d.ids)
                out.emplace(id, &d);
        return out;
    }();
    return map;
}

const FrameDescription& kindNamed(std::string_view kind)
{
    // A name that matches no kind gives the raw description instead of an error, so renaming a
    // kind means changing the names passed in here too.
    for (const FrameDescription& d : table())
        if (d.kind == kind)
            return d;
    return table().back();
}

bool endedByZero(FieldType type)
{
    // Text is left out because zero bytes separate its values, and number and binary fields
    // because they do not use the text member that ProblemOf searches.
    return type == FieldType::Description || type == FieldType::Latin1 || type == FieldType::Url ||
           type == FieldType::MIMEType || type == FieldType::Language || type == FieldType::Date;
}

} // namespace

const std::vector<FrameDescription>& Descriptions()
{
    return table();
}

const FrameDescription& RawDescription()
{
    return table().back();
}

const FrameDescription& DescriptionOf(std::string_view id)
{
    const auto& map = byID();
    // Listed ids win over the rules by first letter, so "TRCK" gives the track kind and not plain
    // text.
    if (auto it = map.find(id); it != map.end())
        return *it->second;
    // An unlisted "TCMP" becomes a text frame. The length test keeps out three-letter ids such as
    // "TT2", which end up as raw.
    if (id.size() == 4 && id[0] == 'T' && id != "TXXX")
        return kindNamed("text");
    if (id.size() == 4 && id[0] == 'W' && id != "WXXX")
        return kindNamed("url");
    return RawDescription();
}

const FrameDescription& DescriptionOfFrame(const TID32Frame& frame)
{
    const FrameDescription& byId = DescriptionOf(frame.ID());
    // The raw kind is excluded because it matches every frame: a text frame under the id GRP1
    // would otherwise be described as binary and never reach the class tests below.
    if (&byId != &RawDescription() && byId.matches(frame))
        return byId;
    // A frame whose class is not its id's: a text frame under an id of no kind of its own
    // (TCMP, GRP1), or a frame of a known id kept as raw bytes (compressed, encrypted).
    if (dynamic_cast<const TTxtFrame*>(&frame))
        return kindNamed("text");
    if (dynamic_cast<const TWebFrame*>(&frame))
        return kindNamed("url");
    // A compressed COMM frame arrives here: its id gives the comment kind, but its object is a
    // TUndefinedFrame, which is neither that class nor a text or link frame.
    return RawDescription();
}

std::string ProblemOf(const TID32Frame& frame)
{
    // The description follows the class of the object, so a frame kept as raw bytes is checked
    // against the raw kind, whose one field is binary and is skipped.
    const FrameDescription& d = DescriptionOfFrame(frame);
    for (const FieldSpec& f : d.fields) {
        if (!endedByZero(f.type))
            continue;
        // A TXXX description "mood\0x" would be read back as "mood", with "x" moved to the front
        // of the value. The first field with such a byte ends the search, so one message is
        // returned even if several fields are affected.
        if (f.get(frame).text.find('\0') != std::string::npos)
            return "The " + f.label + " of the " + frame.ID() +
                   " frame holds a zero byte, which would end it early; the frame was not "
                   "written.";
    }
    return {};
}

} // namespace id3v2desc
