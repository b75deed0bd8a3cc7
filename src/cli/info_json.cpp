#include "info_json.h"

#include "tags/id3v2/frames/comment_frame.h"
#include "tags/id3v2/frames/commercial_frame.h"
#include "tags/id3v2/frames/lyrics_frame.h"
#include "tags/id3v2/frames/ownership_frame.h"
#include "tags/id3v2/frames/picture_frame.h"
#include "tags/id3v2/frames/play_counter_frame.h"
#include "tags/id3v2/frames/popularimeter_frame.h"
#include "tags/id3v2/frames/terms_frame.h"
#include "tags/id3v2/frames/text_frame.h"
#include "tags/id3v2/frames/url_frames.h"
#include "tags/id3v2/frames/user_text_frame.h"
#include "tags/mp3/mp3_object.h"

#include <QJsonArray>
#include <string>

namespace {

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

QJsonObject frameJson(const TID32Frame& frame)
{
    QJsonObject o{{"id", q(frame.ID())}};
    if (auto* f = dynamic_cast<const TTxtFrame*>(&frame)) {
        o["text"] = q(f->GetText());
    } else if (auto* f = dynamic_cast<const TWebFrame*>(&frame)) {
        o["url"] = q(f->GetText());
    } else if (auto* f = dynamic_cast<const TTXXXFrame*>(&frame)) {
        o["description"] = q(f->Description());
        o["text"] = q(f->Value());
    } else if (auto* f = dynamic_cast<const TWXXXFrame*>(&frame)) {
        o["description"] = q(f->Description());
        o["url"] = q(f->URL());
    } else if (auto* f = dynamic_cast<const TCOMMFrame*>(&frame)) {
        o["language"] = q(f->Language());
        o["description"] = q(f->Description());
        o["text"] = q(f->Text());
    } else if (auto* f = dynamic_cast<const TUSLTFrame*>(&frame)) {
        o["language"] = q(f->Language());
        o["description"] = q(f->Description());
        o["text"] = q(f->Lyrics());
    } else if (auto* f = dynamic_cast<const TUSERFrame*>(&frame)) {
        o["language"] = q(f->Language());
        o["text"] = q(f->Text());
    } else if (auto* f = dynamic_cast<const TAPICFrame*>(&frame)) {
        o["mime"] = q(f->MIMEType());
        o["type"] = f->PictureType();
        o["description"] = q(f->Description());
        o["size"] = static_cast<qint64>(f->PictureData().size());
    } else if (auto* f = dynamic_cast<const TPOPMFrame*>(&frame)) {
        o["email"] = q(f->Email());
        o["rating"] = f->Rating();
    } else if (auto* f = dynamic_cast<const TPCNTFrame*>(&frame)) {
        o["counter"] = static_cast<qint64>(f->Counter());
    } else if (auto* f = dynamic_cast<const TOWNEFrame*>(&frame)) {
        o["owner"] = QJsonObject{{"price", q(f->Price())},
                                 {"date", q(f->PurchaseDate())},
                                 {"seller", q(f->Seller())}};
    } else if (auto* f = dynamic_cast<const TCOMRFrame*>(&frame)) {
        o["commercial"] = QJsonObject{{"price", q(f->Price())},
                                      {"valid_until", q(f->ValidUntil())},
                                      {"seller", q(f->Seller())},
                                      {"description", q(f->Description())},
                                      {"has_logo", f->HasLogo()}};
    } else {
        o["size"] = static_cast<qint64>(frame.OriginalBody().size());
    }
    return o;
}

QJsonValue id3v2Json(const TMP3Object& mp3)
{
    if (!mp3.HasID3v2())
        return QJsonValue::Null;
    QJsonArray frames;
    for (const auto& frame : mp3.ID3v2().Frames())
        if (frame->IsPresent())
            frames.append(frameJson(*frame));
    return QJsonObject{{"version", q(mp3.ID3v2().VersionText())},
                       {"size", static_cast<qint64>(mp3.AudioStart())},
                       {"frames", frames}};
}

QJsonValue id3v1Json(const TMP3Object& mp3)
{
    if (!mp3.HasID3v1())
        return QJsonValue::Null;
    const TID31Object& v1 = mp3.ID3v1();
    return QJsonObject{{"title", q(v1.Title())},       {"artist", q(v1.Artist())},
                       {"album", q(v1.Album())},       {"year", q(v1.Year())},
                       {"comment", q(v1.Comment())},   {"track", q(v1.TrackText())},
                       {"genre", q(v1.GenreName())}};
}

QJsonValue lyrics3Json(const TMP3Object& mp3)
{
    if (!mp3.HasLyrics3())
        return QJsonValue::Null;
    const TLyrics3Object& l = mp3.Lyrics3();
    QStringList lines;
    for (const auto& line : l.LyricLines())
        lines.append(q(line));
    return QJsonObject{{"size", static_cast<qint64>(l.Size())}, {"title", q(l.Title())},
                       {"artist", q(l.Artist())},               {"album", q(l.Album())},
                       {"author", q(l.Author())},               {"lyrics", lines.join("\n")}};
}

QJsonObject mpegJson(const TMP3Object& mp3)
{
    const TMPEGObject& m = mp3.MPEG();
    return QJsonObject{{"version", q(m.Version())},
                       {"layer", q(m.Layer())},
                       {"bitrate", m.Bitrate()},
                       {"samplerate", m.SampleRate()},
                       {"vbr", m.IsVBR()},
                       {"frames", static_cast<qint64>(m.FrameCount())},
                       {"length", q(m.Length())},
                       {"duration_ms", static_cast<qint64>(m.DurationMs())},
                       {"mode", q(m.Mode())},
                       {"audio_start", static_cast<qint64>(mp3.AudioStart())},
                       {"first_frame", static_cast<qint64>(m.FirstFrameOffset())},
                       {"audio_end", static_cast<qint64>(mp3.AudioEnd())}};
}

} // namespace

QJsonObject InfoJson(const QString& file, const TMP3Object& mp3)
{
    QJsonArray errors;
    for (const auto& e : mp3.DecodeErrors())
        errors.append(q(e));
    return QJsonObject{{"file", file},
                       {"tags", q(mp3.TagsText())},
                       {"artist", q(mp3.GetArtist())},
                       {"title", q(mp3.GetTitle())},
                       {"album", q(mp3.GetAlbum())},
                       {"year", q(mp3.GetYear())},
                       {"track", q(mp3.GetTrack())},
                       {"genre", q(mp3.GetGenre())},
                       {"comment", q(mp3.GetComment())},
                       {"id3v2", id3v2Json(mp3)},
                       {"id3v1", id3v1Json(mp3)},
                       {"lyrics3", lyrics3Json(mp3)},
                       {"mpeg", mpegJson(mp3)},
                       {"errors", errors}};
}
