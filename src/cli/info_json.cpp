/*
 * Turns a loaded MP3 object into one compact JSON object appended to a string. AppendInfoJson
 * writes the general members, then hands the same JsonText to one helper per section, which adds a
 * single member to the still open object. The writer keeps the comma state between them, so a
 * helper must write its key, exactly one value, and close whatever it opened. InfoJson runs the
 * same path and parses the text back, so both outputs share one set of keys.
 */
#include "info_json.h"

#include "tags/id3v2/id3v2_frame_description.h"
#include "tags/mp3/mp3_object.h"

#include "json_text.h"

#include <QJsonDocument>
#include <string>

namespace {

using Int = std::int64_t;

// Every field of the frame's kind, as its description names it.
void frameJson(JsonText& j, const TID32Frame& frame)
{
    using namespace id3v2desc;
    const FrameDescription& kind = DescriptionOfFrame(frame);
    j.beginObject().member("id", frame.ID());
    if (!kind.jsonGroup.empty())
        j.key(kind.jsonGroup).beginObject();
    // The form is picked in order. A size of 1200 is written as 1200 in Size form and as true in
    // Presence form, where 0 gives false. A field without a size function falls through to its
    // number or text, whatever its json form says.
    for (const FieldSpec& field : kind.fields) {
        j.key(field.JsonKey());
        if (field.size && field.json == JsonForm::Size)
            j.value(static_cast<Int>(field.size(frame)));
        else if (field.size && field.json == JsonForm::Presence)
            j.value(field.size(frame) > 0);
        else if (IsNumberType(field.type))
            j.value(static_cast<Int>(field.get(frame).number));
        else
            j.value(field.get(frame).text);
    }
    if (!kind.jsonGroup.empty())
        j.endObject();
    j.endObject();
}

void id3v2Json(JsonText& j, const TMP3Object& mp3)
{
    // The key goes out before the test, so a file without this tag still has the member, with the
    // value null.
    j.key("id3v2");
    if (!mp3.HasID3v2()) {
        j.null();
        return;
    }
    // The casts to Int choose one value() overload; an unsigned or size_t argument would be
    // ambiguous between the int64, int and bool ones.
    j.beginObject()
        .member("version", mp3.ID3v2().VersionText())
        .member("size", static_cast<Int>(mp3.AudioStart()))
        .key("frames")
        .beginArray();
    for (const auto& frame : mp3.ID3v2().Frames())
        if (frame->IsPresent())
            frameJson(j, *frame);
    j.endArray().endObject();
}

void id3v1Json(JsonText& j, const TMP3Object& mp3)
{
    j.key("id3v1");
    if (!mp3.HasID3v1()) {
        j.null();
        return;
    }
    const TID31Object& v1 = mp3.ID3v1();
    j.beginObject()
        .member("title", v1.Title())
        .member("artist", v1.Artist())
        .member("album", v1.Album())
        .member("year", v1.Year())
        .member("comment", v1.Comment())
        .member("track", v1.TrackText())
        .member("genre", v1.GenreName())
        .endObject();
}

void lyrics3Json(JsonText& j, const TMP3Object& mp3)
{
    j.key("lyrics3");
    if (!mp3.HasLyrics3()) {
        j.null();
        return;
    }
    const TLyrics3Object& l = mp3.Lyrics3();
    std::string lines;
    // A flag, not a test for empty text, marks the first line: with an empty first line and then
    // "b" the result must be "\nb", which keeps the blank line.
    bool firstLine = true;
    for (const auto& line : l.LyricLines()) {
        lines += (firstLine ? "" : "\n") + line;
        firstLine = false;
    }
    j.beginObject()
        .member("size", static_cast<Int>(l.Size()))
        .member("title", l.Title())
        .member("artist", l.Artist())
        .member("album", l.Album())
        .member("author", l.Author())
        .member("lyrics", lines)
        .endObject();
}

void mpegJson(JsonText& j, const TMP3Object& mp3)
{
    // Unlike the tag sections this one has no null form: the object is written for any file that
    // gets here.
    const TMPEGObject& m = mp3.MPEG();
    j.key("mpeg")
        .beginObject()
        .member("version", m.Version())
        .member("layer", m.Layer())
        .member("bitrate", static_cast<Int>(m.Bitrate()))
        .member("samplerate", static_cast<Int>(m.SampleRate()))
        .member("vbr", static_cast<bool>(m.IsVBR()))
        .member("frames", static_cast<Int>(m.FrameCount()))
        .member("length", m.Length())
        .member("duration_ms", static_cast<Int>(m.DurationMs()))
        .member("mode", m.Mode())
        .member("audio_start", static_cast<Int>(mp3.AudioStart()))
        .member("first_frame", static_cast<Int>(m.FirstFrameOffset()))
        .member("audio_end", static_cast<Int>(mp3.AudioEnd()))
        .endObject();
}

} // namespace

void AppendInfoJson(std::string& out, const QString& file, const TMP3Object& mp3)
{
    JsonText j(out);
    j.beginObject()
        .member("file", file.toStdString())
        .member("tags", mp3.TagsText())
        .member("artist", mp3.GetArtist())
        .member("title", mp3.GetTitle())
        .member("album", mp3.GetAlbum())
        .member("year", mp3.GetYear())
        .member("track", mp3.GetTrack())
        .member("genre", mp3.GetGenre())
        .member("comment", mp3.GetComment());
    id3v2Json(j, mp3);
    id3v1Json(j, mp3);
    lyrics3Json(j, mp3);
    mpegJson(j, mp3);
    j.key("errors").beginArray();
    for (const auto& e : mp3.DecodeErrors())
        j.value(e);
    j.endArray().endObject();
}

void AppendErrorJson(std::string& out, const QString& file, const QString& error)
{
    // The temporary writer lives until the end of the statement and holds only a reference to out,
    // so the finished text stays with the caller.
    JsonText(out)
        .beginObject()
        .member("file", file.toStdString())
        .member("error", error.toStdString())
        .endObject();
}

QJsonObject InfoJson(const QString& file, const TMP3Object& mp3)
{
    std::string text;
    AppendInfoJson(text, file, mp3);
    // Text that failed to parse would give an empty object here, not an error.
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}
